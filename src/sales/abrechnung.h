#pragma once
// Billing a table: all of its open players and articles or a chosen part.
// The preview computes and fills the scratch tables only; the real run writes
// the bill with its details, closes the billed players, takes the billed
// articles off the table and out of stock, all in one transaction, and then
// switches the light, refreshes the tile and hands the receipts over.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/datenbank.h"
#include "core/ergebnis.h"
#include "pricing/tischmiete.h"
#include "sales/bondruck.h"

// One line of the article check list: one served unit.
struct TArtikellinie
{
    int Artikelnummer = 0;
    QString text; // Artikelbezeichnung
};

// One line per unit of the table's tab, ordered by group, then article number.
std::vector<TArtikellinie> artikellinien_lesen(int tisch, QSqlDatabase db = rudovavo());

// The open player rows (playing or stopped) by player number; the rows are
// read and written through their owner, core/tischspieler.
std::vector<TSpielerzeile> offene_spieler_lesen(int tisch, QSqlDatabase db = rudovavo());

// The flag "Abr." of one open row, or of every open row of the table.
void abrechnen_setzen(int tisch, int spieler, bool abrechnen, QSqlDatabase db = rudovavo());
void alle_abrechnen_setzen(int tisch, bool abrechnen, QSqlDatabase db = rudovavo());

// What the player grid lets the staff correct before billing.
enum class TSpielerfeld { Name, Startzeit, Stopzeit, Mitgliedsnummer };
// Writes one field of an open row through the checked correction of the
// row's owner (spielerzeile_aendern) and announces the table; or writes
// nothing and says why (reasons of core/tischspieler.h and core/zeitgrenzen.h).
TErgebnis spielerfeld_setzen(int tisch, int spieler, TSpielerfeld feld, const QVariant& wert,
                             QSqlDatabase db = rudovavo());
// The staff's text for a refused correction of that field; German for language 0, else English.
QString spielerfeld_text(const TErgebnis& e, TSpielerfeld feld, int sprache);

// What the window read once from the settings before the run: a run reads
// no per-user store and no program-wide value.
struct TAbrechnungseinstellungen
{
    int sprache = 1;                 // 0 German, else English (the progress text, the messages)
    TTischmieteOptionen optionen;    // option switches and rounding unit for the price engine
    QString waehrung = QStringLiteral("EUR"); // printed on the bill
    bool endbon_drucken = false;     // cb_printendcard: every run prints the end receipt

    // the program-wide values as they stand now, with the language given
    static TAbrechnungseinstellungen aus_programmwerten(int sprache);
};

struct TAbrechnungsauftrag
{
    int tisch = 0;
    int stufe = 0;                      // rg_tarif: 0 "S", 1..3 "R1".."R3"
    double artikelrabatt = 0;           // ed_prozente: percent off articles marked Rabattfaehig
    double bis = 0;                     // the bill moment (day count)
    bool vorschau = true;               // "&Vorschau": nothing but the scratch tables is written
    bool ohne_drinks = false;           // "no drinks calc.": no article is billed
    std::vector<TArtikellinie> artikel; // the checked unit lines, in list order
    // Players: the open rows whose Abrechnen is set (the grid writes the flag).

    // hand-over to the receipts after the run
    bool rechnung_drucken = false;      // "Print Bill" (real run only)
    bool rechnung_auf_bildschirm = false; // the hidden preview box
    QString tischlabel;                 // printed before the table number
    QString uebertrag_titel;

    TAbrechnungseinstellungen einstellungen;
};

struct TAbgerechneterSpieler
{
    int Spieler = 0;
    QString Name;
    int Mitgliedsnummer = -1;
    QString ABO;              // "A" on subscription
    double Prozente = 0;
    double Monatsrabatt = 0;  // the monthly discount percent found
    double Startzeit = 0;     // the player's Urstartzeit
    double Stopzeit = 0;      // the charged end: the bill moment or the earlier stop
    int Laufzeit = 0;         // charged minutes plus carried minutes
    int Laufzeituebertrag = 0;
    double Uebertrag = 0;
    double Betrag = 0;        // the rent at this table
    TTischmiete miete;        // the engine's result with its breakdown
};

struct TAbgerechneterArtikel
{
    int ArtikelID = 0;
    QString Artikel;
    QString Gruppe; // Artikelgruppebezeichnung; empty for an article no longer in the master
    int Menge = 0;
    double Betrag = 0; // unit price after the discount, not rounded
    double Rabatt = 0;
    QString MWST;
};

// zeit_ungueltig: the bill moment lies before a chosen player's start or more than a day ahead.
enum class TAbrechnungsstatus { fertig, kein_tarif, fehler, zeit_ungueltig };

// The step a failed run was in, named in its message.
enum class TAbrechnungsschritt {
    einstellungen, tarif, zeitpunkt, arbeitstabellen, spieler, artikel, mindestbetrag, rechnung,
    spielerdetails, artikeldetails, tischstatistik, freigeben, abschliessen
};

struct TAbrechnung
{
    TAbrechnungsstatus status = TAbrechnungsstatus::fertig;
    QString fehler;               // the database's own text (status fehler)
    TAbrechnungsschritt schritt = TAbrechnungsschritt::einstellungen; // where it failed (status fehler)
    TErgebnis zeit;               // why the bill moment was refused (status zeit_ungueltig, floor/zeitgrenzen.h)
    std::vector<int> fehlende_artikel; // per checked unit whose article left the master, in list order
    std::vector<TErgebnis> druckfehler; // receipts that did not come out (bondruck.h reasons)
    bool vorschau = true;
    int tisch = 0;
    double bis = 0;
    bool alle_gewaehlt = false;   // every open player was billed: the minimum charge applies
    std::vector<TAbgerechneterSpieler> spieler;
    std::vector<TAbgerechneterArtikel> artikel; // ordered by Rabatt, Artikel
    double mietsumme = 0;         // Uebertrag + rent over the billed players
    double mindestkosten = 0;     // the type's minimum charge rounded as money
    double frueher_abgerechnet = 0; // table totals billed before in this rental (all chosen only)
    bool mindestkosten_angewendet = false; // the table total makes the rental up to the minimum
    int nichtigkeitszeit = 0;
    double betragtisch = 0;       // table total
    double drinksundsnacks = 0;   // articles total
    double betrag = 0;            // grand total
    double drinksundsnacks_gespeichert = 0; // what the bill row keeps (0 with Essennichtarchivieren)
    double tischminuten = 0;
    int Detailfolge = 0;          // the written bill (real run)
    bool tisch_frei = false;      // the real run billed the last open player
    // the table total shared by 2 .. 7 persons
    double aufteilung(int personen) const { return personen > 0 ? betragtisch / personen : 0.0; }
};

struct TAbrechnungsfortschritt
{
    std::function<void(int prozent, const QString& text)> zeigen;
    std::function<void()> schliessen;
};

// The billing run. It shows nothing: what the staff must be told (no tariff,
// a refused moment, an article no longer in the master, a failed run, a
// receipt that did not come out) is in the result, and
// abrechnung_meldungen() words it. A failure of a real run leaves every
// table as it was before the run. A real run announces the table and the
// new bill once each, after its commit.
TAbrechnung abrechnen(const TAbrechnungsauftrag& auftrag, QSqlDatabase db = rudovavo(),
                      const TAbrechnungsfortschritt& fortschritt = {});

// The messages of a run in the order they arose ("Tablerent does not
// exist !", "article nr. :555 not found !", a failed run, a receipt);
// empty when there is nothing to tell. sprache 0 German, else English.
QStringList abrechnung_meldungen(const TAbrechnung& e, int sprache);

// Empties Tischspielertemporaer and Artikelpositionentemporaer.
void abrechnung_leeren(QSqlDatabase db = rudovavo());

// The charge breakdown of one billed player as lines of text, for a guest
// who asks "why so much?". sprache 0 German, else English.
QStringList aufschluesselung_zeilen(const TAbgerechneterSpieler& s, const TAbrechnung& a, int sprache, int faktor,
                                    bool zwei_nachkommastellen);
