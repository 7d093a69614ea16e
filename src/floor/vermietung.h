#pragma once
// The life of a table rental as the floor drives it: the activation shared by
// every way of starting a table, quick starts with guests, neutralising and
// deleting a table, and the checks of the table number the floor hands over.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "core/datenbank.h"
#include "core/tischspieler.h"
#include "floor/tischdienste.h"

// The current table as text -> 1..99, or nullopt (not a whole number, or out
// of range). The floor's commands say which with tischnummer_pruefen
// (floor/bodenbefehle.h); light on/off ignore a bad number silently.
std::optional<int> tischnummer_lesen(const QString& text);

// The guest name of quick starts: "Gast" in German, "guest" otherwise.
QString gastname(int sprache);

enum class TSchnellstart { ungueltig, schon_spielend, gestartet, tisch_fehlt };
// Quick start with one or two guests on table n (ungueltig is the window's:
// a table number it refused). Adds the guests and activates the table in one
// transaction, announces the table, switches the light on with the automatic
// light and prints the start receipt when asked. tisch_fehlt: nothing written.
TSchnellstart tisch_schnellstarten(int tisch, int gaeste, QSqlDatabase db = rudovavo());

enum class TNeutralisieren { ungueltig, tisch_fehlt, neutralisiert };
// Discards the open rental of table n without billing; logs it first
// (fenster: the floor's caption, aktion: the menu caption), also for a table
// that does not exist. The changes of Tische, Artikelpositionen and
// Tischspieler form one transaction; the table is announced.
TNeutralisieren tisch_neutralisieren(int tisch, const QString& fenster, const QString& aktion,
                                     QSqlDatabase db = rudovavo());

enum class TLoeschen { ungueltig, nicht_frei, tisch_fehlt, abgelehnt, bereit, geloescht };
// Deleting a table goes in two steps with the staff's question between them.
// The check: nicht_frei while the table has open rows or articles (nothing
// logged); else the deletion is logged, then tisch_fehlt when there is no
// such table, or bereit.
TLoeschen tisch_loeschen_pruefen(int tisch, const QString& fenster, const QString& aktion,
                                 QSqlDatabase db = rudovavo());
// The act: the table with all its rows, articles and statistics, in one
// transaction; the table is announced. Returns geloescht.
TLoeschen tisch_loeschen(int tisch, QSqlDatabase db = rudovavo());

// Whether a waiting guest or member can be served: a table of a wished type is free.
bool warteliste_tisch_frei(QSqlDatabase db = rudovavo());

// The start receipt. Printing belongs to the receipts; until they install a
// printer here, asking for a start receipt does nothing.
using TStartbondrucker = std::function<void(int tisch)>;
void startbon_drucker_setzen(TStartbondrucker drucker);
// Prints the start receipt of the table when the setting "Startbon drucken" is on.
void startbon_wenn_gewuenscht(int tisch);
