/*
 * Calls the cancellation functions directly, without a window, and checks the table rows, the
 * returned reasons and the change signal. storno_anlegen picks its number by the rule that
 * naechste_stornonummer shows, writes one open row and reports the number through its pointer;
 * storno_loeschen removes the open rows of one number. Rows are prepared with the fixture
 * functions, which can also place numbers and settled states that the entry itself would not
 * produce.
 */
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "abschlussfixture.h"
#include "accounting/storno.h"
#include "core/benachrichtiger.h"
#include "core/rechte.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// Cancellations: numbers from 31001 within the open day, negative amounts,
// refusals that write nothing, and deleting one cancellation number.
class tst_storno : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void init() { aktuelle_rechte() = TBenutzerrechte{}; }
    void nummern_data();
    void nummern();
    void nach_dem_abschluss_wieder_31001();
    void zeile_mit_negativen_betraegen();
    void abgelehnt_data();
    void abgelehnt();
    void nummern_erschoepft();
    void loeschen_nur_diese_nummer();
    void loeschen_keiner_echten_tische();
};

// The next number is one above the highest open one, but at least 31001. Gaps are not filled:
// 31001 and 31007 give 31008. 31000 still counts as a table, and 32767 is the last number, after
// which the result 0 means that none is left.
void tst_storno::nummern_data()
{
    QTest::addColumn<QList<int>>("offen");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("no rows") << QList<int>{} << 31001;
    QTest::newRow("only real tables") << QList<int>{3, 12, 31000} << 31001;
    QTest::newRow("after 31001") << QList<int>{4, 31001} << 31002;
    QTest::newRow("after 31007") << QList<int>{31001, 31007} << 31008;
    QTest::newRow("last free number") << QList<int>{32766} << 32767;
    QTest::newRow("used up") << QList<int>{32767} << 0;
}

void tst_storno::nummern()
{
    QFETCH(QList<int>, offen);
    QFETCH(int, erwartet);
    TTestumgebung u;
    for (int n : offen)
        rechnung(n, 1, 0, tz(2026, 12, 16, 10));
    // If settled rows counted, 32000 would push the result to 32001.
    abgerechnet(1, tz(2026, 12, 15, 23), 32000, -1, 0); // settled rows do not count
    QCOMPARE(naechste_stornonummer(), erwartet);
}

void tst_storno::nach_dem_abschluss_wieder_31001()
{
    TTestumgebung u;
    // The five entries get 31001 to 31005, each seeing the open rows of those before it.
    for (int i = 0; i < 5; ++i) {
        int nummer = 0;
        QVERIFY(storno_anlegen({1, 2.0, "Anna", "Sammelpass"}, &nummer).ok());
        QCOMPARE(nummer, 31001 + i);
    }
    // Settling the rows by SQL keeps this test independent of the real closing.
    u.sql("UPDATE Tischabrechnung SET Abgerechnet = 1, Abrechnungsfolge = 1");
    int nummer = 0;
    QVERIFY(storno_anlegen({1, 2.0, "Anna", "Sammelpass"}, &nummer).ok());
    QCOMPARE(nummer, 31001);
}

void tst_storno::zeile_mit_negativen_betraegen()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(18, 45)));
    // The spy records only signals sent after it is created, so it stands before the entry.
    QSignalSpy meldung(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);
    int nummer = 0;
    QVERIFY(storno_anlegen({3, 2.50, "Anna", "Gutschein"}, &nummer).ok());
    QCOMPARE(nummer, 31001);
    QCOMPARE(meldung.count(), 1);
    QSqlQuery q(u.db());
    QVERIFY(q.exec("SELECT Tischnummer, AnzahlStorno, BetragStorno, Betrag, DrinksundSnacks, Abgerechnet, Text1, Text2, "
                   "Einschreibdatum, Startzeit, Stopzeit FROM Tischabrechnung"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 31001);
    // The count stays positive; the sign is carried by the amounts alone, with 3 x -2.50 = -7.50
    // as the total.
    QCOMPARE(q.value(1).toInt(), 3);
    QCOMPARE(q.value(2).toDouble(), -2.50);
    QCOMPARE(q.value(3).toDouble(), -7.50);
    QCOMPARE(q.value(4).toDouble(), 0.0);
    QCOMPARE(q.value(5).toInt(), 0);
    QCOMPARE(q.value(6).toString(), QString("Anna"));
    QCOMPARE(q.value(7).toString(), QString("Gutschein"));
    // Entry, start and stop time all hold the same moment, taken from the time given to the
    // environment.
    const double jetzt = tz(2026, 12, 16, 18, 45);
    QCOMPARE(q.value(8).toDouble(), jetzt);
    QCOMPARE(q.value(9).toDouble(), jetzt);
    QCOMPARE(q.value(10).toDouble(), jetzt);
    // One entry writes exactly one row, whatever the count.
    QVERIFY(!q.next());
}

void tst_storno::abgelehnt_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<int>("grund");
    QTest::newRow("count 0") << 0 << 2.0 << int(storno_menge_null);
    QTest::newRow("amount 0") << 1 << 0.0 << int(storno_betrag_nicht_positiv);
    QTest::newRow("amount negative") << 1 << -3.0 << int(storno_betrag_nicht_positiv);
    // 0.004 is above zero but rounds to 0.00 at the cent, so it is refused like zero.
    QTest::newRow("amount below a cent") << 1 << 0.004 << int(storno_betrag_nicht_positiv);
    QTest::newRow("count negative") << -2 << 2.0 << int(storno_menge_ungueltig);
    QTest::newRow("count above 9999") << 10000 << 2.0 << int(storno_menge_ungueltig);
    // Every ordered comparison with NaN is false, so a test for "not positive" alone would let it
    // through; it has a reason of its own.
    QTest::newRow("amount not a number") << 1 << std::numeric_limits<double>::quiet_NaN() << int(storno_betrag_ungueltig);
    QTest::newRow("amount infinite") << 1 << std::numeric_limits<double>::infinity() << int(storno_betrag_ungueltig);
    QTest::newRow("amount too large") << 1 << 1e9 << int(storno_betrag_ungueltig);
}

void tst_storno::abgelehnt()
{
    QFETCH(int, anzahl);
    QFETCH(double, betrag);
    QFETCH(int, grund);
    TTestumgebung u;
    // Starting from -1 shows that a refused call really sets the number to 0 and does not just
    // leave it untouched.
    int nummer = -1;
    QCOMPARE(storno_anlegen({anzahl, betrag, "Anna", "Sammelpass"}, &nummer).grund, grund);
    QCOMPARE(nummer, 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 0);
}

void tst_storno::nummern_erschoepft()
{
    TTestumgebung u;
    storno(32767, 1, 1.0, tz(2026, 12, 16, 10));
    // The number pointer may be left out when the caller does not need it.
    const TErgebnis e = storno_anlegen({1, 2.0, "Anna", "Sammelpass"});
    QCOMPARE(e.grund, int(storno_nummern_erschoepft));
    // The result carries the highest number as text, ready for the user message.
    QCOMPARE(e.datum(0), QString("32767"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
}

void tst_storno::loeschen_nur_diese_nummer()
{
    TTestumgebung u;
    storno(31001, 1, 1.0, tz(2026, 12, 16, 10));
    storno(31002, 1, 2.0, tz(2026, 12, 16, 11));
    storno(31002, 2, 3.0, tz(2026, 12, 16, 12));
    storno(31003, 1, 4.0, tz(2026, 12, 16, 13));
    rechnung(3, 10, 0, tz(2026, 12, 16, 13));
    // Six rows in all; deleting the two open ones with 31002 leaves four.
    abgerechnet(1, tz(2026, 12, 15, 23), 31002, -5, 0); // yesterday's 31002 is settled and stays
    QSignalSpy meldung(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);

    QVERIFY(storno_loeschen(31002).ok());
    // Two rows disappear but the change is announced once.
    QCOMPARE(meldung.count(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Tischnummer = 31002 AND Abgerechnet = 0").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Tischnummer = 31002 AND Abgerechnet = 1").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 4);
}

void tst_storno::loeschen_keiner_echten_tische()
{
    TTestumgebung u;
    // A negative amount alone does not make a cancellation: with table number 3 the row is refused
    // for deletion.
    rechnung(3, -4, 0, tz(2026, 12, 16, 13));
    QCOMPARE(storno_loeschen(3).grund, int(storno_keine_stornozeile));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
}

// Nothing here needs widgets, so a plain core application is enough.
QTEST_GUILESS_MAIN(tst_storno)
#include "tst_storno.moc"
