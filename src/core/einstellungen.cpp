/*
 * Moves settings between the database and the running program. The Kennzahlen row is read into a
 * struct and written back from it, and two start-up functions copy stored values into the shared
 * programmwerte(). The rest serves the first-start settings, where preis_lesen reads the typed
 * prices both for the check and for saving. Run basiseinstellungen_pruefen first:
 * basiseinstellungen_speichern does not report an unreadable price but stores 0 for it.
 */
#include "core/einstellungen.h"
#include "core/dienste.h"
#include "core/eingabegrenzen.h"
#include "core/geld.h"
#include "core/programmwerte.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

std::optional<TKennzahlen> kennzahlen_lesen(QSqlDatabase db)
{
    // The value indexes below follow this column list, so both must change together. A NULL column
    // reads as 0 or false, not as the default given in the struct.
    QSqlQuery q = abfrage(QStringLiteral("SELECT MWST_A, MWST_B, MWST_C, Nachkommastellen, Zweidigits, "
                                         "Essennichtarchivieren, Genauigkeit, Nichtigkeitszeit, Lichtschaltung, "
                                         "ComPort, Wartezeit FROM Kennzahlen LIMIT 1"),
                          db);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    TKennzahlen k;
    k.MWST_A = q.value(0).toDouble();
    k.MWST_B = q.value(1).toDouble();
    k.MWST_C = q.value(2).toDouble();
    k.Nachkommastellen = q.value(3).toInt();
    k.Zweidigits = q.value(4).toBool();
    k.Essennichtarchivieren = q.value(5).toBool();
    k.Genauigkeit = q.value(6).toInt();
    k.Nichtigkeitszeit = q.value(7).toInt();
    k.Lichtschaltung = q.value(8).toBool();
    k.ComPort = q.value(9).toInt();
    k.Wartezeit = q.value(10).toInt();
    return k;
}

void kennzahlen_schreiben(const TKennzahlen& k, QSqlDatabase db)
{
    // The row count chooses between UPDATE and INSERT. The UPDATE has no WHERE and relies on the
    // table holding a single row. Both statements use the same placeholder names, so one set of
    // bindValue calls serves either; a new field has to go into both.
    QSqlQuery zahl = abfrage(QStringLiteral("SELECT COUNT(*) FROM Kennzahlen"), db);
    ausfuehren(zahl);
    const bool vorhanden = zahl.next() && zahl.value(0).toInt() > 0;
    const QString sql = vorhanden
        ? QStringLiteral("UPDATE Kennzahlen SET MWST_A = :a, MWST_B = :b, MWST_C = :c, Nachkommastellen = :n, "
                         "Zweidigits = :z, Essennichtarchivieren = :e, Genauigkeit = :g, Nichtigkeitszeit = :ni, "
                         "Lichtschaltung = :l, ComPort = :p, Wartezeit = :w")
        : QStringLiteral("INSERT INTO Kennzahlen (MWST_A, MWST_B, MWST_C, Nachkommastellen, Zweidigits, "
                         "Essennichtarchivieren, Genauigkeit, Nichtigkeitszeit, Lichtschaltung, ComPort, Wartezeit) "
                         "VALUES (:a, :b, :c, :n, :z, :e, :g, :ni, :l, :p, :w)");
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(QStringLiteral(":a"), k.MWST_A);
    q.bindValue(QStringLiteral(":b"), k.MWST_B);
    q.bindValue(QStringLiteral(":c"), k.MWST_C);
    q.bindValue(QStringLiteral(":n"), k.Nachkommastellen);
    q.bindValue(QStringLiteral(":z"), k.Zweidigits);
    q.bindValue(QStringLiteral(":e"), k.Essennichtarchivieren);
    q.bindValue(QStringLiteral(":g"), k.Genauigkeit);
    q.bindValue(QStringLiteral(":ni"), k.Nichtigkeitszeit);
    q.bindValue(QStringLiteral(":l"), k.Lichtschaltung);
    q.bindValue(QStringLiteral(":p"), k.ComPort);
    q.bindValue(QStringLiteral(":w"), k.Wartezeit);
    ausfuehren(q);
}

void geldgenauigkeit_uebernehmen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Nachkommastellen, Zweidigits FROM Kennzahlen"), db);
    ausfuehren(q);
    TProgrammwerte& w = programmwerte();
    // Set before the row is looked at, so an empty table still leaves a usable factor of 100;
    // zwei_nachkommastellen then keeps its earlier value.
    w.rundungsfaktor = 100;
    if (q.next()) {
        w.rundungsfaktor = rundungsfaktor_aus_nachkommastellen(q.value(0).toInt());
        w.zwei_nachkommastellen = q.value(1).toBool();
    }
}

void kartenleser_flags_uebernehmen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Aktiv, FuerMitglieder, FuerAngestellte FROM Kartenleser LIMIT 1"), db);
    ausfuehren(q);
    // Without a row the three flags stay as they were.
    if (q.next()) {
        TProgrammwerte& w = programmwerte();
        w.kartenleser_aktiv = q.value(0).toBool();
        w.kartenleser_fuermitglieder = q.value(1).toBool();
        w.kartenleser_fuerangestellte = q.value(2).toBool();
    }
}

bool administrator_login_noetig(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Login FROM Rechte WHERE Type = 'Administrator'"), db);
    ausfuehren(q);
    // A missing administrator row or a NULL in Login means that no login is asked for.
    return q.next() && q.value(0).toBool();
}

// The order is tied to the number table in basis_sprachnummer: index 1, "Deutsch", is stored as 0,
// and index 8, "Indonesia", as 11. Add a language at the same position in both.
const QStringList& basis_sprachen()
{
    static const QStringList l{"English", "Deutsch", "France", "Espanol", "Portugues", "Italiano", "Greece",
                               "Mexico", "Indonesia", "Arabian", "Turkish", "Finnish", "Croatian"};
    return l;
}

int basis_sprachnummer(int index)
{
    static const int nummern[] = {99, 0, 3, 4, 5, 6, 7, 8, 11, 10, 13, 14, 15};
    // The bounds check covers -1 from an empty selection as well as an index past the end; both
    // give 99, the number of "English".
    return (index >= 0 && index < int(std::size(nummern))) ? nummern[index] : 99;
}

std::optional<double> preis_lesen(const QString& text, const QLocale& locale)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The given locale has the first say, including its group separators: "1.234" is 1234 under
    // German rules and 1.234 under English ones.
    double wert = locale.toDouble(t, &ok);
    // "nan" and "inf" read as numbers but are none
    if (ok)
        return std::isfinite(wert) ? std::optional<double>(wert) : std::nullopt;
    // the field's defaults are written with a decimal comma whatever the system uses
    QString punkt = t;
    // Second try for text the locale refused: "8,50" becomes "8.50" and is read as 8.5. With more
    // than one separator, as in "1.234,5" turned into "1.234.5", the text is refused and no
    // meaning is guessed.
    punkt.replace(QLatin1Char(','), QLatin1Char('.'));
    if (punkt.count(QLatin1Char('.')) <= 1) {
        wert = QLocale::c().toDouble(punkt, &ok);
        if (ok)
            return std::isfinite(wert) ? std::optional<double>(wert) : std::nullopt;
    }
    return std::nullopt;
}

TBasispruefung basiseinstellungen_pruefen(const TBasiseingabe& e)
{
    const QString preisfehler = QStringLiteral("No allowed Value for the tableprice !\n\n"
                                               "Keine gültige Eingabe für den Tischpreis !");
    // a price as every other window takes it: a finite amount, not below 0, not absurdly high
    auto gut = [](const QString& text) {
        // Reads the text with the same function as saving does, so what passes here is stored as
        // the same number. Both ends of the range are allowed, so a price of 0 passes.
        const std::optional<double> p = preis_lesen(text);
        return p && eingabegrenzen::geld.enthaelt(*p);
    };
    if (!gut(e.pool))
        return {TBasisfeld::pool, preisfehler, QStringLiteral("8,00")};
    if (!gut(e.snooker))
        return {TBasisfeld::snooker, preisfehler, QStringLiteral("12,00")};
    if (!gut(e.carambol))
        return {TBasisfeld::carambol, preisfehler, QStringLiteral("10,00")};
    if (e.waehrung.trimmed().isEmpty())
        return {TBasisfeld::waehrung,
                QStringLiteral("Please input your currency short !\n\nBitte Währungskürzel eingeben !"),
                QStringLiteral("EUR")};
    return {};
}

void basiseinstellungen_speichern(const TBasiseingabe& e, QSqlDatabase db)
{
    // Language, prices and currency are stored one after the other. An error ends the sequence:
    // steps already done are not undone here, and later ones are skipped.
    try {
        sprache_schreiben(basis_sprachnummer(e.sprachindex));
        const QString preise[] = {e.pool, e.snooker, e.carambol};
        for (int typ = 1; typ <= 3; ++typ) {
            // Types 1, 2 and 3 are pool, snooker and carambol, so the array index is one less than
            // the type number.
            const double preis = preis_lesen(preise[typ - 1]).value_or(0.0);
            QSqlQuery q = abfrage(QStringLiteral("UPDATE Tischfarben SET EinSpieler = :p, ZweiSpieler = :p, "
                                                 "DreiSpieler = :p, VierSpieler = :p WHERE TypNr = :typ"),
                                  db);
            // One bind fills all four :p places, so the price is the same in all four player
            // columns.
            q.bindValue(QStringLiteral(":p"), preis);
            q.bindValue(QStringLiteral(":typ"), typ);
            ausfuehren(q);
        }
        waehrung_schreiben(e.waehrung);
    } catch (...) {
        // the window closes in any case
    }
}
