#pragma once
// Table services: the state of a table derived from its player and article
// rows, the texts a tile shows, the table light, and the announcement that a
// table changed. Other windows call these without touching the floor.
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "core/datenbank.h"
#include "core/tischspieler.h"

// The state of a table; not stored, derived from its open rows. The floor
// shows it as the tile colour (red, yellow, aqua, button face).
enum class TTischzustand { frei, spielend, gestoppt, artikel };

// The player counts (anzahl_aktive_spieler, hat_aktive_spieler,
// hat_gestoppte_spieler) come from the owner of the player rows.
// playing > stopped > articles only > free
TTischzustand tischfarbe_ermitteln(int tisch, QSqlDatabase db = rudovavo());

// German "frei", "spielt" ... for language 0, English otherwise (tile descriptions).
QString zustand_text(TTischzustand zustand, int sprache);

// Whether the system's long time format shows "AM"/"PM".
bool zeigt_ampm();
// The test itself, on the time 04:48:00 as the long format shows it.
bool zeigt_ampm_in(const QString& formatierte_zeit);

// A date-time as "hh:mm", or "hh:mma/p" on a 12-hour clock (14:05 -> "02:05p").
QString uhrzeit_text(double zeit, bool ampm);
// The start label of a tile: "00:00" for a free table without a start.
QString startzeit_text(double startzeit, bool aktiv, bool ampm);
// The running time now - start as "hh:mm"; hours wrap at 24.
QString laufzeit_text(double jetzt, double startzeit);

// One table as the floor needs it: its row, its type and its open state.
struct TTischdaten
{
    int Tischnummer = 0;
    bool typ_gefunden = false;
    int TypNr = 0;
    QString Tischtyp;
    int Tischbild = 0;
    double EinSpieler = 0.0;
    bool Aktiv = false;
    double Startzeit = 0.0;
    int Winkel = 0;
    int XPosition = 0;
    int YPosition = 0;
};

// Every Tische row in Tischnummer order, with its type when there is one.
std::vector<TTischdaten> tische_lesen(QSqlDatabase db = rudovavo());
// One row; Tischnummer stays 0 when the table does not exist.
TTischdaten tisch_lesen(int tisch, QSqlDatabase db = rudovavo());

// What a tile shows of a table's rental, read fresh from the database.
struct TTischanzeige
{
    bool vorhanden = false;
    TTischzustand zustand = TTischzustand::frei;
    int spieler = 0;
    bool Aktiv = false;
    double Startzeit = 0.0;
};
TTischanzeige tischanzeige_lesen(int tisch, QSqlDatabase db = rudovavo());

// Tells every view that table n changed (the floor refreshes its tile).
// The logic calls it once its change is committed; a table window calls it
// for its table when it closes.
void tischanzeige_aktualisieren(int tisch);

// The light of a table through its Tische.Anschluss; nothing when the table
// has no connection. Never reports an error.
void licht_ein_tisch(int tisch, QSqlDatabase db = rudovavo());
void licht_aus_tisch(int tisch, QSqlDatabase db = rudovavo());

// The floor's automatic light ("Lichtautomatik"), which the player, move and
// billing windows follow.
bool lichtautomatik_an();
void lichtautomatik_setzen(bool an);
// With the automatic light on: light on while someone plays at the table, else off.
void licht_nach_spielern(int tisch, QSqlDatabase db = rudovavo());

// The tile positions the floor stores when it is fixed or closed.
struct TTischposition
{
    int Tischnummer = 0;
    int XPosition = 0;
    int YPosition = 0;
};
void positionen_schreiben(const std::vector<TTischposition>& positionen, QSqlDatabase db = rudovavo());
