/*
 * Checks the rounding and the text output of money amounts, mostly through data tables: a slot
 * ending in _data fills the columns, and Qt Test runs the slot of the same name once per row. Two
 * pieces of global state decide the results: the programmwerte() record, which init() puts back to
 * its defaults before each row, and the default QLocale, which is set once for the whole run. A
 * slot that changes the locale has to restore it itself.
 */
#include <QLocale>
#include <QTest>
#include <cmath>

#include "core/geld.h"
#include "core/programmwerte.h"

class tst_geld : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { programmwerte() = TProgrammwerte{}; }
    void runden_data();
    void runden();
    void ungueltiger_faktor_wird_100();
    void cent_und_zehner_data();
    void cent_und_zehner();
    void format_data();
    void format();
    void format_deutsch();
};

void tst_geld::runden_data()
{
    QTest::addColumn<int>("faktor");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<double>("erwartet");
    // A tie goes to the even neighbour: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. Rounding
    // halves away from zero would fail the first and the third row.
    QTest::newRow("12.5 ganz -> 12") << 1 << 12.5 << 12.0;
    QTest::newRow("13.5 ganz -> 14") << 1 << 13.5 << 14.0;
    QTest::newRow("-2.5 ganz -> -2") << 1 << -2.5 << -2.0;
    // 0.125 and 0.375 are exact in binary, so in cents they are real ties: 12.5 goes to 12 and
    // 37.5 to 38.
    QTest::newRow("0.125 cent -> 0.12") << 100 << 0.125 << 0.12;
    QTest::newRow("0.375 cent -> 0.38") << 100 << 0.375 << 0.38;
    QTest::newRow("12.345 zehntel -> 12.3") << 10 << 12.345 << 12.3;
    QTest::newRow("0.25 zehntel -> 0.2") << 10 << 0.25 << 0.2;
    QTest::newRow("0.35 zehntel") << 10 << 0.35 << 0.3; // 0.35 is a little below the half in binary
    QTest::newRow("null") << 100 << 0.0 << 0.0;
}

void tst_geld::runden()
{
    QFETCH(int, faktor);
    QFETCH(double, betrag);
    QFETCH(double, erwartet);
    QCOMPARE(betrag_runden(betrag, faktor), erwartet);
    // The form without a factor takes it from the shared record, so both forms must agree on each
    // row.
    programmwerte().rundungsfaktor = faktor;
    QCOMPARE(betrag_runden(betrag), erwartet);
}

void tst_geld::ungueltiger_faktor_wird_100()
{
    programmwerte().rundungsfaktor = 7;
    QCOMPARE(betrag_runden(1.234), 1.23);
    // The rounding call above has also replaced the 7 in the shared record by 100.
    QCOMPARE(programmwerte().rundungsfaktor, 100);
    QCOMPARE(rundungsfaktor_aus_nachkommastellen(3), 100);
    QCOMPARE(rundungsfaktor_aus_nachkommastellen(0), 1);
    QCOMPARE(rundungsfaktor_aus_nachkommastellen(1), 10);
}

void tst_geld::cent_und_zehner_data()
{
    QTest::addColumn<double>("betrag");
    QTest::addColumn<double>("cent");
    QTest::addColumn<double>("zehner");
    QTest::newRow("35") << 35.0 << 35.0 << 40.0;
    QTest::newRow("40 bleibt") << 40.0 << 40.0 << 40.0;
    QTest::newRow("40.01") << 40.01 << 40.01 << 50.0;
    QTest::newRow("0") << 0.0 << 0.0 << 0.0;
    QTest::newRow("0.125") << 0.125 << 0.12 << 10.0;
    // Rounding up means towards plus infinity, so -35 becomes -30 and not -40.
    QTest::newRow("negativ") << -35.0 << -35.0 << -30.0;
}

void tst_geld::cent_und_zehner()
{
    QFETCH(double, betrag);
    QFETCH(double, cent);
    QFETCH(double, zehner);
    QCOMPARE(auf_cent_runden(betrag), cent);
    QCOMPARE(auf_zehn_aufrunden(betrag), zehner);
}

void tst_geld::format_data()
{
    QTest::addColumn<int>("faktor");
    QTest::addColumn<bool>("zwei");
    QTest::addColumn<double>("betrag");
    QTest::addColumn<QString>("text");
    // Finite amounts that are not negative end in a space, except when one decimal is shown;
    // negative ones end in their last digit.
    QTest::newRow("0 Stellen") << 1 << false << 1234.0 << "1,234 ";
    QTest::newRow("0 Stellen negativ") << 1 << false << -1234.0 << "-1,234";
    QTest::newRow("1 Stelle") << 10 << false << 12.3 << "12.3";
    QTest::newRow("1 Stelle negativ") << 10 << false << -12.3 << "-12.3";
    QTest::newRow("1 Stelle, 2 Digits") << 10 << true << 12.3 << "12.30 ";
    QTest::newRow("0 Stellen, 2 Digits") << 1 << true << 12.0 << "12.00 ";
    QTest::newRow("2 Stellen") << 100 << false << 1234567.5 << "1,234,567.50 ";
    QTest::newRow("2 Stellen negativ") << 100 << false << -0.5 << "-0.50";
    QTest::newRow("null") << 100 << false << 0.0 << "0.00 ";
    // The sign is taken after rounding: -0.001 becomes zero and loses its minus, while -0.7 at
    // factor 1 becomes -1 and keeps it.
    QTest::newRow("minus null") << 100 << false << -0.001 << "0.00 ";
    QTest::newRow("-0.7 at whole units is a debt of 1") << 1 << false << -0.7 << "-1";
    QTest::newRow("-0.4 at whole units is nothing") << 1 << false << -0.4 << "0 ";
    QTest::newRow("infinite") << 100 << false << HUGE_VAL << "---";
    QTest::newRow("minus infinite") << 1 << false << -HUGE_VAL << "---";
    QTest::newRow("not a number") << 10 << true << std::nan("") << "---";
}

void tst_geld::format()
{
    QFETCH(int, faktor);
    QFETCH(bool, zwei);
    QFETCH(double, betrag);
    QFETCH(QString, text);
    QCOMPARE(betrag_format(betrag, faktor, zwei), text);
}

void tst_geld::format_deutsch()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(betrag_format(1234.5, 100, false), QString("1.234,50 "));
    // Nachkommastellen 1, Zweidigits off: 12.345 becomes 12.3 and shows one decimal
    QCOMPARE(betrag_format(betrag_runden(12.345, 10), 10, false), QString("12,3"));
    QCOMPARE(betrag_format(betrag_runden(12.345, 10), 10, true), QString("12,30 "));
    // init() does not touch the locale, so the English one is put back here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QTEST_GUILESS_MAIN(tst_geld)
#include "tst_geld.moc"
