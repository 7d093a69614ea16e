#pragma once
// Moving players and served articles to another table, and stopping
// players. A moved player takes the rent earned so far along (Uebertrag,
// Laufzeituebertrag) and pays both stays at the new table.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "core/datenbank.h"
#include "pricing/tischmiete.h"

// The players still playing at the table: spielende_spielerzeilen of
// core/tischspieler.h (stopped players cannot be moved or stopped again).

// The "Abr." flag of one open row (the choice for moving and stopping).
void spieler_waehlen(int tisch, int spieler, bool an, QSqlDatabase db = rudovavo());
// "Alles" (alle): every playing row chosen; "Partial": no open row chosen.
void auswahl_setzen(int tisch, bool alle, QSqlDatabase db = rudovavo());

// One served unit of an article: the article check list has one line each.
struct TArtikeleinheit
{
    int Artikel = 0;
    QString Bezeichnung;
    bool operator==(const TArtikeleinheit&) const = default;
};
// For every article row of the table (ordered by article group, then article
// number) as many units as its Menge.
std::vector<TArtikeleinheit> artikeleinheiten_lesen(int tisch, QSqlDatabase db = rudovavo());

// Texts built in code: German for language 0, English otherwise.
QString meldung_gleicher_tisch(int sprache);
QString frage_umleiten(int ziel, int sprache);
QString frage_stoppen();
QString text_umleitung();

enum class TUmleitung { gleicher_tisch, abgelehnt, ziel_fehlt, umgeleitet };
struct TUmleitungsbericht
{
    TUmleitung ergebnis = TUmleitung::abgelehnt; // abgelehnt: the staff said No (the window's)
    std::vector<int> neue_spieler;  // player numbers of the new rows at the target
    int einheiten = 0;              // article units that changed tables
    bool ziel_aktiviert = false;    // the target's rental started with this move
    bool quelle_frei = false;       // nobody is left at the source: its rental ended with the move
    int ohne_tarif = 0;             // moved players whose table has no type: no rent carried for them
};
// Moves the chosen playing players of quelle (Abrechnen) and the given
// article units to ziel at the moment `moment` (the window has asked first):
// per player the rent so far (reduction step `stufe`) and its minutes are
// carried into a new row at the target, the old row is closed (Kategorie 5,
// Stopzeit = moment), and the target starts when it was idle, and the
// source's rental ends when no player (playing or stopped) is left there.
// All of it is one transaction: a failure part-way moves nobody and loses no
// rent. A unit is only moved while the source still has one. gleicher_tisch
// and ziel_fehlt write nothing. Both tables are announced after the commit.
TUmleitungsbericht spieler_umleiten(int quelle, int ziel, int stufe, double moment,
                                    const std::vector<TArtikeleinheit>& einheiten,
                                    const TTischmieteFortschritt& fortschritt = {}, QSqlDatabase db = rudovavo());
// The same for callers that still pass the language of the old conversation.
inline TUmleitungsbericht spieler_umleiten(int quelle, int ziel, int stufe, double moment,
                                           const std::vector<TArtikeleinheit>& einheiten, int /*sprache*/,
                                           const TTischmieteFortschritt& fortschritt = {},
                                           QSqlDatabase db = rudovavo())
{
    return spieler_umleiten(quelle, ziel, stufe, moment, einheiten, fortschritt, db);
}

enum class TStopp { keine_spieler, abgelehnt, gestoppt };
// Stops every chosen playing player of the table at `moment` (the window has
// asked first) and announces the table; keine_spieler when nobody plays there.
TStopp spieler_stoppen(int tisch, double moment, QSqlDatabase db = rudovavo());

// The move window closes: the rental of the table ends when nobody plays or
// waits for the bill there any more. true when a running rental ended here
// (then the table has been announced).
bool bewegen_abschliessen(int tisch, QSqlDatabase db = rudovavo());

// When neither a playing nor a stopped player is left, the rental of the
// table ends: tisch_freigeben_wenn_leer of core/tischspieler.h.

// ---- the mini floor: every table drawn to scale in a 391 x 293 field ----

inline constexpr QSize minifeld_groesse{391, 293};

// Rounds to the nearest whole number, exact halves to the even neighbour.
int runden_halb_gerade(double x);
// Place of a table in the mini floor from its place on a floor of the given size.
QPoint minifeld_position(int xposition, int yposition, QSize boden);

enum class TMiniform { stehend, liegend, klein };
struct TMinitisch
{
    int Tischnummer = 0;
    TMiniform form = TMiniform::klein;
    QRect platz;
};
// The tables players can be moved to (Abrechnungsart 2), by number.
std::vector<TMinitisch> minifeld_tische(QSize boden, QSqlDatabase db = rudovavo());
