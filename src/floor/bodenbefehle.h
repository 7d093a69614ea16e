#pragma once
// What the floor's windows say and ask around the rental, player, move and
// table-creation logic: the check of a typed table number with its messages,
// the Yes/No question before a change, and the message for each outcome.
// The logic itself never talks to the staff; these are the windows' side of
// the conversation, shared by the floor, the player window, the move window
// and the window that adds tables.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "core/datenbank.h"
#include "core/texte.h"
#include "floor/spieler.h"
#include "floor/spielerbewegen.h"
#include "floor/tischerzeugung.h"
#include "floor/vermietung.h"

// How the messages for a table number that is not a number read: the
// commands that open a table window add a hint to the staff.
enum class TNummernhinweis { ohne, nicht_auf_zahlen_klicken };

// The current table as text -> 1..99, or a message (from the floor's list) and nullopt.
std::optional<int> tischnummer_pruefen(const QString& text, TNummernhinweis hinweis, const TFenstertexte& texte);

// Quick start on the typed table; "Table not found to activate him !" when it is gone.
TSchnellstart schnellstart_befehl(const QString& aktueller_tisch, int gaeste, const TFenstertexte& texte,
                                  QSqlDatabase db = rudovavo());

// Neutralising the typed table; the floor's message when it does not exist.
TNeutralisieren neutralisieren_befehl(const QString& aktueller_tisch, const QString& fenster, const QString& aktion,
                                      const TFenstertexte& texte, QSqlDatabase db = rudovavo());

// Deleting the typed table: refused while its tile (kachelzustand) or its rows
// show it in use, then the log entry, then the question, then the deletion.
TLoeschen loeschen_befehl(const QString& aktueller_tisch, TTischzustand kachelzustand, const QString& fenster,
                          const QString& aktion, const TFenstertexte& texte, QSqlDatabase db = rudovavo());

// Seating a guest or a member; "Table not found to activate him !" when the table is gone.
TSpielerHinzugefuegt gast_befehl(int tisch, const QString& name, int prozente, double start, int modus,
                                 QSqlDatabase db = rudovavo());
TSpielerHinzugefuegt mitglied_befehl(int tisch, const TMitglied& mitglied, double start, int modus,
                                     QSqlDatabase db = rudovavo());

// Asks (the shared word for "delete", Yes/No), then removes the player.
TEntfernen entfernen_befehl(int tisch, int spieler, const QString& fenster, int sprache,
                            QSqlDatabase db = rudovavo());

// The same table refused with its message, the question, the move, and the
// messages for a target that is gone or a table without a tariff.
TUmleitungsbericht umleiten_befehl(int quelle, int ziel, int stufe, double moment,
                                   const std::vector<TArtikeleinheit>& einheiten, int sprache,
                                   const TTischmieteFortschritt& fortschritt = {}, QSqlDatabase db = rudovavo());

// Nobody playing: nothing asked; else the question, then the stop.
TStopp stoppen_befehl(int tisch, double moment, QSqlDatabase db = rudovavo());

// Adding a table from the typed entries (type first, then the number), with
// the floor's messages; a number in use is refused with "Tisch konnte nicht
// angelegt werden".
TTischanlage tisch_anlegen_befehl(const QString& nummer, std::optional<int> typnr, bool vertikal,
                                  const TFenstertexte& bodentexte, QSqlDatabase db = rudovavo());
