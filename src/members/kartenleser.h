#pragma once
// The card-reader settings (table Kartenleser) and the writing of member and
// staff cards: first the whole card is erased (255 bytes 0xFF), then the
// layout is written from address 0. Nothing is retried; a card pulled out in
// between may stay erased.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "core/datenbank.h"

class TKartenterminal;
struct TMitgliedDaten;

struct TKartenleserEinstellung
{
    bool Aktiv = false;
    bool FuerMitglieder = false;
    bool FuerAngestellte = false;
    bool operator==(const TKartenleserEinstellung&) const = default;
};

TKartenleserEinstellung kartenleser_lesen(QSqlDatabase db = rudovavo());
// Saves the one settings row (adds it when the table is empty).
void kartenleser_speichern(const TKartenleserEinstellung& e, QSqlDatabase db = rudovavo());

// The outcome of writing a card. kartenfehler: the terminal or the card
// refused (the memo says "SmartcardException: "), else another error
// ("Exception: ").
struct TKartenschreiben
{
    bool ok = false;
    bool kartenfehler = false;
    QString fehler;
};

TKartenschreiben mitgliedskarte_schreiben(TKartenterminal& terminal, const TMitgliedDaten& mitglied);

// Writes a staff card for the user with a new random card secret and keeps
// the secret's hash with the user, only once the card holds it.
TKartenschreiben angestelltenkarte_schreiben(TKartenterminal& terminal, const QString& benutzer,
                                             QSqlDatabase db = rudovavo());

// The users a staff card can be written for (Benutzer of Rechte, sorted).
QStringList kartenbenutzer_lesen(QSqlDatabase db = rudovavo());

// The memo lines after a card was written (the first line is empty).
QStringList kartenmemo_erfolg(bool mitgliedskarte, int sprache);
// The memo lines after a failure.
QStringList kartenmemo_fehler(const TKartenschreiben& s);
// The message when the terminal cannot be taken into use.
QString kartenleser_hardwaremeldung();
