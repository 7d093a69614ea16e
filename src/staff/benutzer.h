#pragma once
// The users of the Rechte table: logging in (by name and password or by a
// staff card), the rights that follow a login, and the rows the rights
// window edits. This module is the one reader and writer of Rechte.
//
// Passwords are never stored in the clear. `Passwort` holds the Argon2id
// hash of the password (empty while none is set) and, after a staff card was
// written, a second line with the hash of the card's secret (see
// core/angestelltenkarte.h). A card carries that random secret, never the password.
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

#include "core/datenbank.h"
#include "core/ergebnis.h"
#include "core/rechte.h"

inline const QString administrator_typ = QStringLiteral("Administrator");
// Longest user name and password the windows accept.
inline constexpr int benutzer_hoechstlaenge = 30;
inline constexpr int passwort_hoechstlaenge = 30;

// Reasons of the outcomes below.
namespace benutzergrund {
enum : int {
    falsches_login = 1,    // unknown user or wrong password
    warten,                // the pause after failed tries is not over; daten(0): seconds left
    karte_ungueltig,       // a card without 60 bytes of staff data
    name_leer,             // a user row needs a name
    name_doppelt,          // daten(0): the name
    name_zu_lang,
    passwort_zu_lang,
    passwort_fuer_login,   // the start-up login needs an administrator password first
    nicht_gefunden,        // the row is gone
    kein_recht,            // the logged-in user lacks the right
};
}

struct TBenutzerzeile
{
    QString Benutzer;
    QString Type;
    bool Login = false;
    std::array<bool, size_t(TRecht::anzahl)> recht{};
    bool passwort_gesetzt = false; // a password is stored (the password itself never leaves this module)
    bool karte_vergeben = false;   // a staff card secret is stored

    bool administrator() const { return Type == administrator_typ; }
};

// Names of all users, sorted, for the login's list.
QStringList benutzernamen(QSqlDatabase db = rudovavo());

// The login shared by both login windows. On success the user's rights
// replace the current ones, the logged-in user is set, the activity log gets
// the entry (table 0, the user, the window caption as window and action) and
// the change is announced. A failure leaves everything as it was and starts
// a pause that grows with each failed try.
TErgebnis benutzer_anmelden(const QString& benutzer, const QString& passwort, const QString& fenster,
                            QSqlDatabase db = rudovavo());
// The same with the 60 bytes read from a staff card from address 20 (user
// name, card secret; core/angestelltenkarte.h).
TErgebnis karten_anmelden(const QByteArray& daten, const QString& fenster, QSqlDatabase db = rudovavo());
// Milliseconds until the next try is taken (0: now).
qint64 anmeldepause_ms();
// Forgets failed tries (a new start; tests).
void anmeldepause_zuruecksetzen();

// Puts a row's rights into the program's current rights (no log, no check).
void rechte_uebernehmen(const TBenutzerzeile& zeile);

// Replaces every stored clear password by its hash, all in one transaction.
// Returns the number of rows changed.
int passwoerter_migrieren(QSqlDatabase db = rudovavo());

// --- rights window ---
// The administrator row (nullopt when the table has none).
std::optional<TBenutzerzeile> administrator_lesen(QSqlDatabase db = rudovavo());
// Saves the administrator's password (nullopt: unchanged; "" clears it) and
// Login. Login needs a password, stored or given here.
TErgebnis administrator_speichern(const std::optional<QString>& passwort, bool login,
                                  QSqlDatabase db = rudovavo());
// The ordinary users (every row that is not the administrator), by name.
QList<TBenutzerzeile> benutzer_lesen(QSqlDatabase db = rudovavo());
// Inserts (bisher empty) or changes the row named `bisher`: name, rights and,
// unless nullopt, the password. The card secret stays with a renamed user.
TErgebnis benutzer_speichern(const QString& bisher, const TBenutzerzeile& zeile,
                             const std::optional<QString>& passwort, QSqlDatabase db = rudovavo());
TErgebnis benutzer_loeschen(const QString& benutzer, QSqlDatabase db = rudovavo());
