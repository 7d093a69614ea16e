#pragma once
// The life of a table rental as the floor drives it: the activation shared by
// every way of starting a table, quick starts with guests, neutralising and
// deleting a table, and the checks of the table number the floor hands over.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "core/datenbank.h"
#include "core/texte.h"
#include "core/tischspieler.h"
#include "floor/tischdienste.h"

// How the messages for a table number that is not a number read: the
// commands that open a table window add a hint to the staff.
enum class TNummernhinweis { ohne, nicht_auf_zahlen_klicken };

// The current table as text -> 1..99, or a message (from the floor's list) and nullopt.
std::optional<int> tischnummer_pruefen(const QString& text, TNummernhinweis hinweis, const TFenstertexte& texte);
// The same without any message (light on/off ignore a bad number silently).
std::optional<int> tischnummer_lesen(const QString& text);

// The guest name of quick starts: "Gast" in German, "guest" otherwise.
QString gastname(int sprache);

enum class TSchnellstart { ungueltig, schon_spielend, gestartet, tisch_fehlt };
// Quick start with one or two guests on the current table. Adds the guests
// and activates the table in one transaction, refreshes the tile, switches the
// light on with the automatic light and prints the start receipt when asked.
TSchnellstart schnellstart(const QString& aktueller_tisch, int gaeste, const TFenstertexte& texte,
                           QSqlDatabase db = rudovavo());

enum class TNeutralisieren { ungueltig, tisch_fehlt, neutralisiert };
// Discards the open rental of the current table without billing; logs it
// first (fenster: the floor's caption, aktion: the menu caption). The
// changes of Tische, Artikelpositionen and Tischspieler form one transaction.
TNeutralisieren neutralisieren(const QString& aktueller_tisch, const QString& fenster, const QString& aktion,
                               const TFenstertexte& texte, QSqlDatabase db = rudovavo());

enum class TLoeschen { ungueltig, nicht_frei, tisch_fehlt, abgelehnt, geloescht };
// Deletes a free table with its rows and statistics after a question; the
// log entry is written before the question. kachelzustand: what the tile shows.
TLoeschen tisch_loeschen(const QString& aktueller_tisch, TTischzustand kachelzustand, const QString& fenster,
                         const QString& aktion, const TFenstertexte& texte, QSqlDatabase db = rudovavo());

// Whether a waiting guest or member can be served: a table of a wished type is free.
bool warteliste_tisch_frei(QSqlDatabase db = rudovavo());

// The start receipt. Printing belongs to the receipts; until they install a
// printer here, asking for a start receipt does nothing.
using TStartbondrucker = std::function<void(int tisch)>;
void startbon_drucker_setzen(TStartbondrucker drucker);
// Prints the start receipt of the table when the setting "Startbon drucken" is on.
void startbon_wenn_gewuenscht(int tisch);
