/*
 * Checks the daily closing below the user interface. tagesabschluss_machen takes the open rows,
 * adds them up, gives them and the pending group sums the next closing number and moment, and
 * fills a TTagesabschluss with the result. The tests compare that result with the tables and with
 * the change signal. Several of them look at the cases where nothing may be written: an empty day,
 * a database error between the steps and a missing right.
 */
#include <QSignalSpy>
#include <QTest>

#include "abschlussfixture.h"
#include "accounting/tagesabschluss.h"
#include "core/benachrichtiger.h"
#include "core/rechte.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The open day and its closing: totals to the cent, the next closing number,
// and a closing that happens completely or not at all.
class tst_tagesabschluss : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void init() { aktuelle_rechte() = TBenutzerrechte{}; }
    void leerer_tag_zeigt_nullen_und_verbraucht_keine_nummer();
    void naechste_nummer_data();
    void naechste_nummer();
    void storno_gegen_rechnung();
    void offene_zeilen_geordnet();
    void abschluss_setzt_nummer_moment_und_gruppensummen();
    void summen_bleiben_auf_dem_cent();
    void fehler_zwischen_den_schritten_data();
    void fehler_zwischen_den_schritten();
    void ohne_recht_kein_abschluss();
};

void tst_tagesabschluss::leerer_tag_zeigt_nullen_und_verbraucht_keine_nummer()
{
    TTestumgebung u;
    abgerechnet(4, tz(2026, 12, 15, 23), 2, 10, 1);
    // Without a closing number the fixture creates a pending group sum, marked by -17 in
    // Abrechnungsfolge.
    gruppensumme(10, 7.5);
    QSignalSpy meldung(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);

    TTagesabschluss a;
    // An empty day succeeds without closing anything, so callers have to ask abgeschlossen() and
    // not rely on ok() alone.
    QVERIFY(tagesabschluss_machen(a).ok());
    QVERIFY(!a.abgeschlossen());
    // The number is the one the next closing would get; it is reported but not used up.
    QCOMPARE(a.nummer, 5);
    QCOMPARE(a.summen.tischbetrag, 0.0);
    QCOMPARE(a.summen.drinksundsnacks, 0.0);
    QCOMPARE(a.summen.summe(), 0.0);
    QCOMPARE(meldung.count(), 0);
    // nothing was written: the number is still free and the group sum still pending
    QCOMPARE(naechste_abrechnungsfolge(), 5);
    QCOMPARE(u.wert("SELECT Abrechnungsfolge FROM Artikelgruppensumme").toInt(), -17);
}

// The next number is one above the highest that still exists. Deleting closing 7 frees its number
// again, while a hole further down is not filled: 1 and 5 remaining give 6.
void tst_tagesabschluss::naechste_nummer_data()
{
    QTest::addColumn<QList<int>>("vorhanden");
    QTest::addColumn<int>("geloescht");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("none yet") << QList<int>{} << 0 << 1;
    QTest::newRow("1 to 7") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 0 << 8;
    QTest::newRow("7 deleted") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 7 << 7;
    QTest::newRow("a gap stays a gap") << QList<int>{1, 2, 5} << 2 << 6;
}

void tst_tagesabschluss::naechste_nummer()
{
    QFETCH(QList<int>, vorhanden);
    QFETCH(int, geloescht);
    QFETCH(int, erwartet);
    TTestumgebung u;
    // Each closing gets two rows, so the highest number must not be confused with a count of rows.
    // n also serves as the day in December.
    for (int n : vorhanden) {
        abgerechnet(n, tz(2026, 12, n, 23), 1, 10, 0);
        abgerechnet(n, tz(2026, 12, n, 23), 2, 5, 0);
    }
    // Runs before the open bill is added: open rows carry the closing number 0, so with geloescht
    // = 0 this statement would delete the bill as well.
    mit("DELETE FROM Tischabrechnung WHERE Abrechnungsfolge = ?", {geloescht});
    rechnung(3, 12, 0, tz(2026, 12, 16, 11));
    QCOMPARE(naechste_abrechnungsfolge(), erwartet);

    TTagesabschluss a;
    QVERIFY(tagesabschluss_machen(a).ok());
    QCOMPARE(a.nummer, erwartet);
    QCOMPARE(u.wert("SELECT Abrechnungsfolge FROM Tischabrechnung WHERE Tischnummer = 3").toInt(), erwartet);
}

void tst_tagesabschluss::storno_gegen_rechnung()
{
    TTestumgebung u;
    storno(31001, 1, 6.00, tz(2026, 12, 16, 10));
    rechnung(3, 20.00, 4.50, tz(2026, 12, 16, 11));

    // The preview and the closing must agree, so the same three figures are checked before and
    // after: 20.00 - 6.00 = 14.00, plus 4.50 makes 18.50.
    const TSummen jetzt = offene_summen();
    QCOMPARE(jetzt.tischbetrag, 14.00);
    QCOMPARE(jetzt.drinksundsnacks, 4.50);
    QCOMPARE(jetzt.summe(), 18.50);

    TTagesabschluss a;
    QVERIFY(tagesabschluss_machen(a).ok());
    QCOMPARE(a.summen.tischbetrag, 14.00);
    QCOMPARE(a.summen.drinksundsnacks, 4.50);
    QCOMPARE(a.summen.summe(), 18.50);
    QCOMPARE(a.zeilen, 2);
    // after the closing the open day is empty again
    QCOMPARE(offene_summen().summe(), 0.0);
    QVERIFY(offene_abrechnungen().isEmpty());
}

void tst_tagesabschluss::offene_zeilen_geordnet()
{
    TTestumgebung u;
    // The rows are inserted out of order on purpose. They must come back by table number and,
    // within table 3, by time: 10 o'clock before 14 o'clock. The amounts tell the two rows of
    // table 3 apart, and the settled 99 must not show up.
    rechnung(7, 1, 0, tz(2026, 12, 16, 12));
    rechnung(3, 2, 0, tz(2026, 12, 16, 14));
    storno(31001, 1, 1, tz(2026, 12, 16, 9));
    rechnung(3, 3, 0, tz(2026, 12, 16, 10));
    abgerechnet(1, tz(2026, 12, 15, 23), 1, 99, 0);

    QList<QPair<int, double>> r;
    for (const TAbrechnungszeile& z : offene_abrechnungen())
        r << qMakePair(z.Tischnummer, z.Betrag);
    const QList<QPair<int, double>> erwartet{{3, 3}, {3, 2}, {7, 1}, {31001, -1}};
    QCOMPARE(r, erwartet);
}

void tst_tagesabschluss::abschluss_setzt_nummer_moment_und_gruppensummen()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(23, 30)));
    abgerechnet(3, tz(2026, 12, 15, 23), 1, 10, 0);
    gruppensumme(10, 4.0, 3, tz(2026, 12, 15, 23)); // belongs to closing 3 and stays there
    // These two are pending and belong to the coming closing, so gruppensummen is 2 and not 3.
    gruppensumme(10, 7.5);
    gruppensumme(20, 2.5);
    rechnung(1, 10, 2, tz(2026, 12, 16, 20));
    rechnung(2, 5, 0, tz(2026, 12, 16, 21));
    QSignalSpy meldung(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);

    TTagesabschluss a;
    QVERIFY(tagesabschluss_machen(a).ok());
    QVERIFY(a.abgeschlossen());
    QCOMPARE(a.nummer, 4);
    // Rows, group sums and result share one moment, taken from the time given to the environment.
    QCOMPARE(a.moment, tz(2026, 12, 16, 23, 30));
    QCOMPARE(a.zeilen, 2);
    QCOMPARE(a.gruppensummen, 2);
    QCOMPARE(meldung.count(), 1);
    // Seventeen significant digits bring a double back exactly. With fewer, the comparison in SQL
    // would miss the stored value.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = 1 AND Abrechnungsfolge = 4 "
                    "AND Abrechnungsdatum = " + QString::number(a.moment, 'g', 17))
                 .toInt(),
             2);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppensumme WHERE Abrechnungsfolge = 4 AND Abrechnungsdatum = "
                    + QString::number(a.moment, 'g', 17))
                 .toInt(),
             2);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppensumme WHERE Abrechnungsfolge = 3").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppensumme WHERE Abrechnungsfolge = -17").toInt(), 0);
}

void tst_tagesabschluss::summen_bleiben_auf_dem_cent()
{
    TTestumgebung u;
    // 0.10 a thousand times drifts off the cent when doubles are simply added
    for (int i = 0; i < 1000; ++i)
        rechnung(1 + i % 20, 0.10, 0.70, tz(2026, 12, 16, 10) + i * 1e-5);
    const TSummen s = offene_summen();
    QCOMPARE(s.tischbetrag, 100.00);
    QCOMPARE(s.drinksundsnacks, 700.00);
    // Adding up the listed rows must give the same as offene_summen(): 100.00 + 700.00 = 800.00.
    QCOMPARE(summen_bilden(offene_abrechnungen()).summe(), 800.00);
}

// One case for each table the closing updates, so a failure is provoked in either step, whichever
// runs first.
void tst_tagesabschluss::fehler_zwischen_den_schritten_data()
{
    QTest::addColumn<QString>("ausloeser");
    QTest::newRow("group sums refused") << "BEFORE UPDATE ON Artikelgruppensumme";
    QTest::newRow("bills refused") << "BEFORE UPDATE ON Tischabrechnung";
}

void tst_tagesabschluss::fehler_zwischen_den_schritten()
{
    QFETCH(QString, ausloeser);
    TTestumgebung u;
    // The settled closing 1 makes 2 the number that must not appear after the failure and must
    // appear after the retry.
    abgerechnet(1, tz(2026, 12, 15, 23), 4, 3, 0);
    rechnung(1, 10, 2, tz(2026, 12, 16, 10));
    storno(31001, 2, 1.5, tz(2026, 12, 16, 11));
    // Needed for the first case: the trigger fires per updated row and would stay silent on an
    // empty table.
    gruppensumme(10, 2);
    u.sql("CREATE TRIGGER stoerung " + ausloeser + " BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");
    QSignalSpy meldung(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);

    TTagesabschluss a;
    const TErgebnis e = tagesabschluss_machen(a);
    QCOMPARE(e.grund, grund_datenbank);
    QVERIFY(e.datum(0).contains("disk on fire"));
    QVERIFY(!a.abgeschlossen());
    // Listeners must not hear of a closing that was undone.
    QCOMPARE(meldung.count(), 0);
    // no closing at all: every row of the day is still open, the group sum still pending
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = 0 AND Abrechnungsfolge = 0").toInt(), 2);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abrechnungsfolge = 2").toInt(), 0);
    QCOMPARE(u.wert("SELECT Abrechnungsfolge FROM Artikelgruppensumme").toInt(), -17);

    // the same closing succeeds once the fault is gone
    u.sql("DROP TRIGGER stoerung");
    // The same result object is used again, so a failed run must leave nothing behind in it that
    // spoils the next.
    QVERIFY(tagesabschluss_machen(a).ok());
    QCOMPARE(a.nummer, 2);
    // 10 + 2 for the bill less 2 x 1.50 for the cancellation gives 9.00.
    QCOMPARE(a.summen.summe(), 9.00);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abrechnungsfolge = 2").toInt(), 2);
    QCOMPARE(u.wert("SELECT Abrechnungsfolge FROM Artikelgruppensumme").toInt(), 2);
}

void tst_tagesabschluss::ohne_recht_kein_abschluss()
{
    TTestumgebung u;
    rechnung(1, 10, 2, tz(2026, 12, 16, 10));
    aktuelle_rechte().administrator = false;
    // Every right is granted first and the closing right taken away afterwards; in the other order
    // fill() would give it back. The refusal then depends on this one right.
    aktuelle_rechte().recht.fill(true);
    aktuelle_rechte().recht[size_t(TRecht::Tagesabschluss)] = false;
    TTagesabschluss a;
    QCOMPARE(tagesabschluss_machen(a).grund, grund_kein_recht_tagesabschluss);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = 0").toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_tagesabschluss)
#include "tst_tagesabschluss.moc"
