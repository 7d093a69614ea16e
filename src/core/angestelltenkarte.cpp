/*
 * Turns a user name and card secret into the bytes of a staff card and back, and ties the secret
 * to the user through the second line of Passwort. angestelltenkarte_lesen yields the name and
 * secret that kartenanmeldung_pruefen tests; storing and checking both leave the line layout to
 * the passwortfeld functions.
 */
#include "core/angestelltenkarte.h"

#include "core/geheimnis.h"
#include "core/kartenterminal.h"

#include <QSqlError>

QByteArray angestelltenkarte_bauen(const QString& benutzer, const QString& geheimnis)
{
    return angestelltenkarte_kennung + kartentext_feld(benutzer, 30) + kartentext_feld(geheimnis, 30);
}

std::optional<TAngestelltenkarte> angestelltenkarte_lesen(const QByteArray& daten)
{
    if (daten.size() < angestelltenkarte_leselaenge)
        return std::nullopt;
    // Offsets count from the start of the read, not of the card: byte 0 here is address 20, byte
    // 30 is address 50.
    return TAngestelltenkarte{kartentext_lesen(daten.mid(0, 30)), kartentext_lesen(daten.mid(30, 30))};
}

QString passwortfeld_passworthash(const QString& feld)
{
    return feld.section(QLatin1Char('\n'), 0, 0);
}

QString passwortfeld_kartenhash(const QString& feld)
{
    // A field without a line break has no second part, so section gives an empty string.
    return feld.section(QLatin1Char('\n'), 1, 1);
}

QString passwortfeld_zusammensetzen(const QString& passworthash, const QString& kartenhash)
{
    if (kartenhash.isEmpty())
        return passworthash;
    return passworthash + QLatin1Char('\n') + kartenhash;
}

TErgebnis kartengeheimnis_speichern(const QString& benutzer, const QString& kartenhash, QSqlDatabase db)
{
    // The update writes back the password line it has just read, so both steps share one
    // transaction.
    TTransaktion t(db);
    QSqlQuery lesen = abfrage(QStringLiteral("SELECT Passwort FROM Rechte WHERE Benutzer = :benutzer"), db);
    lesen.bindValue(QStringLiteral(":benutzer"), benutzer);
    ausfuehren(lesen);
    if (!lesen.next())
        return TErgebnis::fehler(1, {benutzer});
    const QString feld = lesen.value(0).toString();
    lesen.finish();
    QSqlQuery schreiben = abfrage(QStringLiteral("UPDATE Rechte SET Passwort = :passwort WHERE Benutzer = :benutzer"), db);
    schreiben.bindValue(QStringLiteral(":passwort"),
                        passwortfeld_zusammensetzen(passwortfeld_passworthash(feld), kartenhash));
    schreiben.bindValue(QStringLiteral(":benutzer"), benutzer);
    ausfuehren(schreiben);
    t.bestaetigen();
    return TErgebnis::erfolg();
}

bool kartenanmeldung_pruefen(const QString& benutzer, const QString& geheimnis, QSqlDatabase db)
{
    if (benutzer.isEmpty() || geheimnis.isEmpty())
        return false;
    QSqlQuery q = abfrage(QStringLiteral("SELECT Passwort FROM Rechte WHERE Benutzer = :benutzer"), db);
    q.bindValue(QStringLiteral(":benutzer"), benutzer);
    ausfuehren(q);
    if (!q.next())
        return false;
    return geheimnis_pruefen(geheimnis, passwortfeld_kartenhash(q.value(0).toString()));
}
