/*
 * Collects the wording of the closings report in the current language and keeps the choice for
 * detail lines in the registry. The captions belong to a language window that registers itself in
 * instanz when built. abschlussbericht_texte() asks that window, or a short-lived one if none
 * exists.
 */
#include "accounting/frm_alleabschluessereport.h"

#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"

namespace {
// Position is what links a caption to its line, so both lists need the same order and length, 12
// each: index 4 is "Tischbetrag" here and "amount" in liste_e().
const QStringList& liste_d()
{
    static const QStringList l{"Tischabrechnung", "Tagesabschluß am :", "Abrechnungsnummer :", "Tischnummer",
                               "Tischbetrag",     "Tisch abgerechnet am", "Tagessumme",        "Drinks & Snacks",
                               "Startzeit",       "Stopzeit",             "Artikelgruppe",     "Summe"};
    return l;
}

const QStringList& liste_e()
{
    static const QStringList l{"Tableaccount", "daily account :", "accountnumber:", "tablenumber",
                               "amount", "table calculated", "sum of tables and drinks & snacks :", "drinks & snacks",
                               "start", "stop", "Articlegroup", "Sum"};
    return l;
}

// Does not own the window; it points to the one built last, or is null.
Tfrm_alleabschluessereport* instanz = nullptr;
}

Tfrm_alleabschluessereport::Tfrm_alleabschluessereport()
    : TSprachfenster(QStringLiteral("Tfrm_alleabschluessereport"), QStringLiteral("frm_alleabschluessereport"),
                     QStringLiteral("sh_alleabschluessereport"), berichtzeile::anzahl)
{
    texte().captions_setzen(liste_d(), liste_e());
    texte().fuellen(sprachverwaltung().aktuelle_sprache());
    instanz = this;
}

Tfrm_alleabschluessereport::~Tfrm_alleabschluessereport()
{
    // With two windows, destroying the older one must not clear the pointer to the newer one.
    if (instanz == this)
        instanz = nullptr;
}

Tfrm_alleabschluessereport* alleabschluessereport()
{
    return instanz;
}

TAbschlussberichttexte Tfrm_alleabschluessereport::berichttexte(bool mit_details) const
{
    TAbschlussberichttexte t;
    // One try covers all ten lines, so the first miss ends the run: if betrag throws, kopf to
    // nummer are set and betrag to stop keep their defaults.
    try {
        t.kopf = tx(berichtzeile::kopf);
        t.tagesabschluss = tx(berichtzeile::tagesabschluss);
        t.abrechnung = tx(berichtzeile::abrechnung);
        t.nummer = tx(berichtzeile::nummer);
        t.betrag = tx(berichtzeile::betrag);
        t.tischab = tx(berichtzeile::tischab);
        t.summe = tx(berichtzeile::summe);
        t.drinks = tx(berichtzeile::drinks);
        t.start = tx(berichtzeile::start);
        t.stop = tx(berichtzeile::stop);
    } catch (const TZeileFehlt&) {
        // a language with too few lines: the lines it has stay, the others keep their defaults
    }
    // Outside the try, so currency, page word and detail flag are set even when a line was
    // missing.
    t.waehrung = programmwerte().waehrung;
    t.seite = dt_en(sprachverwaltung().aktuelle_sprache(), QStringLiteral("Seite"), QStringLiteral("Page"));
    t.mit_details = mit_details;
    return t;
}

TAbschlussberichttexte abschlussbericht_texte(bool mit_details)
{
    if (instanz)
        return instanz->berichttexte(mit_details);
    Tfrm_alleabschluessereport vorlaeufig;
    // The constructor has just registered the local window. Resetting to null restores the state
    // found on entry and leaves no pointer to an object about to go.
    instanz = nullptr;
    TAbschlussberichttexte t = vorlaeufig.berichttexte(mit_details);
    return t;
}

bool detailzeilen_gewaehlt()
{
    // Yields false until a choice has been stored. The key must stay identical to the one in
    // detailzeilen_merken().
    return registry()->value(fenstergruppe(QStringLiteral("frm_abschluesse")) + QStringLiteral("/cb_detail"), false).toBool();
}

void detailzeilen_merken(bool an)
{
    registry()->setValue(fenstergruppe(QStringLiteral("frm_abschluesse")) + QStringLiteral("/cb_detail"), an);
}
