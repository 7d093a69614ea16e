#pragma once
// Players at a table: seating guests and members (the first one starts the
// table), the open player rows the player window shows and corrects, taking
// a player off again, and the waiting-list entry a seated person leaves.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "core/datenbank.h"
#include "floor/vermietung.h"
#include "pricing/tischmiete.h"

// How the player window was opened (programmwerte().aufrufmodus).
namespace aufrufmodus {
enum : int {
    wartender_gast = 0,     // the waiting list seats a guest (name preset)
    wartendes_mitglied = 1, // the waiting list seats a member (member number preset)
    boden = 2,              // from the floor's popup
    keiner = 3,             // set whenever the player window closes
};
}

// The table and its type as the player window shows them.
struct TTischkopf
{
    int Tischnummer = 0;
    QString Tischtyp;
    double Startzeit = 0.0; // 0: the table has no rental
};
// nullopt when the table or its type does not exist.
std::optional<TTischkopf> tischkopf_lesen(int tisch, QSqlDatabase db = rudovavo());

// The rows of the table's current rental: offene_spielerzeilen of core/tischspieler.h.

// A current member as the member list shows it.
struct TMitglied
{
    int Mitgliedsnummer = 0;
    QString Nachname;
    QString Vorname;
    double Rabatt = 0.0;
    QString Bildpfad;
};
enum class TMitgliederordnung { nachname, mitgliedsnummer };
// Members whose Austritt lies after today (heute: a day count; a member
// leaving today is no longer listed).
std::vector<TMitglied> aktuelle_mitglieder(double heute, TMitgliederordnung ordnung, QSqlDatabase db = rudovavo());
std::optional<TMitglied> aktuelles_mitglied(int mitgliedsnummer, double heute, QSqlDatabase db = rudovavo());

// The start moment from the two pickers: the whole days of datum plus the
// time of day of zeit.
double moment_aus(double datum, double zeit);

// What the waiting list hands to the player window when it seats someone
// (modes 0 and 1): the waiting row itself, so that exactly that row goes.
struct TWartelistenplatz
{
    QString Tischbezeichnung;
    int Mitglied = -1;
    QString Name;
    double Zeit = 0.0;
};
// Set by the waiting list before it opens the player window; the player
// window clears it once the entry is gone or when it closes.
std::optional<TWartelistenplatz>& wartelisten_uebergabe();
// Deletes one waiting row equal to the given one; false when none was found.
// Never reports an error: a stale waiting entry must not stop the counter.
bool wartelisteneintrag_loeschen(const TWartelistenplatz& platz, QSqlDatabase db = rudovavo());

struct TSpielerHinzugefuegt
{
    bool hinzugefuegt = false; // false: the table does not exist (aktivierung tisch_fehlt), nothing written
    int Spieler = 0;
    TAktivierung aktivierung = TAktivierung::tisch_fehlt;
};
// Appends a guest (Mitgliedsnummer -1) at the table and starts the table when
// it is idle, in one transaction, and announces the table. In mode 0 the
// handed-over waiting entry is removed afterwards.
TSpielerHinzugefuegt gast_hinzufuegen(int tisch, const QString& name, int prozente, double start, int modus,
                                      QSqlDatabase db = rudovavo());
// The same for a member: Name = Nachname, Prozente = Rabatt; the waiting entry goes in mode 1.
TSpielerHinzugefuegt mitglied_hinzufuegen(int tisch, const TMitglied& mitglied, double start, int modus,
                                          QSqlDatabase db = rudovavo());

// Corrections made in the player grid: name, start, percentage and stop of one open row.
// Checked and written by spielerzeile_aendern (core/tischspieler.h): nothing
// is written when the row is no longer open or a moment is refused.
struct TSpielerkorrektur
{
    QString Name;
    double Startzeit = 0.0;
    double Prozente = 0.0;
    double Stopzeit = 0.0;
};
TErgebnis spielerzeile_korrigieren(int tisch, int spieler, const TSpielerkorrektur& werte,
                                   QSqlDatabase db = rudovavo());

// The activity-log action of a removal: "Spieler wurde entfernt" in German,
// else the shared words for "cancel" and "player".
QString spieler_entfernt_aktion(int sprache);

enum class TEntfernen { abgelehnt, nicht_gefunden, entfernt, entfernt_tisch_frei };
// Deletes the player's row, running or stopped (the window has asked first;
// abgelehnt is its answer No). When no open row is left the table returns to
// idle (Aktiv false, Startzeit = Stopzeit = 0) in the same transaction. Then
// the removal is logged under fenster (the window's caption) and the table
// is announced.
TEntfernen spieler_entfernen(int tisch, int spieler, const QString& fenster, int sprache,
                             QSqlDatabase db = rudovavo());
