#include "sales/bondrucker_echt.h"

#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/datum.h"
#include "core/texte.h"
#include "core/uhr.h"
#include "sales/druckziel.h"
#include "sales/escpos.h"

TBelegumgebung TBelegdrucker::umgebung(const TBelegeinstellungen& e) const
{
    TBelegumgebung u;
    u.einstellungen = e;
    u.geld = geld_aktuell();
    u.epson = e.cb_epsondrucker;
    u.drinks_snacks = gemeinsame_woerter().drinks_snacks;
    try {
        u.saetze = mwstsaetze_lesen();
    } catch (...) {
    }
    return u;
}

bool TBelegdrucker::ausgeben(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau)
{
    m_fehler.clear();
    bool ok = false;
    QString fehler;
    if (e.cb_epsondrucker && !vorschau) {
        const QByteArray bytes = escpos::beleg_kodieren(beleg);
        ok = true;
        for (int i = 0; i < beleg.kopien && ok; ++i)
            ok = roh_senden(druckziel_aus_namen(e.cb_drucker), bytes, &fehler);
    } else if (m_seiten) {
        ok = m_seiten(beleg, e, vorschau, &fehler);
    } else {
        fehler = QStringLiteral("no printer output");
    }
    if (!ok) {
        m_fehler = fehler;
        const int sprache = sprache_lesen();
        dialoge().meldung(dt_en(sprache, QStringLiteral("Der Bon wurde nicht gedruckt."),
                                QStringLiteral("The receipt was not printed."))
                          + QLatin1Char('\n') + fehler);
    }
    return ok;
}

void TBelegdrucker::rechnung_drucken(const TRechnungsbon& bon)
{
    TBelegeinstellungen e = belegeinstellungen_lesen();
    TBelegumgebung u = umgebung(e);
    std::vector<int> ids;
    for (const TBonartikel& a : bon.artikel)
        ids.push_back(a.ArtikelID);
    try {
        u.buchstaben = mwst_buchstaben_lesen(ids);
    } catch (...) {
    }
    // The screen preview shows the standard layout, as the billing window's box asks.
    if (bon.bildschirm)
        u.epson = false;
    const TBeleg beleg = rechnung_beleg(bon, u);
    const bool gedruckt = ausgeben(beleg, e, bon.bildschirm);
    try {
        e.ed_renummer = renummer_nach_druck(e.ed_renummer, gedruckt && beleg.bill_nummer);
        belegeinstellungen_schreiben(e);
    } catch (...) {
    }
}

void TBelegdrucker::kassabon_drucken(const TKassabon& bon)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    ausgeben(kassa_beleg(bon, umgebung(e)), e, false);
}

void TBelegdrucker::bestellbon_drucken(const TBestellbon& bon)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    ausgeben(bestell_beleg(bon, umgebung(e)), e, false);
}

void TBelegdrucker::startend(int tisch, bool start)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    ausgeben(startend_beleg(tisch, start, zu_tageszahl(uhr().jetzt()), umgebung(e)), e, false);
}

void TBelegdrucker::endbon_drucken(int tisch)
{
    startend(tisch, false);
}

void TBelegdrucker::startbon_drucken(int tisch)
{
    startend(tisch, true);
}
