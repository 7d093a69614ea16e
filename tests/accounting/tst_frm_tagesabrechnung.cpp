/*
 * Clicks through the daily accounting window and compares the grid, the total fields, the printed
 * text and the database after each step. A replacement printer, installed before each test and
 * removed after it, collects report texts in gedruckt and fails on demand through druck_gelingt.
 * Most control runs from btn_abrechnen: the closing is written first, the totals are shown, and
 * only then is the report printed. The tests therefore separate a closing that fails, which leaves
 * everything open, from a print that fails, which leaves the closing in place.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

#include "abschlussfixture.h"
#include "accounting/frm_tagesabrechnung.h"
#include "core/bericht.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "core/sprachen.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The daily accounting window driven by its buttons: totals, the closing with
// its printed report, a print that fails after the closing, cancellations.
class tst_frm_tagesabrechnung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testregistry_umlenken();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void init()
    {
        aktuelle_rechte() = TBenutzerrechte{};
        gedruckt.clear();
        druck_gelingt = true;
        // The replacement keeps the report as plain text and returns druck_gelingt, which it reads
        // at the time of the call. A test can therefore switch it to false after init and still
        // get a failing print.
        abschlussdrucker_setzen([this](TBericht& b, QString* fehler) {
            // The cast is not checked at run time; it relies on the closing handing over a
            // TTextbericht.
            gedruckt << static_cast<TTextbericht&>(b).dokument().toPlainText();
            // The caller may pass no error string, so the reason is written only when there is a
            // place for it.
            if (!druck_gelingt && fehler)
                *fehler = "paper jam";
            return druck_gelingt;
        });
    }
    // The installed function captures this, so it is taken out after each test and cannot outlive
    // the test object.
    void cleanup() { abschlussdrucker_setzen({}); }
    void zeilen_und_aktuelle_betraege();
    void abschluss_mit_bon();
    void druckfehler_nach_dem_abschluss();
    void leerer_tag();
    void abschlussfehler_laesst_alles_offen();
    void betragsformat_data();
    void betragsformat();
    void storno_loeschen();
    void hinweis_nur_deutsch();

private:
    QStringList gedruckt;
    bool druck_gelingt = true;
};

namespace {
// The small day most tests use: a bill of 20.00 with 4.50 for drinks and a cancellation of 6.00.
// The table amount is 20.00 - 6.00 = 14.00, and with the drinks the total is 18.50.
void tag_mit_storno()
{
    storno(31001, 1, 6.00, tz(2026, 12, 16, 10));
    rechnung(3, 20.00, 4.50, tz(2026, 12, 16, 11));
}

// Reads one column from top to bottom as the text the grid displays, so formatting and row order
// are checked together.
QStringList spalte(const QTableView* raster, int s)
{
    QStringList r;
    for (int z = 0; z < raster->model()->rowCount(); ++z)
        r << raster->model()->index(z, s).data().toString();
    return r;
}
}

void tst_frm_tagesabrechnung::zeilen_und_aktuelle_betraege()
{
    TTestumgebung u;
    tag_mit_storno();
    Tfrm_Tagesabrechnung f;
    f.show();
    // The cancellation is an hour older than the bill but comes second, since the rows are ordered
    // by number and not by time.
    QCOMPARE(spalte(f.dgr_tagesabr, 0), (QStringList{"3", "31001"}));
    // The trailing blank behind the positive amount is part of the expected text; the negative
    // amount has none.
    QCOMPARE(spalte(f.dgr_tagesabr, 3), (QStringList{"20.00 ", "-6.00"}));
    QVERIFY(f.ed_gesamtbetrag->text().isEmpty());
    QTest::mouseClick(f.btn_preview, Qt::LeftButton);
    QCOMPARE(f.ed_tischbetrag->text(), QString("14.00 "));
    QCOMPARE(f.ed_drinksundsnacks->text(), QString("4.50 "));
    QCOMPARE(f.ed_gesamtbetrag->text(), QString("18.50 "));
    // just looking closes nothing
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = 0").toInt(), 2);
    QVERIFY(f.btn_abrechnen->isEnabled());
}

void tst_frm_tagesabrechnung::abschluss_mit_bon()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(23, 50)));
    // An earlier closing 6 makes the next number 7 and gives the report a foreign closing that it
    // must leave out.
    abgerechnet(6, tz(2026, 12, 15, 23), 2, 10, 0);
    tag_mit_storno();
    Tfrm_Tagesabrechnung f;
    f.show();
    f.cb_printbon->setChecked(true);
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(f.letzter_abschluss().nummer, 7);
    QCOMPARE(f.ed_tischbetrag->text(), QString("14.00 "));
    QCOMPARE(f.ed_drinksundsnacks->text(), QString("4.50 "));
    QCOMPARE(f.ed_gesamtbetrag->text(), QString("18.50 "));
    // The date shown is the moment the test environment was given, 23:50 on that day.
    QCOMPARE(f.ed_datum->text(), QString("16.12.2026 23:50"));
    QVERIFY(!f.btn_abrechnen->isEnabled());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abrechnungsfolge = 7").toInt(), 2);
    // the grid keeps showing the rows it had
    QCOMPARE(f.dgr_tagesabr->model()->rowCount(), 2);
    // the report of closing 7 only, with the cancellation's details
    QCOMPARE(gedruckt.size(), 1);
    QVERIFY(gedruckt[0].contains("accountnumber: 7"));
    QVERIFY(!gedruckt[0].contains("accountnumber: 6"));
    QVERIFY(gedruckt[0].contains("1 X -6.00"));
    QVERIFY(gedruckt[0].contains("18.50"));
    QVERIFY(u.dialoge.meldungen.isEmpty());
    // A picture of the window is saved only when this variable names a folder; no check depends on
    // it.
    const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER");
    if (!bilder.isEmpty()) {
        QDir().mkpath(bilder);
        f.grab().save(bilder + "/frm_tagesabrechnung.png");
    }

    // the button works once per showing; showing the window again offers the next closing
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(gedruckt.size(), 1);
    f.hide();
    f.show();
    QVERIFY(f.btn_abrechnen->isEnabled());
    QVERIFY(f.ed_gesamtbetrag->text().isEmpty());
    // Showing the window again reads the open rows anew, and the closing has left none.
    QCOMPARE(f.dgr_tagesabr->model()->rowCount(), 0);
    // the choice "print Bon" is kept
    Tfrm_Tagesabrechnung zweites;
    zweites.show();
    QVERIFY(zweites.cb_printbon->isChecked());
}

void tst_frm_tagesabrechnung::druckfehler_nach_dem_abschluss()
{
    TTestumgebung u;
    tag_mit_storno();
    // Set before the click, because the print runs inside it.
    druck_gelingt = false;
    Tfrm_Tagesabrechnung f;
    f.show();
    f.cb_printbon->setChecked(true);
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    // the closing stands; the message says so and why the report is missing
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = 1 AND Abrechnungsfolge = 1").toInt(), 2);
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY(u.dialoge.meldungen[0].contains("Closing 1 is made"));
    // The text the printer put into its error string has to reach the user unchanged.
    QVERIFY(u.dialoge.meldungen[0].contains("paper jam"));
    QCOMPARE(f.ed_gesamtbetrag->text(), QString("18.50 "));
}

// Closing a day without rows is no error: the totals read zero, and neither a report nor a message
// appears even though printing is ticked.
void tst_frm_tagesabrechnung::leerer_tag()
{
    TTestumgebung u;
    Tfrm_Tagesabrechnung f;
    f.show();
    f.cb_printbon->setChecked(true);
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(f.ed_tischbetrag->text(), QString("0.00 "));
    QCOMPARE(f.ed_drinksundsnacks->text(), QString("0.00 "));
    QCOMPARE(f.ed_gesamtbetrag->text(), QString("0.00 "));
    QVERIFY(gedruckt.isEmpty());
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 0);
}

void tst_frm_tagesabrechnung::abschlussfehler_laesst_alles_offen()
{
    TTestumgebung u;
    tag_mit_storno();
    // The trigger fires for each updated row, so without a pending group sum it would never fire
    // and the closing would succeed.
    gruppensumme(10, 5);
    // RAISE(ABORT) makes the update fail with this text, which the message must then contain.
    u.sql("CREATE TRIGGER stoerung BEFORE UPDATE ON Artikelgruppensumme BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    Tfrm_Tagesabrechnung f;
    f.show();
    f.cb_printbon->setChecked(true);
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY(u.dialoge.meldungen[0].contains("not closed"));
    QVERIFY(u.dialoge.meldungen[0].contains("disk full"));
    QVERIFY(gedruckt.isEmpty());
    QVERIFY(f.ed_gesamtbetrag->text().isEmpty());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = 0").toInt(), 2);
    // the fault gone, the same window closes the day
    u.sql("DROP TRIGGER stoerung");
    QVERIFY(f.btn_abrechnen->isEnabled());
    QTest::mouseClick(f.btn_abrechnen, Qt::LeftButton);
    // The failed attempt used up no number, so the first closing is still 1.
    QCOMPARE(f.letzter_abschluss().nummer, 1);
    QCOMPARE(gedruckt.size(), 1);
}

// The factor sets the decimals: 1 gives none, 10 one and 100 two, while the flag forces two even
// with factor 1. The sum is 2000 + 450 - 600 = 1850. The trailing blanks differ between the rows
// and count in the comparison.
void tst_frm_tagesabrechnung::betragsformat_data()
{
    QTest::addColumn<int>("faktor");
    QTest::addColumn<bool>("zwei");
    QTest::addColumn<QString>("summe");
    QTest::addColumn<QString>("storno");
    QTest::newRow("whole units") << 1 << false << "1,850 " << "-600";
    QTest::newRow("tenths") << 10 << false << "1,850.0" << "-600.0";
    QTest::newRow("cents") << 100 << false << "1,850.00 " << "-600.00";
    QTest::newRow("always two decimals") << 1 << true << "1,850.00 " << "-600.00";
}

void tst_frm_tagesabrechnung::betragsformat()
{
    QFETCH(int, faktor);
    QFETCH(bool, zwei);
    QFETCH(QString, summe);
    QFETCH(QString, storno);
    TTestumgebung u;
    programmwerte().rundungsfaktor = faktor;
    programmwerte().zwei_nachkommastellen = zwei;
    // The namespace is needed here: the local string storno hides the fixture function of the same
    // name.
    abschlussfixture::storno(31001, 1, 600, tz(2026, 12, 16, 10));
    rechnung(3, 2000, 450, tz(2026, 12, 16, 11));
    Tfrm_Tagesabrechnung f;
    f.show();
    QTest::mouseClick(f.btn_preview, Qt::LeftButton);
    QCOMPARE(f.ed_gesamtbetrag->text(), summe);
    // Row 1 is the cancellation, as table 3 sorts before 31001. value() gives an empty string for
    // a missing row, so a short grid fails the comparison and does not crash.
    QCOMPARE(spalte(f.dgr_tagesabr, 3).value(1), storno);
}

void tst_frm_tagesabrechnung::storno_loeschen()
{
    TTestumgebung u;
    storno(31001, 1, 1.0, tz(2026, 12, 16, 9));
    storno(31002, 1, 2.0, tz(2026, 12, 16, 10));
    // Two open rows share the number 31002, so the test can show that a deletion goes by number
    // and not by row.
    storno(31002, 2, 3.0, tz(2026, 12, 16, 11));
    rechnung(3, 20.00, 4.50, tz(2026, 12, 16, 11));
    Tfrm_Tagesabrechnung f;
    f.show();
    QCOMPARE(spalte(f.dgr_tagesabr, 0), (QStringList{"3", "31001", "31002", "31002"}));
    // a bill with a positive amount: the button is disabled
    f.dgr_tagesabr->setCurrentIndex(f.dgr_tagesabr->model()->index(0, 0));
    QVERIFY(!f.btn_stornoloeschen->isEnabled());
    f.dgr_tagesabr->setCurrentIndex(f.dgr_tagesabr->model()->index(3, 0));
    QVERIFY(f.btn_stornoloeschen->isEnabled());

    // No changes nothing
    u.dialoge.antworten.enqueue(false);
    QTest::mouseClick(f.btn_stornoloeschen, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen, QStringList{"Really delete the cancellation?"});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 4);

    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(f.btn_stornoloeschen, Qt::LeftButton);
    // Only the last row was selected, yet both rows of 31002 are gone.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Tischnummer = 31002").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 2);
    QCOMPARE(spalte(f.dgr_tagesabr, 0), (QStringList{"3", "31001"}));
}

void tst_frm_tagesabrechnung::hinweis_nur_deutsch()
{
    TTestumgebung u;
    Tfrm_Tagesabrechnung f;
    f.sprache_anwenden(0);
    f.show();
    // isVisible() is true only while the window itself is shown, so show() has to come before this
    // check.
    QVERIFY(f.lbl_hinweis->isVisible());
    QCOMPARE(f.windowTitle(), QString("Tagesabrechnung"));
    QCOMPARE(f.lbl_head->text(), QString("TAGESABRECHNUNG"));
    QCOMPARE(f.dgr_tagesabr->model()->headerData(1, Qt::Horizontal).toString(), QString("AnzahlStorno"));
    // The language changes while the window is open: 0 gives the German texts, 1 the English ones,
    // though some captions such as "Storno anlegen" stay German.
    f.sprache_anwenden(1);
    QVERIFY(!f.lbl_hinweis->isVisible());
    QCOMPARE(f.btn_abrechnen->text(), QString("&calculate"));
    QCOMPARE(f.brn_stornos->text(), QString("Storno anlegen"));
    QCOMPARE(f.cb_printbon->text(), QString("print Bon"));
}

QTEST_MAIN(tst_frm_tagesabrechnung)
#include "tst_frm_tagesabrechnung.moc"
