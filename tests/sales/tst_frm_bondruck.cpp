/*
 * Tests the receipt settings window and the printing of invoices on the standard layout. The
 * window tests write settings first, build Tfrm_bondruck from them, change its controls and read
 * the settings back after close(), which is the point where the window saves. The PDF tests skip
 * the window: they fill a TRechnungsbon by hand, turn it into a TBeleg with rechnung_beleg(), lay
 * that out with beleg_bericht() and write it with bericht_als_pdf(). Each test makes its own
 * TTestumgebung, so no settings pass from one to the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/bericht.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "sales/belegseiten.h"
#include "sales/frm_bondruck.h"
#include "testhilfe/testhilfe.h"

// The receipt settings window and the standard layout on paper.
class tst_frm_bondruck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void einstellungen_im_fenster();
    void impuls_und_zeichen();
    void rechnung_als_pdf();
    void titel_und_breite_felder();
    void datei_als_drucker_abgelehnt();
    void langer_name_als_pdf();
};

// Runs once before the other tests. The fixed locale keeps the decimal separator independent of
// the machine; langer_name_als_pdf() searches for "127.44" with a point.
void tst_frm_bondruck::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_frm_bondruck::einstellungen_im_fenster()
{
    TTestumgebung u;
    TBelegeinstellungen e;
    e.ed_angestellter = "Eva";
    e.ed_renummer = 77;
    e.cb_mwst = false;
    // Has to happen before the window is built, because its fields are filled from the stored
    // settings.
    belegeinstellungen_schreiben(e);
    Tfrm_bondruck f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* ang = f.findChild<QLineEdit*>("ed_angestellter");
    QCOMPARE(ang->text(), QStringLiteral("Eva"));
    // The whole name is selected once the window shows, so typing replaces it at once.
    QCOMPARE(ang->selectedText(), QStringLiteral("Eva"));
    QCOMPARE(f.findChild<QComboBox*>("cb_drucker")->currentText(), QStringLiteral("Default"));
    QCOMPARE(f.findChild<QComboBox*>("cb_papier")->currentText(), QStringLiteral("Custom"));
    QVERIFY(!f.findChild<QCheckBox*>("cb_mwst")->isChecked());
    f.findChild<QLineEdit*>("ed_firma")->setText("Cue Corner");
    f.findChild<QLineEdit*>("ed_renummer")->setText("120");
    f.findChild<QComboBox*>("cb_drucker")->setEditText("socket://192.0.2.5:9100");
    // Closing is what saves: the values read next come from the settings store, not from the
    // controls.
    f.close();
    const TBelegeinstellungen g = belegeinstellungen_lesen();
    QCOMPARE(g.ed_firma, QStringLiteral("Cue Corner"));
    QCOMPARE(g.ed_renummer, qint64(120));
    QCOMPARE(g.cb_drucker, QStringLiteral("socket://192.0.2.5:9100"));
    QVERIFY(!g.cb_mwst);
}

// Choosing a pulse option fills the read-only ed_kassa with that option's character, such as "c"
// for option 7 and "D" for option 3. Ctrl+F2 unlocks it and ed_cutter for typing; the last choice
// is what gets stored.
void tst_frm_bondruck::impuls_und_zeichen()
{
    TTestumgebung u;
    Tfrm_bondruck f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto* kassa = f.findChild<QLineEdit*>("ed_kassa");
    auto* cutter = f.findChild<QLineEdit*>("ed_cutter");
    QVERIFY(kassa->isReadOnly());
    QVERIFY(cutter->isReadOnly());
    QTest::mouseClick(f.findChild<QRadioButton*>("rg_impuls_7"), Qt::LeftButton);
    QCOMPARE(kassa->text(), QStringLiteral("c"));
    QTest::mouseClick(f.findChild<QRadioButton*>("rg_impuls_3"), Qt::LeftButton);
    QCOMPARE(kassa->text(), QStringLiteral("D"));
    QTest::keyClick(&f, Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(!kassa->isReadOnly());
    QVERIFY(!cutter->isReadOnly());
    f.close();
    QCOMPARE(belegeinstellungen_lesen().rg_impuls, 3);
    QCOMPARE(belegeinstellungen_lesen().ed_kassa, QStringLiteral("D"));
}

void tst_frm_bondruck::rechnung_als_pdf()
{
    TTestumgebung u;
    TBelegumgebung g;
    g.saetze = {20, 0, 10};
    g.drinks_snacks = "drinks & snacks";
    g.einstellungen.ed_strasse = QString::fromUtf8("Hauptstraße 12");
    g.einstellungen.ed_ort = "1010 Wien";
    g.einstellungen.ed_telefon = "Tel. 01 234 56 78";
    g.einstellungen.ed_firmennummer = "ATU12345678";
    g.einstellungen.ed_angestellter = "Eva";
    g.einstellungen.ed_renummer = 1042;
    TRechnungsbon bon;
    bon.tisch = 5;
    bon.tischlabel = "Tisch Nr.";
    bon.uebertrag_titel = QString::fromUtf8("Übertrag");
    bon.waehrung = "EUR";
    bon.moment = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(21, 30)));
    bon.spieler.push_back({QString::fromUtf8("Jürgen"), 7.5, 2.5});
    bon.spieler.push_back({"Gast 2", 7.5, 0});
    bon.artikel.push_back({1, "Cola", 2, 3, 0, "A"});
    bon.artikel.push_back({2, "Toast", 1, 6, 0, "A"});
    // The totals are given by the test and must match the lines: 7.5 + 2.5 + 7.5 = 17.5 for the
    // table, 2 x 3 + 1 x 6 = 12 for the articles, 29.5 together.
    bon.betragtisch = 17.5;
    bon.drinksundsnacks = 12;
    bon.betrag = 29.5;
    const TBeleg b = rechnung_beleg(bon, g);
    const auto bericht = beleg_bericht(b, g.einstellungen);
    const QByteArray ziel = qgetenv("CUEBRIX_BILDER");
    // With CUEBRIX_BILDER set, the PDF goes to that folder for viewing; otherwise it is written to
    // the test's own folder.
    const QString datei = (ziel.isEmpty() ? u.ordner() : QString::fromLocal8Bit(ziel)) + "/rechnung.pdf";
    QString fehler;
    QCOMPARE(bericht_als_pdf(*bericht, datei, &fehler), 1);
    QVERIFY(QFileInfo(datei).size() > 0);
}

void tst_frm_bondruck::titel_und_breite_felder()
{
    TTestumgebung u;
    TBelegeinstellungen e;
    e.ed_firma = "Velmora Solutions";
    e.ed_strasse = QString::fromUtf8("Hauptstraße 12, Hinterhaus");
    e.ed_floskel1 = "thanks for visiting us";
    belegeinstellungen_schreiben(e);
    // The language is written before each window is built, since the title is expected in the
    // language set at that point.
    for (int sprache : {0, 1}) {
        sprache_schreiben(sprache);
        Tfrm_bondruck f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), sprache == 0 ? QString("Bondrucker") : QString("Receipt printer"));
        // every text field shows its whole content
        for (const char* name : {"ed_firma", "ed_strasse", "ed_floskel1", "ed_floskel2", "ed_angestellter"}) {
            auto* ed = f.findChild<QLineEdit*>(name);
            // Width the text needs in the field's own font. The field must be strictly wider, and
            // measuring makes sense only after the window is exposed and its layout has settled.
            const int noetig = ed->fontMetrics().horizontalAdvance(ed->text());
            QVERIFY2(ed->contentsRect().width() > noetig, name);
        }
        const QByteArray ziel = qgetenv("CUEBRIX_BILDER");
        if (!ziel.isEmpty() && sprache == 0)
            f.grab().save(QString::fromLocal8Bit(ziel) + "/frm_bondruck.png");
        f.close();
    }
}

// A printer entry naming an ordinary file must be refused, as printing would write into it. The
// database serves as that file: its size is taken at the start and must be the same at the end.
void tst_frm_bondruck::datei_als_drucker_abgelehnt()
{
    TTestumgebung u;
    const QString datenbank = u.db().databaseName();
    const qint64 groesse = QFileInfo(datenbank).size();
    Tfrm_bondruck f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.findChild<QComboBox*>("cb_drucker")->setEditText(datenbank);
    f.close();
    // refused with a message; the window stays open and the old printer is kept
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY(u.dialoge.meldungen.at(0).contains(datenbank));
    QVERIFY(f.isVisible());
    QCOMPARE(belegeinstellungen_lesen().cb_drucker, QString("Default"));
    // /dev/null is a path too but not a regular file; it is accepted, so this time the window
    // closes and the entry is stored.
    f.findChild<QComboBox*>("cb_drucker")->setEditText("/dev/null");
    f.close();
    QVERIFY(!f.isVisible());
    QCOMPARE(belegeinstellungen_lesen().cb_drucker, QString("/dev/null"));
    QCOMPARE(QFileInfo(datenbank).size(), groesse);
}

void tst_frm_bondruck::langer_name_als_pdf()
{
    // A 30-character article, 12 units at rate B with 10 % off: count, letter,
    // discount and amount all on the standard layout's page.
    TTestumgebung u;
    TBelegumgebung g;
    g.saetze = {20, 10, 0};
    g.drinks_snacks = "drinks & snacks";
    g.einstellungen.cb_strasse = g.einstellungen.cb_ort = g.einstellungen.cb_telefon = false;
    g.einstellungen.cb_firmennummer = false;
    g.einstellungen.ed_angestellter = "Eva";
    g.einstellungen.ed_renummer = 1043;
    TRechnungsbon bon;
    bon.tisch = 5;
    bon.tischlabel = "Tisch Nr.";
    bon.waehrung = "EUR";
    bon.moment = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(22, 15)));
    bon.spieler.push_back({"Maximilian Alexander Obermayer", 9.5, 0});
    // The price is already the discounted one: 12 x 10.62 = 127.44, without taking off the 10 %
    // again. With the table's 9.5 this makes the 136.94 below.
    bon.artikel.push_back({1, "Erdbeer Limonade mit Minze 0,4", 12, 10.62, 10, "B"});
    bon.betragtisch = 9.5;
    bon.drinksundsnacks = 127.44;
    bon.betrag = 136.94;
    const auto bericht = beleg_bericht(rechnung_beleg(bon, g), g.einstellungen);
    const QByteArray ziel = qgetenv("CUEBRIX_BILDER");
    const QString datei = (ziel.isEmpty() ? u.ordner() : QString::fromLocal8Bit(ziel)) + "/rechnung_langer_name.pdf";
    QString fehler;
    QCOMPARE(bericht_als_pdf(*bericht, datei, &fehler), 1);
    QProcess text;
    // The -layout option keeps the columns of a printed row on one text line, and "-" sends the
    // text to standard output.
    text.start("pdftotext", {"-layout", datei, "-"});
    // The text check needs an outside tool; without it the test is skipped, though the PDF itself
    // has already been checked.
    if (!text.waitForFinished(10000) || text.exitCode() != 0)
        QSKIP("pdftotext is not installed");
    const QStringList zeilen = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    QString betragszeile;
    // Looks for the article's row by its amount and passes over lines that also name the currency.
    // simplified() reduces the column gaps to single blanks, so discount, letter, count and amount
    // can be compared as one string.
    for (const QString& z : zeilen)
        if (z.contains("127.44") && !z.contains("EUR"))
            betragszeile = z.simplified();
    QVERIFY2(betragszeile.contains("10.0% B 12 127.44"), qPrintable(zeilen.join('|')));
    // All lines are joined before the search, so the long name is found even when it wraps onto a
    // second line.
    QVERIFY2(zeilen.join(' ').simplified().contains("Erdbeer Limonade mit Minze 0,4"), qPrintable(zeilen.join('|')));
}

QTEST_MAIN(tst_frm_bondruck)
#include "tst_frm_bondruck.moc"
