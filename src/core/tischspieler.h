#pragma once
// The one owner of the player rows (Tischspieler) and of a table's rental
// fields in Tische (Aktiv, Startzeit, Stopzeit, LetzteAbrechnung). Floor,
// pricing, billing, members and the housekeeping read and write them only
// through these functions. Every function works inside the caller's
// transaction (none opens one of its own) and throws TDatenbankfehler when
// the database fails; none announces a change: the caller does, once its
// change is committed.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/ergebnis.h"
#include "core/uhr.h"

class QSqlQuery;

// Tischspieler.Kategorie: a row of the table's current rental (playing, or
// stopped and not yet billed), or a closed row (billed, or moved away).
enum class TKategorie : int { offen = 1, geschlossen = 5 };

// One row of Tischspieler.
struct TSpielerzeile
{
    int Tisch = 0;
    int Spieler = 0;
    QString Name;
    int Mitgliedsnummer = -1; // -1: a guest
    double Urstartzeit = 0;
    double Startzeit = 0;
    double Stopzeit = offene_stoppzeit;
    double Prozente = 0;
    int Kategorie = int(TKategorie::offen);
    bool Abrechnen = false;
    double Betrag = 0;
    double Uebertrag = 0;
    int Laufzeituebertrag = 0;

    bool offen() const { return Kategorie == int(TKategorie::offen); }
    bool spielt() const { return offen() && Stopzeit == offene_stoppzeit; }
};

// ---- reading player rows ----

// The columns of a player row in the order spielerzeile_aus reads them, and
// the current row of a query that selected them. Kept for callers that still
// select rows themselves; new code uses the readers below.
extern const QString spielerspalten;
TSpielerzeile spielerzeile_aus(const QSqlQuery& q);

// One row by table and player number, any Kategorie.
std::optional<TSpielerzeile> spielerzeile_lesen(QSqlDatabase db, int tisch, int spieler);
// Every row of the table, any Kategorie, by player number.
std::vector<TSpielerzeile> spielerzeilen_lesen(QSqlDatabase db, int tisch);

// The rows of the table's current rental (Kategorie offen), playing or stopped, by Spieler.
std::vector<TSpielerzeile> offene_spielerzeilen(int tisch, QSqlDatabase db = rudovavo());
// The open rows still playing, by Spieler (stopped players cannot be moved or stopped again).
std::vector<TSpielerzeile> spielende_spielerzeilen(int tisch, QSqlDatabase db = rudovavo());
// The open rows still playing whose Abrechnen is set (the choice of a move or a stop).
std::vector<TSpielerzeile> gewaehlte_spielende_spielerzeilen(int tisch, QSqlDatabase db = rudovavo());

// Open rows still playing; whether any is; whether an open row is stopped; whether any open row is left.
int anzahl_aktive_spieler(int tisch, QSqlDatabase db = rudovavo());
bool hat_aktive_spieler(int tisch, QSqlDatabase db = rudovavo());
bool hat_gestoppte_spieler(int tisch, QSqlDatabase db = rudovavo());
bool hat_offene_spieler(int tisch, QSqlDatabase db = rudovavo());

// The tables with an open row still playing, by number.
std::vector<int> tische_mit_aktiven_spielern(QSqlDatabase db = rudovavo());

// The highest Spieler of the table over all its rows, any Kategorie (0 when none).
int hoechster_spieler(int tisch, QSqlDatabase db = rudovavo());

// Rows of table n with Startzeit <= t and Stopzeit >= t, of any Kategorie
// (players already billed or moved away count for the minutes they were there).
int spieleranzahl(QSqlDatabase db, int tisch, double t);

// The same count, prepared once for many moments of one table.
class TSpieleranzahlAbfrage
{
public:
    TSpieleranzahlAbfrage(QSqlDatabase db, int tisch);
    ~TSpieleranzahlAbfrage();
    int anzahl(double t);
    TSpieleranzahlAbfrage(const TSpieleranzahlAbfrage&) = delete;
    TSpieleranzahlAbfrage& operator=(const TSpieleranzahlAbfrage&) = delete;

private:
    struct TDaten;
    TDaten* m_d;
};

// Start and stop of every row of the table, any Kategorie; rows with an empty
// start or stop are left out (they never satisfy a comparison in the database).
std::vector<std::pair<double, double>> spielzeiten_lesen(QSqlDatabase db, int tisch);

// Whether the member has an open row at some table; whether any row, of any
// Kategorie, points at the member number.
bool mitglied_spielt(int mitgliedsnummer, QSqlDatabase db = rudovavo());
bool mitglied_hat_spielerzeilen(int mitgliedsnummer, QSqlDatabase db = rudovavo());

// ---- writing player rows ----

// Appends a row at neu.Tisch numbered highest Spieler + 1 (over all rows of
// the table) with the given names, moments, discount, member and carried
// rent; Kategorie offen, Abrechnen false, Betrag 0. Returns the new number.
int spielerzeile_anfuegen(const TSpielerzeile& neu, QSqlDatabase db = rudovavo());

// Abrechnen of one open row; of every open row; set on the open rows still
// playing only (the move window's "Alles").
void spieler_abrechnen_setzen(int tisch, int spieler, bool abrechnen, QSqlDatabase db = rudovavo());
void offene_abrechnen_setzen(int tisch, bool abrechnen, QSqlDatabase db = rudovavo());
void spielende_abrechnen_waehlen(int tisch, QSqlDatabase db = rudovavo());

// A correction of one open row, as the player grid and the billing grid make
// it. Fields left empty stay as they are.
struct TSpieleraenderung
{
    std::optional<QString> Name;        // cut to 30 characters
    std::optional<double> Startzeit;
    std::optional<double> Stopzeit;     // offene_stoppzeit: playing again
    std::optional<double> Prozente;     // 0 .. 100
    std::optional<int> Mitgliedsnummer; // -1: a guest, else an existing member
};

namespace tischspieler {
// Reasons of spielerzeile_aendern besides the moment limits of
// core/zeitgrenzen.h (zu_frueh, zu_spaet, stop_vor_start: the stop lies before
// the start, or a new start is no moment at all; daten: name, start as text).
enum : int {
    nicht_offen = 20,         // the row is gone or no longer open
    prozente_ungueltig = 21,  // daten: the value
    mitglied_ungueltig = 22,  // a number below -1; daten: the number
    mitglied_fehlt = 23,      // no member has the number; daten: the number
};
}

// Checks the corrected row and writes it, or writes nothing and says why.
// When a moment changes, the row's start and stop together must pass
// zeitgrenzen::spielerzeiten_pruefen (a stop before the start is refused).
TErgebnis spielerzeile_aendern(int tisch, int spieler, const TSpieleraenderung& aenderung,
                               QSqlDatabase db = rudovavo(), double jetzt = jetzt_tageszahl());

// Deletes one open row; false when there was none.
bool offene_spielerzeile_loeschen(int tisch, int spieler, QSqlDatabase db = rudovavo());
// Deletes every open row of the table (neutralising); closed rows stay.
int offene_spielerzeilen_loeschen(int tisch, QSqlDatabase db = rudovavo());
// Deletes every row of the table, any Kategorie (deleting the table).
int alle_spielerzeilen_loeschen(int tisch, QSqlDatabase db = rudovavo());
// Deletes the rows of every table (a demo hall filled anew).
int saemtliche_spielerzeilen_loeschen(QSqlDatabase db = rudovavo());

// Stops the chosen playing rows at the moment; returns how many.
int gewaehlte_spieler_stoppen(int tisch, double moment, QSqlDatabase db = rudovavo());
// Closes the chosen playing rows (moved away): Kategorie geschlossen, Stopzeit := moment.
int gewaehlte_spielende_schliessen(int tisch, double moment, QSqlDatabase db = rudovavo());

// What billing writes into a billed row: the rent and the charged end.
void spieler_abgerechnet_schreiben(int tisch, int spieler, double betrag, double stopzeit,
                                   QSqlDatabase db = rudovavo());
// Closes the chosen open rows of the table after billing; returns how many.
int gewaehlte_offene_schliessen(int tisch, QSqlDatabase db = rudovavo());

// ---- the rental fields of Tische ----

enum class TAktivierung { aktiviert, war_aktiv, tisch_fehlt };
// Starts the rental of the table at zeit unless it runs already: Aktiv,
// Startzeit, LetzteAbrechnung := zeit, Stopzeit := 0. tisch_fehlt when the
// table does not exist (the caller rolls back what it wrote for it).
TAktivierung tisch_aktivieren(int tisch, double zeit, QSqlDatabase db = rudovavo());

// Whether a row of Tische with the number exists.
bool tisch_vorhanden(int tisch, QSqlDatabase db = rudovavo());
// The rental fields of one table.
struct TMietstand
{
    bool vorhanden = false; // false: no such table
    bool Aktiv = false;
    double Startzeit = 0.0; // 0: no rental
};
TMietstand mietstand_lesen(int tisch, QSqlDatabase db = rudovavo());
// The rental start of the table (Tische.Startzeit; 0: none or no such table).
double mietbeginn_lesen(int tisch, QSqlDatabase db = rudovavo());

// The rental ends: Aktiv false, Startzeit = Stopzeit = 0, whatever rows are left.
void tisch_zuruecksetzen(int tisch, QSqlDatabase db = rudovavo());
// The one way a table becomes free after players left it (removed, moved,
// billed, deleted by the housekeeping): when no open row of the table is
// left, its rental ends. true when no open row is left.
bool tisch_freigeben_wenn_leer(int tisch, QSqlDatabase db = rudovavo());

// ---- housekeeping ----

struct TAltzeilen
{
    int geloescht = 0;        // rows deleted
    std::vector<int> tische;  // tables that had open rows among them
};
// Deletes every row whose Startzeit lies at or before grenze, any Kategorie,
// and ends the rental of each table left without open rows.
TAltzeilen alte_spielerzeilen_loeschen(double grenze, QSqlDatabase db = rudovavo());
