/*
 * Checks how rows of Tischstat become minutes and percentages per table, and how those numbers are
 * turned into text. The database tests each set up their own TTestumgebung, insert rows with mit()
 * and read them back through tischstatistik_lesen(). The two formatting tests run on data rows
 * alone and touch no database.
 */
#include <QTest>

#include "abschlussfixture.h"
#include "accounting/tischstatistik.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// Each table's share of the played minutes and the total as hours and minutes.
class tst_tischstatistik : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void anteile();
    void leer();
    void jedes_datum_zaehlt();
    void stunden_data();
    void stunden();
    void prozente_data();
    void prozente();
};

void tst_tischstatistik::anteile()
{
    TTestumgebung u;
    // Table 2 has rows on two days, 10 + 20 = 30 minutes. With the 90 of table 1 the total is 120,
    // so the shares are 90 / 120 = 75 and 30 / 120 = 25. Table 2 is inserted first but expected
    // second.
    mit("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (2, 10, 46000), (1, 90, 46000), "
        "(2, 20, 46001)");
    const TTischstatistik s = tischstatistik_lesen();
    QCOMPARE(s.gesamt, qint64(120));
    QCOMPARE(s.tische.size(), 2);
    QCOMPARE(s.tische[0].Tischnummer, 1);
    QCOMPARE(s.tische[0].prozent, 75.0);
    QCOMPARE(s.tische[1].Tischnummer, 2);
    QCOMPARE(s.tische[1].minuten, qint64(30));
    QCOMPARE(s.tische[1].prozent, 25.0);
    QCOMPARE(stunden_minuten(s.gesamt), QString("2 h & 0 min"));
}

void tst_tischstatistik::leer()
{
    TTestumgebung u;
    TTischstatistik s = tischstatistik_lesen();
    QCOMPARE(s.gesamt, qint64(0));
    QVERIFY(s.tische.isEmpty());
    QCOMPARE(stunden_minuten(s.gesamt), QString("0 h & 0 min"));
    // rows with no minutes give no bars either (no division by zero)
    mit("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (4, 0, 46000)");
    s = tischstatistik_lesen();
    QCOMPARE(s.gesamt, qint64(0));
    QVERIFY(s.tische.isEmpty());
}

void tst_tischstatistik::jedes_datum_zaehlt()
{
    TTestumgebung u;
    // The two day numbers lie far apart and both rows still count, 60 + 60 = 120: reading applies
    // no date range.
    mit("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 60, 10), (1, 60, 99999)");
    QCOMPARE(tischstatistik_lesen().gesamt, qint64(120));
}

void tst_tischstatistik::stunden_data()
{
    QTest::addColumn<qint64>("minuten");
    QTest::addColumn<QString>("text");
    QTest::newRow("125") << qint64(125) << "2 h & 5 min";
    QTest::newRow("59") << qint64(59) << "0 h & 59 min";
    QTest::newRow("60") << qint64(60) << "1 h & 0 min";
    // 43207 minutes: hours keep counting past 24 and never turn into days, 43200 / 60 = 720.
    QTest::newRow("a month") << qint64(30 * 24 * 60 + 7) << "720 h & 7 min";
}

void tst_tischstatistik::stunden()
{
    QFETCH(qint64, minuten);
    QFETCH(QString, text);
    QCOMPARE(stunden_minuten(minuten), text);
}

void tst_tischstatistik::prozente_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("text");
    QTest::newRow("75") << 75.0 << "75%";
    QTest::newRow("one decimal") << 12.345 << "12.3%";
    QTest::newRow("rounds up") << 33.36 << "33.4%";
    QTest::newRow("100") << 100.0 << "100%";
    // 24.96 rounds to 25.0 and loses its decimal, so whether a number is whole is decided after
    // rounding.
    QTest::newRow("almost whole") << 24.96 << "25%";
    QTest::newRow("zero") << 0.0 << "0%";
}

void tst_tischstatistik::prozente()
{
    QFETCH(double, wert);
    QFETCH(QString, text);
    // The expected texts have a decimal point; a machine set to German would otherwise be free to
    // produce a comma.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(statistik_prozent_text(wert), text);
}

QTEST_GUILESS_MAIN(tst_tischstatistik)
#include "tst_tischstatistik.moc"
