/*
 * Drives the cancellation window through its public widgets and checks what comes out at the other
 * end: the messages collected in u.dialoge and the rows left in Tischabrechnung. Each test creates
 * a TTestumgebung before the window, fills the fields, clicks btn_abrechnen and reads the result
 * back by SQL. The rows of abgelehnt_data feed abgelehnt one at a time, while the other tests
 * stand alone.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "abschlussfixture.h"
#include "accounting/frm_stornoerfassung.h"
#include "core/rechte.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The cancellation entry window driven by its fields: the row it writes, the
// refusals with their messages, and the lists it keeps.
class tst_frm_stornoerfassung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testregistry_umlenken();
        // The amounts are typed and compared as text, so the locale is fixed: the comma groups
        // thousands and the point is the decimal sign, whatever the machine is set to.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // QtTest calls this before every test function and every data row, so rights changed by one
    // run do not reach the next.
    void init() { aktuelle_rechte() = TBenutzerrechte{}; }
    void anlegen();
    void abgelehnt_data();
    void abgelehnt();
    void listen_bleiben();
    void nummern_erschoepft();
};

namespace {
// Replaces the content by real key events. Selecting everything first lets the first key overwrite
// the old text; otherwise "2.50" would be added to the "0.00" already there. Unlike setText, typed
// keys also pass through a validator if the field has one.
void tippen(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}
}

void tst_frm_stornoerfassung::anlegen()
{
    TTestumgebung u;
    Tfrm_stornoerfassung f;
    f.show();
    QCOMPARE(f.cb_stornotyp->currentText(), QString("Sammelpass")); // the kinds list starts with it
    QCOMPARE(f.ed_anzahl->value(), 1);
    f.me_erfasser->setPlainText("Anna\nBen\n");
    // The name list follows the lines of me_erfasser, so the lines are set before a name is
    // chosen.
    f.cb_erfasser->setCurrentText("Ben");
    f.ed_anzahl->setValue(3);
    tippen(f.ed_betrag, "2.50");
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Cancellation entered!"});
    QCOMPARE(u.wert("SELECT Tischnummer FROM Tischabrechnung").toInt(), 31001);
    QCOMPARE(u.wert("SELECT BetragStorno FROM Tischabrechnung").toDouble(), -2.50);
    // The unit amount is stored negated and the total is count times unit: 3 x -2.50 = -7.50.
    QCOMPARE(u.wert("SELECT Betrag FROM Tischabrechnung").toDouble(), -7.50);
    QCOMPARE(u.wert("SELECT Text1 FROM Tischabrechnung").toString(), QString("Ben"));
    QCOMPARE(u.wert("SELECT Text2 FROM Tischabrechnung").toString(), QString("Sammelpass"));
    // ready for the next one
    QCOMPARE(f.ed_anzahl->value(), 1);
    QCOMPARE(f.ed_betrag->text(), QString("0.00"));
    // Without an active window, as on some test platforms, no widget has the focus; the second
    // condition lets the check pass there.
    QVERIFY(f.ed_anzahl->hasFocus() || !QApplication::focusWidget());

    tippen(f.ed_betrag, "1,234.50");
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT MAX(Tischnummer) FROM Tischabrechnung").toInt(), 31002);
    // The count went back to 1 after the first entry, so the total equals the typed amount,
    // negated.
    QCOMPARE(u.wert("SELECT Betrag FROM Tischabrechnung WHERE Tischnummer = 31002").toDouble(), -1234.50);
}

void tst_frm_stornoerfassung::abgelehnt_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("count 0") << 0 << "2.00" << "Count must not be zero!";
    QTest::newRow("amount 0") << 1 << "0" << "Amount must be greater than zero!";
    QTest::newRow("amount negative") << 1 << "-5" << "Amount must be greater than zero!";
    QTest::newRow("not a number") << 1 << "zwei" << "The cancellation amount is not a number.";
    QTest::newRow("not finite") << 1 << "inf" << "The cancellation amount is not a number.";
    // 1e12 is a readable number, so it gets the message with the limit and not the one for
    // unreadable text.
    QTest::newRow("too large") << 1 << "1e12" << "The cancellation amount may be at most 999,999.99.";
}

void tst_frm_stornoerfassung::abgelehnt()
{
    QFETCH(int, anzahl);
    QFETCH(QString, betrag);
    QFETCH(QString, meldung);
    TTestumgebung u;
    Tfrm_stornoerfassung f;
    f.show();
    f.ed_anzahl->setValue(anzahl);
    // setText bypasses validators, so the refusal has to come from the click itself.
    f.ed_betrag->setText(betrag);
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen, QStringList{meldung});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 0);
}

void tst_frm_stornoerfassung::listen_bleiben()
{
    TTestumgebung u;
    {
        // The inner scope destroys the first window before the second is built, so whatever the
        // second shows was kept outside the window. "Ben" and "Gutschein" are second entries,
        // which tells a kept choice from a default first one.
        Tfrm_stornoerfassung f;
        f.show();
        f.me_erfasser->setPlainText("Anna\nBen");
        f.me_stornotyp->setPlainText("Sammelpass\nGutschein");
        f.cb_erfasser->setCurrentText("Ben");
        f.cb_stornotyp->setCurrentText("Gutschein");
        QTest::mouseClick(f.btn_close, Qt::LeftButton);
    }
    Tfrm_stornoerfassung f;
    f.show();
    QCOMPARE(f.cb_erfasser->count(), 2);
    QCOMPARE(f.cb_erfasser->currentText(), QString("Ben"));
    QCOMPARE(f.cb_stornotyp->currentText(), QString("Gutschein"));
    QCOMPARE(f.me_stornotyp->toPlainText(), QString("Sammelpass\nGutschein"));
}

void tst_frm_stornoerfassung::nummern_erschoepft()
{
    TTestumgebung u;
    // The fixture puts the highest number straight into the table, so the next one would be 32768
    // and the entry must be refused.
    storno(32767, 1, 1.0, tz(2026, 12, 16, 10));
    Tfrm_stornoerfassung f;
    f.show();
    f.ed_betrag->setText("2");
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen,
             QStringList{"Every cancellation number up to 32767 is used today. Please close the day first."});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
}

QTEST_MAIN(tst_frm_stornoerfassung)
#include "tst_frm_stornoerfassung.moc"
