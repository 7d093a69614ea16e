/*
 * Tests the housekeeping that deletes old rows from five tables at program start, at fixed moments
 * counted back from t_jetzt. The same deletes are run in one go, in steps of a given size, and in
 * a background run that reports through its signal beendet. The cut-offs are checked to the second
 * first, then failure, writing in between and stopping early. Throughout, a table may be marked as
 * running only while it still has open players. The environment is created first in each test,
 * because the functions under test work on its database.
 */
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "core/datum.h"
#include "core/haushalt.h"
#include "testhilfe/testhilfe.h"

// Rows just inside and just outside each cut-off of the start-up housekeeping.
class tst_haushalt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void grenzen_data();
    void grenzen();
    void monatsrabatt_tage();
    void alles_oder_nichts();
    void im_hintergrund();
    void im_hintergrund_gescheitert();
    void statistik_loeschen();
    void tisch_ohne_spieler_endet_data();
    void tisch_ohne_spieler_endet();
    void in_schritten_data();
    void in_schritten();
    void schreiben_zwischen_den_schritten();
    void abbruch_zwischen_den_schritten();
};

namespace {
// A fixed moment makes the cut-offs exact to the second. Forty days back is 6 November, after the
// autumn clock change in Europe and North America, so there counting in seconds and counting in
// days reach the same time of day.
const QDateTime t_jetzt(QDate(2026, 12, 16), QTime(14, 30, 15));
}

void tst_haushalt::grenzen_data()
{
    QTest::addColumn<QString>("einfuegen"); // %1 is the date-time
    QTest::addColumn<QString>("zaehlen");
    QTest::addColumn<qint64>("sekunden_vor_jetzt");
    QTest::addColumn<bool>("bleibt");

    // Kategorie 1 marks an open player; tische_stimmen() below counts by the same value.
    const QString spieler = "INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) "
                            "VALUES (1, 1, %1, 401404.0, 1)";
    // Typed as qint64 so that the products below match the column type, which Qt Test checks for
    // each value.
    const qint64 tag = 86400;
    // The cut-off for players includes the limit itself: a start exactly ten days ago is deleted,
    // one second later stays.
    QTest::newRow("Spieler genau 10 Tage") << spieler << "Tischspieler" << 10 * tag << false;
    QTest::newRow("Spieler 10 Tage minus 1 s") << spieler << "Tischspieler" << 10 * tag - 1 << true;
    const QString stat = "INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 60, %1)";
    // Here the limit itself is still kept, unlike for players: 40 days stay, and one more second
    // is too old. Protokoll and Monatsrabatt behave the same way.
    QTest::newRow("Statistik genau 40 Tage") << stat << "Tischstat" << 40 * tag << true;
    QTest::newRow("Statistik 40 Tage plus 1 s") << stat << "Tischstat" << 40 * tag + 1 << false;
    const QString warte = "INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'A', %1)";
    // The waiting list is the other table where a row exactly at the limit goes, here after a
    // single day.
    QTest::newRow("Warteliste genau 1 Tag") << warte << "Warteliste" << tag << false;
    QTest::newRow("Warteliste 1 Tag minus 1 s") << warte << "Warteliste" << tag - 1 << true;
    const QString prot = "INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) VALUES ('A', 0, 'F', 'x', %1)";
    QTest::newRow("Protokoll genau 40 Tage") << prot << "Protokoll" << 40 * tag << true;
    QTest::newRow("Protokoll 40 Tage plus 1 s") << prot << "Protokoll" << 40 * tag + 1 << false;
    const QString rabatt = "INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (5, 60, %1)";
    QTest::newRow("Monatsrabatt genau 40 Tage") << rabatt << "Monatsrabatt" << 40 * tag << true;
    QTest::newRow("Monatsrabatt 40 Tage plus 1 s") << rabatt << "Monatsrabatt" << 40 * tag + 1 << false;
}

void tst_haushalt::grenzen()
{
    QFETCH(QString, einfuegen);
    QFETCH(QString, zaehlen);
    QFETCH(qint64, sekunden_vor_jetzt);
    QFETCH(bool, bleibt);
    TTestumgebung u(t_jetzt);
    // A second is only about 0.0000116 of a day, so the number is written with 17 digits. The
    // default of six would keep a single decimal of a five-digit day number and blur both sides of
    // the limit.
    u.sql(einfuegen.arg(zu_tageszahl(t_jetzt.addSecs(-sekunden_vor_jetzt)), 0, 'g', 17));
    // The 40 is the number of days to keep in Monatsrabatt; the other tables have limits of their
    // own.
    altdaten_loeschen(t_jetzt, 40);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM " + zaehlen).toInt(), bleibt ? 1 : 0);
}

void tst_haushalt::monatsrabatt_tage()
{
    TTestumgebung u(t_jetzt);
    QCOMPARE(monatsrabatt_tage_lesen(), 40);
    monatsrabatt_tage_schreiben(366);
    // Larger values are stored as given, so a whole leap year of play minutes can be kept.
    QCOMPARE(monatsrabatt_tage_lesen(), 366);
    // play minutes of the last 366 days survive the start
    u.sql(QString("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (5, 60, %1), (5, 30, %2)")
              .arg(zu_tageszahl(t_jetzt.addDays(-366)), 0, 'g', 17)
              .arg(zu_tageszahl(t_jetzt.addDays(-367)), 0, 'g', 17));
    altdaten_loeschen(t_jetzt, monatsrabatt_tage_lesen());
    // Only the row of exactly 366 days is left: 60 minutes, where both rows together would give
    // 90.
    QCOMPARE(u.wert("SELECT SUM(Spielzeit) FROM Monatsrabatt").toInt(), 60);
    monatsrabatt_tage_schreiben(5);
    // 5 is too small a number of days to be accepted, and reading falls back to 40.
    QCOMPARE(monatsrabatt_tage_lesen(), 40);
}

void tst_haushalt::alles_oder_nichts()
{
    TTestumgebung u(t_jetzt);
    u.sql(QString("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 60, %1)")
              .arg(zu_tageszahl(t_jetzt.addDays(-100)), 0, 'g', 17));
    u.sql("DROP TABLE Protokoll"); // the last delete fails
    // Tischstat is handled before the failing table, so its old row was already deleted when the
    // error came. It must be back afterwards, which takes one transaction around all the deletes.
    QVERIFY_THROWS_EXCEPTION(TDatenbankfehler, altdaten_loeschen(t_jetzt, 40));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischstat").toInt(), 1);
}

void tst_haushalt::im_hintergrund()
{
    TTestumgebung u(t_jetzt);
    const auto zeit = [](int tage) { return QString::number(zu_tageszahl(t_jetzt.addDays(-tage)), 'g', 17); };
    // Three cases: table 3 has an open player of 12 days ago, table 4 one just as old who has
    // already finished, table 5 an open one of two days ago. The first two rows are deleted.
    u.sql(QString("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES "
                  "(3, 1, %1, 401404.0, 1), (4, 1, %1, %2, 5), (5, 1, %2, 401404.0, 1)")
              .arg(zeit(12), zeit(2)));
    u.sql(QString("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) VALUES "
                  "('A', 0, 'F', 'alt', %1), ('A', 0, 'F', 'neu', %2)")
              .arg(zeit(41), zeit(39)));
    THaushaltslauf lauf(t_jetzt, 40);
    // The signal carries the result as its first argument and the error text as its second.
    QSignalSpy beendet(&lauf, &THaushaltslauf::beendet);
    // the program's own connection keeps reading meanwhile
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
    // QTRY_COMPARE keeps the event loop running while it waits, so the result of the worker can
    // arrive.
    QTRY_COMPARE(beendet.count(), 1);
    QVERIFY(lauf.fertig());
    QCOMPARE(beendet.first().at(1).toString(), QString());
    const auto e = beendet.first().at(0).value<THaushaltErgebnis>();
    QCOMPARE(e.tischspieler, 2);
    QCOMPARE(e.protokoll, 1);
    // only the table whose open player went changes its tile
    QCOMPARE(e.tische, std::vector<int>{3});
    QCOMPARE(u.wert("SELECT group_concat(Tisch) FROM Tischspieler").toString(), QString("5"));
    QCOMPARE(u.wert("SELECT Aktion FROM Protokoll").toString(), QString("neu"));
}

void tst_haushalt::im_hintergrund_gescheitert()
{
    TTestumgebung u(t_jetzt);
    u.sql(QString("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 60, %1)")
              .arg(zu_tageszahl(t_jetzt.addDays(-100)), 0, 'g', 17));
    u.sql("DROP TABLE Protokoll");
    THaushaltslauf lauf(t_jetzt, 40);
    QSignalSpy beendet(&lauf, &THaushaltslauf::beendet);
    QTRY_COMPARE(beendet.count(), 1);
    // An exception cannot leave the worker thread, so the error arrives as text and has to name
    // the table that failed.
    QVERIFY(beendet.first().at(1).toString().contains("Protokoll"));
    // all or nothing, as on the user-interface thread
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischstat").toInt(), 1);
}

void tst_haushalt::statistik_loeschen()
{
    TTestumgebung u(t_jetzt);
    // Two different dates, because this command empties the table whatever the age of a row.
    u.sql("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 60, 46000), (2, 5, 46372)");
    tischstatistik_loeschen();
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischstat").toInt(), 0);
}

void tst_haushalt::tisch_ohne_spieler_endet_data()
{
    QTest::addColumn<bool>("heutiger_spieler");
    QTest::addColumn<bool>("getraenke");
    QTest::addColumn<bool>("laeuft");
    // The columns are: a player of today is present, drinks are booked, the table still runs
    // afterwards.
    QTest::newRow("only forgotten players: free") << false << false << false;
    QTest::newRow("forgotten players and drinks: articles only") << false << true << false;
    QTest::newRow("a player of today stays: still running") << true << false << true;
}

void tst_haushalt::tisch_ohne_spieler_endet()
{
    // A table left without open players by the housekeeping no longer runs
    // with a start eleven days back: the next quick start begins a new rental.
    QFETCH(bool, heutiger_spieler);
    QFETCH(bool, getraenke);
    QFETCH(bool, laeuft);
    TTestumgebung u(t_jetzt);
    // Eleven days and 25 minutes back, past the ten-day limit for players.
    const QString start = QString::number(zu_tageszahl(t_jetzt.addDays(-11).addSecs(-25 * 60)), 'g', 17);
    u.sql(QString("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Stopzeit) VALUES (3, 1, 1, %1, 0)")
              .arg(start));
    // Both forgotten players start together with the table; arg() fills each %1 with the same
    // moment.
    u.sql(QString("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES "
                  "(3, 1, %1, 401404.0, 1), (3, 2, %1, 401404.0, 1)")
              .arg(start));
    if (heutiger_spieler)
        u.sql(QString("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES "
                      "(3, 3, %1, 401404.0, 1)")
                  .arg(zu_tageszahl(t_jetzt.addSecs(-3600)), 0, 'g', 17));
    if (getraenke)
        u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (3, 100, 'Cola', 2)");
    // another table running today is left alone
    u.sql(QString("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit) VALUES (4, 1, 1, %1)")
              .arg(zu_tageszahl(t_jetzt.addSecs(-1800)), 0, 'g', 17));
    u.sql(QString("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES "
                  "(4, 1, %1, 401404.0, 1)")
              .arg(zu_tageszahl(t_jetzt.addSecs(-1800)), 0, 'g', 17));
    altdaten_loeschen(t_jetzt, 40);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool(), laeuft);
    // A freed table loses its start time as well, since a kept one would be charged to the next
    // rental. With a player of today left, the old start stays untouched.
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 3").toDouble(), laeuft ? start.toDouble() : 0.0);
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 0.0);
    // Drinks are not part of the clean-up: they stay booked on the table although it no longer
    // runs.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 3").toInt(), getraenke ? 1 : 0);
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 4").toBool());
}

namespace {
QString tageszahl(const QDateTime& t)
{
    // 17 significant digits bring a double back unchanged from the SQL text.
    return QString::number(zu_tageszahl(t), 'g', 17);
}

// Old rows of every kind, several of them at the same moment, and rows just
// inside each cut-off; table 3 has only forgotten players, table 6 one of today too.
void altbestand_anlegen(TTestumgebung& u)
{
    const QString alt = tageszahl(t_jetzt.addDays(-50));
    // Five rows at the very same moment. A step deletes up to a point in time, so they can only go
    // together, even when a step is meant to take one row.
    for (int i = 0; i < 5; ++i)
        u.sql(QString("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) VALUES ('A', 0, 'F', 'gleich', %1)")
                  .arg(alt));
    // The action text is the age in days, so the rows left over can be read directly: 300, 200 and
    // 100 go, 40 and 1 stay. With the five above that makes eight deleted rows.
    for (int tage : {300, 200, 100, 40, 1})
        u.sql(QString("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) VALUES ('A', 0, 'F', '%1', %2)")
                  .arg(tage)
                  .arg(tageszahl(t_jetzt.addDays(-tage))));
    // The playing time doubles as the age here, as it does for Monatsrabatt below. 90, 60 and 41
    // go, 40 and 2 stay.
    for (int tage : {90, 60, 41, 40, 2})
        u.sql(QString("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, %1, %2)")
                  .arg(tage)
                  .arg(tageszahl(t_jetzt.addDays(-tage))));
    for (int tage : {400, 41, 40, 3})
        u.sql(QString("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (5, %1, %2)")
                  .arg(tage)
                  .arg(tageszahl(t_jetzt.addDays(-tage))));
    for (int tage : {3, 2, 1, 0})
        u.sql(QString("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'W%1', %2)")
                  .arg(tage)
                  .arg(tageszahl(t_jetzt.addDays(-tage))));
    const QString elf = tageszahl(t_jetzt.addDays(-11));
    u.sql(QString("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Stopzeit) VALUES (3, 1, 1, %1, 0), "
                  "(6, 1, 1, %1, 0)")
              .arg(elf));
    // Five of these seven rows go: the three of table 3, the first of table 6, and the one of
    // table 8, whose start is exactly ten days back. The player of an hour ago on table 6 and the
    // one of nine days ago on table 7 stay.
    u.sql(QString("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES "
                  "(3, 1, %1, 401404.0, 1), (3, 2, %1, 401404.0, 1), (3, 3, %1, %2, 5), (6, 1, %1, 401404.0, 1), "
                  "(6, 2, %3, 401404.0, 1), (7, 1, %4, %5, 5), (8, 1, %2, %4, 5)")
              .arg(elf, tageszahl(t_jetzt.addDays(-10)), tageszahl(t_jetzt.addSecs(-3600)),
                   tageszahl(t_jetzt.addDays(-9)), tageszahl(t_jetzt.addDays(-8))));
}

// Every table runs exactly while it has open players.
void tische_stimmen(TTestumgebung& u)
{
    // Counts the tables where the running mark and the presence of an open player disagree, so
    // zero means that both tell the same. Players with another category are finished and do not
    // keep a table running.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische t WHERE (t.Aktiv <> 0) <> EXISTS (SELECT 1 FROM Tischspieler s "
                    "WHERE s.Tisch = t.Tischnummer AND s.Kategorie = 1)")
                 .toInt(),
             0);
}
}

void tst_haushalt::in_schritten_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<int>("mindestschritte");
    // 14 is the number of different old moments: four in Protokoll, three in Tischstat, two in
    // Monatsrabatt, three in Warteliste and two in Tischspieler.
    QTest::newRow("one row per step (same moments go together)") << 1 << 14;
    // Protokoll needs two steps, for 300, 200 and 100 days and then the five equal rows.
    // Tischspieler also needs two, as its four rows of eleven days ago go together. The other
    // three tables take one each, which makes seven.
    QTest::newRow("three rows per step") << 3 << 7;
    QTest::newRow("everything in one step per table") << 1000 << 5;
}

void tst_haushalt::in_schritten()
{
    // Whatever the size of a step, the outcome is the one of the deletes in one go.
    QFETCH(int, zeilen);
    QFETCH(int, mindestschritte);
    TTestumgebung u(t_jetzt);
    altbestand_anlegen(u);
    THaushaltsschritte schritte;
    schritte.zeilen = zeilen;
    // Called after each step; returning true lets the run go on. Checking here shows that tables
    // and players already agree between the steps, where others may read them, and not just at the
    // end.
    schritte.nach_schritt = [&u] {
        tische_stimmen(u);
        return true;
    };
    const THaushaltErgebnis e = altdaten_schrittweise_loeschen(t_jetzt, 40, u.db(), schritte);
    QCOMPARE(e.protokoll, 8);
    QCOMPARE(e.tischstat, 3);
    QCOMPARE(e.monatsrabatt, 2);
    QCOMPARE(e.warteliste, 3);
    QCOMPARE(e.tischspieler, 5);
    // Both tables lost an open player and are reported, although table 6 goes on running with its
    // other one.
    QCOMPARE(e.tische, std::vector<int>({3, 6}));
    QVERIFY2(e.schritte >= mindestschritte, qPrintable(QString::number(e.schritte)));
    QCOMPARE(u.wert("SELECT group_concat(Aktion) FROM Protokoll").toString(), QString("40,1"));
    QCOMPARE(u.wert("SELECT group_concat(Laufzeitmin) FROM Tischstat").toString(), QString("40,2"));
    QCOMPARE(u.wert("SELECT group_concat(Spielzeit) FROM Monatsrabatt").toString(), QString("40,3"));
    QCOMPARE(u.wert("SELECT group_concat(Name) FROM Warteliste").toString(), QString("W0"));
    QCOMPARE(u.wert("SELECT group_concat(Tisch || '/' || Spieler) FROM Tischspieler").toString(), QString("6/2,7/1"));
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 6").toBool());
    tische_stimmen(u);
}

void tst_haushalt::schreiben_zwischen_den_schritten()
{
    // A large backlog; the counter writes while the housekeeping is between two of its steps.
    TTestumgebung u(t_jetzt);
    const QString alt = tageszahl(t_jetzt.addDays(-400));
    // One row every hundredth of a day: 30000 rows cover 300 days, from 400 to 100 days back, so
    // even the newest is past the 40-day limit.
    u.sql(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                  "INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) "
                  "SELECT 'A', 0, 'F', 'alt', %1 + i / 100.0 FROM n")
              .arg(alt));
    // 5000 finished players spread over tables 1 to 20. The newest started 350 days ago, so every
    // one of them is due for deletion.
    u.sql(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                  "INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) "
                  "SELECT 1 + i % 20, i, %1 + i / 100.0, %1 + i / 100.0 + 0.01, 5 FROM n")
              .arg(alt));
    // A handshake between two threads: the worker signals angehalten when it has stopped and then
    // waits on weiter. These locals stand before the run, so they are destroyed after it and the
    // captured references stay valid.
    QSemaphore angehalten, weiter;
    std::atomic<int> schritt{0};
    THaushaltsschritte schritte;
    schritte.zeilen = 1000;
    schritte.nach_schritt = [&] {
        // Stops after the third of about 35 steps, with most of the backlog still there.
        if (++schritt == 3) {
            angehalten.release();
            weiter.acquire();
        }
        return true;
    };
    THaushaltslauf lauf(t_jetzt, 40, u.db(), nullptr, schritte);
    QSignalSpy beendet(&lauf, &THaushaltslauf::beendet);
    // Waits at most a minute, so a worker that never gets to its third step fails the test instead
    // of hanging it.
    QVERIFY(angehalten.tryAcquire(1, 60000));
    // the worker is in the middle of the backlog and holds no lock now
    QVERIFY(!lauf.fertig());
    QVERIFY(u.wert("SELECT COUNT(*) FROM Tischspieler").toInt() > 0);
    bool geschrieben = false;
    try {
        // Writes to two of the tables being cleaned up. If the worker still held a lock between
        // its steps, this would end in a TDatenbankfehler.
        TTransaktion t(u.db());
        QSqlQuery q = abfrage("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) "
                              "VALUES (9, 1, :pstart, 401404.0, 1)",
                              u.db());
        q.bindValue(":pstart", zu_tageszahl(t_jetzt));
        ausfuehren(q);
        QSqlQuery p = abfrage("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) "
                              "VALUES ('A', 9, 'F', 'neu', :pzeit)",
                              u.db());
        p.bindValue(":pzeit", zu_tageszahl(t_jetzt));
        ausfuehren(p);
        t.bestaetigen();
        geschrieben = true;
    } catch (const TDatenbankfehler& f) {
        QWARN(qPrintable(f.text()));
    }
    // Released before the check below: a failing QVERIFY leaves the function at once, and the
    // worker would go on waiting.
    weiter.release();
    QVERIFY(geschrieben);
    QTRY_COMPARE_WITH_TIMEOUT(beendet.count(), 1, 120000);
    QCOMPARE(beendet.first().at(1).toString(), QString());
    const auto e = beendet.first().at(0).value<THaushaltErgebnis>();
    // The counts match the backlog exactly, so the rows written in between were neither deleted
    // nor counted.
    QCOMPARE(e.protokoll, 30000);
    QCOMPARE(e.tischspieler, 5000);
    // At 1000 rows per step the log takes 30 steps and the players five more.
    QVERIFY(e.schritte > 30);
    // what the counter wrote meanwhile stays
    QCOMPARE(u.wert("SELECT group_concat(Aktion) FROM Protokoll").toString(), QString("neu"));
    QCOMPARE(u.wert("SELECT group_concat(Tisch) FROM Tischspieler").toString(), QString("9"));
}

void tst_haushalt::abbruch_zwischen_den_schritten()
{
    // A run stopped between two steps (the program ends) leaves what a
    // complete run with an earlier cut-off would leave.
    TTestumgebung u(t_jetzt);
    altbestand_anlegen(u);
    int schritt = 0;
    THaushaltsschritte schritte;
    schritte.zeilen = 1;
    // Returning false ends the run after the step just done: the eighth call gives false, so
    // exactly eight steps are counted.
    schritte.nach_schritt = [&] { return ++schritt < 8; };
    const THaushaltErgebnis e = altdaten_schrittweise_loeschen(t_jetzt, 40, u.db(), schritte);
    QCOMPARE(e.schritte, 8);
    // oldest first: play minutes and statistics are done, the oldest player rows went with their table's rental
    QCOMPARE(u.wert("SELECT group_concat(Spielzeit) FROM Monatsrabatt").toString(), QString("40,3"));
    QCOMPARE(u.wert("SELECT group_concat(Laufzeitmin) FROM Tischstat").toString(), QString("40,2"));
    // The four rows of eleven days ago share one moment and went in one step, on tables 3 and 6.
    // Table 8, a day newer, was still waiting for its turn.
    QCOMPARE(u.wert("SELECT group_concat(Tisch || '/' || Spieler) FROM Tischspieler").toString(),
             QString("6/2,7/1,8/1"));
    QCOMPARE(e.tische, std::vector<int>({3, 6}));
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
    // The log had not been reached yet, so its five equal rows and the five of different ages are
    // still there.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Protokoll").toInt(), 10);
    // Stopping early must not leave a table running without players, since the marks are changed
    // together with the deletes.
    tische_stimmen(u);
}

// No windows are needed here; the core application supplies the event loop that the background
// tests wait in.
QTEST_GUILESS_MAIN(tst_haushalt)
#include "tst_haushalt.moc"
