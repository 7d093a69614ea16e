/*
 * Tests the calculator on two levels. TRechenwerk is driven directly with key strings and single
 * functions, and its display text is compared; the window Tfrm_rechner is then driven by mouse
 * clicks and key presses, and its line edit is read. Each data row and each window test starts
 * with a new object, while funktionen and speicher run one object through a sequence in which
 * every step builds on the display left by the one before.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/frm_rechner.h"
#include "testhilfe/testhilfe.h"

// The pocket calculator: what it computes, and its window driven by buttons and keys.
class tst_rechner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void rechnen_data();
    void rechnen();
    void funktionen();
    void speicher();
    void fenster_knoepfe();
    void fenster_tastatur();
};

void tst_rechner::rechnen_data()
{
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("anzeige");
    QTest::newRow("Summe") << "12+30=" << "42";
    // No operator precedence: 2+3 gives 5, then 5*4 gives 20, where precedence would give 14.
    QTest::newRow("von links nach rechts") << "2+3*4=" << "20";
    // Pressing a second operator works out the pending one and shows the result.
    QTest::newRow("Zwischenergebnis") << "2+3*" << "5";
    QTest::newRow("Komma") << "1,5*4=" << "6";
    QTest::newRow("Punkt wie Komma") << "0.1+0.2=" << "0.3";
    QTest::newRow("zweites Komma zählt nicht") << "1.2.3" << "1.23";
    // Each further = repeats the last operation: 7, 9, 11.
    QTest::newRow("Gleich wiederholt") << "5+2===" << "11";
    // A missing operand is replaced by the number on display, so 7+7.
    QTest::newRow("Operand fehlt") << "7+=" << "14";
    // The later of two operators in a row wins, so this is 9-4 and not 9 plus -4.
    QTest::newRow("Operator gewechselt") << "9+-4=" << "5";
    QTest::newRow("Division") << "10/4=" << "2.5";
    QTest::newRow("durch null") << "5/0=" << "Error";
    // After an error further keys are ignored; funktionen shows that loeschen ends this state.
    QTest::newRow("nach Fehler gesperrt") << "5/0=3+1=" << "Error";
    // After + the percentage is taken of the first number: 10% of 200 is 20. After * it is a plain
    // fraction, 50 * 0.2.
    QTest::newRow("Prozent vom Betrag") << "200+10%=" << "220";
    QTest::newRow("Prozent beim Malnehmen") << "50*20%=" << "10";
    QTest::newRow("neue Zahl nach Ergebnis") << "2+2=7" << "7";
    QTest::newRow("führende Nullen") << "0007" << "7";
    QTest::newRow("höchstens 15 Ziffern") << "12345678901234567" << "123456789012345";
    QTest::newRow("negativ") << "3-5=" << "-2";
}

void tst_rechner::rechnen()
{
    QFETCH(QString, tasten);
    QFETCH(QString, anzeige);
    TRechenwerk r;
    r.tasten(tasten);
    QCOMPARE(r.anzeige(), anzeige);
}

void tst_rechner::funktionen()
{
    TRechenwerk r;
    r.tasten("16");
    // Functions work on the display at once: 16 becomes 4, then 0.25, then -0.25.
    r.wurzel();
    QCOMPARE(r.anzeige(), QString("4"));
    r.kehrwert();
    QCOMPARE(r.anzeige(), QString("0.25"));
    r.vorzeichen();
    QCOMPARE(r.anzeige(), QString("-0.25"));
    r.loeschen();
    r.tasten("123");
    r.rueckschritt();
    QCOMPARE(r.anzeige(), QString("12"));
    r.tasten("+5");
    r.eingabe_loeschen(); // CE keeps the pending addition
    // The display was 12 before "+5", so with the 5 cleared this is 12+8.
    r.tasten("8=");
    QCOMPARE(r.anzeige(), QString("20"));
    r.loeschen();
    r.tasten("9");
    r.vorzeichen();
    r.wurzel();
    QVERIFY(r.fehler());
    r.loeschen();
    QCOMPARE(r.anzeige(), QString("0"));
    QVERIFY(!r.fehler());
    // After clearing the display is 0, so the reciprocal is a division by zero.
    r.kehrwert();
    QVERIFY(r.fehler());
}

// The memory ends at 5 + 3 - 1 = 7, so recalling it after "2*" gives 14. This also shows that a
// digit typed after a memory key starts a new number; otherwise the 3 would make 53.
void tst_rechner::speicher()
{
    TRechenwerk r;
    r.tasten("5");
    r.speicher_plus();
    r.tasten("3");
    r.speicher_plus();
    r.tasten("1");
    r.speicher_minus();
    QVERIFY(r.speicher_belegt());
    r.loeschen(); // C leaves the memory alone
    r.tasten("2*");
    r.speicher_abrufen();
    r.gleich();
    QCOMPARE(r.anzeige(), QString("14"));
    r.speicher_loeschen();
    QVERIFY(!r.speicher_belegt());
}

void tst_rechner::fenster_knoepfe()
{
    TTestumgebung u;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Tfrm_rechner f(nullptr, 0);
    f.show();
    QCOMPARE(f.windowTitle(), QString("Rechner"));
    for (const char* k : {"btn_1", "btn_komma", "btn_5", "btn_mal", "btn_4", "btn_gleich"})
        QTest::mouseClick(f.knopf(k), Qt::LeftButton);
    auto* anzeige = f.findChild<QLineEdit*>("ed_anzeige");
    QVERIFY(anzeige);
    QCOMPARE(anzeige->text(), QString("6"));
    QTest::mouseClick(f.knopf("btn_kehrwert"), Qt::LeftButton);
    // 1/6 with 15 significant digits and the German decimal comma.
    QCOMPARE(anzeige->text(), QString("0,166666666666667"));
    // every button can be told apart without seeing it
    for (QPushButton* k : f.findChildren<QPushButton*>())
        QVERIFY2(!k->accessibleName().isEmpty() || !k->text().isEmpty(), qPrintable(k->objectName()));
    QCOMPARE(f.knopf("btn_mal")->accessibleName(), QString("mal"));
    QLocale::setDefault(QLocale::c());
}

void tst_rechner::fenster_tastatur()
{
    TTestumgebung u;
    Tfrm_rechner f(nullptr, 1);
    f.show();
    // Keys are sent only after the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClicks(&f, "7*6");
    QTest::keyClick(&f, Qt::Key_Return);
    auto* anzeige = f.findChild<QLineEdit*>("ed_anzeige");
    QCOMPARE(anzeige->text(), QString("42"));
    QVERIFY(f.isVisible()); // Enter computes, it does not close
    QTest::keyClick(&f, Qt::Key_Backspace);
    QCOMPARE(anzeige->text(), QString("42")); // a result is not edited digit by digit
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

QTEST_MAIN(tst_rechner)
#include "tst_rechner.moc"
