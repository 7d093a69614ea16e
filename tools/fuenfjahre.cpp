/*
 * Replaces the database in a program folder with an invented history of a billiard hall, computed
 * almost wholly inside SQLite. Small helpers build pieces of SQL text: a row counter, a hash of
 * the row number and a CASE that picks a text. fuenfjahre_erzeugen() puts them together and runs
 * the statements through a TSchreiber in one transaction. The order matters: articles need their
 * groups, and bill details, statistics and cash sales are derived from rows inserted earlier. The
 * same sizes and the same moment lead to the same data.
 */
#include "fuenfjahre.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/schema.h"

namespace {
// A connection name of its own keeps the generator apart from other connections in the process and
// lets it be closed by name at the end.
const QString verbindung = QStringLiteral("fuenfjahre");

// Every row is built by SQLite itself from a row number: a counter made by a
// recursive query, and "random" values as a hash of that number. No clock
// and no random generator are involved, so the result never changes.
QString zahlenfolge(const QString& name, const QString& anzahl)
{
    // Yields 0 .. anzahl-1, so an anzahl of 3 gives 0, 1, 2. The start row is produced before the
    // limit is tested: an anzahl of 0 still gives one row. Both arguments are pasted in as SQL
    // text, not bound.
    return QStringLiteral("%1(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM %1 WHERE i + 1 < %2)").arg(name, anzahl);
}

// A value 0 .. n-1 that looks random but depends only on the expression and the salt.
QString zufall(const QString& ausdruck, int salz, qint64 n)
{
    // The salt picks the factor and also sets the addend, so salts 12 apart share a factor but
    // still differ. Example with salt 1 and n = 12: row 0 gives 7932 / 1024 = 7, and 7 % 12 = 7;
    // row 1 gives 1672457 / 1024 = 1633, and 1633 % 12 = 1. A new column should get an unused
    // salt, or its values may run in step with another column. In the SQL text the space after %
    // matters: without it QString::arg() would take the modulo for a place marker.
    static const qint64 faktoren[] = {1103515245, 1664525,    22695477, 214013,    134775813, 69069,
                                      1140671485, 2147483629, 48271,    39916801,  1234567891, 16807};
    const qint64 a = faktoren[size_t(salz) % std::size(faktoren)];
    // the middle bits of a multiplicative hash modulo a prime; products stay below 2^63
    return QStringLiteral("((((%1) * %2 + %3) % 4294967291) / 1024 % %4)")
        .arg(ausdruck)
        .arg(a)
        .arg(salz * 7919 + 13)
        .arg(n);
}

// CASE choosing one of the fixed texts by a number 0 .. size-1.
QString auswahl(const QString& zahl, const QStringList& texte)
{
    // For the texts A and B this builds CASE x WHEN 0 THEN 'A' WHEN 1 THEN 'B' END. There is no
    // ELSE, so a number outside the list gives NULL; callers pass zufall() with the size of the
    // same list to stay inside it.
    QString sql = QStringLiteral("CASE ") + zahl;
    for (int i = 0; i < texte.size(); ++i) {
        QString t = texte[i];
        // Doubling a quote keeps it inside the SQL literal instead of ending it.
        t.replace(QLatin1Char('\''), QStringLiteral("''"));
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(t);
    }
    return sql + QStringLiteral(" END");
}

// Runs single statements on one connection, turns each failure into a TDatenbankfehler and adds up
// the affected-row counts. It holds a handle to the connection, so it has to be gone before that
// connection is closed.
class TSchreiber
{
public:
    explicit TSchreiber(QSqlDatabase db) : m_db(std::move(db)) {}

    qint64 sql(const QString& text, const QVariantMap& werte = {})
    {
        // Errors can surface in prepare(), for example an unknown column, or in exec(), for
        // example a broken constraint, so both are checked. The message carries the first 400
        // characters of the statement, because the generated texts grow very long.
        QSqlQuery q(m_db);
        if (!q.prepare(text))
            throw TDatenbankfehler(q.lastError().text() + QStringLiteral("\n") + text.left(400));
        for (auto it = werte.constBegin(); it != werte.constEnd(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
        if (!q.exec())
            throw TDatenbankfehler(q.lastError().text() + QStringLiteral("\n") + text.left(400));
        // QSqlQuery reports -1 when it cannot tell the number of rows; max() keeps that from
        // lowering the total. Updates and rows of temporary tables go into the total as well.
        const qint64 n = std::max(0, q.numRowsAffected());
        m_zeilen += n;
        return n;
    }
    qint64 zeilen() const { return m_zeilen; }

private:
    QSqlDatabase m_db;
    qint64 m_zeilen = 0;
};

// The generated SQL picks from the name, staff, window and action lists by a hash modulo their
// size, so adding or removing an entry changes the choice in nearly all rows, not just in a few.
const QStringList nachnamen{"Müller",  "Schmidt", "Schneider", "Fischer", "Weber",    "Meyer",  "Wagner",
                            "Becker",  "Schulz",  "Hoffmann",  "Koch",    "Richter",  "Klein",  "Wolf",
                            "Schröder", "Neumann", "Schwarz",  "Braun",   "Zimmermann", "Krüger", "Hofmann",
                            "Hartmann", "Lange",  "Schmitt",   "Werner",  "Krause",   "Meier",  "Lehmann",
                            "Schmid",  "Köhler"};
const QStringList vornamen{"Anna",   "Ben",    "Clara", "David", "Emma",  "Felix", "Greta", "Hannah", "Ida",
                           "Jonas",  "Karl",   "Lena",  "Max",   "Nina",  "Oskar", "Paul",  "Rita",   "Sven",
                           "Tom",    "Ute",    "Vera",  "Willi", "Yara",  "Zoe",   "Lukas", "Mia",    "Noah",
                           "Sophie", "Elias",  "Marie"};
const QStringList angestellte{"Administrator", "Theke 1", "Theke 2", "Sandra", "Mehmet", "Jana"};
const QStringList fenster{"Tischverwaltung", "Spieler abrechnen", "Drinks & Snacks", "Shop", "Spieler umleiten",
                          "Spieler hinzufügen"};
const QStringList aktionen{"Tisch gestartet", "Spieler hinzugefügt", "Tisch abgerechnet", "Vermindern Cola",
                           "Spieler wurde entfernt", "Tisch neutralisiert", "Barverkauf", "Licht ein"};
// The position fixes the group number, starting at 1. The article statement counts with a literal
// 16, so the list must keep 16 entries: with fewer, its JOIN would drop the articles of the absent
// groups.
const QStringList gruppen{"Getränke", "Bier",   "Kaffee", "Snacks", "Eis",    "Wein",   "Cocktails", "Tee",
                          "Spirituosen", "Wasser", "Pizza", "Burger", "Süßes", "Tabak", "Billardzubehör",
                          "Sonstiges"};
}

// Scales bills, members, log, play minutes and cash sale lines; jahre, tische and artikel stay as
// they are.
TFuenfjahreGroessen TFuenfjahreGroessen::skaliert(double faktor) const
{
    TFuenfjahreGroessen g = *this;
    // At least 1 remains: 3 * 0.1 rounds to 0 and becomes 1. The counts later serve as divisors
    // and moduli in the SQL, where 0 would give NULL.
    auto mal = [faktor](int n) { return std::max(1, int(std::lround(n * faktor))); };
    g.rechnungen = mal(rechnungen);
    g.mitglieder = mal(mitglieder);
    g.protokoll = mal(protokoll);
    g.monatsrabatt = mal(monatsrabatt);
    // A cash sale has two lines, so fewer than 2 would not make up one sale.
    g.barverkaufszeilen = std::max(2, mal(barverkaufszeilen));
    return g;
}

// Deletes an existing database in programmordner, builds a new one and reports the row total and
// the time taken. Throws TDatenbankfehler when a statement, the start of the transaction or the
// commit fails.
TFuenfjahreBericht fuenfjahre_erzeugen(const QString& programmordner, const QDateTime& jetzt_zeit,
                                       const TFuenfjahreGroessen& g)
{
    QElapsedTimer uhr;
    uhr.start();
    const QString datei = QDir(QDir(programmordner).filePath(datenbankordner)).filePath(datenbankdatei);
    // The -wal and -shm files belong to the old database. SQLite could replay a leftover log into
    // the new file, so they go together with it.
    for (const QString& rest : QStringList{datei, datei + QStringLiteral("-wal"), datei + QStringLiteral("-shm")})
        QFile::remove(rest);

    TFuenfjahreBericht bericht;
    {
        // The inner block ends the life of db and of the copy inside s before the connection is
        // closed below; Qt wants no handle left in use when a connection is removed.
        QSqlDatabase db = datenbank_oeffnen(programmordner, verbindung);
        TSchreiber s(db);
        // a generator may lose its work on a power cut; the hall's own writes never run like this
        s.sql(QStringLiteral("PRAGMA synchronous=OFF"));
        if (!db.transaction())
            throw TDatenbankfehler(db.lastError().text());

        // Times are day numbers with the time of day as the fraction: 0.5 is noon and 1 / 1440.0 a
        // minute. J is the exact moment and heute its whole day.
        const double J = zu_tageszahl(jetzt_zeit);
        const qint64 heute = qint64(std::floor(J));
        // For 5 years this is 1825 + 1 + 1 = 1827 days, the last 1 leaving room for a second leap
        // day.
        const qint64 D = qint64(g.jahre) * 365 + g.jahre / 4 + 1; // days of the years before today
        const qint64 S = heute - D;                               // the first day of the hall
        // The names become the placeholders :jetzt, :heute, :beginn and :tage. heute, beginn and
        // tage must stay integers, because the SQL relies on integer division to spread rows over
        // whole days.
        const QVariantMap zeit{{"jetzt", J}, {"heute", heute}, {"beginn", S}, {"tage", D}};
        auto mit = [&zeit](QVariantMap m) {
            // The shared times are inserted last and would replace a value of the same name in m.
            for (auto it = zeit.constBegin(); it != zeit.constEnd(); ++it)
                m.insert(it.key(), it.value());
            return m;
        };

        // --- master data --------------------------------------------------
        s.sql(QStringLiteral("UPDATE Kennzahlen SET Genauigkeit = 5, Nichtigkeitszeit = 3"));
        // Only updates rows, so the table types must already be there once the database is open.
        // Type 1 gets 9, 10.6, 11.8 and 13 for one to four players.
        s.sql(QStringLiteral("UPDATE Tischfarben SET EinSpieler = 8 + TypNr, ZweiSpieler = 9.6 + TypNr, "
                             "DreiSpieler = 10.8 + TypNr, VierSpieler = 12 + TypNr, Mindestkosten = 2"));
        // happy hours on weekday afternoons for the pool tables
        QStringList happy;
        // Makes 5 * 3 = 15 assignments for a single UPDATE. Column names cannot be bound as
        // values, so profilfeld() supplies them as text.
        for (int tag = 0; tag < 5; ++tag)
            for (int stunde = 15; stunde <= 17; ++stunde)
                happy << profilfeld(stunde, tag) + QStringLiteral(" = 2");
        s.sql(QStringLiteral("UPDATE Tischfarben SET %1 WHERE TypNr = 1").arg(happy.join(QStringLiteral(", "))));
        s.sql(QStringLiteral("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (100, 95, 90, 85)"));
        s.sql(QStringLiteral("INSERT INTO Spielsatz (Stundensatz1, Stundensatz2, Stundensatz3, Rabatt1, Rabatt2, Rabatt3) "
                             "VALUES (10, 20, 30, 5, 10, 15)"));

        // Types go round 1 to 3 and the tables stand six to a row, every fourth one turned by 90.
        // For i = 7 this gives table 8, type 2, at x = 20 + 160 = 180 and y = 20 + 110 = 130,
        // turned.
        s.sql(QStringLiteral("WITH RECURSIVE %1 INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Stopzeit, "
                             "LetzteAbrechnung, Abrechnungsart, Anschluss, XPosition, YPosition, Winkel) "
                             "SELECT i + 1, 1 + i % 3, 0, 0, 0, 0, 2, i + 1, 20 + (i % 6) * 160, 20 + (i / 6) * 110, "
                             "CASE WHEN i % 4 = 3 THEN 90 ELSE 0 END FROM n")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(g.tische))));

        for (int i = 0; i < gruppen.size(); ++i)
            s.sql(QStringLiteral("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Anzeige, Bild) "
                                 "VALUES (:nr, :name, 1, :bild)"),
                  {{"nr", i + 1}, {"name", gruppen[i]}, {"bild", i}});
        // Articles are dealt out to the groups in turn: i = 17 becomes article 18 in group 2,
        // named 'Bier 2'. Prices run from 1.5 to 7 in steps of 0.5; row 0 draws 7 and costs 5.
        // Later statements count on the numbers 1 .. artikel without gaps.
        s.sql(QStringLiteral("WITH RECURSIVE %1 INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, "
                             "Artikelverkaufpreis, Einheit, MWST, Rabattfaehig, Anzeige) "
                             "SELECT i + 1, g.Artikelgruppebezeichnung || ' ' || (i / 16 + 1), 1 + i % 16, "
                             "1.5 + (%2) * 0.5, 'Stk', 'A', i % 3 = 0, 1 FROM n "
                             "JOIN Artikelgruppen g ON g.Artikelgruppe = 1 + i % 16")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(g.artikel)), zufall("i", 1, 12)));
        // Uses the article number as Inventar_id, so the articles must be inserted first.
        s.sql(QStringLiteral("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Datum, Wert, Lagerbestand, "
                             "Lagerverwalten, Beschreibung) SELECT a.Artikelnummer, a.Artikelbezeichnung, "
                             "g.Artikelgruppebezeichnung, :beginn, a.Artikelverkaufpreis, 5000, 1, '' "
                             "FROM Artikeln a JOIN Artikelgruppen g ON g.Artikelgruppe = a.Artikelgruppe"),
              mit({}));

        // Birth dates lie at least 7000 days, about 19 years, before the hall's first day. Members
        // join between that day and yesterday, and the leaving date ten years ahead keeps them all
        // current. About one in five gets 10 in Rabatt. The first arg() call fills %1 to %7 and
        // the second the remaining %8 to %10, so the arguments have to stay in this order.
        s.sql(QStringLiteral("WITH RECURSIVE %1 INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Strasse, "
                             "Hausnummer, PLZ, Ort, Telefon, Geburtsdatum, Eintritt, Austritt, Rabatt, Rabatt1, Rabatt2, "
                             "Umsatz1, Umsatz2, Monatsrabattjanein, ABOaktiv, ABOpreisprostunde, Sonstiges, Bildpfad) "
                             "SELECT i + 1, %2, %3, 'Hauptstraße', CAST(1 + %4 AS TEXT), '1' || (1000 + %5), 'Hallstadt', "
                             "'0' || (170000000 + i), :beginn - 7000 - %6, :beginn + %7, :heute + 3650, "
                             "CASE WHEN %8 = 0 THEN 10 ELSE 0 END, 5, 10, 100, 300, "
                             "CASE WHEN %9 < 6 THEN 'Ja' ELSE 'Nein' END, %10 = 0, 6, '', '' FROM n")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(g.mitglieder)),
                       auswahl(zufall("i", 2, nachnamen.size()), nachnamen),
                       auswahl(zufall("i", 3, vornamen.size()), vornamen), zufall("i", 4, 120), zufall("i", 5, 9000),
                       zufall("i", 6, 15000), zufall("i", 7, D))
                  .arg(zufall("i", 8, 5), zufall("i", 9, 10), zufall("i", 10, 50)),
              mit({}));

        // --- five years of bills with their details ----------------------
        // evenly spread over the days up to today; today's bills are not yet settled
        const QString tag_der_rechnung = QStringLiteral("(:beginn + (i * (:tage + 1)) / %1)").arg(g.rechnungen);
        // r works out end and duration first, so that start, amount and stop agree within a bill.
        // Bills end between 10:48 and 22:48, but MIN keeps them before :jetzt. They last 30 to 209
        // minutes at 8 to 12 an hour: 90 minutes at 10 cost 15.00. Each past day is one
        // settlement, numbered from 1 on the first day and dated 23:45 or so; today's bills get 0
        // for both.
        s.sql(QStringLiteral("WITH RECURSIVE %1, r(i, tag, ende, dauer) AS (SELECT i, %2, "
                             "MIN(%2 + 0.45 + %3 / 100000.0, :jetzt - 0.001), 30 + %4 FROM n) "
                             "INSERT INTO Tischabrechnung (Detailfolge, Tischnummer, Einschreibdatum, Betrag, "
                             "DrinksundSnacks, Abgerechnet, Abrechnungsfolge, Abrechnungsdatum, Startzeit, Stopzeit, "
                             "Text1, Text2, AnzahlStorno, BetragStorno) "
                             "SELECT i + 1, 1 + %5, ende, ROUND(dauer * (8 + %6) / 60.0, 2), %7 * 2.5, "
                             "tag < :heute, CASE WHEN tag < :heute THEN tag - :beginn + 1 ELSE 0 END, "
                             "CASE WHEN tag < :heute THEN tag + 0.99 ELSE 0 END, ende - dauer / 1440.0, ende, '', '', 0, 0 "
                             "FROM r")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(g.rechnungen)), tag_der_rechnung,
                       zufall("i", 11, 50000), zufall("i", 12, 180), zufall("i", 13, g.tische), zufall("i", 14, 5),
                       zufall("i", 15, 4)),
              mit({}));
        // Joined with nr.j <= x, this repeats a bill x times, for x up to 4.
        const QString nr4 = QStringLiteral("nr(j) AS (VALUES (1), (2), (3), (4))");
        // A bill has 1 to 3 players. The same hash stands in the divisor and in the JOIN, so the
        // amount is split by the real number of rows: 15.00 among three gives 5.00 each.
        // Detailfolge * 4 + j is unique per player, as j never exceeds 4: bill 1 uses 5 to 7, bill
        // 2 starts at 9.
        s.sql(QStringLiteral("WITH %1 INSERT INTO Detailsspieler (Detailfolge, Spieler, Name, Startzeit, Stopzeit, "
                             "Prozente, Betrag, Laufzeit, Uebertrag, Monatsrabatt, Abrechnungsdatum) "
                             "SELECT t.Detailfolge, nr.j, %2, t.Startzeit, t.Stopzeit, 0, "
                             "ROUND(t.Betrag / (1 + %3), 2), CAST(ROUND((t.Stopzeit - t.Startzeit) * 1440) AS INTEGER), "
                             "0, 0, t.Einschreibdatum FROM Tischabrechnung t JOIN nr ON nr.j <= 1 + %3")
                  .arg(nr4, auswahl(zufall("t.Detailfolge * 4 + nr.j", 16, vornamen.size()), vornamen),
                       zufall("t.Detailfolge", 17, 3)));
        // A bill gets 0 to 3 article lines; where the hash gives 0, the JOIN finds no row and the
        // bill has none.
        s.sql(QStringLiteral("WITH %1 INSERT INTO Detailartikel (Detailfolge, Artikel, Gruppe, Menge, Betrag, Rabatt, "
                             "Abrechnungsdatum) SELECT t.Detailfolge, a.Artikelbezeichnung, g.Artikelgruppebezeichnung, "
                             "1 + %2, a.Artikelverkaufpreis, 0, t.Einschreibdatum FROM Tischabrechnung t "
                             "JOIN nr ON nr.j <= %3 JOIN Artikeln a ON a.Artikelnummer = 1 + %4 "
                             "JOIN Artikelgruppen g ON g.Artikelgruppe = a.Artikelgruppe")
                  .arg(nr4, zufall("t.Detailfolge * 4 + nr.j", 18, 3), zufall("t.Detailfolge", 19, 4),
                       zufall("t.Detailfolge * 4 + nr.j", 20, g.artikel)));
        // ROUND comes before CAST, because CAST cuts off the fraction and a difference of 29.9999
        // minutes would become 29.
        s.sql(QStringLiteral("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) "
                             "SELECT Tischnummer, CAST(ROUND((Stopzeit - Startzeit) * 1440) AS INTEGER), Einschreibdatum "
                             "FROM Tischabrechnung"));
        // the player rows of the last twelve days (older ones go at every start)
        s.sql(QStringLiteral("WITH %1 INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, "
                             "Startzeit, Stopzeit, Prozente, Kategorie, Abrechnen, Betrag, Uebertrag, Laufzeituebertrag) "
                             "SELECT t.Tischnummer, ROW_NUMBER() OVER (PARTITION BY t.Tischnummer ORDER BY t.Detailfolge, "
                             "d.Spieler), d.Name, -1, d.Startzeit, d.Startzeit, d.Stopzeit, 0, 5, 1, d.Betrag, 0, 0 "
                             "FROM Tischabrechnung t JOIN Detailsspieler d ON d.Detailfolge = t.Detailfolge "
                             "WHERE t.Einschreibdatum >= :jetzt - 12")
                  .arg(nr4),
              mit({}));
        // three tables playing now, two with drinks open
        for (int tisch = 1; tisch <= std::min(3, g.tische); ++tisch) {
            // Table 1 started 55 minutes ago, table 2 80 and table 3 105.
            const double start = J - (30.0 + 25.0 * tisch) / 1440.0;
            // Table n has n players, each joining 7 minutes after the one before. Their numbers
            // continue after MAX(Spieler), since the player rows copied from recent bills may
            // already use the low numbers at this table.
            for (int k = 0; k < tisch; ++k)
                s.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, "
                                     "Startzeit, Stopzeit, Prozente, Kategorie, Abrechnen) VALUES (:tisch, "
                                     "(SELECT COALESCE(MAX(Spieler), 0) + 1 FROM Tischspieler WHERE Tisch = :tisch), "
                                     ":name, -1, :start, :start, :offen, 0, 1, 0)"),
                      {{"tisch", tisch},
                       {"name", vornamen[(tisch * 3 + k) % vornamen.size()]},
                       {"start", start + k * 7.0 / 1440.0},
                       {"offen", offene_stoppzeit}});
            // Gives the table the start of its first player, for whom k is 0, so both agree.
            s.sql(QStringLiteral("UPDATE Tische SET Aktiv = 1, Startzeit = :start, LetzteAbrechnung = :start "
                                 "WHERE Tischnummer = :tisch"),
                  {{"tisch", tisch}, {"start", start}});
        }
        // With at least 53 articles, table 1 gets 6, 22 and 38 and table 4 gets 21, 37 and 53; the
        // step of 16 stays within one group. In a hall with one table both passes hit table 1, and
        // few articles make the modulo repeat, so OR IGNORE lets a row that breaks a unique key be
        // skipped.
        for (int tisch : {1, std::min(4, g.tische)})
            for (int k = 0; k < 3; ++k)
                s.sql(QStringLiteral("INSERT OR IGNORE INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge, "
                                     "Abrechnungsmenge) SELECT :tisch, Artikelnummer, Artikelbezeichnung, 1 + :k, 0 "
                                     "FROM Artikeln WHERE Artikelnummer = :artikel"),
                      {{"tisch", tisch}, {"k", k}, {"artikel", 1 + (tisch * 5 + k * 16) % g.artikel}});

        // --- activity log and play minutes --------------------------------
        s.sql(QStringLiteral("WITH RECURSIVE %1 INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) "
                             "SELECT %2, %3, %4, %5, MIN(:beginn + (i * (:tage + 1)) / %6 + 0.4 + %7 / 100000.0, "
                             ":jetzt - 0.0001) FROM n")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(g.protokoll)),
                       auswahl(zufall("i", 21, angestellte.size()), angestellte), zufall("i", 22, g.tische + 1),
                       auswahl(zufall("i", 23, fenster.size()), fenster),
                       auswahl(zufall("i", 24, aktionen.size()), aktionen))
                  .arg(g.protokoll)
                  .arg(zufall("i", 25, 59000)),
              mit({}));
        // most minutes come from the regulars, a third of the members
        const int stammgaeste = std::max(1, g.mitglieder * 36 / 100);
        // Eight of ten rows draw from the first 36 percent of the members, the rest from all of
        // them: with 1000 members the regulars are 1 to 360. stammgaeste is at least 1 because it
        // serves as a modulus. The division of integers picks the whole day, then 0.5 and more
        // puts the session between noon and about 23:45.
        s.sql(QStringLiteral("WITH RECURSIVE %1 INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) "
                             "SELECT CASE WHEN %2 < 8 THEN 1 + %3 ELSE 1 + %4 END, 30 + %5, "
                             "MIN(:beginn + (i * (:tage + 1)) / %6 + 0.5 + %7 / 100000.0, :jetzt - 0.0001) FROM n")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(g.monatsrabatt)), zufall("i", 26, 10),
                       zufall("i", 27, stammgaeste), zufall("i", 28, g.mitglieder), zufall("i", 29, 200))
                  .arg(g.monatsrabatt)
                  .arg(zufall("i", 30, 49000)),
              mit({}));

        // --- cash sales: two lines each, a new number range every year -----
        const int verkaeufe = std::max(1, g.barverkaufszeilen / 2);
        // Every line of a sale carries the sale's number and total, so the sales are first put
        // together in temporary tables and copied out once both are known.
        s.sql(QStringLiteral("CREATE TEMP TABLE gen_verkauf (s INTEGER PRIMARY KEY, erfassung REAL, periode INTEGER, "
                             "kunde INTEGER, nr INTEGER, summe REAL)"));
        // Adding 2415018.5 turns the day number into the Julian day that strftime() expects. A
        // sale in 2026 gets the period 2026 * 10000 + 101 = 20260101. Seven of ten sales have
        // customer 0, the others a member number.
        s.sql(QStringLiteral("WITH RECURSIVE %1, v(i, zeit) AS (SELECT i, MIN(:beginn + (i * (:tage + 1)) / %2 + 0.45 "
                             "+ %3 / 100000.0, :jetzt - 0.0001) FROM n) "
                             "INSERT INTO gen_verkauf (s, erfassung, periode, kunde) SELECT i, zeit, "
                             "CAST(strftime('%Y', zeit + 2415018.5) AS INTEGER) * 10000 + 101, "
                             "CASE WHEN %4 < 7 THEN 0 ELSE 1 + %5 END FROM v")
                  .arg(zahlenfolge(QStringLiteral("n"), QString::number(verkaeufe)))
                  .arg(verkaeufe)
                  .arg(zufall("i", 31, 50000), zufall("i", 32, 10), zufall("i", 33, g.mitglieder)),
              mit({}));
        // Numbers restart at 1 in each period and follow s, which rises with the day but not with
        // the time within a day. The subquery is needed because SQLite does not allow a window
        // function directly in SET.
        s.sql(QStringLiteral("UPDATE gen_verkauf SET nr = w.nr FROM (SELECT s, ROW_NUMBER() OVER "
                             "(PARTITION BY periode ORDER BY s) AS nr FROM gen_verkauf) w WHERE w.s = gen_verkauf.s"));
        s.sql(QStringLiteral("CREATE TEMP TABLE gen_zeile (s INTEGER, pos INTEGER, artikel INTEGER, menge INTEGER, "
                             "PRIMARY KEY (s, pos))"));
        s.sql(QStringLiteral("WITH %1 INSERT INTO gen_zeile (s, pos, artikel, menge) SELECT v.s, nr.j, 1 + %2, 1 + %3 "
                             "FROM gen_verkauf v JOIN nr ON nr.j <= 2")
                  .arg(nr4, zufall("v.s * 2 + nr.j", 34, g.artikel), zufall("v.s * 2 + nr.j", 35, 3)));
        // Needs the lines just written: 2 pieces at 3.50 and 1 at 1.50 give 8.50.
        s.sql(QStringLiteral("UPDATE gen_verkauf SET summe = (SELECT ROUND(SUM(z.menge * a.Artikelverkaufpreis), 2) "
                             "FROM gen_zeile z JOIN Artikeln a ON a.Artikelnummer = z.artikel WHERE z.s = gen_verkauf.s)"));
        // Both lines repeat the total and tax of the whole sale, so adding up Gesamtbetrag over
        // lines counts a sale twice. The tax is taken out of the gross total: 11.90 * 19 / 119 =
        // 1.90. The LEFT JOIN keeps sales with customer 0, which match no member and get an empty
        // name.
        s.sql(QStringLiteral("INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, Kundenname, "
                             "Artikel, Artikelname, Gruppe, Menge, Preis, Rabatt, Gesamtbetrag, MWSTABetrag, MWSTBBetrag, "
                             "MWSTCBetrag, MWSTDBetrag, Angestellte, Tagesabrechnung) "
                             "SELECT v.periode, v.nr, z.pos, v.erfassung, v.kunde, "
                             "COALESCE(m.Vorname || '  ' || m.Nachname, ''), a.Artikelnummer, a.Artikelbezeichnung, "
                             "g.Artikelgruppebezeichnung, z.menge, a.Artikelverkaufpreis, 0, v.summe, "
                             "ROUND(v.summe * 19 / 119, 2), 0, 0, 0, 'Theke 1', 0 "
                             "FROM gen_zeile z JOIN gen_verkauf v ON v.s = z.s JOIN Artikeln a ON a.Artikelnummer = z.artikel "
                             "JOIN Artikelgruppen g ON g.Artikelgruppe = a.Artikelgruppe "
                             "LEFT JOIN Mitglieder m ON m.Mitgliedsnummer = v.kunde ORDER BY z.s, z.pos"));
        s.sql(QStringLiteral("DROP TABLE gen_zeile"));
        s.sql(QStringLiteral("DROP TABLE gen_verkauf"));

        // --- the waiting list of the last three days ----------------------
        s.sql(QStringLiteral("WITH RECURSIVE %1 INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) "
                             "SELECT CASE i % 3 WHEN 0 THEN 'Pool' WHEN 1 THEN 'Snooker' ELSE 'Carambol' END, -1, "
                             "'Gast ' || (i + 1), :jetzt - 3 + i * 0.05 FROM n")
                  .arg(zahlenfolge(QStringLiteral("n"), QStringLiteral("60"))),
              mit({}));

        if (!db.commit())
            throw TDatenbankfehler(db.lastError().text());
        // Possible only after the commit, as SQLite cannot checkpoint inside an open write
        // transaction. It moves the log into the database file and cuts the log to zero length.
        s.sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // Read here because s ends with the block.
        bericht.zeilen = s.zeilen();
    }
    datenbank_schliessen(verbindung);
    // Taken last, so the time includes the commit, the checkpoint and the closing.
    bericht.millisekunden = uhr.elapsed();
    return bericht;
}
