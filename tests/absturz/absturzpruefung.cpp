/*
 * Fills a program folder's database with a small hall of tables, articles and stock, and later
 * judges whether records written to such a database still agree with each other. The two halves
 * depend on each other: the check compares the stock with the starting amount the setup wrote, and
 * finds articles by the numbers and names given there. Both go through two small helpers, one that
 * runs a statement with bound values and one that copies a result into lists; failed queries
 * surface as TDatenbankfehler. Broken rules in the data do not throw but are collected as texts in
 * the returned TAbsturzbefund, next to counts of what was found.
 */
#include "absturzpruefung.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>
#include <map>

#include "core/datenbank.h"
#include "core/datum.h"

// A fixed moment instead of the real time, so that processes started one after another count from
// the same origin. The running clock adds 600 ms per real millisecond, so 6 real seconds after the
// start it shows 11:00.
QDateTime absturz_hallenbeginn()
{
    return QDateTime(QDate(2026, 12, 18), QTime(10, 0));
}

// Articles count from 1: article 1 takes index 0, "Cola". The argument must be at least 1 and
// absturz_artikel at most 8, the number of names here, or the index leaves the array. Names must
// also stay distinct, because the stock check finds billed articles by name.
QString absturz_artikelname(int artikel)
{
    static const char* const namen[] = {"Cola", "Bier", "Wasser", "Kaffee", "Chips", "Pizza", "Tee", "Saft"};
    return QString::fromLatin1(namen[(artikel - 1) % absturz_artikel]);
}

namespace {
// Values are bound by position, so werte must follow the order of the question marks in text. A
// statement that cannot be prepared throws with its own text attached, which shows which of the
// many setup statements failed.
void sql(QSqlDatabase& db, const QString& text, const QVariantList& werte = {})
{
    QSqlQuery q(db);
    if (!q.prepare(text))
        throw TDatenbankfehler(q.lastError().text() + QStringLiteral("\n") + text);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

// The rows of a query as lists of values.
QList<QVariantList> zeilen(QSqlDatabase& db, const QString& text)
{
    QSqlQuery q(db);
    // Rows are read once from first to last and copied out, so Qt need not cache them and no
    // cursor stays open while the caller walks the list.
    q.setForwardOnly(true);
    if (!q.exec(text))
        throw TDatenbankfehler(q.lastError().text() + QStringLiteral("\n") + text);
    QList<QVariantList> ergebnis;
    const int spalten = q.record().count();
    while (q.next()) {
        QVariantList z;
        for (int i = 0; i < spalten; ++i)
            z << q.value(i);
        ergebnis << z;
    }
    return ergebnis;
}
}

void absturz_halle_einrichten(const QString& programmordner)
{
    const QString name = QStringLiteral("absturz_einrichten");
    {
        // db and t live only inside this block, so neither still holds the connection when it is
        // closed by name below.
        QSqlDatabase db = datenbank_oeffnen(programmordner, name);
        // One transaction spans the whole setup; an exception on the way skips bestaetigen, so a
        // half-built hall is never confirmed.
        TTransaktion t(db);
        // An UPDATE changes only rows that exist and reports no error on an empty table, so
        // Kennzahlen and Tischfarben must already hold their rows here.
        sql(db, QStringLiteral("UPDATE Kennzahlen SET Genauigkeit = 5, Nichtigkeitszeit = 2"));
        sql(db, QStringLiteral("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (100, 90, 85, 80)"));
        sql(db, QStringLiteral("UPDATE Tischfarben SET EinSpieler = 6, ZweiSpieler = 8.4, DreiSpieler = 10.8, "
                               "VierSpieler = 12, Reduktion1 = 1, Reduktion2 = 2, Reduktion3 = 3, Mindestkosten = 1.5"));
        // TypNr cycles through 2, 3, 1 for tables 1, 2, 3. Aktiv starts at 0 because the check
        // accepts a running table only with open players.
        for (int n = 1; n <= absturz_tische; ++n)
            sql(db, QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Abrechnungsart, Anschluss, XPosition, "
                                   "YPosition) VALUES (?, ?, 0, 2, ?, ?, 20)"),
                {n, 1 + n % 3, n, n * 120});
        sql(db, QStringLiteral("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Anzeige, Bild) "
                               "VALUES (1, 'Getränke', 1, 0)"));
        // Article 1 costs 2.2 with MWST A, article 2 costs 2.9 with B. Inventar_id repeats the
        // article number and Name the article name, since the stock check matches bar sales by
        // number and table bills by name.
        for (int a = 1; a <= absturz_artikel; ++a) {
            sql(db, QStringLiteral("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, "
                                   "Artikelverkaufpreis, Einheit, MWST, Rabattfaehig, Anzeige) "
                                   "VALUES (?, ?, 1, ?, 'Stk', ?, 0, 1)"),
                {a, absturz_artikelname(a), 1.5 + a * 0.7, a % 2 ? QStringLiteral("A") : QStringLiteral("B")});
            sql(db, QStringLiteral("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Lagerbestand, Lagerverwalten) "
                                   "VALUES (?, ?, 'Getränke', ?, 1)"),
                {a, absturz_artikelname(a), absturz_anfangsbestand});
        }
        t.bestaetigen();
    }
    datenbank_schliessen(name);
}

// Opens no transaction of its own around its queries, so nothing should write to the database
// meanwhile; a change between two queries could look like a violation.
TAbsturzbefund absturz_pruefen(QSqlDatabase db)
{
    TAbsturzbefund b;
    const QList<QVariantList> integritaet = zeilen(db, QStringLiteral("PRAGMA integrity_check"));
    // SQLite answers with the single row "ok" for a sound file and with descriptions of the damage
    // otherwise.
    b.integritaet = integritaet.size() == 1 && integritaet.first().value(0).toString() == QStringLiteral("ok");
    if (!b.integritaet)
        return b; // nothing else can be trusted
    // Violations are gathered rather than ending the check, so one run reports them together.
    auto verstoss = [&b](const QString& text) { b.verstoesse << text; };

    // Every bill with its details, and no detail without its bill.
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT t.Detailfolge FROM Tischabrechnung t WHERE NOT EXISTS (SELECT 1 FROM Detailsspieler d "
             "WHERE d.Detailfolge = t.Detailfolge) AND NOT EXISTS (SELECT 1 FROM Detailartikel a "
             "WHERE a.Detailfolge = t.Detailfolge)")))
        verstoss(QStringLiteral("Rechnung %1 ohne Einzelheiten").arg(z.value(0).toInt()));
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT Detailfolge FROM Detailsspieler WHERE Detailfolge NOT IN (SELECT Detailfolge FROM Tischabrechnung) "
             "UNION SELECT Detailfolge FROM Detailartikel WHERE Detailfolge NOT IN (SELECT Detailfolge FROM Tischabrechnung)")))
        verstoss(QStringLiteral("Einzelheiten ohne Rechnung %1").arg(z.value(0).toInt()));

    // Each guest has a name of its own; a move closes the old row and opens a
    // new one at the move moment. So per name: the rows in time order are
    // closed (Kategorie 5) up to the last; at most one row is open; a closed
    // last row was billed, and a billed name has no open row.
    std::map<QString, QList<QVariantList>> spieler;
    // The order by Startzeit makes neighbours in a guest's list consecutive stays, which the loop
    // below relies on.
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT Name, Tisch, Startzeit, Stopzeit, Kategorie FROM Tischspieler ORDER BY Name, Startzeit, Tisch")))
        spieler[z.value(0).toString()] << z;
    QSet<QString> abgerechnet;
    for (const QVariantList& z : zeilen(db, QStringLiteral("SELECT DISTINCT Name FROM Detailsspieler")))
        abgerechnet.insert(z.value(0).toString());
    for (const auto& [name, reihe] : spieler) {
        int offen = 0;
        for (int i = 0; i < reihe.size(); ++i) {
            const bool zu = reihe[i].value(4).toInt() == 5;
            offen += zu ? 0 : 1;
            if (i + 1 < reihe.size()) {
                // Each row with a successor counts as one move, so a guest with three rows moved
                // twice.
                ++b.umleitungen;
                // The times are compared without tolerance: both rows must carry the identical
                // double. A row still open has no meaningful end, so it gets only the first
                // message.
                if (!zu)
                    verstoss(QStringLiteral("%1: an Tisch %2 noch offen, obwohl an Tisch %3 weitergespielt")
                                 .arg(name)
                                 .arg(reihe[i].value(1).toInt())
                                 .arg(reihe[i + 1].value(1).toInt()));
                else if (reihe[i].value(3).toDouble() != reihe[i + 1].value(2).toDouble())
                    verstoss(QStringLiteral("%1: Umleitung von Tisch %2 endet nicht, wo sie an Tisch %3 beginnt")
                                 .arg(name)
                                 .arg(reihe[i].value(1).toInt())
                                 .arg(reihe[i + 1].value(1).toInt()));
            }
        }
        b.offene_spieler += offen;
        if (offen > 1)
            verstoss(QStringLiteral("%1: %2-mal offen").arg(name).arg(offen));
        // The list has at least one row, because a name enters the map only together with its
        // first row.
        const bool letzte_zu = reihe.last().value(4).toInt() == 5;
        if (letzte_zu && !abgerechnet.contains(name))
            verstoss(QStringLiteral("%1: geschlossen ohne Rechnung").arg(name));
        if (!letzte_zu && abgerechnet.contains(name))
            verstoss(QStringLiteral("%1: abgerechnet und noch offen").arg(name));
    }
    for (const QString& name : std::as_const(abgerechnet))
        if (!spieler.count(name))
            verstoss(QStringLiteral("%1: abgerechnet, aber keine Spielerzeile").arg(name));

    // A table is running exactly while it has open players.
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT t.Tischnummer, t.Aktiv, (SELECT COUNT(*) FROM Tischspieler s WHERE s.Tisch = t.Tischnummer "
             "AND s.Kategorie = 1) FROM Tische t")))
        if (z.value(1).toBool() != (z.value(2).toInt() > 0))
            verstoss(QStringLiteral("Tisch %1: Aktiv %2 bei %3 offenen Spielern")
                         .arg(z.value(0).toInt())
                         .arg(z.value(1).toBool() ? 1 : 0)
                         .arg(z.value(2).toInt()));

    // Every sale complete: lines 1..n, one total that is the sum of its lines.
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT Periode_bv, Barverkauf_nr, COUNT(*), MIN(Position_X), MAX(Position_X), MIN(Gesamtbetrag), "
             "MAX(Gesamtbetrag), SUM(Menge * Preis) FROM Barverkaeufe GROUP BY Periode_bv, Barverkauf_nr"))) {
        ++b.verkaeufe;
        const QString verkauf = QStringLiteral("Barverkauf %1/%2").arg(z.value(0).toInt()).arg(z.value(1).toInt());
        if (z.value(3).toInt() != 1 || z.value(4).toInt() != z.value(2).toInt())
            verstoss(verkauf + QStringLiteral(": Zeilen unvollständig"));
        // Each line of a sale repeats the total, so minimum and maximum must match. The sum of the
        // lines may differ by half a cent for rounding, plus a little floating-point noise: 0.004
        // passes, 0.006 does not.
        if (z.value(5).toDouble() != z.value(6).toDouble()
            || std::abs(z.value(5).toDouble() - z.value(7).toDouble()) > 0.005 + 1e-9)
            verstoss(verkauf + QStringLiteral(": Summe passt nicht zu den Zeilen"));
    }
    // Sale numbers of a period without gaps.
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT Periode_bv, COUNT(DISTINCT Barverkauf_nr), MIN(Barverkauf_nr), MAX(Barverkauf_nr) "
             "FROM Barverkaeufe GROUP BY Periode_bv")))
        if (z.value(2).toInt() != 1 || z.value(3).toInt() != z.value(1).toInt())
            verstoss(QStringLiteral("Periode %1: %2 Verkäufe, Nummern %3 bis %4")
                         .arg(z.value(0).toInt())
                         .arg(z.value(1).toInt())
                         .arg(z.value(2).toInt())
                         .arg(z.value(3).toInt()));

    // Stock: what left the store is what was sold at the bar and billed at the tables.
    for (const QVariantList& z : zeilen(db, QStringLiteral(
             "SELECT i.Inventar_id, i.Name, i.Lagerbestand, "
             "(SELECT COALESCE(SUM(Menge), 0) FROM Barverkaeufe b WHERE b.Artikel = i.Inventar_id), "
             "(SELECT COALESCE(SUM(Menge), 0) FROM Detailartikel d WHERE d.Artikel = i.Name) FROM Inventar i"))) {
        // Stock lowered by 7 needs, say, 4 sold at the bar and 3 billed. Drinks on a table that
        // are not yet billed appear in neither sum, so they must not have reduced the stock.
        const double weg = absturz_anfangsbestand - z.value(2).toDouble();
        const double erklaert = z.value(3).toDouble() + z.value(4).toDouble();
        if (std::abs(weg - erklaert) > 1e-6)
            verstoss(QStringLiteral("Lager %1: %2 weg, aber %3 verkauft oder abgerechnet")
                         .arg(z.value(1).toString())
                         .arg(weg)
                         .arg(erklaert));
    }
    b.rechnungen = zeilen(db, QStringLiteral("SELECT COUNT(*) FROM Tischabrechnung")).value(0).value(0).toInt();
    return b;
}
