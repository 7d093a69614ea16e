/*
 * Drives the billing window through clicks, keys and grid edits, then checks the widgets, the
 * database rows and the bills handed to a recording receipt printer. Qt Test runs init() before
 * and cleanup() after every test function and data row, so each starts with the same table at
 * 20:40 and builds its window through oeffnen(). The environment, the receipt record and the
 * window pointer are the state shared by the tests. Modal windows are operated from zero timers
 * armed before the call that opens them. Expected amounts follow from 0.05 a minute and the
 * article prices set up in init().
 */
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include "core/fensterregister.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "sales/frm_artikelzutisch.h"
#include "sales/sales_ui.h"
#include "sales/frm_postleitzahlen.h"
#include "sales/frm_spielerabrechnen.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// The billing window driven as staff use it, on a table of three players (one
// stopped) with a few drinks: preview, the breakdown, the real bill, a partial
// bill, the keys, the postcode window and a bill the database refuses.
class tst_frm_spielerabrechnen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void anzeigen();
    void vorschau_und_aufschluesselung();
    void ganzer_tisch();
    void ohne_recht_keine_abrechnung();
    void teilweise();
    void tasten();
    void moment_ist_der_klick();
    void tarif_merken_data();
    void tarif_merken();
    void postleitzahl();
    void fehler_im_lauf();
    void meldungen_des_laufs_data();
    void meldungen_des_laufs();
    void bearbeitung_abgelehnt();
    void offene_bearbeitung_vor_dem_lauf();
    void rechner_und_bon();
    void ueber_das_fensterregister();
    void bild();

private:
    // Built in init() and dropped in cleanup(); it carries the database, the adjustable clock and
    // the list of messages shown to the user.
    std::unique_ptr<TTestumgebung> u;
    // Registered by address as the receipt printer, so it has to stay in place while a window can
    // print. A test may set its answer to simulate a failed print.
    TBonprotokoll bons;
    Tfrm_spielerabrechnen* fenster = nullptr;

    // pictures are taken under a bare X server, where no window manager activates windows
    void oeffnen(bool aktiv = true)
    {
        // The fixture owns the window through this raw pointer. cleanup() deletes the last one, so
        // a test that opens a second window must delete the first itself, as tarif_merken() does.
        fenster = new Tfrm_spielerabrechnen;
        fenster->tisch_setzen(tischnr);
        fenster->show();
        if (aktiv)
            QVERIFY(QTest::qWaitForWindowActive(fenster));
        else
            QVERIFY(QTest::qWaitForWindowExposed(fenster));
    }
    QStringList gewaehlte_spieler()
    {
        // Column 0 carries the tick and column 1 the name; the result keeps the order of the rows,
        // which the comparisons rely on.
        QStringList r;
        for (int i = 0; i < fenster->gr_spieler->rowCount(); ++i)
            if (fenster->gr_spieler->item(i, 0)->checkState() == Qt::Checked)
                r << fenster->gr_spieler->item(i, 1)->text();
        return r;
    }
    int gewaehlte_linien()
    {
        // Counts ticked lines, not articles: two Cola fill two lines, so the fixture's drinks and
        // snacks give 3.
        int n = 0;
        for (int i = 0; i < fenster->ls_drinks->count(); ++i)
            n += fenster->ls_drinks->item(i)->checkState() == Qt::Checked;
        return n;
    }
};

void tst_frm_spielerabrechnen::initTestCase()
{
    testregistry_umlenken();
    // Amounts are compared as text with a decimal point, so the locale is fixed before a window
    // exists instead of being taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_frm_spielerabrechnen::init()
{
    // The environment has to exist before the fixture rows are inserted, and its clock decides
    // what "now" is: at 20:40 Anna has played 40 minutes and Ben 30.
    u = std::make_unique<TTestumgebung>(QDateTime(tag, QTime(20, 40)));
    // A new record drops the bills of the previous test and also any failure answer, such as the
    // one meldungen_des_laufs() leaves behind.
    bons = TBonprotokoll{};
    bondrucker_setzen(&bons);
    // 0.05 a minute for every player, whatever their number
    tisch_anlegen(3.00, 6.00, 9.00, 12.00, 0, tz(20, 0));
    spieler_anlegen(1, "Anna", tz(20, 0));
    spieler_anlegen(2, "Ben", tz(20, 10));
    // The second time is a stop, so Carl stays at 20 minutes however far the clock moves on.
    spieler_anlegen(3, "Carl", tz(20, 0), tz(20, 20));
    gruppe_anlegen(10, "Getränke");
    gruppe_anlegen(20, "Snacks");
    artikel_anlegen(100, "Cola", 10, 2.50, true);
    artikel_anlegen(200, "Chips", 20, 1.50);
    am_tisch(100, "Cola", 2);
    am_tisch(200, "Chips", 1);
}

void tst_frm_spielerabrechnen::cleanup()
{
    // The window goes first, while the printer and the environment it works with still exist.
    // Deleting a null pointer is harmless, which covers tests that never called oeffnen().
    delete fenster;
    fenster = nullptr;
    bondrucker_setzen(nullptr);
    u.reset();
}

void tst_frm_spielerabrechnen::anzeigen()
{
    oeffnen();
    QCOMPARE(fenster->windowTitle(), QString("calculate players"));
    QCOMPARE(fenster->ed_tisch->text(), QString("5"));
    // everything is chosen
    QVERIFY(!fenster->sw_partial->isChecked());
    QCOMPARE(gewaehlte_spieler(), (QStringList{"Anna", "Ben", "Carl"}));
    // The choice lives in the database as well as in the ticks, and opening the window must bring
    // both to the same state.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler WHERE Abrechnen").toInt(), 3);
    QCOMPARE(fenster->ls_drinks->count(), 3);
    QCOMPARE(gewaehlte_linien(), 3);
    QCOMPARE(fenster->ls_drinks->item(0)->text(), QString("Cola"));
    QCOMPARE(fenster->ls_drinks->item(2)->text(), QString("Chips"));
    // the stopped player shows his stop, the playing ones none
    QVERIFY(!fenster->gr_spieler->item(2, 3)->data(Qt::DisplayRole).toString().isEmpty());
    QVERIFY(fenster->gr_spieler->model()->index(0, 3).data(Qt::DisplayRole).isValid());
    QCOMPARE(fenster->dtp_datum->date(), tag);
    QCOMPARE(fenster->dtp_zeit->time(), QTime(20, 40));
    // The moment is locked and the preview box hidden until F4 and Shift+F2 release them, see
    // tasten().
    QVERIFY(!fenster->dtp_datum->isEnabled());
    QVERIFY(!fenster->cb_vorschau->isVisible());
    QVERIFY(fenster->rb_tarif[0]->isChecked());
    QCOMPARE(fenster->ed_prozente->value(), 0);
    // The blank after the number is part of the displayed text, here and in the other amounts.
    QCOMPARE(fenster->ed_betrag->text(), QString("0.00 "));
    QCOMPARE(fenster->lbl_alles->text(), QString("All"));
    QCOMPARE(fenster->lbl_partial->text(), QString("Particular"));
    // inputs are named by their labels
    QCOMPARE(fenster->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively) != nullptr, true);
    // Looks for a label whose buddy is the field; the buddy link is what ties a label and its
    // shortcut to an input in Qt. On failure the message gives the field's object name.
    for (QWidget* feld : std::initializer_list<QWidget*>{fenster->ed_prozente, fenster->dtp_datum, fenster->dtp_zeit,
                                                          fenster->ed_betrag, fenster->ed_tisch}) {
        bool hat_label = false;
        for (QLabel* l : fenster->findChildren<QLabel*>())
            hat_label = hat_label || l->buddy() == feld;
        QVERIFY2(hat_label, qPrintable(feld->objectName()));
    }

    // German: every line is there
    fenster->sprache_anwenden(0);
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QCOMPARE(fenster->windowTitle(), QString("Spieler abrechnen"));
    QCOMPARE(fenster->btn_vorschau->text(), QString("&Vorschau"));
    QCOMPARE(fenster->btn_close->text(), QString("S&chließen"));
    // The common words are reached without the window, so a language change affects more than its
    // own texts. English is set again afterwards.
    QCOMPARE(gemeinsame_woerter().player, QString("Spieler"));
    fenster->sprache_anwenden(1);
}

void tst_frm_spielerabrechnen::vorschau_und_aufschluesselung()
{
    oeffnen();
    // A preview calculates and displays but must not store anything, hence the snapshot before and
    // after the click.
    const QStringList vorher = abbild();
    QTest::mouseClick(fenster->btn_vorschau, Qt::LeftButton);
    QCOMPARE(abbild(), vorher);
    // Anna 40 min, Ben 30, Carl 20 at 0.05; two Cola and chips
    QCOMPARE(fenster->ed_betragtisch->text(), QString("4.50 "));
    QCOMPARE(fenster->ed_drinksundsnacks->text(), QString("6.50 "));
    QCOMPARE(fenster->ed_betrag->text(), QString("11.00 "));
    QCOMPARE(fenster->gr_spielerbetrag->rowCount(), 3);
    QCOMPARE(fenster->gr_spielerbetrag->item(2, 0)->text(), QString("Carl"));
    // Column 6 holds the minutes and column 8 the amount: 20 x 0.05 = 1.00.
    QCOMPARE(fenster->gr_spielerbetrag->item(2, 6)->text(), QString("20"));
    QCOMPARE(fenster->gr_spielerbetrag->item(2, 8)->text(), QString("1.00 "));
    QCOMPARE(fenster->gr_artikeln->rowCount(), 2);
    // The result grid sums up by article, unlike the list of lines to choose from: two rows, with
    // 2 as the quantity of Cola.
    QCOMPARE(fenster->gr_artikeln->item(0, 0)->text(), QString("Chips"));
    QCOMPARE(fenster->gr_artikeln->item(1, 1)->text(), QString("2"));
    QVERIFY(bons.rechnungen.empty());

    // the breakdown beside the player
    auto* knopf = fenster->gr_spielerbetrag->findChild<QToolButton*>("btn_aufschluesselung_1");
    QVERIFY(knopf);
    QCOMPARE(knopf->accessibleName(), QString("breakdown: Anna"));
    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(fenster->gb_aufschluesselung->isVisible());
    const QString text = fenster->me_aufschluesselung->toPlainText();
    // A new section begins whenever the number of players changes. Two players share 6.00 an hour,
    // so each pays 6.00 / 60 / 2 = 0.05 a minute, and 10 minutes make 0.50.
    QVERIFY2(text.contains("20:00–20:10: 10 min, players at the table: 2, 0.0500 per min = 0.5000"), qPrintable(text));
    QVERIFY2(text.contains("20:10–20:20: 10 min, players at the table: 3"), qPrintable(text));
    // Anna's sections of 10, 10 and 20 minutes add up to 40 x 0.05 = 2.00.
    QVERIFY2(text.contains("Table rent here: 2.00"), qPrintable(text));
    // another row's button shows that player; the same again hides it
    QTest::mouseClick(fenster->gr_spielerbetrag->findChild<QToolButton*>("btn_aufschluesselung_3"), Qt::LeftButton);
    QVERIFY(fenster->me_aufschluesselung->toPlainText().startsWith("Carl: 20:00 – 20:20, 20 min"));
    QTest::mouseClick(fenster->gr_spielerbetrag->findChild<QToolButton*>("btn_aufschluesselung_3"), Qt::LeftButton);
    QVERIFY(!fenster->gb_aufschluesselung->isVisible());
}

void tst_frm_spielerabrechnen::ganzer_tisch()
{
    oeffnen();
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 4.50);
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 6.50);
    // Billed players stay in the table with category 5, while those still to be billed have 1;
    // article positions are removed once they are billed in full.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5").toInt(), 3);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 0);
    // With the last player billed the table itself is no longer active.
    QCOMPARE(u->wert("SELECT Aktiv FROM Tische").toInt(), 0);
    // the result stays on screen; nothing is left to choose
    QCOMPARE(fenster->ed_betrag->text(), QString("11.00 "));
    QCOMPARE(fenster->gr_spieler->rowCount(), 0);
    QCOMPARE(fenster->ls_drinks->count(), 0);
    // Both buttons must be usable again after a run, even with nothing left to bill.
    QVERIFY(fenster->btn_abrechnen->isEnabled());
    QVERIFY(fenster->btn_vorschau->isEnabled());
    // "Print Bill" is on by default: the bill goes to the receipts
    QCOMPARE(int(bons.rechnungen.size()), 1);
    QCOMPARE(bons.rechnungen[0].tischlabel, QString("table nr."));
    QCOMPARE(bons.rechnungen[0].betrag, 11.00);
    QVERIFY(!bons.rechnungen[0].bildschirm);
}

void tst_frm_spielerabrechnen::ohne_recht_keine_abrechnung()
{
    oeffnen();
    // a user without the billing right who got here anyway (a key, a stale window)
    aktuelle_rechte().administrator = false;
    // The rights change after the window was opened, so the check has to happen at the moment of
    // the run. Both the administrator flag and the billing right are off, so neither can let it
    // through.
    aktuelle_rechte().recht[size_t(TRecht::Abrechnung)] = false;
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 0);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5").toInt(), 0);
    QCOMPARE(int(bons.rechnungen.size()), 0);
    // The rights are shared state reached by reference; the defaults go back in so that the
    // restriction ends with this test.
    aktuelle_rechte() = TBenutzerrechte{};
}

void tst_frm_spielerabrechnen::teilweise()
{
    oeffnen();
    // Switching to a partial bill clears every tick, in the grid, in the list and in the database.
    QTest::mouseClick(fenster->sw_partial, Qt::LeftButton);
    QVERIFY(fenster->sw_partial->isChecked());
    QCOMPARE(gewaehlte_spieler(), QStringList{});
    QCOMPARE(gewaehlte_linien(), 0);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler WHERE Abrechnen").toInt(), 0);

    // tick Ben and one Cola
    fenster->gr_spieler->item(1, 0)->setCheckState(Qt::Checked);
    // A tick is written at once, not only when the run starts.
    QCOMPARE(u->wert("SELECT Abrechnen FROM Tischspieler WHERE Spieler = 2").toInt(), 1);
    fenster->ls_drinks->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);

    // Ben's 30 minutes make 1.50 and the one ticked Cola 2.50.
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 1.50);
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 2.50);
    QCOMPARE(u->wert("SELECT Kategorie FROM Tischspieler WHERE Spieler = 2").toInt(), 5);
    // Billing one of two Cola lowers the quantity of the position instead of deleting it.
    QCOMPARE(u->wert("SELECT Menge FROM Artikelpositionen WHERE Artikel = 100").toInt(), 1);
    // what is left is chosen again
    QVERIFY(!fenster->sw_partial->isChecked());
    QCOMPARE(gewaehlte_spieler(), (QStringList{"Anna", "Carl"}));
    // One Cola and the Chips remain, each as a line of its own.
    QCOMPARE(fenster->ls_drinks->count(), 2);
    QCOMPARE(gewaehlte_linien(), 2);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 1 AND Abrechnen").toInt(), 2);
}

void tst_frm_spielerabrechnen::tasten()
{
    oeffnen();
    // F4 unlocks both pickers, so that a moment other than the clock's can be billed.
    QTest::keyClick(fenster, Qt::Key_F4);
    QVERIFY(fenster->dtp_datum->isEnabled());
    QVERIFY(fenster->dtp_zeit->isEnabled());
    // billing at another moment than now
    fenster->dtp_zeit->setTime(QTime(20, 20));
    QTest::keyClick(fenster, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(fenster->cb_vorschau->isVisible());
    QVERIFY(fenster->cb_vorschau->isChecked());
    QTest::mouseClick(fenster->btn_vorschau, Qt::LeftButton);
    // Anna 20 min, Ben 10, Carl 20
    QCOMPARE(fenster->ed_betragtisch->text(), QString("2.50 "));
    // after the progress window the billing window has the keyboard again
    QVERIFY(QTest::qWaitForWindowActive(fenster));
    QTest::keyClick(fenster, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(fenster->stk_artikel->currentWidget(), fenster->pnl_splitting);
    // The shares divide the table amount of 2.50 without the drinks. Field 0 is for two persons,
    // 2.50 / 2 = 1.25, and field 5 for seven, 2.50 / 7 = 0.357, shown as 0.36.
    QCOMPARE(fenster->ed_pers[0]->text(), QString("1.25 "));
    QCOMPARE(fenster->ed_pers[5]->text(), QString("0.36 "));
    // The same key switches back to the article grid.
    QTest::keyClick(fenster, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(fenster->stk_artikel->currentWidget(), fenster->gr_artikeln);

    // the real run with the preview box sends the bill to the screen
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    QCOMPARE(int(bons.rechnungen.size()), 1);
    QVERIFY(bons.rechnungen[0].bildschirm);
    // The moment on the bill and in the database is the picked 20:20, although the clock stands at
    // 20:40.
    QCOMPARE(bons.rechnungen[0].moment, tz(20, 20));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischabrechnung").toDouble(), tz(20, 20));
    // after a real run the pickers show now again and are locked
    QVERIFY(!fenster->dtp_zeit->isEnabled());
    QCOMPARE(fenster->dtp_zeit->time(), QTime(20, 40));
    // the next showing hides the box again and goes back to now
    fenster->close();
    // Closing does not destroy this window, so the same object is shown again and has to reset
    // itself on showing.
    fenster->show();
    QVERIFY(!fenster->cb_vorschau->isVisible());
    QVERIFY(!fenster->dtp_zeit->isEnabled());
    QCOMPARE(fenster->dtp_zeit->time(), QTime(20, 40));
}

void tst_frm_spielerabrechnen::moment_ist_der_klick()
{
    // Opened at 20:40 and left open: Anna billed at 21:10, Ben at 21:40.
    oeffnen();
    QTest::mouseClick(fenster->sw_partial, Qt::LeftButton);
    fenster->gr_spieler->item(0, 0)->setCheckState(Qt::Checked);
    // Moves the clock while the window stays open; a moment remembered from the opening would
    // still bill 20:40.
    u->uhr.setzen(QDateTime(tag, QTime(21, 10)));
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischabrechnung").toDouble(), tz(21, 10));
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 3.50); // 70 minutes
    QCOMPARE(fenster->dtp_zeit->time(), QTime(21, 10));

    // A finished partial run chooses everything that is left, so the switch has to be used again
    // before Ben alone can be ticked.
    QTest::mouseClick(fenster->sw_partial, Qt::LeftButton);
    fenster->gr_spieler->item(0, 0)->setCheckState(Qt::Checked); // Ben is the first left
    QCOMPARE(fenster->gr_spieler->item(0, 1)->text(), QString("Ben"));
    u->uhr.setzen(QDateTime(tag, QTime(21, 40)));
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    // Two bills exist by now, and the later stop belongs to Ben's.
    QCOMPARE(u->wert("SELECT MAX(Stopzeit) FROM Tischabrechnung").toDouble(), tz(21, 40));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Detailsspieler WHERE Name = 'Ben'").toDouble(), tz(21, 40));
    // Ben runs from 20:10 to 21:40. Once Anna is billed he plays alone at 3.00 an hour, which is
    // again 0.05 a minute, so 90 minutes make 4.50.
    QCOMPARE(u->wert("SELECT Betrag FROM Detailsspieler WHERE Name = 'Ben'").toDouble(), 4.50); // 90 minutes
}

void tst_frm_spielerabrechnen::tarif_merken_data()
{
    QTest::addColumn<bool>("merken");
    QTest::newRow("reset to S") << false;
    QTest::newRow("kept") << true;
}

void tst_frm_spielerabrechnen::tarif_merken()
{
    QFETCH(bool, merken);
    // Set before the first window opens, so that both windows of this test work under the same
    // option.
    programmwerte().optionen.cb_tarif_merken = merken;
    oeffnen();
    fenster->rb_tarif[2]->setChecked(true);
    fenster->ed_prozente->setValue(15);
    fenster->cb_ohnedrinks->setChecked(true);
    fenster->close();
    // oeffnen() overwrites the pointer, and a new object makes sure that the tariff comes from
    // outside the old window.
    delete fenster;
    oeffnen();
    QCOMPARE(fenster->rb_tarif[2]->isChecked(), merken);
    QCOMPARE(fenster->rb_tarif[0]->isChecked(), !merken);
    // The percentage and the choice without drinks start afresh in both cases; the option covers
    // the tariff alone.
    QCOMPARE(fenster->ed_prozente->value(), 0);
    QVERIFY(!fenster->cb_ohnedrinks->isChecked());
}

void tst_frm_spielerabrechnen::postleitzahl()
{
    programmwerte().optionen.cb_plzerfassen = true;
    oeffnen();
    bool gesehen = false;
    // The click below does not return until the postcode window closes. The timer is armed
    // beforehand and fires inside that window's own event loop, where it can press the buttons.
    QTimer::singleShot(0, this, [&] {
        auto* plz = qobject_cast<Tfrm_postleitzahlen*>(QApplication::activeModalWidget());
        QVERIFY(plz);
        // A failed check inside the lambda leaves just the lambda, so this flag lets the test
        // verify afterwards that the window really appeared.
        gesehen = true;
        QCOMPARE(plz->windowTitle(), QString("Postleitzahl erfassen"));
        // Digits are entered and cleared first; the stored 12345 then proves that nothing of the
        // first entry remained.
        for (int z : {1, 2, 3, 4, 9})
            QTest::mouseClick(plz->btn_ziffer[size_t(z)], Qt::LeftButton);
        QTest::mouseClick(plz->btn_leeren, Qt::LeftButton);
        QVERIFY(plz->ed_plz->text().isEmpty());
        for (int z : {1, 2, 3, 4, 5})
            QTest::mouseClick(plz->btn_ziffer[size_t(z)], Qt::LeftButton);
        QTest::mouseClick(plz->btn_uebernehmen, Qt::LeftButton);
    });
    QTest::mouseClick(fenster->btn_vorschau, Qt::LeftButton);
    QVERIFY(gesehen);
    // The postcode is asked for and counted even though the run is a preview.
    QCOMPARE(u->wert("SELECT Anzahl FROM Postleitzahlen WHERE Postleitzahl = '12345'").toInt(), 1);
    QCOMPARE(fenster->ed_betrag->text(), QString("11.00 "));

    // "Abbruch" records nothing, and the run goes on
    QTimer::singleShot(0, this, [&] {
        auto* plz = qobject_cast<Tfrm_postleitzahlen*>(QApplication::activeModalWidget());
        QVERIFY(plz);
        QTest::mouseClick(plz->btn_ziffer[7], Qt::LeftButton);
        QTest::mouseClick(plz->btn_abbruch, Qt::LeftButton);
    });
    QTest::mouseClick(fenster->btn_vorschau, Qt::LeftButton);
    // The digit typed before the cancel must not turn up as a second row.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Postleitzahlen").toInt(), 1);
    QCOMPARE(fenster->ed_betrag->text(), QString("11.00 "));
}

void tst_frm_spielerabrechnen::fehler_im_lauf()
{
    oeffnen();
    // The trigger makes SQLite refuse every insert into this table, so the run fails while it is
    // storing the bill.
    u->sql("CREATE TRIGGER kaputt BEFORE INSERT ON Detailartikel BEGIN SELECT RAISE(ABORT, 'kaputt'); END");
    const QStringList vorher = abbild();
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    // Whatever the run had written before the refusal must be undone, so the snapshots have to
    // match.
    QCOMPARE(abbild(), vorher);
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    QVERIFY(u->dialoge.meldungen[0].contains("Detailartikel"));
    QVERIFY(fenster->btn_abrechnen->isEnabled());
    // A failed run shows no amounts, keeps the choice and prints nothing; the user can start again
    // from the same state.
    QCOMPARE(fenster->ed_betrag->text(), QString("0.00 "));
    QCOMPARE(gewaehlte_spieler(), (QStringList{"Anna", "Ben", "Carl"}));
    QCOMPARE(fenster->ls_drinks->count(), 3);
    QVERIFY(bons.rechnungen.empty());
}

void tst_frm_spielerabrechnen::meldungen_des_laufs_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("meldungen");
    // No tariff has type 99, so the table rent cannot be worked out and the run ends there.
    QTest::newRow("no tariff") << "UPDATE Tische SET TypNr = 99" << QStringList{"Tablerent does not exist !"};
    // The Chips are still on the table while their master record is gone. This is reported, but
    // the run continues.
    QTest::newRow("an article left the master")
        << "DELETE FROM Artikeln WHERE Artikelnummer = 200" << QStringList{"article nr. :200 not found !"};
}

void tst_frm_spielerabrechnen::meldungen_des_laufs()
{
    // what the run reports, the window tells, once each, in the order it arose
    QFETCH(QString, sql);
    QFETCH(QStringList, meldungen);
    oeffnen();
    // Applied after opening, so the data changes between the display and the run.
    u->sql(sql);
    QTest::mouseClick(fenster->btn_vorschau, Qt::LeftButton);
    QCOMPARE(u->dialoge.meldungen, meldungen);
    // From here on the printer answers with a failure, which matters for the real run below.
    bons.antwort = TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QStringLiteral("kein Papier")});
    fenster->cb_printbill->setChecked(true);
    u->dialoge.meldungen.clear();
    QTest::mouseClick(fenster->btn_abrechnen, Qt::LeftButton);
    // Without a tariff the real run stops before printing, so the printer's failure never comes
    // up. With the missing article it gets as far as the receipt, and that message follows the
    // first one.
    if (meldungen.first().startsWith("Tablerent"))
        QCOMPARE(u->dialoge.meldungen, meldungen);
    else
        QCOMPARE(u->dialoge.meldungen, meldungen + QStringList{"The receipt was not printed.\nkein Papier"});
}

void tst_frm_spielerabrechnen::bearbeitung_abgelehnt()
{
    oeffnen();
    // a stop before the start is refused and the grid shows the stored stop again
    QTableWidgetItem* stop = fenster->gr_spieler->item(2, 3);
    // Setting the item's data stands in for an edit by the user: 19:00 lies before Carl's start at
    // 20:00.
    stop->setData(Qt::EditRole, QDateTime(tag, QTime(19, 0)));
    QCOMPARE(u->dialoge.meldungen.size(), 1);
    // QTRY_COMPARE keeps processing events until the value matches, which allows the grid to be
    // restored after the edit has returned. The item is fetched anew because a refill may replace
    // it.
    QTRY_COMPARE(fenster->gr_spieler->item(2, 3)->data(Qt::EditRole).toDateTime(), QDateTime(tag, QTime(20, 20)));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 3").toDouble(), tz(20, 20));
    // a correction that makes sense is stored
    fenster->gr_spieler->item(2, 3)->setData(Qt::EditRole, QDateTime(tag, QTime(20, 30)));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 3").toDouble(), tz(20, 30));
    fenster->gr_spieler->item(0, 1)->setText("Anna M.");
    QCOMPARE(u->wert("SELECT Name FROM Tischspieler WHERE Spieler = 1").toString(), QString("Anna M."));
}

void tst_frm_spielerabrechnen::ueber_das_fensterregister()
{
    // the floor opens both windows by name with its current table
    sales_fenster_anmelden();
    QWidget boden;
    boden.show();
    QStringList gesehen;
    // Opening through the register blocks until the modal window is closed, so reading the values
    // and pressing Close are left to the timer.
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<Tfrm_spielerabrechnen*>(QApplication::activeModalWidget());
        QVERIFY(f);
        gesehen << f->ed_tisch->text() << QString::number(f->gr_spieler->rowCount());
        QTest::mouseClick(f->btn_close, Qt::LeftButton);
    });
    QVERIFY(fensterregister().oeffnen_tisch("frm_spielerabrechnen", &boden, tischnr));
    QTimer::singleShot(0, this, [&] {
        auto* f = qobject_cast<Tfrm_artikelzutisch*>(QApplication::activeModalWidget());
        QVERIFY(f);
        gesehen << f->ed_tisch->text() << f->windowTitle();
        QTest::mouseClick(f->btn_close, Qt::LeftButton);
    });
    QVERIFY(fensterregister().oeffnen_tisch("frm_artikelzutisch", &boden, tischnr));
    // Table number and player count come from the first window, table number and title from the
    // second.
    QCOMPARE(gesehen, (QStringList{"5", "3", "5", "Drinks & Snacks"}));
    QVERIFY(spielerabrechnen_fenstertexte());
    QCOMPARE(spielerabrechnen_fenstertexte()->text(22), QString("min"));
    QCOMPARE(gemeinsame_woerter().player, QString("player"));
}

void tst_frm_spielerabrechnen::offene_bearbeitung_vor_dem_lauf()
{
    oeffnen();
    QTableWidgetItem* name = fenster->gr_spieler->item(0, 1);
    fenster->gr_spieler->setCurrentItem(name);
    fenster->gr_spieler->editItem(name);
    // Opening the cell editor gives it the focus, which is how the test gets hold of it. The run
    // is then started by a direct call, since a click on a button could move the focus and close
    // the editor by itself.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Zoe");
    // still being typed when the run starts: posted first, then billed
    fenster->abrechnung_starten(true);
    QCOMPARE(u->wert("SELECT Name FROM Tischspieler WHERE Spieler = 1").toString(), QString("Zoe"));
    // The result grid shows the new name too, so the edit was stored before the calculation read
    // the players.
    QCOMPARE(fenster->gr_spielerbetrag->item(0, 0)->text(), QString("Zoe"));
}

void tst_frm_spielerabrechnen::rechner_und_bon()
{
    oeffnen();
    // no receipt settings window yet: the button waits for it
    QVERIFY(!fenster->btn_bon->isEnabled());
    bool gesehen = false;
    QTimer::singleShot(0, this, [&] {
        // The calculator is recognised by its class name, so its header is not needed here.
        // Closing it lets the blocked click return.
        QWidget* rechner = QApplication::activeModalWidget();
        QVERIFY(rechner);
        gesehen = rechner->inherits("Tfrm_rechner");
        rechner->close();
    });
    QTest::mouseClick(fenster->btn_rechner, Qt::LeftButton);
    QVERIFY(gesehen);

    // The flag is still true from the calculator, so its change to false proves that the button
    // called this handler.
    fensterregister().anmelden(QStringLiteral("frm_bondruck"), [&](QWidget*) { gesehen = false; });
    // The button's state is renewed when the window is shown, so a late registration needs a close
    // and a show.
    fenster->close();
    fenster->show();
    QVERIFY(fenster->btn_bon->isEnabled());
    QTest::mouseClick(fenster->btn_bon, Qt::LeftButton);
    QVERIFY(!gesehen);
    // The handler refers to a local variable of this test and must leave the register before that
    // variable goes out of scope.
    fensterregister().abmelden(QStringLiteral("frm_bondruck"));
}

void tst_frm_spielerabrechnen::bild()
{
    // Without a target folder the test is skipped, so ordinary runs write no pictures.
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        QSKIP("pictures only when CUEBRIX_BILDER names a folder");
    u->sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Monatsrabattjanein) VALUES (12, 'Berger', 'Nein')");
    u->sql("UPDATE Tischspieler SET Mitgliedsnummer = 12, Prozente = 10 WHERE Spieler = 1");
    u->sql("UPDATE Kennzahlen SET Genauigkeit = 15");
    // Waits for exposure rather than activation, which might never come without a window manager.
    oeffnen(false);
    QTest::mouseClick(fenster->btn_vorschau, Qt::LeftButton);
    QTest::mouseClick(fenster->gr_spielerbetrag->findChild<QToolButton*>("btn_aufschluesselung_1"), Qt::LeftButton);
    // Gives layout and painting time to settle before the window is grabbed.
    QTest::qWait(200);
    fenster->grab().save(QDir(ordner).filePath("frm_spielerabrechnen.png"));
}

// QTEST_MAIN provides main() with the QApplication that widgets need. The moc file is included
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_frm_spielerabrechnen)
#include "tst_frm_spielerabrechnen.moc"
