/*
 * Drives Tfrm_abschluesse and Tfrm_detaildaten through their public controls and checks grids,
 * totals, messages, written files and database rows. A typical test creates TTestumgebung, fills
 * it with drei_abschluesse(), and only then builds and shows the window, which loads its data from
 * there. Answers to questions are queued in u.dialoge before the click that asks them, and the
 * questions and messages shown are read from there afterwards. Rights, common words and the
 * language are global state shared by the tests, so they are reset before a test or restored at
 * its end.
 */
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "abschlussfixture.h"
#include "accounting/accounting_ui.h"
#include "accounting/frm_abschluesse.h"
#include "accounting/frm_detaildaten.h"
#include "core/fensterregister.h"
#include "core/bericht.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "core/sprachen.h"
#include "core/texte.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The closings window driven by its controls: browsing and deleting, the
// report outputs with their checks, the overview chart, the spreadsheet.
class tst_frm_abschluesse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testregistry_umlenken();
        // Fixes the default locale so that formatting based on it does not depend on the machine
        // running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Runs before each test function. Both objects outlive a single test, so rights or translated
    // words set by one would otherwise carry over into the next.
    void init()
    {
        aktuelle_rechte() = TBenutzerrechte{};
        gemeinsame_woerter() = TGemeinsameWoerter{};
    }
    void blaettern();
    void aelter_als_loeschen();
    void versteckter_loeschknopf();
    void pdf_pruefungen();
    void pdf_artikelbericht();
    void csv_in_gewaehlte_datei();
    void uebersicht_mit_diagramm();
    void excel_export();
    void texte();
    void details_einer_rechnung();
    void fenster_angemeldet();

private:
    // Target folder for screenshots; when the variable is unset the string is empty and no
    // pictures are saved.
    QString bilder = qEnvironmentVariable("CUEBRIX_BILDER");
};

namespace {
// Closing 1 has tables 3 and 5 with 24.50 + 12.00 = 36.50. Closing 2 has table 3 with 17.00 and a
// cancellation of 2 x 2.50, leaving 12.00. Closing 3 has table 7 with 39.00. The closing times of
// 1 and 2 lie on either side of midnight, which the deletion test by date relies on.
void drei_abschluesse()
{
    const int a = abgerechnet(1, tz(2026, 5, 9, 23, 59), 3, 20.00, 4.50, tz(2026, 5, 9, 18));
    abgerechnet(1, tz(2026, 5, 9, 23, 59), 5, 12.00, 0.00, tz(2026, 5, 9, 19));
    abgerechnet(2, tz(2026, 5, 10, 8, 0), 3, 15.00, 2.00, tz(2026, 5, 9, 21));
    storno(31001, 2, 2.50, tz(2026, 5, 10, 7));
    // storno() is not given a closing, so this statement assigns the row to closing 2 with the
    // same closing time as its other bill.
    mit("UPDATE Tischabrechnung SET Abgerechnet = 1, Abrechnungsfolge = 2, Abrechnungsdatum = ? WHERE Tischnummer = 31001",
        {tz(2026, 5, 10, 8, 0)});
    abgerechnet(3, tz(2026, 5, 11, 23, 0), 7, 30.00, 9.00, tz(2026, 5, 11, 20));
    // Player and item details hang on the first bill of closing 1 only, so deleting that bill must
    // empty both detail tables.
    spielerdetail(a, 1, "Anna", 20.0);
    artikeldetail(a, "Cola", "Getränke", 2, 2.25);
}

// Returns a column as the grid displays it, in model order, so the tests cover sorting and
// formatting as well as the values.
QStringList spalte(const QTableView* raster, int s)
{
    QStringList r;
    for (int z = 0; z < raster->model()->rowCount(); ++z)
        r << raster->model()->index(z, s).data().toString();
    return r;
}

void waehlen(QTableView* raster, int zeile)
{
    // Changing the current index is what a click or arrow key does too, so the dependent grid and
    // the sums follow as in real use.
    raster->setCurrentIndex(raster->model()->index(zeile, 0));
}
}

void tst_frm_abschluesse::blaettern()
{
    TTestumgebung u;
    drei_abschluesse();
    Tfrm_abschluesse f;
    f.show();
    QCOMPARE(f.pc_abschluesse->currentIndex(), 0);
    // The newest closing comes first and is already current after opening, so the bill grid shows
    // table 7 at once.
    QCOMPARE(spalte(f.dgr_abschluesse, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(spalte(f.dgr_abrechnungen, 0), QStringList{"7"});
    // The trailing space belongs to the displayed amount format. 30.00 + 9.00 = 39.00.
    QCOMPARE(f.ed_summe->text(), QString("39.00 "));
    // the navigator and the keyboard move to the next closing
    f.navigator()->knopf(TDatensatznavigator::naechster)->click();
    QCOMPARE(spalte(f.dgr_abrechnungen, 0), (QStringList{"3", "31001"}));
    // 15.00 from table 3 less the cancelled 2 x 2.50 leaves 10.00.
    QCOMPARE(f.ed_tischbetrag->text(), QString("10.00 "));
    QCOMPARE(f.ed_drinksundsnacks->text(), QString("2.00 "));
    QCOMPARE(f.ed_summe->text(), QString("12.00 "));
    waehlen(f.dgr_abschluesse, 2);
    QCOMPARE(spalte(f.dgr_abrechnungen, 0), (QStringList{"3", "5"}));
    QCOMPARE(f.ed_summe->text(), QString("36.50 "));
    QCOMPARE(f.lbl_summew->text(), programmwerte().waehrung);
    if (!bilder.isEmpty()) {
        QDir().mkpath(bilder);
        f.grab().save(bilder + "/frm_abschluesse.png");
    }
    // the closing picker of the print tab lists every closing
    QCOMPARE(f.lu_user->count(), 3);
}

void tst_frm_abschluesse::aelter_als_loeschen()
{
    // The clock is fixed because the window proposes the current day as the deletion limit.
    TTestumgebung u(QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
    drei_abschluesse();
    // This sum is dated before the limit used below, so it must survive for not yet being closed
    // and not because of its age.
    gruppensumme(10, 2, -17, tz(2026, 5, 1));
    Tfrm_abschluesse f;
    f.show();
    QCOMPARE(f.dt_loeschen->date(), QDate(2026, 5, 20)); // today when the window opens
    f.dt_loeschen->setDate(QDate(2026, 5, 10));

    // A refused question must leave all three closings in place. The answer is queued first
    // because the click runs straight through to it.
    u.dialoge.antworten.enqueue(false);
    QTest::mouseClick(f.btn_delete, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen.last(), QString("Delete daily accounts older than date ?"));
    QCOMPARE(f.abschluesse().size(), 3);

    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(f.btn_delete, Qt::LeftButton);
    // 09.05. 23:59 is gone with its details, 10.05. 08:00 stays; pending group sums survive
    QCOMPARE(spalte(f.dgr_abschluesse, 0), (QStringList{"3", "2"}));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailsspieler").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailartikel").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppensumme").toInt(), 1);
    QCOMPARE(u.wert("SELECT Aktion FROM Protokoll").toString(), QString("delete older than date"));
    QCOMPARE(u.wert("SELECT Fenster FROM Protokoll").toString(), QString("All Accounts"));
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_frm_abschluesse::versteckter_loeschknopf()
{
    TTestumgebung u;
    drei_abschluesse();
    Tfrm_abschluesse f;
    f.show();
    QVERIFY(!f.btn_loeschen_rechnung->isVisible());
    // The button for deleting a single bill stays hidden until Ctrl+F4 or Shift+F4 is pressed in
    // the window.
    QTest::keyClick(&f, Qt::Key_F4, Qt::ControlModifier);
    QVERIFY(f.btn_loeschen_rechnung->isVisible());
    QCOMPARE(f.btn_loeschen_rechnung->text(), QString("delete"));

    waehlen(f.dgr_abschluesse, 2); // closing 1: tables 3 and 5
    // Row 0 is table 3, the bill that carries the player and item details.
    waehlen(f.dgr_abrechnungen, 0);
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(f.btn_loeschen_rechnung, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen.last(), QString("delete selected tablebill ?"));
    QCOMPARE(spalte(f.dgr_abrechnungen, 0), QStringList{"5"});
    // The sum is worked out anew after the deletion: 36.50 - 24.50 = 12.00.
    QCOMPARE(f.ed_summe->text(), QString("12.00 "));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailsspieler").toInt(), 0);

    // the last bill of a closing takes the closing out of the list
    waehlen(f.dgr_abrechnungen, 0);
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(f.btn_loeschen_rechnung, Qt::LeftButton);
    QCOMPARE(spalte(f.dgr_abschluesse, 0), (QStringList{"3", "2"}));

    // shown again, the window hides the button again
    f.hide();
    f.show();
    QVERIFY(!f.btn_loeschen_rechnung->isVisible());
    QTest::keyClick(&f, Qt::Key_F4, Qt::ShiftModifier);
    QVERIFY(f.btn_loeschen_rechnung->isVisible());
}

void tst_frm_abschluesse::pdf_pruefungen()
{
    // The proposed file names end in the current day as ddMMyyyy, so the date has to be fixed for
    // the comparison.
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    drei_abschluesse();
    QTemporaryDir ordner;
    Tfrm_abschluesse f;
    f.show();
    QCOMPARE(f.ed_file_accounts->text(), QString("PDF_Accounts_16122026"));
    QCOMPARE(f.ed_file_items->text(), QString("PDF_Items_16122026"));
    f.pc_abschluesse->setCurrentWidget(f.ts_print);
    f.dt_von_print->setDate(QDate(2026, 5, 1));
    f.dt_bis_print->setDate(QDate(2026, 5, 31));

    // The refusals are provoked one at a time: missing folder, empty name, then a name with a
    // path. Each step first repairs the previous input, so the last message belongs to the new
    // cause.
    f.dir_pdf->setText(ordner.filePath("fehlt"));
    QTest::mouseClick(f.btn_pdf, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(),
             QString("Path for the PDF Files does not exist!Select another one.\n\n"
                     "Pfad für die PDF Dateien existiert nicht!Wählen sie einen gültigen aus."));

    f.dir_pdf->setText(ordner.path());
    f.ed_file_accounts->clear();
    QTest::mouseClick(f.btn_pdf, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("PDF Filename ist empty!.Input a name for the file.\n\n"
                                                 "PDF Dateiname ist leer!.Vergeben sie einen Namen für die Datei."));
    // a name is a file in the folder, not a way out of it
    f.ed_file_accounts->setText("../woanders");
    QTest::mouseClick(f.btn_pdf, Qt::LeftButton);
    QVERIFY(u.dialoge.meldungen.last().startsWith("PDF Filename must not contain a folder"));
    QVERIFY(!QFile::exists(ordner.filePath("../woanders.pdf")));
    // Covers all attempts so far: none of the refused ones may have left a file in the folder.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files).size(), 0);

    f.ed_file_accounts->setText("abschluesse");
    f.cb_detail->setChecked(true);
    QTest::mouseClick(f.btn_pdf, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("PDF generated/erzeugt."));
    QVERIFY(QFile(ordner.filePath("abschluesse.pdf")).size() > 1000);
    // the folder and the detail choice are kept
    Tfrm_abschluesse zweites;
    zweites.show();
    QCOMPARE(zweites.dir_pdf->text(), ordner.path());
    QVERIFY(zweites.cb_detail->isChecked());
    QCOMPARE(zweites.dt_von_print->date(), QDate(2026, 5, 1));

    auto b = f.bericht_bauen();
    QVERIFY(b);
    const QString text = b->dokument().toPlainText();
    QVERIFY(text.contains("accountnumber: 1"));
    QVERIFY(text.contains("2 X -2.50"));
    QVERIFY(text.contains("table calculated"));
}

void tst_frm_abschluesse::pdf_artikelbericht()
{
    TTestumgebung u;
    drei_abschluesse();
    QTemporaryDir ordner;
    Tfrm_abschluesse f;
    f.show();
    f.rb_artikel_abschluss->click();
    QVERIFY(!f.cb_detail->isVisible());
    // The picker is searched by closing number, which is stored as item data; its row position
    // would differ.
    f.lu_user->setCurrentIndex(f.lu_user->findData(1));
    auto b = f.bericht_bauen();
    QVERIFY(b);
    const QString text = b->dokument().toPlainText();
    QVERIFY(text.contains("Daily Accounting: 1"));
    QVERIFY(text.contains("Cola"));
    // Two Cola at 2.25 each make 4.50.
    QVERIFY(text.contains("4.50"));
    QVERIFY(text.contains("TOTAL:"));

    // For item reports the file name comes from ed_file_items, and the window adds the extension
    // itself.
    f.rb_artikel_alle->click();
    f.dir_pdf->setText(ordner.path());
    QTest::mouseClick(f.btn_pdf, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("PDF generated/erzeugt."));
    QVERIFY(QFile::exists(ordner.filePath(f.ed_file_items->text() + ".pdf")));
}

void tst_frm_abschluesse::csv_in_gewaehlte_datei()
{
    TTestumgebung u;
    drei_abschluesse();
    QTemporaryDir ordner;
    Tfrm_abschluesse f;
    QString vorschlag;
    // Stands in for the file dialog: it records the proposed path and returns another one, so the
    // test shows that the chosen file is written and not the proposal.
    f.dateiwahl = [&](QWidget*, const QString& v) {
        vorschlag = v;
        return ordner.filePath("finanz.csv");
    };
    f.show();
    f.dir_pdf->setText(ordner.path());
    QTest::mouseClick(f.btn_csv, Qt::LeftButton);
    QVERIFY(vorschlag.endsWith(f.ed_file_accounts->text() + ".csv"));
    QCOMPARE(u.dialoge.meldungen.last(), QString("export finished"));
    QFile datei(ordner.filePath("finanz.csv"));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // One heading line plus five bills: two each in closings 1 and 2, one in closing 3.
    QCOMPARE(datei.readAll().count("\r\n"), 6);

    // an empty range: the message and no file
    f.dt_von_print->setDate(QDate(2030, 1, 1));
    f.dateiwahl = [&](QWidget*, const QString&) { return ordner.filePath("leer.csv"); };
    QTest::mouseClick(f.btn_csv, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("no datas for excelexport !"));
    QVERIFY(!QFile::exists(ordner.filePath("leer.csv")));
}

void tst_frm_abschluesse::uebersicht_mit_diagramm()
{
    TTestumgebung u;
    drei_abschluesse();
    abgerechnet(4, tz(2026, 5, 12, 23, 0), 2, 18.00, 6.50, tz(2026, 5, 12, 20));
    abgerechnet(5, tz(2026, 5, 13, 23, 0), 2, 26.00, 3.00, tz(2026, 5, 13, 20));
    Tfrm_abschluesse f;
    f.show();
    f.pc_abschluesse->setCurrentWidget(f.ts_uebersicht);
    // Closing 1 is dated 9 May and drops out, which leaves closings 2 to 5.
    f.dt_von_uebersicht->setDate(QDate(2026, 5, 10));
    f.dt_bis_uebersicht->setDate(QDate(2026, 5, 31));
    QTest::mouseClick(f.btn_uebersichtstarten, Qt::LeftButton);
    QCOMPARE(f.uebersicht().size(), 4);
    QCOMPARE(f.dgr_uebersicht->model()->index(0, 0).data().toString(), QString("13.05.2026 23:00"));
    QCOMPARE(f.dgr_uebersicht->model()->index(3, 3).data().toString(), QString("12.00 "));
    // Table rent is 10 + 30 + 18 + 26 = 84.00 and drinks are 2 + 9 + 6.50 + 3 = 20.50, together
    // 104.50.
    QCOMPARE(f.ed_ueb_tisch->text(), QString("84.00 "));
    QCOMPARE(f.ed_ueb_drinks->text(), QString("20.50 "));
    QCOMPARE(f.ed_ueb_gesamt->text(), QString("104.50 "));
    // The series come in the order table, drinks, total; the indexes used below depend on it.
    const QList<QAbstractSeries*> reihen = qobject_cast<QChartView*>(f.ch_uebersicht)->chart()->series();
    QCOMPARE(reihen.size(), 3);
    auto* tisch = static_cast<QLineSeries*>(reihen[0]);
    QCOMPARE(tisch->name(), QString("table"));
    QCOMPARE(tisch->count(), 4);
    // The x value is the closing number. The chart runs from old to new while the grid runs the
    // other way, so closing 2 is the first point here but the last grid row.
    QCOMPARE(tisch->at(0), QPointF(2, 10.0)); // ascending closing numbers
    QCOMPARE(static_cast<QLineSeries*>(reihen[2])->at(3), QPointF(5, 29.0));

    if (!bilder.isEmpty()) {
        f.resize(1100, 640);
        QDir().mkpath(bilder);
        f.grab().save(bilder + "/abschluesse_uebersicht.png");
    }
    f.cb_gelb->setChecked(false);
    // The check box switches only the drinks line; the other two must stay visible.
    QVERIFY(tisch->isVisible());
    QVERIFY(!reihen[1]->isVisible());
    QVERIFY(reihen[2]->isVisible());
}

void tst_frm_abschluesse::excel_export()
{
    TTestumgebung u;
    drei_abschluesse();
    QTemporaryDir ordner;
    Tfrm_abschluesse f;
    f.show();
    QCOMPARE(f.cb_excelversion->currentText(), QString("EXCEL 97 (2000)"));
    QVERIFY(f.rb_typ_tische->isChecked());
    f.pc_abschluesse->setCurrentWidget(f.ts_excel);
    f.ed_exportpfad->setText(ordner.filePath("leer.xlsx"));
    // The start date lies after all closings, so nothing is found: the message appears, no file is
    // written and the progress bar is hidden again.
    f.dt_von_excel->setDate(QDate(2027, 1, 1));
    QTest::mouseClick(f.btn_excelstart, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("no datas for excelexport !"));
    QVERIFY(!QFile::exists(ordner.filePath("leer.xlsx")));
    QVERIFY(!f.pb_animation->isVisible());

    f.dt_von_excel->setDate(QDate(2026, 5, 1));
    // The same window must be able to export after a failed attempt, this time with the detailed
    // layout.
    f.ed_exportpfad->setText(ordner.filePath("tage.xlsx"));
    f.rb_typ_details->click();
    QTest::mouseClick(f.btn_excelstart, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("export finished"));
    QVERIFY(QFile(ordner.filePath("tage.xlsx")).size() > 1000);

    // Opening a file that was never exported must end in a message.
    f.ed_exportpfad->setText(ordner.filePath("gibtsnicht.xlsx"));
    QTest::mouseClick(f.btn_excelansehen, Qt::LeftButton);
    QVERIFY(u.dialoge.meldungen.last().contains("does not exist"));
}

void tst_frm_abschluesse::texte()
{
    TTestumgebung u;
    Tfrm_abschluesse f;
    // The language changes after the window has been built, so the texts must reach an existing
    // window and not just be read in the constructor.
    sprachverwaltung().anwenden(0);
    f.show();
    QCOMPARE(f.windowTitle(), QString("Tagesabschlüsse"));
    QCOMPARE(f.pc_abschluesse->tabText(0), QString("Tagesabschlüsse"));
    QCOMPARE(f.pc_abschluesse->tabText(3), QString("An EXCEL exportieren"));
    QCOMPARE(f.rb_abschluesse->text(), QString("Tagesabschlüsse"));
    QCOMPARE(f.rb_artikel_alle->text(), QString("Artikel drucken"));
    QCOMPARE(f.rb_artikel_abschluss->text(), QString("Artikel drucken account"));
    QCOMPARE(f.btn_close_excel->text(), QString("&Schließen"));
    QCOMPARE(f.btn_pdf->text(), QString("PDF"));
    QCOMPARE(f.btn_csv->text(), QString("financial CSV Export"));
    QCOMPARE(gemeinsame_woerter().drinks_snacks, QString("Drinks & Snacks"));
    // This label is put together from the word for file and the common word checked above, so the
    // common words must be translated before the window's own texts.
    QCOMPARE(f.lbl_file_items->text(), QString("Datei Drinks & Snacks"));
    QCOMPARE(f.lbl_file_accounts->text(), QString("Datei Tagesabschlüsse"));
    QCOMPARE(f.dgr_abrechnungen->model()->headerData(4, Qt::Horizontal).toString(), QString("Tagesabschluß am"));
    QCOMPARE(f.dgr_uebersicht->model()->headerData(2, Qt::Horizontal).toString(), QString("Drinks & Snacks"));
    QCOMPARE(f.btn_uebersichtstarten->text(), QString("Summe"));
    // The proposed file name follows the language too: PDF_Items_ becomes PDF_Artikeln_.
    QVERIFY(f.ed_file_items->text().startsWith("PDF_Artikeln_"));
    // Switches back to English, since init() does not reset the language and the other tests
    // compare English texts.
    sprachverwaltung().anwenden(1);
}

void tst_frm_abschluesse::details_einer_rechnung()
{
    TTestumgebung u;
    const int d = abgerechnet(1, tz(2026, 5, 9, 23), 3, 20.00, 4.50);
    spielerdetail(d, 2, "Ben", 8.0, 30);
    // Player 2 is stored before player 1, and Wasser before Cola, so the expected order proves
    // that the window sorts by player number and by item name.
    spielerdetail(d, 1, "Anna", 12.0, 45);
    artikeldetail(d, "Wasser", "Getränke", 1, 2.0);
    artikeldetail(d, "Cola", "Getränke", 2, 2.25);
    Tfrm_detaildaten f;
    QVERIFY(f.laden(d));
    QCOMPARE(f.windowTitle(), QString("Details"));
    QCOMPARE(spalte(f.dg_spieler, 1), (QStringList{"Anna", "Ben"}));
    // Minutes and amounts are compared in the same row order, which shows that each value stays
    // with its player: Anna 45 and 12.00, Ben 30 and 8.00.
    QCOMPARE(spalte(f.dg_spieler, 6), (QStringList{"45", "30"}));
    QCOMPARE(spalte(f.dg_spieler, 8), (QStringList{"12.00 ", "8.00 "}));
    QCOMPARE(spalte(f.dg_artikel, 0), (QStringList{"Cola", "Wasser"}));
    QCOMPARE(spalte(f.dg_artikel, 2), (QStringList{"2.25 ", "2.00 "}));
    QStringList titel;
    for (int s = 0; s < f.dg_spieler->model()->columnCount(); ++s)
        titel << f.dg_spieler->model()->headerData(s, Qt::Horizontal).toString();
    QCOMPARE(titel, (QStringList{"Sp.", "name", "%", "MD%", "start", "stop", "min", "add carry", "amount"}));
    QCOMPARE(f.btn_close->text(), QString("&close"));
}

void tst_frm_abschluesse::fenster_angemeldet()
{
    TTestumgebung u;
    accounting_fenster_anmelden();
    // The name is passed as the failure message, since inside a loop the line alone would not tell
    // which window is missing.
    for (const char* name : {"frm_Tagesabrechnung", "frm_abschluesse", "frm_tischstatistik"})
        QVERIFY2(fensterregister().vorhanden(QString::fromLatin1(name)), name);
    // the closings report takes part in the languages under its own name
    QVERIFY(sprachverwaltung().fenster_nach_name("frm_alleabschluessereport"));
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not be enough.
QTEST_MAIN(tst_frm_abschluesse)
#include "tst_frm_abschluesse.moc"
