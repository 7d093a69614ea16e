/*
 * Operates the drinks window through its buttons and keys and compares what it shows with what
 * reaches the database, the log, the change signal and the order receipt. init() prepares a new
 * environment with one table, four groups and six articles; most tests add to it and then call
 * oeffnen(), which creates the window they all reach through one member. A recorder stands in for
 * the printer and keeps each receipt. The receipt tests rest on one rule: a receipt lists the
 * difference between the tab when the snapshot was taken and the tab on closing.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "core/benachrichtiger.h"
#include "core/programmwerte.h"
#include "sales/frm_artikelzutisch.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// The drinks window driven as staff use it: pick a group, tap articles, switch
// to decrease, close with or without the order receipt.
class tst_frm_artikelzutisch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void gruppen_und_artikel();
    void tippen_und_vermindern();
    void leere_knoepfe();
    void viele_gruppen_und_artikel_data();
    void viele_gruppen_und_artikel();
    void bestellbon_beim_schliessen();
    void bon_spaeter_angehakt();
    void bestellbon_nicht_gedruckt();
    void deutsch();
    void bild();

private:
    std::unique_ptr<TTestumgebung> u;
    TBonprotokoll bons;
    // Owned by the test: oeffnen() creates it and cleanup() deletes it. A test that replaces the
    // window has to delete the old one and store the new one here.
    Tfrm_artikelzutisch* fenster = nullptr;

    // pictures are taken under a bare X server, where no window manager activates windows
    void oeffnen(bool aktiv = true, int tisch = tischnr)
    {
        fenster = new Tfrm_artikelzutisch;
        // The table has to be set before show(), because the window loads that table's tab when it
        // is shown.
        fenster->tisch_setzen(tisch);
        fenster->show();
        if (aktiv)
            QVERIFY(QTest::qWaitForWindowActive(fenster));
        else
            QVERIFY(QTest::qWaitForWindowExposed(fenster));
    }
    // Searches by accessible name and returns null if the current group has no such article. The
    // buttons are reused from group to group, so a pointer found here stands for that article only
    // until another group is chosen.
    QPushButton* artikelknopf(const QString& text)
    {
        for (QPushButton* k : fenster->b)
            if (k->accessibleName() == text)
                return k;
        return nullptr;
    }
    // Turns the visible tab into text, one entry per row as name and quantity, for example
    // "Cola=3".
    QStringList liste()
    {
        QStringList r;
        for (int i = 0; i < fenster->dbg_liste->rowCount(); ++i)
            r << fenster->dbg_liste->item(i, 0)->text() + '=' + fenster->dbg_liste->item(i, 1)->text();
        return r;
    }
};

void tst_frm_artikelzutisch::initTestCase()
{
    testregistry_umlenken();
}

void tst_frm_artikelzutisch::init()
{
    // The fixed time of 20:30 is the one the receipt test expects on the printed order.
    u = std::make_unique<TTestumgebung>(QDateTime(tag, QTime(20, 30)));
    bons = TBonprotokoll{};
    bondrucker_setzen(&bons);
    // This name is expected in the log entries for taking articles off.
    programmwerte().angemeldeter_benutzer = QStringLiteral("Erika");
    tisch_anlegen(8, 8, 8, 8);
    // The third argument decides where a group is offered: 0 and 1 appear at the table, 2 does
    // not, which keeps "Shop" out. The last argument is the picture number, 0 meaning none.
    gruppe_anlegen(10, "Getränke", 0, 0);
    gruppe_anlegen(20, "Bier", 1, 1);
    gruppe_anlegen(30, "Shop", 2, 3);
    gruppe_anlegen(40, "Snacks", 0, 3);
    artikel_anlegen(100, "Cola", 10, 2.50);
    artikel_anlegen(110, "Apfelsaft", 10, 2.80);
    // The final 2 works as it does for the groups, so this article must not show up at a table
    // although its group does.
    artikel_anlegen(120, "Nur Bar", 10, 1.00, false, "A", 2);
    artikel_anlegen(200, "Pils", 20, 3.20, false, "A", 1);
    artikel_anlegen(300, "Queue", 30, 50.0);
    artikel_anlegen(400, "Chips", 40, 1.50);
}

void tst_frm_artikelzutisch::cleanup()
{
    // The window goes first, while the printer recorder and the environment it was working with
    // still exist. The pointer is then cleared so that a later cleanup() cannot delete it twice.
    delete fenster;
    fenster = nullptr;
    bondrucker_setzen(nullptr);
    u.reset();
}

void tst_frm_artikelzutisch::gruppen_und_artikel()
{
    oeffnen();
    QCOMPARE(fenster->windowTitle(), QString("Drinks & Snacks"));
    QCOMPARE(fenster->ed_tisch->text(), QString("5"));
    // groups offered at the table, by name; the bar-only group is missing
    QCOMPARE(fenster->btn_kgr[0]->text(), QString("Bier"));
    QCOMPARE(fenster->btn_kgr[1]->text(), QString("Getränke"));
    QCOMPARE(fenster->btn_kgr[2]->text(), QString("Snacks"));
    // Three of the four groups are offered, so the fourth button is the first unused one and
    // carries the marker for empty.
    QCOMPARE(fenster->btn_kgr[3]->property("tag").toInt(), Tfrm_artikelzutisch::leer);
    QCOMPARE(fenster->btn_kgr[1]->accessibleName(), QString("Getränke"));
    // the first group is shown at once
    QCOMPARE(fenster->b[0]->text(), QString("Pils"));
    QCOMPARE(fenster->b[1]->property("tag").toInt(), Tfrm_artikelzutisch::leer);

    // The object names count from 1 and the array from 0: "btn_kgr_2" is btn_kgr[1], here
    // "Getränke".
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QCOMPARE(fenster->b[0]->text(), QString("Apfelsaft"));
    // The tag holds the article number. Apfelsaft (110) comes before Cola (100), so the order
    // follows the name and not the number.
    QCOMPARE(fenster->b[0]->property("tag").toInt(), 110);
    QCOMPARE(fenster->b[1]->text(), QString("Cola"));
    QCOMPARE(fenster->b[1]->accessibleName(), QString("Cola"));
    QVERIFY(!artikelknopf("Nur Bar"));
}

void tst_frm_artikelzutisch::tippen_und_vermindern()
{
    oeffnen();
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QPushButton* cola = artikelknopf("Cola");
    QVERIFY(cola);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(cola, Qt::LeftButton);
    // Three taps on the same article raise the quantity of one row; they do not add three rows.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 1);
    QCOMPARE(u->wert("SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 5 AND Artikel = 100").toInt(), 3);
    QCOMPARE(liste(), QStringList{"Cola=3"});
    QCOMPARE(fenster->dbg_liste->currentRow(), 0);
    // Adding is not logged, only taking off is.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 0);
    // each booking tells the floor once, at once
    QCOMPARE(geaendert.count(), 3);

    // Shift+F10 switches to decrease
    QTest::keyClick(fenster, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(fenster->sw_dazu_weg->isChecked());
    QTest::mouseClick(cola, Qt::LeftButton);
    QCOMPARE(liste(), QStringList{"Cola=2"});
    QTest::mouseClick(artikelknopf("Apfelsaft"), Qt::LeftButton); // never booked
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 1);
    // Two entries: the Cola that was taken off and the attempt on Apfelsaft, which is logged even
    // though there was nothing to reduce. The queries below read the oldest entry, which is the
    // Cola.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 2);
    QCOMPARE(u->wert("SELECT Aktion FROM Protokoll ORDER BY rowid LIMIT 1").toString(), QString("reduce Cola"));
    QCOMPARE(u->wert("SELECT Fenster FROM Protokoll ORDER BY rowid LIMIT 1").toString(), QString("Drinks & Snacks"));
    QCOMPARE(u->wert("SELECT Angestellter FROM Protokoll ORDER BY rowid LIMIT 1").toString(), QString("Erika"));
    QCOMPARE(u->wert("SELECT Tisch FROM Protokoll ORDER BY rowid LIMIT 1").toInt(), 5);

    // one more for the unit taken off; none for the article that was never booked
    QCOMPARE(geaendert.count(), 4);
    // The first argument of each signal is the number of the table that changed.
    for (const QList<QVariant>& meldung : geaendert)
        QCOMPARE(meldung.at(0).toInt(), 5);
    // closing changes nothing, so it tells nothing more; the next opening starts adding
    QTest::mouseClick(fenster->btn_close, Qt::LeftButton);
    QVERIFY(!fenster->isVisible());
    QCOMPARE(geaendert.count(), 4);
    // Closing only hides the window, so the same object is shown again; it reloads the tab and
    // puts the switch back to adding.
    fenster->show();
    QVERIFY(!fenster->sw_dazu_weg->isChecked());
    QCOMPARE(liste(), QStringList{"Cola=2"});
}

void tst_frm_artikelzutisch::leere_knoepfe()
{
    oeffnen();
    const QStringList vorher = abbild();
    // Only Pils is on offer, so place 40 is empty. The slot is also called directly, which reaches
    // it even if the button does not pass the click on.
    QTest::mouseClick(fenster->b[40], Qt::LeftButton);
    fenster->artikel_tippen(40);
    // Place 20 has no group. The check on the first article below shows that the previous group
    // stays selected.
    fenster->gruppe_waehlen(20);
    QCOMPARE(abbild(), vorher);
    QCOMPARE(fenster->b[0]->text(), QString("Pils"));
}

void tst_frm_artikelzutisch::viele_gruppen_und_artikel_data()
{
    QTest::addColumn<int>("gruppen");
    QTest::addColumn<int>("artikel");
    QTest::newRow("30 groups: 24 shown") << 30 << 1;
    QTest::newRow("60 articles: 56 shown") << 1 << 60;
}

void tst_frm_artikelzutisch::viele_gruppen_und_artikel()
{
    QFETCH(int, gruppen);
    QFETCH(int, artikel);
    // The groups and articles from init() are removed, otherwise they would take up places and
    // shift the expected positions.
    u->sql("DELETE FROM Artikelgruppen");
    u->sql("DELETE FROM Artikeln");
    for (int g = 0; g < gruppen; ++g)
        gruppe_anlegen(1000 + g, QStringLiteral("G%1").arg(g, 2, 10, QChar('0')));
    // Numbers are padded to two digits so that sorting by name equals counting: without padding
    // "A10" would come before "A2". All articles go into group 1000, which sorts first and is
    // therefore the one shown on opening.
    for (int a = 0; a < artikel; ++a)
        artikel_anlegen(5000 + a, QStringLiteral("A%1").arg(a, 2, 10, QChar('0')), 1000, 1.0);
    oeffnen();
    // With 30 groups this gives 24, so btn_kgr[23] must read "G23" and G24 to G29 have no place.
    // With one group it is btn_kgr[0] with "G00". The articles work the same way: 60 are cut to
    // 56, and b[55] reads "A55".
    const int gezeigt_g = std::min(gruppen, 24);
    QCOMPARE(fenster->btn_kgr[size_t(gezeigt_g - 1)]->text(), QStringLiteral("G%1").arg(gezeigt_g - 1, 2, 10, QChar('0')));
    const int gezeigt_a = std::min(artikel, 56);
    QCOMPARE(fenster->b[size_t(gezeigt_a - 1)]->text(), QStringLiteral("A%1").arg(gezeigt_a - 1, 2, 10, QChar('0')));
    // Only when places are left over is there a next button to test for being empty.
    if (gruppen < 24)
        QCOMPARE(fenster->btn_kgr[size_t(gruppen)]->property("tag").toInt(), Tfrm_artikelzutisch::leer);
    if (artikel < 56)
        QCOMPARE(fenster->b[size_t(artikel)]->property("tag").toInt(), Tfrm_artikelzutisch::leer);
}

void tst_frm_artikelzutisch::bestellbon_beim_schliessen()
{
    am_tisch(100, "Cola", 2);
    oeffnen();
    fenster->cb_printbill->setChecked(true);
    // the snapshot is taken when BON is ticked; reopen to take it on opening
    fenster->close();
    // Drops anything recorded by the first closing, so that the count below covers the second
    // opening alone.
    bons.bestellbons.clear();
    fenster->show();
    QVERIFY(QTest::qWaitForWindowActive(fenster));
    // From here the tab goes from two Cola to three, gains two Pils, and loses one Cola again.
    // Cola ends where the snapshot had it, so only Pils remains on the receipt.
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_1"), Qt::LeftButton);
    QTest::mouseClick(artikelknopf("Pils"), Qt::LeftButton);
    QTest::mouseClick(artikelknopf("Pils"), Qt::LeftButton);
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QTest::keyClick(fenster, Qt::Key_F10, Qt::ShiftModifier);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    QTest::mouseClick(fenster->btn_close, Qt::LeftButton);

    QCOMPARE(int(bons.bestellbons.size()), 1);
    const TBestellbon& bon = bons.bestellbons[0];
    QCOMPARE(bon.tisch, 5);
    QCOMPARE(bon.tischlabel, QString("table nr."));
    QCOMPARE(bon.zeit, tz(20, 30));
    QCOMPARE(int(bon.zeilen.size()), 1);
    QCOMPARE(bon.zeilen[0].Artikel, QString("Pils"));
    QCOMPARE(bon.zeilen[0].Menge, 2);
    // The amount of a line is the price of one unit, 3.20, not the 6.40 for both.
    QCOMPARE(bon.zeilen[0].Betrag, 3.20);

    // "BON" is kept for the next opening
    delete fenster;
    // A new object is needed for this check, since the old one would simply still have its box
    // ticked. cleanup() deletes this one.
    fenster = new Tfrm_artikelzutisch;
    QVERIFY(fenster->cb_printbill->isChecked());
}

void tst_frm_artikelzutisch::bestellbon_nicht_gedruckt()
{
    // the window tells of an order receipt that did not come out; the tab stays as booked
    oeffnen();
    fenster->cb_printbill->setChecked(true);
    // The recorder will report this failure when asked to print. It still records the receipt,
    // which is why one is counted below, and the reason given here reappears as the second line of
    // the message.
    bons.antwort = TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QStringLiteral("kein Papier")});
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    QTest::mouseClick(fenster->btn_close, Qt::LeftButton);
    QCOMPARE(int(bons.bestellbons.size()), 1);
    QCOMPARE(u->dialoge.meldungen, QStringList{"The receipt was not printed.\nkein Papier"});
    QCOMPARE(u->wert("SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 5 AND Artikel = 100").toInt(), 1);
}

void tst_frm_artikelzutisch::bon_spaeter_angehakt()
{
    am_tisch(100, "Cola", 2);
    oeffnen();
    // The tick is remembered from one window to the next, so it is taken out explicitly to be sure
    // that no snapshot exists yet.
    fenster->cb_printbill->setChecked(false);
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    // ticking BON now takes the snapshot: only what follows is on the receipt
    fenster->cb_printbill->setChecked(true);
    QTest::keyClick(fenster, Qt::Key_F10, Qt::ShiftModifier);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    fenster->close();
    QCOMPARE(int(bons.bestellbons.size()), 1);
    QCOMPARE(bons.bestellbons[0].zeilen.at(0).Artikel, QString("Cola"));
    // The tab held two Cola, then three when BON was ticked, then two on closing: two minus three
    // gives -1. Measured from the opening the difference would be zero and there would be no
    // receipt.
    QCOMPARE(bons.bestellbons[0].zeilen.at(0).Menge, -1);

    // nothing changed: no receipt
    bons.bestellbons.clear();
    fenster->show();
    fenster->close();
    QVERIFY(bons.bestellbons.empty());
}

void tst_frm_artikelzutisch::deutsch()
{
    oeffnen();
    // Switches the window that is already open to German. No message may appear while doing so.
    fenster->sprache_anwenden(0);
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QCOMPARE(fenster->lbl_dazu->text(), QString("&Hinzufügen"));
    QCOMPARE(fenster->lbl_weg->text(), QString("&Vermindern"));
    QCOMPARE(fenster->btn_close->text(), QString("&Schließen"));
    // the log reads "Vermindern Cola"
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    // The entry is written even though no Cola is on the tab, so this single tap leaves exactly
    // one log row to read.
    fenster->sw_dazu_weg->setChecked(true);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    QCOMPARE(u->wert("SELECT Aktion FROM Protokoll").toString(), QString("Vermindern Cola"));
}

void tst_frm_artikelzutisch::bild()
{
    // the group without a picture shows its text only
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    // Without the environment variable this is an ordinary test that waits for an active window.
    // With it, the window only has to be exposed, and a picture is saved at the end.
    oeffnen(ordner.isEmpty());
    QVERIFY(!fenster->btn_kgr[0]->icon().isNull()); // Bier, picture 1
    QVERIFY(fenster->btn_kgr[1]->icon().isNull());  // Getränke, picture 0
    QVERIFY(!fenster->btn_kgr[2]->icon().isNull());

    if (ordner.isEmpty())
        return;
    // These rows go straight into the database behind the window's back, so it is closed and shown
    // again to load them.
    am_tisch(100, "Cola", 3);
    am_tisch(400, "Chips", 2);
    am_tisch(200, "Pils", 4);
    fenster->close();
    fenster->show();
    QTest::mouseClick(fenster->findChild<QToolButton*>("btn_kgr_2"), Qt::LeftButton);
    QTest::mouseClick(artikelknopf("Cola"), Qt::LeftButton);
    // Lets pending events and repaints run before the window is captured.
    QTest::qWait(200);
    fenster->grab().save(QDir(ordner).filePath("frm_artikelzutisch.png"));
}

QTEST_MAIN(tst_frm_artikelzutisch)
#include "tst_frm_artikelzutisch.moc"
