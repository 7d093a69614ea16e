/*
 * Prints the receipts: each call reads the kept settings afresh, collects money format, VAT rates
 * and words into an environment, has the matching builder make a TBeleg and passes it to ausgeben.
 * That sends ESC/POS bytes to the receipt printer or gives the lines to the page callback. The
 * outcome comes back as a TDruckausgang and is turned into a TErgebnis; the last error text also
 * stays in m_fehler.
 */
#include "sales/bondrucker_echt.h"

#include "core/dienste.h"
#include "core/datum.h"
#include "core/texte.h"
#include "core/uhr.h"
#include "sales/druckziel.h"
#include "sales/escpos.h"

TErgebnis druckausgang_ergebnis(const TDruckausgang& a)
{
    // An empty error text is the only sign of success here, which is why ausgeben never leaves it
    // empty after a failure.
    if (a.fehler.isEmpty())
        return TErgebnis::erfolg();
    // Copies go out in order, so the failed one follows the last printed: 1 of 3 printed reports
    // copy 2 of 3.
    if (a.gedruckt > 0 && a.gedruckt < a.kopien)
        return TErgebnis::fehler(bondruckgrund::kopie_fehlt,
                                 {QString::number(a.gedruckt + 1), QString::number(a.kopien), a.fehler});
    return TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {a.fehler});
}

QString druckausgang_text(const TDruckausgang& a, int sprache)
{
    TErgebnis e = druckausgang_ergebnis(a);
    // A caller asking for a text gets the "not printed" wording even if no error was recorded.
    if (e.ok())
        e = TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {a.fehler});
    return bondruck_text(e, sprache);
}

TBelegdrucker::TUmgebung TBelegdrucker::umgebung(const TBelegeinstellungen& e) const
{
    TUmgebung r;
    TBelegumgebung& u = r.u;
    u.einstellungen = e;
    u.geld = geld_aktuell();
    u.epson = e.cb_epsondrucker;
    u.drinks_snacks = gemeinsame_woerter().drinks_snacks;
    // A failed read is only noted, not thrown on, because just the receipts with VAT lines have to
    // refuse; order, start and end receipts print regardless.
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
        // At least one receipt is sent, even when the copies are set to 0 or less.
        a.kopien = qMax(1, beleg.kopien);
        const TDruckziel ziel = druckziel_aus_namen(e.cb_drucker);
        for (int i = 0; i < a.kopien; ++i) {
            // one receipt opens the drawer once, however many copies it has
            if (!roh_senden(ziel, escpos::beleg_kodieren(beleg, i == 0), &a.fehler)) {
                // The placeholder keeps a failure without a text from passing as success.
                if (a.fehler.isEmpty())
                    a.fehler = QStringLiteral("?");
                // Stops at the first failure, so gedruckt counts the copies sent without a gap.
                break;
            }
            ++a.gedruckt;
        }
    } else if (m_seiten) {
        // The page callback handles the copies itself and gives one answer for the whole job, so
        // there is no partial count on this path.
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

TErgebnis TBelegdrucker::rechnung_drucken(const TRechnungsbon& bon)
{
    // Not const, unlike in the other calls: the bill number in it is advanced and written back
    // after printing.
    TBelegeinstellungen e = belegeinstellungen_lesen();
    TUmgebung umg = umgebung(e);
    TBelegumgebung& u = umg.u;
    // A bill with articles prints VAT lines; with unknown rates they would read 0 %.
    if (!umg.saetze_fehler.isEmpty() && e.cb_mwst && !bon.artikel.empty()) {
        m_fehler = umg.saetze_fehler;
        return TErgebnis::fehler(bondruckgrund::saetze_fehlen, {umg.saetze_fehler});
    }
    std::vector<int> ids;
    for (const TBonartikel& a : bon.artikel)
        ids.push_back(a.ArtikelID);
    try {
        // If the letters cannot be read, the table stays empty and the bill is still printed.
        u.buchstaben = mwst_buchstaben_lesen(ids);
    } catch (...) {
    }
    // The screen preview shows the standard layout, as the billing window's box asks.
    if (bon.bildschirm)
        u.epson = false;
    const TBeleg beleg = rechnung_beleg(bon, u);
    const TDruckausgang a = ausgeben(beleg, e, bon.bildschirm);
    // A bill on paper has used its number, even when a later copy failed.
    try {
        e.ed_renummer = renummer_nach_druck(e.ed_renummer, a.gedruckt > 0 && beleg.bill_nummer);
        // A failed write is swallowed, since the result must describe the receipt, which has
        // already been handled by then.
        belegeinstellungen_schreiben(e);
    } catch (...) {
    }
    return druckausgang_ergebnis(a);
}

TErgebnis TBelegdrucker::kassabon_drucken(const TKassabon& bon)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    const TUmgebung umg = umgebung(e);
    // Refuses before anything is sent; unlike a bill, this does not depend on whether there are
    // articles.
    if (!umg.saetze_fehler.isEmpty() && e.cb_mwst) {
        m_fehler = umg.saetze_fehler;
        return TErgebnis::fehler(bondruckgrund::saetze_fehlen, {umg.saetze_fehler});
    }
    return druckausgang_ergebnis(ausgeben(kassa_beleg(bon, umg.u), e, false));
}

TErgebnis TBelegdrucker::bestellbon_drucken(const TBestellbon& bon)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    return druckausgang_ergebnis(ausgeben(bestell_beleg(bon, umgebung(e).u), e, false));
}

TErgebnis TBelegdrucker::startend(int tisch, bool start)
{
    const TBelegeinstellungen e = belegeinstellungen_lesen();
    // The clock is read here, so the receipt carries the moment of printing and not a time handed
    // in by the caller.
    return druckausgang_ergebnis(ausgeben(startend_beleg(tisch, start, zu_tageszahl(uhr().jetzt()), umgebung(e).u), e, false));
}

TErgebnis TBelegdrucker::endbon_drucken(int tisch)
{
    return startend(tisch, false);
}

TErgebnis TBelegdrucker::startbon_drucken(int tisch)
{
    return startend(tisch, true);
}
