#pragma once
// Tariff data: table types with their prices and weekly reduction profile,
// the play-duration weights and the member play-duration thresholds.
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <vector>
#include <optional>

#include "core/datenbank.h"
#include "core/ergebnis.h"

// 7 x 24 reductions in money per hour, day-major Mo..So, hour slot 0..23
// (slot h of a day holds the field H<h+1>_<day>).
using TPreisprofil = std::array<double, 7 * 24>;

inline constexpr int profil_index(int wochentag, int stunde) { return wochentag * 24 + stunde; }

// Reduction per hour for a moment (day count): the slot of its hour of day
// in the block of its weekday.
double preisprofil_wert(const TPreisprofil& profil, double moment);
// Weekday 0 (Monday) .. 6 (Sunday) and hour 0..23 of a day count, computed
// from the number alone (no local-time conversion, so no daylight-saving shifts).
int wochentag_aus_tageszahl(double moment);
int stunde_aus_tageszahl(double moment);

// preisprofil_wert for a walk through the minutes of a stay: the slot is
// worked out once per hour instead of once per minute, with exactly the same
// result for every moment (moments may come in any order).
class TProfillauf
{
public:
    explicit TProfillauf(const TPreisprofil& profil) : m_profil(profil) {}
    double wert(double moment)
    {
        if (moment >= m_von && moment < m_bis)
            return m_wert;
        return neu_bestimmen(moment);
    }
    // Later moments below this one keep the value wert() returned last.
    double gilt_bis() const { return m_bis; }

private:
    double neu_bestimmen(double moment);
    const TPreisprofil& m_profil;
    double m_von = 1.0;
    double m_bis = 0.0; // empty until the first moment
    double m_wert = 0.0;
};

// One row of Tischfarben.
struct TTischtyp
{
    int TypNr = 0;
    QString Tischtyp;
    int Tischfarbe = 0;
    int Tischbild = 1;
    double EinSpieler = 0, ZweiSpieler = 0, DreiSpieler = 0, VierSpieler = 0;
    double Reduktion1 = 0, Reduktion2 = 0, Reduktion3 = 0;
    double Mindestkosten = 0;
    TPreisprofil profil{};

    // R for reduction step 0..3 (0 and any other step: no reduction)
    double reduktion(int stufe) const;
};

// The type of table n (through Tische.TypNr); nullopt when the table or its
// type is missing. Served from the kept tariff while the database is unchanged.
std::optional<TTischtyp> tischtyp_fuer_tisch(QSqlDatabase db, int tisch);
std::optional<TTischtyp> tischtyp_lesen(QSqlDatabase db, int typnr);
// Highest TypNr + 1; 1 when there is no type.
int naechste_typnr(QSqlDatabase db);
// Every type, by TypNr.
std::vector<TTischtyp> tischtypen_mit_preisen_lesen(QSqlDatabase db);

// Reasons why types are not written; daten(0) is the type's name, daten(1)
// the message in the language given.
enum {
    grund_typ_ohne_namen = 1, // no name (or blanks only)
    grund_typ_wert,           // an amount outside the money limits, "nan" or "inf"
    grund_typ_bild,           // a picture other than 1..6
    grund_typ_benutzt,        // tables still have this type (deleting it)
};
// Writes changed types (by TypNr) and adds new ones, all in one transaction,
// after checking each; nothing is written when one is refused. A new type
// whose TypNr exists meanwhile is refused by the database. Announces
// preise_geaendert().
TErgebnis tischtypen_speichern(QSqlDatabase db, const std::vector<TTischtyp>& geaendert, const std::vector<TTischtyp>& neu,
                               int sprache);
// Deletes a type that no table has; refused (grund_typ_benutzt) while tables
// use it: their tiles would show "Fehler" and their rent could not be priced.
TErgebnis tischtyp_loeschen(QSqlDatabase db, int typnr, int sprache);

// Play-duration weights in percent (Stundensatz); all 100 without a row.
struct TStundensatz
{
    int Stunde1 = 100, Stunde2 = 100, Stunde3 = 100, Stunde4 = 100;
    // weight of hour k = 1, 2, 3, and 4 for every later hour
    int gewicht(int stunde) const;
};
// The first row; nullopt when the table is empty.
std::optional<TStundensatz> stundensatz_lesen(QSqlDatabase db);
// The weights the price engine uses: the first row, or 100 % each.
TStundensatz stundensatz_gewichte(QSqlDatabase db);
// Writes the first row (adds it when the table is empty).
void stundensatz_schreiben(QSqlDatabase db, const TStundensatz& s);

// Member play-duration thresholds (hours in the last 30 days) and discounts (Spielsatz).
struct TSpielsatz
{
    double Stundensatz1 = 0, Stundensatz2 = 0, Stundensatz3 = 0;
    double Rabatt1 = 0, Rabatt2 = 0, Rabatt3 = 0;
};
std::optional<TSpielsatz> spielsatz_lesen(QSqlDatabase db);
void spielsatz_schreiben(QSqlDatabase db, const TSpielsatz& s);

// Billing precision and grace time of the settings row.
struct TAbrechnungsgenauigkeit
{
    int Genauigkeit = 1;
    int Nichtigkeitszeit = 0;
};
// Choices the price window offers.
const std::array<int, 7>& genauigkeit_auswahl();   // 1, 3, 6, 10, 15, 30, 60
const std::array<int, 11>& nichtigkeit_auswahl();  // 0..10
TAbrechnungsgenauigkeit abrechnungsgenauigkeit_lesen(QSqlDatabase db);
void abrechnungsgenauigkeit_schreiben(QSqlDatabase db, const TAbrechnungsgenauigkeit& g);

// Everything the price engine reads for one table: precision and grace time,
// the table's type (none when the table or its type is missing), the weights
// and the discount thresholds. Kept between computations and read again as
// soon as anything in the database has changed.
struct TTarif
{
    TAbrechnungsgenauigkeit genau;
    std::optional<TTischtyp> typ;
    TStundensatz gewichte;
    std::optional<TSpielsatz> spielsatz;
};
TTarif tarif_fuer_tisch(QSqlDatabase db, int tisch);
