#include "sales/bondrucker_echt.h"

#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/datum.h"
#include "core/texte.h"
#include "core/uhr.h"
#include "sales/druckziel.h"
#include "sales/escpos.h"

QString druckausgang_text(const TDruckausgang& a, int sprache)
{
    if (a.gedruckt > 0 && a.gedruckt < a.kopien)
        return dt_en(sprache, QStringLiteral("Der Bon wurde gedruckt, aber Kopie %1 von %2 nicht."),
                     QStringLiteral("The receipt was printed, but copy %1 of %2 was not."))
                   .arg(a.gedruckt + 1)
                   .arg(a.kopien)
               + QLatin1Char('\n') + a.fehler;
    return dt_en(sprache, QStringLiteral("Der Bon wurde nicht gedruckt."), QStringLiteral("The receipt was not printed."))
           + QLatin1Char('\n') + a.fehler;
}

TBelegdrucker::TUmgebung TBelegdrucker::umgebung(const TBelegeinstellungen& e) const
{
    TUmgebung r;
    TBelegumgebung& u = r.u;
    u.einstellungen = e;
    u.geld = geld_aktuell();
    u.epson = e.cb_epsondrucker;
    u.drinks_snacks = gemeinsame_woerter().drinks_snacks;
    try {
        u.saetze = mwstsaetze_lesen();
    } catch (const TDatenbankfehler& f) {
        r.saetze_fehler = f.text();
    } catch (const std::exception& f) {
        r.saetze_fehler = QString::fromLocal8Bit(f.what());
    }
    return r;
}

TDruckausgang TBelegdrucker::ausgeben(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau)
{
    m_fehler.clear();
    TDruckausgang a;
    if (e.cb_epsondrucker && !vorschau) {
        a.kopien = qMax(1, beleg.kopien);
        const TDruckziel ziel = druckziel_aus_namen(e.cb_drucker);
        for (int i = 0; i < a.kopien; ++i) {
            // one receipt opens the drawer once, however many copies it has
            if (!roh_senden(ziel, escpos::beleg_kodieren(beleg, i == 0), &a.fehler)) {
                if (a.fehler.isEmpty())
                    a.fehler = QStringLiteral("?");
                break;
            }
            ++a.gedruckt;
        }
    } else if (m_seiten) {
        if (m_seiten(beleg, e, vorschau, &a.fehler))
            a.gedruckt = a.kopien;
        else if (a.fehler.isEmpty())
            a.fehler = QStringLiteral("?");
    } else {
        a.fehler = QStringLiteral("no printer output");
    }
    m_fehler = a.fehler;
    return a;
}

void TBelegdrucker::melden(const TDruckausgang& a) const
{
    if (!a.fehler.isEmpty())
        dialoge().meldung(druckausgang_text(a, sprache_lesen()));
}

namespace {
QString saetze_text(const QString& fehler)
{
    return dt_en(sprache_lesen(),
                 QStringLiteral("Die Mehrwertsteuersätze können nicht gelesen werden; der Bon wird nicht gedruckt."),
                 QStringLiteral("The VAT rates cannot be read; the receipt is not printed."))
           + QLatin1Char('\n') + fehler;
}
}

void TBelegdrucker::rechnung_drucken(const TRechnungsbon& bon)
{
    TBelegeinstellungen e = belegeinstellungen_lesen();
    TUmgebung umg = umgebung(e);
    TBelegumgebung& u = umg.u;
    // A bill with articles prints VAT lines; with unknown rates they would read 0 %.
    if (!umg.saetze_fehler.isEmpty() && e.cb_mwst && !bon.artikel.empty()) {
        m_fehler = saetze_text(umg.saetze_fehler);
        dialoge().meldung(m_fehler);
        return;
    }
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
    const TDruckausgang a = ausgeben(beleg, e, bon.bildschirm);
    melden(a);
    // A bill on paper has used its number, even when a later copy failed.
    try {
        e.ed_renummer = renummer_nach_druck(e.ed_renummer, a.gedruckt > 0 && beleg.bill_nummer);
        belegeinstellungen_schreiben(e);
    } catch (...) {
    }
}

bool TBelegdrucker::kassabon_drucken(const TKassabon& bon, QString* fehler)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    const TUmgebung umg = umgebung(e);
    if (!umg.saetze_fehler.isEmpty() && e.cb_mwst) {
        m_fehler = saetze_text(umg.saetze_fehler);
        if (fehler)
            *fehler = m_fehler;
        return false;
    }
    const TDruckausgang a = ausgeben(kassa_beleg(bon, umg.u), e, false);
    if (!a.fehler.isEmpty() && fehler)
        *fehler = druckausgang_text(a, sprache_lesen());
    return a.gedruckt > 0;
}

void TBelegdrucker::bestellbon_drucken(const TBestellbon& bon)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    melden(ausgeben(bestell_beleg(bon, umgebung(e).u), e, false));
}

void TBelegdrucker::startend(int tisch, bool start)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    melden(ausgeben(startend_beleg(tisch, start, zu_tageszahl(uhr().jetzt()), umgebung(e).u), e, false));
}

void TBelegdrucker::endbon_drucken(int tisch)
{
    startend(tisch, false);
}

void TBelegdrucker::startbon_drucken(int tisch)
{
    startend(tisch, true);
}
