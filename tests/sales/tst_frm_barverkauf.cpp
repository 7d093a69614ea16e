/*
 * Drives the shop window Tfrm_barverkauf through its real controls and checks three results: what
 * the controls show, what the database holds, and which dialogs were raised. QtTest calls init()
 * before each test and each data row, so a test starts from the same groups, articles, members and
 * one stored sale in a fresh TTestumgebung. Tests that need other settings, another language or a
 * database trigger must set these up before they build the window in f. Dialogs don't block:
 * answers are queued in u->dialoge.antworten beforehand, and the questions and messages are read
 * back from u->dialoge afterwards.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/programmwerte.h"
#include "sales/barverkauf.h"
#include "sales/barverkauf_ui.h"
#include "sales/frm_barverkauf.h"
#include "sales/kassabon.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

namespace {
// A receipt printer that fails a given number of times, then prints.
class TStoerrischerDrucker : public TKassabondrucker
{
public:
    // The number is noted before the outcome is decided, so failed attempts count in versuche as
    // well. With fehlschlaege = 1 the first call returns the error "kein Papier" and the second
    // succeeds, leaving two entries in versuche.
    TErgebnis kassabon_drucken(const TKassabon& bon) override
    {
        versuche.push_back(bon.nummer);
        if (fehlschlaege > 0) {
            --fehlschlaege;
            return TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QStringLiteral("kein Papier")});
        }
        return TErgebnis::erfolg();
    }
    // Failures still to come; it counts down by one with each failed call and stays at 0 from then
    // on.
    int fehlschlaege = 0;
    // Receipt numbers in the order of the attempts, so a test can check both how often printing
    // was tried and that the number stayed the same.
    std::vector<int> versuche;
};
}

// The "Shop" window driven by its controls: buttons filled from the shop's
// offer, the customer fixed after the first tap, saving, the lists, the
// hidden delete panel.
class tst_frm_barverkauf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void knoepfe();
    void verkauf_mit_rabatt();
    void details_und_export();
    void loeschfeld();
    // QtTest runs a function named with the suffix _data first and then calls the test of the same
    // name once for each row it added.
    void loeschen_fragen_data();
    void loeschen_fragen();
    void loeschen_scheitert();
    void speichern_scheitert();
    void angemeldet();
    void bon_nochmals_drucken_data();
    void bon_nochmals_drucken();

private:
    // Declared before f so that even without cleanup() the window, as the later member, is
    // destroyed before the environment it works on.
    std::unique_ptr<TTestumgebung> u;
    std::unique_ptr<Tfrm_barverkauf> f;
};

// Builds the data that the expected values of all the tests rest on. Changing a price, a name or a
// date here shifts button positions, totals and row counts further down, so check those tests
// along with it.
void tst_frm_barverkauf::init()
{
    u = std::make_unique<TTestumgebung>();
    // The home folder is pointed at the test's own directory, where details_und_export() later
    // looks for the exported workbooks.
    qputenv("CUEBRIX_HOME", u->ordner().toUtf8());
    programmwerte().angemeldeter_benutzer = QStringLiteral("Erika");
    // Default settings are written out each time, so a period, customer or number saved by an
    // earlier test can't leak into the next one.
    barverkauf_einstellungen_schreiben(TBarverkaufseinstellungen{});
    gruppe_anlegen(10, "Getränke");
    // The last argument decides where a group appears. With 1 it gets no shop button, which is why
    // "Snacks" follows "Getränke" directly at index 1 in knoepfe().
    gruppe_anlegen(20, "Tabak", 1); // table only
    gruppe_anlegen(30, "Snacks", 2);
    artikel_anlegen(100, "Cola", 10, 2.50);
    artikel_anlegen(110, "Bier", 10, 3.20);
    artikel_anlegen(120, "Wein", 10, 4.00, false, "A", 1); // table only
    // The two-digit padding makes the order by name equal the order by number: "Snack 00" to
    // "Snack 34". Without it "Snack 10" would sort before "Snack 2", and the 30th button would not
    // be "Snack 29".
    for (int i = 0; i < 35; ++i)
        artikel_anlegen(300 + i, QStringLiteral("Snack %1").arg(i, 2, 10, QLatin1Char('0')), 30, 1.0);
    // Cola starts with a stock of 10, so selling two must leave the 8 that verkauf_mit_rabatt()
    // reads back.
    lager_anlegen(100, 10, true);
    // Huber has two discount steps: 10 % from a turnover of 100 and 20 % from 300. The 150 stored
    // below lies between them, so 10 % is expected.
    mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Umsatz1, Rabatt1, Umsatz2, Rabatt2) "
        "VALUES (7, 'Huber', 'Anna', ?, 100, 10, 300, 20)",
        {zu_tageszahl(QDate(2030, 1, 1))});
    mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (1, 'Gast', 'Einmal', ?)",
        {zu_tageszahl(QDate(2030, 1, 1))});
    // This leaving date lies in the past, so the member must not show in the window's list. It
    // leaves two rows there: Gast at row 0 and Huber at row 1.
    mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (9, 'Alt', 'Weg', ?)",
        {zu_tageszahl(QDate(2020, 1, 1))});
    // 150 bought in the last 30 days: 10 %
    mit("INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, Menge, Preis) "
        "VALUES (20071201, 1, 1, ?, 7, 1, 150)",
        {zu_tageszahl(QDateTime(QDate(2026, 12, 10), QTime(10, 0)))});
}

// The window goes first, because it must not outlive the environment with the database it uses.
void tst_frm_barverkauf::cleanup()
{
    f.reset();
    u.reset();
}

void tst_frm_barverkauf::knoepfe()
{
    f = std::make_unique<Tfrm_barverkauf>();
    QCOMPARE(f->windowTitle(), QString("Shop"));
    QCOMPARE(f->btn_kgr[0]->text(), QString("Getränke"));
    QCOMPARE(f->btn_kgr[1]->text(), QString("Snacks"));
    // Buttons without a group or article carry the tag leer. Index 2 is the first free group
    // button, since only two of the three groups are for the shop.
    QCOMPARE(f->btn_kgr[2]->property("tag").toInt(), Tfrm_barverkauf::leer);
    QVERIFY(!f->btn_kgr[2]->isEnabled());
    QVERIFY(f->btn_kgr[0]->icon().isNull());
    // the first group is shown: shop articles only, by name
    QCOMPARE(f->b[0]->text(), QString("Bier"));
    QCOMPARE(f->b[1]->text(), QString("Cola"));
    // Wein belongs to this group too but is for tables only, so the third button stays empty.
    QCOMPARE(f->b[2]->property("tag").toInt(), Tfrm_barverkauf::leer);
    // 35 articles: the first 30 by name
    QTest::mouseClick(f->btn_kgr[1], Qt::LeftButton);
    QCOMPARE(f->b[29]->text(), QString("Snack 29"));
    QCOMPARE(f->b[29]->accessibleName(), QString("Snack 29"));
    QCOMPARE(f->btn_kgr[1]->accessibleName(), QString("Snacks"));
    // current members only, by surname; the walk-in customer (0 here) is not a member
    QCOMPARE(f->dg_mitglied1->rowCount(), 2);
    QCOMPARE(f->dg_mitglied1->item(0, 1)->text(), QString("Gast"));
}

// Follows one sale from start to finish: choosing the customer, tapping articles, decreasing,
// saving, and the reset for the next sale. The steps build on each other, since the customer can
// only be changed before the first tap.
void tst_frm_barverkauf::verkauf_mit_rabatt()
{
    auto e = barverkauf_einstellungen_lesen();
    e.einmalkunde = QStringLiteral("1");
    // The next sale takes the number after this one, hence the 42 in the queries below.
    e.letzte_nummer = 41;
    e.bon = false;
    barverkauf_einstellungen_schreiben(e);
    f = std::make_unique<Tfrm_barverkauf>();
    // the walk-in customer is chosen; no discount
    QCOMPARE(f->dg_mitglied1->currentRow(), 0);
    QCOMPARE(f->ed_rabatt->text(), QString("0"));
    f->dg_mitglied1->selectRow(1); // Huber
    QCOMPARE(f->ed_rabatt->text(), QString("10"));
    QTest::mouseClick(f->b[1], Qt::LeftButton); // Cola 2.50 - 10 %
    QTest::mouseClick(f->b[1], Qt::LeftButton);
    // The discount depends on the customer, and lines already on the list were priced with it, so
    // the member table is locked until the sale is saved.
    QVERIFY(!f->dg_mitglied1->isEnabled());
    // Tapping the same article twice raises the count of its line to 2 instead of adding a second
    // line.
    QCOMPARE(f->dbg_liste->rowCount(), 1);
    QCOMPARE(f->dbg_liste->item(0, 1)->text(), QString("2"));
    // 2.50 less 10 % is 2.25, and two of them make 4.50. Both decimal separators are accepted, so
    // the check doesn't depend on the locale.
    QVERIFY(f->ed_gesamt->text().startsWith("4.50") || f->ed_gesamt->text().startsWith("4,50"));
    // Shift+F10 switches to decrease
    f->show();
    // Key events need an exposed window to arrive reliably, so the test waits here before pressing
    // the shortcut.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(f->sw_dazu_weg->isChecked());
    QTest::mouseClick(f->b[0], Qt::LeftButton); // Bier -1
    QCOMPARE(f->dbg_liste->rowCount(), 2);
    // The log row exists before the sale is saved: taking an article away is recorded at the tap
    // itself.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 1);
    QTest::mouseClick(f->btn_speichern, Qt::LeftButton);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe WHERE Barverkauf_nr = 42").toInt(), 2);
    QCOMPARE(u->wert("SELECT Kunde FROM Barverkaeufe WHERE Barverkauf_nr = 42 AND Artikel = 100").toInt(), 7);
    // The stored price is the discounted price of one unit, not the line total of 4.50.
    QCOMPARE(u->wert("SELECT Preis FROM Barverkaeufe WHERE Barverkauf_nr = 42 AND Artikel = 100").toDouble(), 2.25);
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 100").toDouble(), 8.0);
    QCOMPARE(f->ed_renummer->text(), QString("42"));
    // a new sale: empty list, walk-in customer again, the switch back to adding
    QCOMPARE(f->dbg_liste->rowCount(), 0);
    QVERIFY(f->dg_mitglied1->isEnabled());
    QVERIFY(!f->sw_dazu_weg->isChecked());
    QCOMPARE(f->dg_mitglied1->currentRow(), 0);
}

void tst_frm_barverkauf::details_und_export()
{
    f = std::make_unique<Tfrm_barverkauf>();
    // The period offered at first spans the year up to the test's current day, 16.12.2026, and so
    // includes the stored sale of 10.12.2026.
    QCOMPARE(f->ed_vondatum->date(), QDate(2025, 12, 16));
    QCOMPARE(f->ed_bisdatum->date(), QDate(2026, 12, 16));
    QTest::mouseClick(f->b[1], Qt::LeftButton);
    QTest::mouseClick(f->btn_speichern, Qt::LeftButton);
    QTest::mouseClick(f->btn_anzeigen, Qt::LeftButton);
    QCOMPARE(f->dg_verkaeufe->rowCount(), 2);
    QCOMPARE(f->dg_positionen->rowCount(), 1); // of the newest sale
    // The stored sale of 150 plus one Cola at 2.50 gives 152.50. Only the start is compared, which
    // leaves the decimal separator open.
    QVERIFY(f->ed_gesamtbar->text().startsWith("152"));
    f->rb_kunde->setChecked(true);
    f->dg_mitglied2->selectRow(1); // Huber
    QTest::mouseClick(f->btn_anzeigen, Qt::LeftButton);
    // Just the sale from init() belongs to Huber; the Cola was sold without choosing him.
    QCOMPARE(f->dg_verkaeufe->rowCount(), 1);
    for (QPushButton* k : f->btn_excel)
        QTest::mouseClick(k, Qt::LeftButton);
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QVERIFY(QFile::exists(QDir(u->ordner()).filePath("ShopSumme.xlsx")));
    QVERIFY(QFile::exists(QDir(u->ordner()).filePath("ShopItems.xlsx")));
    QVERIFY(QFile::exists(QDir(u->ordner()).filePath("ShopGroupSum.xlsx")));

    // Screenshots are taken only when this variable names a folder. The block comes last because
    // its extra taps change the sale, which would disturb the checks above.
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    f->rb_alle->setChecked(true);
    QTest::mouseClick(f->btn_anzeigen, Qt::LeftButton);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->seiten->setCurrentIndex(0);
    QTest::mouseClick(f->b[0], Qt::LeftButton);
    QTest::mouseClick(f->b[1], Qt::LeftButton);
    QTest::mouseClick(f->b[1], Qt::LeftButton);
    QTest::qWait(100);
    f->grab().save(QDir(ordner).filePath("frm_barverkauf.png"));
    f->seiten->setCurrentIndex(1);
    QTest::qWait(100);
    f->grab().save(QDir(ordner).filePath("frm_barverkauf_details.png"));
}

// Covers the settings page as a user works it: Shift+F2 shows the delete panel and hides it again,
// the button deletes, and closing with accept() stores what was entered.
void tst_frm_barverkauf::loeschfeld()
{
    f = std::make_unique<Tfrm_barverkauf>();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    f->seiten->setCurrentWidget(f->ts_einstellungen);
    QVERIFY(f->pnl_loeschen->isHidden());
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(!f->pnl_loeschen->isHidden());
    f->ed_loeschdatum->setText(QStringLiteral("11.12.2026")); // within the year: asked twice
    // One answer for each of the two questions; they must be queued before the click, as the
    // questions come up while it is being handled.
    u->dialoge.antworten.enqueue(true);
    u->dialoge.antworten.enqueue(true);
    QTest::mouseClick(f->btn_loeschen, Qt::LeftButton);
    QCOMPARE(u->dialoge.fragen.size(), 2);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 0);
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(f->pnl_loeschen->isHidden());
    // new number range; settings kept on closing
    QTest::mouseClick(f->btn_neuerkreis, Qt::LeftButton);
    // A new number range uses the current day as its period, written as year, month and day, and
    // starts counting again from 0.
    QCOMPARE(f->ed_periode->text(), QString("20261216"));
    QCOMPARE(f->ed_renummer->text(), QString("0"));
    f->ed_einmalkunde->setText(QStringLiteral("7"));
    f->cb_printbill->setChecked(true);
    f->accept();
    const auto e = barverkauf_einstellungen_lesen();
    QCOMPARE(e.einmalkunde, QString("7"));
    QCOMPARE(e.periode, QString("20261216"));
    QVERIFY(e.bon);
}

void tst_frm_barverkauf::loeschen_fragen_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QList<bool>>("antworten");
    QTest::addColumn<QStringList>("fragen");
    QTest::addColumn<QStringList>("meldungen");
    // Tells whether the stored sale is gone, not whether a delete ran. With 11.11.2025 the delete
    // runs and reports success, but the sale of 10.12.2026 is newer and stays.
    QTest::addColumn<bool>("geloescht");
    const QString einmal = QStringLiteral("Barverkäufe wirklich löschen ?");
    const QString zweimal = QStringLiteral("Barverkäufe die nicht älter als ein Jahr sind\nwirklich löschen?");
    const QStringList fertig{QStringLiteral("Daten wurden gelöscht.")};
    // today is 16.12.2026; the one stored sale is of 10.12.2026
    QTest::newRow("400 days back: asked once") << "11.11.2025" << QList<bool>{true} << QStringList{einmal} << fertig
                                              << false;
    QTest::newRow("within the year: asked twice") << "11.12.2026" << QList<bool>{true, true}
                                                  << QStringList{einmal, zweimal} << fertig << true;
    QTest::newRow("362 days back is within the year") << "19.12.2025" << QList<bool>{true, true}
                                                      << QStringList{einmal, zweimal} << fertig << false;
    QTest::newRow("No the second time") << "11.12.2026" << QList<bool>{true, false} << QStringList{einmal, zweimal}
                                        << QStringList{} << false;
    QTest::newRow("No the first time") << "11.12.2026" << QList<bool>{false} << QStringList{einmal} << QStringList{}
                                       << false;
    QTest::newRow("not a date") << "31.02.2025" << QList<bool>{} << QStringList{}
                                << QStringList{"kein gültiges Datum!"} << false;
    QTest::newRow("empty") << "" << QList<bool>{} << QStringList{} << QStringList{"kein gültiges Datum!"} << false;
}

void tst_frm_barverkauf::loeschen_fragen()
{
    QFETCH(QString, datum);
    QFETCH(QList<bool>, antworten);
    QFETCH(QStringList, fragen);
    QFETCH(QStringList, meldungen);
    QFETCH(bool, geloescht);
    // The expected questions and messages are the German wordings, so the language is fixed before
    // the window is built.
    sprache_schreiben(0);
    f = std::make_unique<Tfrm_barverkauf>();
    f->ed_loeschdatum->setText(datum);
    for (bool a : antworten)
        u->dialoge.antworten.enqueue(a);
    const TLoeschergebnis r = f->loeschen();
    QCOMPARE(u->dialoge.fragen, fragen);
    QCOMPARE(u->dialoge.meldungen, meldungen);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), geloescht ? 0 : 1);
    // the log tells of every delete that ran, and of no other
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), meldungen == QStringList{"Daten wurden gelöscht."} ? 1 : 0);
    QCOMPARE(r == TLoeschergebnis::geloescht, meldungen == QStringList{"Daten wurden gelöscht."});
}

// A delete that fails in the database must return fehler, show the database's reason, keep the
// sale and write no log row.
void tst_frm_barverkauf::loeschen_scheitert()
{
    sprache_schreiben(1);
    // SQLite fires this trigger for each row about to be deleted, so the date entered below has to
    // cover the stored sale; otherwise nothing would fail.
    u->sql("CREATE TRIGGER falle BEFORE DELETE ON Barverkaeufe BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    f = std::make_unique<Tfrm_barverkauf>();
    f->ed_loeschdatum->setText(QStringLiteral("11.12.2026"));
    u->dialoge.antworten.enqueue(true);
    u->dialoge.antworten.enqueue(true);
    QVERIFY(f->loeschen() == TLoeschergebnis::fehler);
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QVERIFY(u->dialoge.meldungen[0].startsWith("The cash sales were not deleted."));
    QVERIFY(u->dialoge.meldungen[0].contains("gesperrt"));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 1);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 0);
}

void tst_frm_barverkauf::speichern_scheitert()
{
    // the window tells of a save that was rolled back; the lines stay
    sprache_schreiben(1);
    // Created after init() has stored its sale, so only the window's own insert is refused. That
    // is why one row is still expected at the end.
    u->sql("CREATE TRIGGER falle BEFORE INSERT ON Barverkaeufe BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
    f = std::make_unique<Tfrm_barverkauf>();
    f->gruppe_waehlen(0);
    f->artikel_tippen(0);
    f->speichern();
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QVERIFY2(u->dialoge.meldungen[0].startsWith("An Error occured!\n\nError: "), qPrintable(u->dialoge.meldungen[0]));
    QVERIFY(u->dialoge.meldungen[0].contains("Platte voll"));
    QCOMPARE(f->dbg_liste->rowCount(), 1);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 1);
}

void tst_frm_barverkauf::angemeldet()
{
    barverkauf_anmelden();
    QVERIFY(fensterregister().vorhanden(QStringLiteral("frm_barverkauf")));
    // a modal window each time; close it as soon as it shows
    int geoeffnet = 0;
    for (int i = 0; i < 2; ++i) {
        // Opening blocks in the modal window's own event loop until it is closed. The timer
        // therefore has to be started first; it fires inside that loop and closes the window,
        // letting oeffnen() return.
        QTimer::singleShot(0, this, [&geoeffnet] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<Tfrm_barverkauf*>(w); d && d->isVisible()) {
                    ++geoeffnet;
                    QVERIFY(d->isModal());
                    d->reject();
                }
        });
        QVERIFY(fensterregister().oeffnen(QStringLiteral("frm_barverkauf"), nullptr));
    }
    QCOMPARE(geoeffnet, 2);
    // freed on closing: no window is left over
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Tfrm_barverkauf*>(w));
}

void tst_frm_barverkauf::bon_nochmals_drucken_data()
{
    QTest::addColumn<QList<bool>>("antworten");
    // One failing attempt is set up, so "yes" leads to a second, successful print and "no" leaves
    // it at the first.
    QTest::addColumn<int>("versuche");
    QTest::newRow("printed again at once") << QList<bool>{true} << 2;
    QTest::newRow("declined") << QList<bool>{false} << 1;
}

void tst_frm_barverkauf::bon_nochmals_drucken()
{
    // The sale is saved before its receipt prints; a failed receipt says so
    // and may be printed again, with the same number.
    QFETCH(QList<bool>, antworten);
    QFETCH(int, versuche);
    TStoerrischerDrucker drucker;
    drucker.fehlschlaege = 1;
    kassabondrucker_setzen(&drucker);
    f = std::make_unique<Tfrm_barverkauf>();
    f->cb_printbill->setChecked(true);
    f->gruppe_waehlen(0);
    f->artikel_tippen(0);
    for (bool a : antworten)
        u->dialoge.antworten.enqueue(a);
    f->speichern();
    // The printer is a local object registered by pointer, so it is unregistered before it goes
    // out of scope.
    kassabondrucker_setzen(nullptr);
    const int nummer = u->wert("SELECT MAX(Barverkauf_nr) FROM Barverkaeufe").toInt();
    QCOMPARE(nummer, 2); // after the one already stored for the period
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe WHERE Barverkauf_nr = 2").toInt(), 1);
    QCOMPARE(u->dialoge.fragen.size(), 1);
    QVERIFY2(u->dialoge.fragen[0].contains("is saved"), qPrintable(u->dialoge.fragen[0]));
    QVERIFY(u->dialoge.fragen[0].contains("kein Papier"));
    QCOMPARE(int(drucker.versuche.size()), versuche);
    for (int n : drucker.versuche)
        QCOMPARE(n, nummer);
    QCOMPARE(f->dbg_liste->rowCount(), 0); // a new sale has begun
}

// The test class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be
// included below for the meta-object to be linked.
QTEST_MAIN(tst_frm_barverkauf)
#include "tst_frm_barverkauf.moc"
