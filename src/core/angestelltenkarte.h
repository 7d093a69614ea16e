#pragma once
// Staff cards. The card keeps the layout the terminal has always used:
//   address  0, 20 bytes: the marker "employecardxxxxxxxxx"
//   address 20, 30 bytes: the user name (Benutzer), right-aligned
//   address 50, 30 bytes: a random card secret, right-aligned
// The card never carries the password: a lost card must not give away what
// the user types at the counter. Only the secret's hash is kept, in the
// Passwort field of the user's Rechte row, on a second line after the
// password's hash ("<password hash>\n<card secret hash>"). Writing a new card
// replaces the second line, so an older card of that user stops working.
//
// Logins that check a typed password compare it with the first line only
// (passwortfeld_passworthash); the card login calls kartenanmeldung_pruefen.
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"
#include "core/ergebnis.h"

inline constexpr int angestelltenkarte_laenge = 80;
// What the card login reads: "Card,MemRead,20,60".
inline constexpr int angestelltenkarte_leselaenge = 60;
inline const QByteArray angestelltenkarte_kennung = QByteArrayLiteral("employecardxxxxxxxxx");

// The 80 bytes written to a staff card.
QByteArray angestelltenkarte_bauen(const QString& benutzer, const QString& geheimnis);

struct TAngestelltenkarte
{
    QString benutzer;
    QString geheimnis;
};
// The 60 bytes read from address 20; none when fewer came (invalid card data).
std::optional<TAngestelltenkarte> angestelltenkarte_lesen(const QByteArray& daten);

// The two lines of a Passwort field.
QString passwortfeld_passworthash(const QString& feld);
QString passwortfeld_kartenhash(const QString& feld);
QString passwortfeld_zusammensetzen(const QString& passworthash, const QString& kartenhash);

// Stores the hash of a new card secret with the user (keeps the password's
// hash). Reason 1: no such user (daten: the user name).
TErgebnis kartengeheimnis_speichern(const QString& benutzer, const QString& kartenhash,
                                    QSqlDatabase db = rudovavo());
// True when the user exists and the secret matches the hash kept for its card.
bool kartenanmeldung_pruefen(const QString& benutzer, const QString& geheimnis, QSqlDatabase db = rudovavo());
