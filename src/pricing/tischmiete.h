#pragma once
// The table-rent engine: what one player owes for one stay at one table.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/datenbank.h"
#include "core/datum.h"

// The player row (TSpielerzeile) and its readers, spieleranzahl among them,
// belong to the owner of Tischspieler.
#include "core/tischspieler.h"

// The start and stop moments of a table's player rows, read once, so the
// player count at many moments needs no further query. Counts exactly as
// spieleranzahl does.
class TTischbelegung
{
public:
    static TTischbelegung lesen(QSqlDatabase db, int tisch);
    void hinzufuegen(double startzeit, double stopzeit) { m_zeiten.push_back({startzeit, stopzeit}); }
    int anzahl(double t) const;
    // Only the rows that can count at some moment from von to bis: counts at
    // those moments stay the same, with less to look through.
    TTischbelegung zwischen(double von, double bis) const;

private:
    struct TZeitraum
    {
        double start;
        double stop;
    };
    std::vector<TZeitraum> m_zeiten;
};

// How the engine finds the player count at its sample moments.
enum class TSpielerzaehlung {
    belegung,           // the table's rows read once, counted in memory
    abfrage_je_probe,   // one database query prepared and run per sample (kept to compare against)
    abfrage_vorbereitet // one database query per sample, prepared once per computation
};

struct TTischmieteOptionen
{
    bool cb_round5to10 = false;
    bool cb_KeinMitglRabattHappyH = false;
    bool cb_abonichtteilen = false;
    int rundungsfaktor = 100;
    // the move always records the stay; the billing preview does not
    bool monatsrabatt_schreiben = true;
    TSpielerzaehlung zaehlung = TSpielerzaehlung::belegung;

    // the option switches and rundungsfaktor as the program has them now
    static TTischmieteOptionen aus_programmwerten();
};

// prozent 0..100; called at the start, at each sample minute and at the end
using TTischmieteFortschritt = std::function<void(int prozent, const QString& text)>;

// A run of minutes of the stay with the same players, profile value and discount treatment.
struct TMietsegment
{
    double von = 0;             // start of the first minute (day count)
    double bis = 0;             // end of the last minute
    int minuten = 0;
    int spieler = 0;            // players at the table (sampled)
    double profilreduktion = 0; // profile value of these minutes, money per hour
    double minutenpreis = 0;    // the player's price per minute before discounts and weights
    double zwischensumme = 0;   // minuten x minutenpreis as summed in the walk
    double rabatt_prozent = 0;  // discount applied to this run (0 in happy-hour minutes when members get none there)
    double anteil = 0;          // the run's part of the amount before rounding
};

struct TMietaufschluesselung
{
    std::vector<TMietsegment> segmente;
    bool abo = false;
    double abo_stundenpreis = 0;
    double summe = 0;              // sum of the walk (happy-hour discount rule already applied, if on)
    double rabatt_prozent = 0;     // D: Prozente + monthly discount, at most 100 (0 on subscription)
    double summe_nach_rabatt = 0;
    double gewichtsfaktor = 1;     // play-duration weights as one factor on the sum
    double summe_nach_gewichten = 0;
    int minuten = 0;               // M
    int abgerechnete_minuten = 0;  // N: M rounded up to the billing precision
    double betrag_vor_rundung = 0;
    bool auf_zehn = false;         // rounded up to a multiple of 10 instead of money rounding
    double betrag_gerundet = 0;
    bool kulanz = false;           // within the grace time: the amount is 0
};

struct TTischmiete
{
    bool typ_vorhanden = false;
    double betrag = 0;
    int minuten = 0;            // M, the charged minutes before precision rounding
    double tischminuten = 0;    // sum over the minutes of 1 / players at the table
    bool abo = false;
    double monatsrabatt = 0;    // the monthly discount percent (without Prozente)
    bool monatsrabatt_eingetragen = false;
    TMietaufschluesselung aufschluesselung;
};

struct TTischtyp;
struct TStundensatz;

// The tariff of one table as read for a computation: settings (precision,
// grace time), the table's type and the play-duration weights (kept between
// computations while the database is unchanged). One billing run prices every
// player of the table with it; the table's player rows and its members'
// subscriptions and discount minutes are read together in one query at the
// first computation.
class TTischmieteRechner
{
public:
    TTischmieteRechner(QSqlDatabase db, int tisch);
    ~TTischmieteRechner();
    TTischmieteRechner(TTischmieteRechner&&) noexcept;
    TTischmieteRechner& operator=(TTischmieteRechner&&) noexcept;

    bool typ_vorhanden() const;
    // as tischmiete_berechnen, for this table
    TTischmiete berechnen(const TSpielerzeile& spieler, int stufe, double bis,
                          const TTischmieteOptionen& optionen = TTischmieteOptionen::aus_programmwerten(),
                          const TTischmieteFortschritt& fortschritt = {}) const;

private:
    struct TDaten;
    void tisch_lesen(double bis) const;
    QSqlDatabase m_db;
    int m_tisch;
    std::unique_ptr<TDaten> m_d;
};

// Table rent of one player for the stay from Startzeit up to bis or the
// player's stop, whichever is earlier. stufe: reduction step 0..3.
// Reads the tariff afresh. Without a type for the table: an empty result
// with typ_vorhanden false (the caller shows "Tablerent does not exist !"),
// and the last computed minutes stay as they were.
TTischmiete tischmiete_berechnen(QSqlDatabase db, const TSpielerzeile& spieler, int tisch, int stufe, double bis,
                                 const TTischmieteOptionen& optionen = TTischmieteOptionen::aus_programmwerten(),
                                 const TTischmieteFortschritt& fortschritt = {});

// M of the last computation that found a table type (moving a player adds it
// to Laufzeituebertrag right after the call).
int zuletzt_berechnete_minuten();
