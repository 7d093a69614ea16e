/*
 * Exercises the floor window on a test database with a settable clock: building tiles from rows,
 * deriving a table's state, dragging, clicks, rights, the gauge, the waiting list and stored
 * settings. A test first writes rows with the small SQL helpers, then opens the floor, which reads
 * them as it is shown, then acts through widgets, sent mouse events or signals, and compares tiles
 * with the database. Rows written after the opening need an announcement or a command before the
 * floor shows them. The environment is declared before the floor, so the floor is destroyed first.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/rechte.h"
#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/programmwerte.h"
#include "floor/bodeneinstellungen.h"
#include "floor/frm_tischeverwaltung.h"
#include "floor/motivation.h"
#include "floor/vermietung.h"
#include "testhilfe/testhilfe.h"

namespace {
// The fixed present for the tests. Running times are worked out against this moment, so the
// expected texts do not depend on when the test runs.
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 30));

// Times are day numbers in which 1.0 is 24 hours. A start above 0 also marks the table as active,
// so callers cannot create a started table that is inactive. Eight decimals keep the time to about
// a millisecond.
void tisch(const TTestumgebung& u, int n, int typ, int winkel = 0, int x = 0, int y = 0, double start = 0.0)
{
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Winkel, XPosition, YPosition, Aktiv, Startzeit) "
                         "VALUES (%1, %2, %3, %4, %5, %6, %7)")
              .arg(n)
              .arg(typ)
              .arg(winkel)
              .arg(x)
              .arg(y)
              .arg(start > 0 ? 1 : 0)
              .arg(start, 0, 'f', 8));
}

// The stop time decides what the player counts as: offene_stoppzeit means still playing, a real
// day number means stopped. The start is a fixed value because the tests here take the running
// time from the table, not from the player.
void spieler(const TTestumgebung& u, int tisch, int nr, double stopp, int kategorie = 1)
{
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Startzeit, Stopzeit, Kategorie) "
                         "VALUES (%1, %2, 'X', 46000, %3, %4)")
              .arg(tisch)
              .arg(nr)
              .arg(stopp, 0, 'f', 6)
              .arg(kategorie));
}

void artikel(const TTestumgebung& u, int tisch, int menge)
{
    u.sql(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Menge) VALUES (%1, 10, %2)").arg(tisch).arg(menge));
}

// Sends press, move and release straight to the widget, so neither the real pointer nor the event
// queue is involved. Points are local to w. Press and move are both mapped before the tile moves,
// so the drag distance is nach - von in local and in global coordinates alike.
void ziehen(QWidget* w, QPoint von, QPoint nach)
{
    QMouseEvent runter(QEvent::MouseButtonPress, von, w->mapToGlobal(von), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &runter);
    // A move event carries no button of its own; the held left button appears only in the buttons
    // state, which is what marks this as a drag.
    QMouseEvent bewegt(QEvent::MouseMove, nach, w->mapToGlobal(nach), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &bewegt);
    QMouseEvent hoch(QEvent::MouseButtonRelease, nach, w->mapToGlobal(nach), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &hoch);
}

// A floor shown on the test database, freed at the end of the test function.
struct TBoden
{
    explicit TBoden(QSize groesse = QSize(1100, 720))
    {
        f = new Tfrm_tischeverwaltung;
        f->resize(groesse);
        f->show();
    }
    ~TBoden() { delete f; }
    // Lets tests write b-> for the floor itself. Where a plain widget pointer is needed, as for
    // key clicks, they pass b.f.
    Tfrm_tischeverwaltung* operator->() const { return f; }
    Tfrm_tischeverwaltung* f;
};
}

class tst_tischeverwaltung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Rights and the light
    // automation live outside the floor window and would otherwise carry over, for example from
    // rechte() or einstellungen_bleiben().
    void init()
    {
        aktuelle_rechte() = TBenutzerrechte{};
        lichtautomatik_setzen(false);
    }
    void kacheln_data();
    void kacheln();
    void fehlender_typ();
    void zustaende();
    void laufzeit_und_startzeit();
    void zugaenglich();
    void ziehen_und_neustart();
    void ziehen_nur_im_verschiebemodus();
    void ziehen_klemmt_am_rand();
    void linksklick_startet_und_rechnet_ab();
    void touchspalte();
    void popup_freigaben();
    void rechte();
    void neutralisieren();
    void loeschen();
    void aenderung_von_aussen();
    void neu_aufbauen();
    void takt_liest_keine_datenbank();
    void motivation();
    void motivation_folgt_preisen();
    void werte_sperren_mit_shift_f2();
    void einstellungen_bleiben();
    void warteliste_hinweis_und_f5();
    void aktueller_tisch_folgt_der_maus();
};

void tst_tischeverwaltung::kacheln_data()
{
    QTest::addColumn<int>("bild");
    QTest::addColumn<int>("winkel");
    QTest::addColumn<QSize>("groesse");
    // The angle here is 1, not 90, and the tile still stands upright: a nonzero angle is enough.
    // The row "Tisch" below has 90 and keeps its 75 x 87, so the angle does not change that
    // picture's size.
    QTest::newRow("Billardtisch stehend") << 1 << 1 << QSize(88, 142);
    QTest::newRow("Billardtisch liegend") << 1 << 0 << QSize(150, 82);
    QTest::newRow("Billard") << 2 << 0 << QSize(75, 87);
    QTest::newRow("Tisch") << 3 << 90 << QSize(75, 87);
    QTest::newRow("Dart") << 4 << 0 << QSize(75, 87);
    QTest::newRow("PC") << 5 << 0 << QSize(75, 87);
    QTest::newRow("Barhocker") << 6 << 0 << QSize(75, 87);
}

void tst_tischeverwaltung::kacheln()
{
    QFETCH(int, bild);
    QFETCH(int, winkel);
    QFETCH(QSize, groesse);
    TTestumgebung u(jetzt_test);
    u.sql(QStringLiteral("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild, EinSpieler) VALUES (9, 'Typ', %1, 7.5)").arg(bild));
    // The stored x of -5 lies outside the floor and is expected to come out as 0, while table 6
    // keeps its place unchanged.
    tisch(u, 5, 9, winkel, -5, 0);
    tisch(u, 6, 9, winkel, 300, 120);
    TBoden b;
    ttisch* k = b->kachel(5);
    QVERIFY(k);
    QCOMPARE(k->size(), groesse);
    QCOMPARE(k->pos(), QPoint(0, 0));
    QCOMPARE(b->kachel(6)->pos(), QPoint(300, 120));
    QCOMPARE(k->lbl_tischnummer->text(), QString("5"));
    QCOMPARE(k->lbl_tischconst->text(), QString("Typ"));
    QCOMPARE(k->stundenpreis, 7.5);
    QVERIFY(!k->imagetisch->pixmap().isNull());
    QCOMPARE(k->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    QVERIFY(!k->pnl_status->isVisible());
    // A number without a table gives a null pointer, so callers have to check before using the
    // tile.
    QVERIFY(b->kachel(7) == nullptr);
}

void tst_tischeverwaltung::fehlender_typ()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    // Type 42 does not exist. The tile is built all the same, with "Fehler" as its type and a
    // price of 0, so the table stays reachable; table 4 has a valid type and adds no message.
    tisch(u, 3, 42);
    tisch(u, 4, 1);
    TBoden b;
    QCOMPARE(u.dialoge.meldungen, QStringList{"Tischtyp nicht gefunden"});
    QVERIFY(b->kachel(3));
    QCOMPARE(b->kachel(3)->lbl_tischconst->text(), QString("Fehler"));
    QCOMPARE(b->kachel(3)->stundenpreis, 0.0);
    // showing again leaves existing tiles alone and asks nothing
    b->hide();
    b->show();
    QCOMPARE(u.dialoge.meldungen.size(), 1);
}

void tst_tischeverwaltung::zustaende()
{
    TTestumgebung u(jetzt_test);
    const double start = zu_tageszahl(jetzt_test.addSecs(-3600));
    for (int n = 1; n <= 5; ++n)
        tisch(u, n, 1, 0, 0, 0, n <= 3 ? start : 0.0);
    spieler(u, 1, 1, offene_stoppzeit);
    spieler(u, 1, 2, 46372.6);       // 1: one playing, one stopped
    spieler(u, 2, 1, 46372.6);       // 2: stopped only
    spieler(u, 3, 1, 46372.6, 5);    // 3: billed earlier, articles open
    artikel(u, 3, 2);
    artikel(u, 5, 0);                // 5: articles summing to 0
    TBoden b;
    QCOMPARE(b->kachel(1)->zustand(), std::optional<TTischzustand>(TTischzustand::spielend));
    // One open player outweighs the stopped one for the state, and only open players are counted,
    // hence 1 and not 2.
    QCOMPARE(b->kachel(1)->lbl_spielerzahl->text(), QString("1"));
    QCOMPARE(b->kachel(1)->hintergrund(), QColor(Qt::red));
    QVERIFY(b->kachel(1)->pnl_status->isVisible());
    QCOMPARE(b->kachel(2)->zustand(), std::optional<TTischzustand>(TTischzustand::gestoppt));
    QCOMPARE(b->kachel(2)->hintergrund(), QColor(Qt::yellow));
    // With nobody playing the count is an empty text, not "0".
    QCOMPARE(b->kachel(2)->lbl_spielerzahl->text(), QString());
    // The player of category 5 does not make the table yellow; what remains is the open articles,
    // and they decide the state.
    QCOMPARE(b->kachel(3)->zustand(), std::optional<TTischzustand>(TTischzustand::artikel));
    QCOMPARE(b->kachel(3)->hintergrund(), QColor(Qt::cyan));
    QCOMPARE(b->kachel(4)->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    // The articles are judged by their summed quantity, not by whether rows exist: a sum of 0
    // leaves the table free.
    QCOMPARE(b->kachel(5)->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    QVERIFY(!b->kachel(5)->pnl_status->isVisible());
}

void tst_tischeverwaltung::laufzeit_und_startzeit()
{
    TTestumgebung u(jetzt_test);
    // 25 hours and 10 minutes, chosen to go past a full day. The display shows hours and minutes
    // of the day only, so 01:10 is expected rather than 25:10.
    const double start = zu_tageszahl(jetzt_test.addSecs(-(25 * 3600 + 10 * 60)));
    tisch(u, 1, 1, 0, 0, 0, start);
    spieler(u, 1, 1, offene_stoppzeit);
    tisch(u, 2, 1);
    TBoden b;
    b->tick();
    QCOMPARE(b->kachel(1)->lbl_laufzeit->text(), QString("01:10"));
    // The expected text comes from the same formatting function and setting, so the check holds
    // with a 12-hour and with a 24-hour clock.
    QCOMPARE(b->kachel(1)->lbl_startzeit->text(), uhrzeit_text(start, zeigt_ampm()));
    QCOMPARE(b->kachel(2)->lbl_startzeit->text(), QString("00:00"));
    QCOMPARE(b->kachel(2)->lbl_laufzeit->text(), QString("00:00"));
    // The clock only moves when told to. Five minutes more turn 01:10 into 01:15, while the table
    // without a start stays at 00:00.
    u.uhr.vorstellen(5 * 60);
    b->tick();
    QCOMPARE(b->kachel(1)->lbl_laufzeit->text(), QString("01:15"));
    QCOMPARE(b->kachel(2)->lbl_laufzeit->text(), QString("00:00"));
}

void tst_tischeverwaltung::zugaenglich()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    // 17:05 to the fixed present of 18:30 gives the 01:25 looked for in the description.
    const double start = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(17, 5)));
    tisch(u, 5, 1, 0, 0, 0, start);
    spieler(u, 5, 1, offene_stoppzeit);
    spieler(u, 5, 2, offene_stoppzeit);
    TBoden b;
    b->tick();
    ttisch* k = b->kachel(5);
    QCOMPARE(k->accessibleName(), QString("Tisch 5"));
    const QString d = k->accessibleDescription();
    QVERIFY2(d.contains("Pool") && d.contains("spielt") && d.contains("2 Spieler") && d.contains(k->lbl_startzeit->text())
                 && d.contains("01:25"),
             qPrintable(d));
    sprache_schreiben(1);
    // Storing the language does not by itself retext an open window here; the test applies it to
    // the existing floor, and the names of existing tiles must follow.
    b->sprache_anwenden(1);
    QCOMPARE(k->accessibleName(), QString("Table 5"));
    QVERIFY(k->accessibleDescription().contains("playing"));
}

void tst_tischeverwaltung::ziehen_und_neustart()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2, 1, 0, 100, 100);
    {
        TBoden b;
        b->fixiert_setzen(false);
        // The distance is (50, 25), so the tile goes from (100, 100) to (150, 125).
        ziehen(b->kachel(2), QPoint(20, 20), QPoint(70, 45));
        QCOMPARE(b->kachel(2)->pos(), QPoint(150, 125));
        QCOMPARE(u.wert("SELECT XPosition FROM Tische").toInt(), 100); // not stored while moving
        b->sw_fix->click();
        QVERIFY(b->fixiert());
        QCOMPARE(u.wert("SELECT XPosition || ',' || YPosition FROM Tische").toString(), QString("150,125"));
        b->fixiert_setzen(false);
        // Ten more to the right, to x = 160. This time the floor is not fixed again, so only
        // closing can have stored it.
        ziehen(b->kachel(2), QPoint(20, 20), QPoint(30, 20));
        b->close(); // closing stores the places too
    }
    QCOMPARE(u.wert("SELECT XPosition || ',' || YPosition FROM Tische").toString(), QString("160,125"));
    TBoden neu;
    QCOMPARE(neu->kachel(2)->pos(), QPoint(160, 125));
}

void tst_tischeverwaltung::ziehen_nur_im_verschiebemodus()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2, 1, 0, 100, 100);
    TBoden b;
    // A floor opens fixed, and then the same drag that works above must leave the tile where it
    // is.
    QVERIFY(b->fixiert());
    ziehen(b->kachel(2), QPoint(20, 20), QPoint(70, 45));
    QCOMPARE(b->kachel(2)->pos(), QPoint(100, 100));
    // shift held is not a drag
    b->fixiert_setzen(false);
    ttisch* k = b->kachel(2);
    QMouseEvent runter(QEvent::MouseButtonPress, QPointF(20, 20), k->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                       Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(k, &runter);
    QMouseEvent bewegt(QEvent::MouseMove, QPointF(60, 60), k->mapToGlobal(QPointF(60, 60)), Qt::NoButton, Qt::LeftButton,
                       Qt::ShiftModifier);
    QApplication::sendEvent(k, &bewegt);
    QCOMPARE(k->pos(), QPoint(100, 100));
}

void tst_tischeverwaltung::ziehen_klemmt_am_rand()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2, 1, 0, 600, 100);
    TBoden b;
    // A fixed size makes the limit independent of the window's layout and of the screen.
    b->boden()->setFixedSize(805, 600);
    b->fixiert_setzen(false);
    // The drag asks for x = 600 + 200 = 800 but stops at 672. The next one asks for y = 100 - 420
    // = -320 and stops at 2.
    ziehen(b->kachel(2), QPoint(20, 20), QPoint(220, 20));
    QCOMPARE(b->kachel(2)->pos(), QPoint(672, 100));
    ziehen(b->kachel(2), QPoint(20, 20), QPoint(20, -400));
    QCOMPARE(b->kachel(2)->pos(), QPoint(672, 2));
}

void tst_tischeverwaltung::linksklick_startet_und_rechnet_ab()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    // The quick start takes its number of players from this option; the 2 guests counted further
    // down come from it.
    programmwerte().optionen.rg_schnellstart = 2;
    QList<int> abgerechnet;
    // Stands in for the billing window: the registered function only notes the table number. It
    // holds a reference to the local list, so it must not be called after this function has ended.
    fensterregister().anmelden_tisch("frm_spielerabrechnen", [&](QWidget*, int t) { abgerechnet << t; });
    tisch(u, 1, 1, 0, 0, 0);
    // Starts at x = 200, clear of the first tile, which is 150 wide.
    tisch(u, 2, 1, 0, 200, 0, 46372.5);
    spieler(u, 2, 1, 46372.6); // stopped: yellow
    TBoden b;
    // without the shortcut a left click does nothing
    QTest::mouseClick(b->kachel(1), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 1").toInt(), 0);

    b->fixiert_setzen(false);
    b->cb_abkuerzen->setChecked(true);
    QVERIFY(b->fixiert()); // the shortcut fixes the floor
    // A free table is started by the click, whereas the clicks on yellow and red tables below lead
    // to billing.
    QTest::mouseClick(b->kachel(1), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 1 AND Name = 'Gast'").toInt(), 2);
    QCOMPARE(b->kachel(1)->zustand(), std::optional<TTischzustand>(TTischzustand::spielend));
    QCOMPARE(b->kachel(1)->lbl_spielerzahl->text(), QString("2"));
    QVERIFY(abgerechnet.isEmpty());

    QTest::mouseClick(b->kachel(2), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(abgerechnet, QList<int>{2});
    // a red table is billed as well, a right button release starts nothing
    QTest::mouseClick(b->kachel(1), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(abgerechnet, (QList<int>{2, 1}));
}

void tst_tischeverwaltung::touchspalte()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 4, 1, 0, 0, 0, 46372.5);
    spieler(u, 4, 1, offene_stoppzeit);
    artikel(u, 4, 3);
    TBoden b;
    QVERIFY(b->pnl_licht->isVisible());
    QVERIFY(!b->pnl_ts->isVisible());
    b->rg_ts_ts->click();
    QVERIFY(b->pnl_ts->isVisible());
    QVERIFY(!b->pnl_licht->isVisible());

    b->btn_tsstarten_1->click();
    b->btn_tsneutral->click();
    QCOMPARE(b->tischaktion_gewaehlt(), b->btn_tsneutral); // one button down at a time
    QVERIFY(!b->btn_tsstarten_1->isChecked());
    // A chosen action works on the table clicked next and is then released, so one press serves
    // one table. Here it clears the player and the articles together, although the left-click
    // shortcut was never switched on.
    QTest::mouseClick(b->kachel(4), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 4").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 0);
    QCOMPARE(b->kachel(4)->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    QVERIFY(b->tischaktion_gewaehlt() == nullptr);

    b->btn_tsstarten_2->click();
    QTest::mouseClick(b->kachel(4), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 4").toInt(), 2);
    QVERIFY(b->tischaktion_gewaehlt() == nullptr);
}

void tst_tischeverwaltung::popup_freigaben()
{
    TTestumgebung u(jetzt_test);
    TBoden b;
    // commands of windows that do not exist yet stay disabled, the floor's own work
    QVERIFY(!b->pm_spieleradd->isEnabled());
    QVERIFY(!b->pm_spielerentfernen->isEnabled());
    QVERIFY(!b->pm_defsnackss->isEnabled());
    QVERIFY(!b->btn_tsstarten->isEnabled());
    QVERIFY(!b->pm_drinkss->isEnabled());
    QVERIFY(b->pm_quickstart1->isEnabled());
    QVERIFY(b->pm_quickstart2->isEnabled());
    QVERIFY(b->pm_neutrals->isEnabled());
    QVERIFY(b->pm_loeschens->isEnabled());
    QVERIFY(b->pm_lichteins->isEnabled());
    QVERIFY(b->btn_erzeugen->isVisible());
    // Once a window is registered under this name, evaluating the commands again enables both ways
    // to it, in the popup menu and in the touch column.
    fensterregister().anmelden_tisch("frm_artikelzutisch", [](QWidget*, int) {});
    b->befehle_freigeben();
    QVERIFY(b->pm_drinkss->isEnabled());
    QVERIFY(b->btn_tsdrinks->isEnabled());
}

void tst_tischeverwaltung::rechte()
{
    TTestumgebung u(jetzt_test);
    // The rights are set before the floor is built, so the checks concern what a fresh floor
    // offers. Being no administrator has to be included, and the withdrawn rights are indexed by
    // their enum value.
    aktuelle_rechte().administrator = false;
    aktuelle_rechte().recht[size_t(TRecht::Loeschen)] = false;
    aktuelle_rechte().recht[size_t(TRecht::Abrechnung)] = false;
    aktuelle_rechte().recht[size_t(TRecht::Neutralisieren)] = false;
    aktuelle_rechte().recht[size_t(TRecht::Lichteinundaus)] = false;
    TBoden b;
    QVERIFY(!b->pm_loeschens->isEnabled());
    // The creating button is hidden altogether, while the other commands stay in sight but
    // disabled.
    QVERIFY(!b->btn_erzeugen->isVisible());
    QVERIFY(!b->sw_fix->isEnabled());
    QVERIFY(!b->cb_abkuerzen->isEnabled());
    QVERIFY(!b->pm_quickstart1->isEnabled());
    QVERIFY(!b->btn_tsstarten_2->isEnabled());
    QVERIFY(!b->pm_neutrals->isEnabled());
    QVERIFY(!b->btn_tsneutral->isEnabled());
    QVERIFY(!b->pm_lichtauss->isEnabled());
    QVERIFY(!b->cb_lichtautomatik->isEnabled());
}

void tst_tischeverwaltung::neutralisieren()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 5, 1, 0, 0, 0, 46372.5);
    spieler(u, 5, 1, offene_stoppzeit);
    spieler(u, 5, 2, offene_stoppzeit);
    spieler(u, 5, 3, offene_stoppzeit);
    artikel(u, 5, 2);
    TBoden b;
    b->tick();
    QCOMPARE(b->kachel(5)->zustand(), std::optional<TTischzustand>(TTischzustand::spielend));
    // Menu commands act on the current table, which is held as text; an empty text means that
    // there is none.
    b->aktueller_tisch_setzen("5");
    b->pm_neutrals->trigger();
    ttisch* k = b->kachel(5);
    QCOMPARE(k->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    QCOMPARE(k->lbl_startzeit->text(), QString("00:00"));
    QCOMPARE(k->lbl_laufzeit->text(), QString("00:00"));
    QCOMPARE(k->lbl_spielerzahl->text(), QString());
    QCOMPARE(k->startzeit, 0.0);
    QVERIFY(!k->pnl_status->isVisible());
    // The command also gives up the current table, so a following command cannot hit it by
    // accident.
    QCOMPARE(b->aktueller_tisch(), QString());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Protokoll").toInt(), 1);
}

void tst_tischeverwaltung::loeschen()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    tisch(u, 5, 1);
    tisch(u, 6, 1, 0, 200, 0);
    // Table 6 was never started, yet open articles alone are enough for it to count as active and
    // to refuse deletion.
    artikel(u, 6, 1);
    TBoden b;
    b->aktueller_tisch_setzen("6");
    b->pm_loeschens->trigger();
    QCOMPARE(u.dialoge.meldungen, QStringList{"aktiver Tisch kann nicht gelöscht werden"});
    QVERIFY(b->kachel(6));

    b->aktueller_tisch_setzen("5");
    // Answers are queued before the command that asks for them. The first is a refusal, which must
    // leave both the tile and the current table as they were.
    u.dialoge.antworten.enqueue(false);
    b->pm_loeschens->trigger();
    QVERIFY(b->kachel(5));
    QCOMPARE(b->aktueller_tisch(), QString("5"));

    u.dialoge.antworten.enqueue(true);
    b->pm_loeschens->trigger();
    QVERIFY(b->kachel(5) == nullptr);
    QCOMPARE(b->aktueller_tisch(), QString());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische WHERE Tischnummer = 5").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Protokoll WHERE Tisch = 5").toInt(), 2);
}

void tst_tischeverwaltung::aenderung_von_aussen()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 8, 1);
    TBoden b;
    QCOMPARE(b->kachel(8)->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    // another window starts the table and announces it
    const double t = zu_tageszahl(jetzt_test.addSecs(-600));
    // The order matters: player and start have to be in the database before the announcement,
    // because the floor takes the new state from there.
    spieler(u, 8, 1, offene_stoppzeit);
    QCOMPARE(tisch_aktivieren(8, t), TAktivierung::aktiviert);
    tischanzeige_aktualisieren(8);
    QCOMPARE(b->kachel(8)->zustand(), std::optional<TTischzustand>(TTischzustand::spielend));
    QCOMPARE(b->kachel(8)->lbl_spielerzahl->text(), QString("1"));
    QCOMPARE(b->kachel(8)->lbl_startzeit->text(), uhrzeit_text(t, zeigt_ampm()));
    // 600 seconds give 00:10 without a call of tick(): the announcement brings the running time up
    // to date as well.
    QCOMPARE(b->kachel(8)->lbl_laufzeit->text(), QString("00:10"));
}

void tst_tischeverwaltung::neu_aufbauen()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 1, 1, 0, 50, 60);
    TBoden b;
    ttisch* alt = b->kachel(1);
    QCOMPARE(alt->size(), QSize(150, 82));
    u.sql("UPDATE Tische SET Winkel = 90");
    Q_EMIT benachrichtiger().boden_neu_aufbauen();
    QVERIFY(b->isVisible());
    QVERIFY(b->kachel(1));
    // The tile is looked up again instead of using alt, as a rebuild may replace it. The new angle
    // swaps the lying 150 x 82 for the standing 88 x 142; the place stays.
    QCOMPARE(b->kachel(1)->size(), QSize(88, 142));
    QCOMPARE(b->kachel(1)->pos(), QPoint(50, 60));
}

void tst_tischeverwaltung::takt_liest_keine_datenbank()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 1, 1, 0, 0, 0, zu_tageszahl(jetzt_test.addSecs(-120)));
    spieler(u, 1, 1, offene_stoppzeit);
    TBoden b;
    // From here on a query could only fail. tick() has to manage with the start time the tiles
    // already hold: 2 minutes at opening plus 3 steps of 60 seconds give 00:05.
    datenbank_schliessen();
    for (int i = 0; i < 3; ++i) {
        u.uhr.vorstellen(60);
        b->tick();
    }
    QCOMPARE(b->kachel(1)->lbl_laufzeit->text(), QString("00:05"));
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_tischeverwaltung::motivation()
{
    TTestumgebung u(jetzt_test);
    u.sql("INSERT INTO Tischabrechnung (Tischnummer, Betrag, DrinksundSnacks, Abgerechnet) VALUES (1, 200, 100, 0)");
    {
        TBoden b;
        QVERIFY(!b->pnl_motivation->isVisible());
    }
    // The option is read when a floor is opened, so a new one is needed to see the panel.
    programmwerte().optionen.cb_motivation = true;
    TBoden b;
    QVERIFY(b->pnl_motivation->isVisible());
    // The gauge shows a stretched share of articles, not the share itself. 100 of 300 is 33.3 %
    // and reads 21; 300 of 500 is 60 % and reads 88. Together with the 62 for 50 % in the next
    // test, the readings fit 2.5 * share - 62.5, with halves rounded to the even number.
    QCOMPARE(b->pr_motivation->value(), 21);
    QVERIFY(!b->lbl_bonus->isVisible());
    u.sql("UPDATE Tischabrechnung SET DrinksundSnacks = 300");
    b->motivation_berechnen();
    QCOMPARE(b->pr_motivation->value(), 88);
    QVERIFY(b->lbl_bonus->isVisible());
}

// A running rent counts at the type's price as stored now: a price change
// reaches the gauge when it is announced, without building the floor anew.
void tst_tischeverwaltung::motivation_folgt_preisen()
{
    TTestumgebung u(jetzt_test);
    u.sql("INSERT INTO Tischabrechnung (Tischnummer, Betrag, DrinksundSnacks, Abgerechnet) VALUES (1, 0, 100, 0)");
    u.sql("UPDATE Tischfarben SET EinSpieler = 50 WHERE TypNr = 1");
    // Two hours as a fraction of a day. At 50 an hour this is a running rent of 100, equal to the
    // 100 in articles.
    tisch(u, 1, 1, 0, 0, 0, zu_tageszahl(jetzt_test) - 2.0 / 24.0);
    spieler(u, 1, 1, offene_stoppzeit);
    programmwerte().optionen.cb_motivation = true;
    TBoden b;
    const ttisch* kachel = b->kachel(1);
    QVERIFY(kachel);
    QCOMPARE(b->pr_motivation->value(), 62); // 100 rent and 100 articles: 50 %
    u.sql("UPDATE Tischfarben SET EinSpieler = 0 WHERE TypNr = 1");
    Q_EMIT benachrichtiger().preise_geaendert();
    QCOMPARE(b->kachel(1), kachel); // the same tile
    // At a price of 0 the running rent vanishes and articles make up the whole turnover, so both
    // the gauge and the percentage reach 100.
    QCOMPARE(b->pr_motivation->value(), 100);
    QCOMPARE(b->lbl_prozent->text(), prozent_text(100.0));
}

void tst_tischeverwaltung::werte_sperren_mit_shift_f2()
{
    TTestumgebung u(jetzt_test);
    TBoden b;
    b->activateWindow();
    // The key is meant for the active window, so the test waits for the activation before sending
    // it.
    QVERIFY(QTest::qWaitForWindowActive(b.f));
    QVERIFY(b->ed_bonuslevel->isReadOnly());
    // The same key toggles: the first press unlocks the value fields, the second locks them again.
    QTest::keyClick(b.f, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(!b->ed_bonuslevel->isReadOnly());
    QVERIFY(!b->ed_plusminus->isReadOnly());
    QTest::keyClick(b.f, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(b->ed_plusminus->isReadOnly());
}

void tst_tischeverwaltung::einstellungen_bleiben()
{
    TTestumgebung u(jetzt_test);
    {
        TBoden b;
        b->cb_lichtautomatik->setChecked(true);
        QVERIFY(lichtautomatik_an());
        b->rg_ts_ts->click();
        b->ed_bonuslevel->setValue(60);
        b->close();
    }
    // Switched off between the two floors, so that finding it on again proves that opening
    // restored it from the stored settings.
    lichtautomatik_setzen(false);
    // Read, change one value, write back: the record is written as a whole, so starting from an
    // empty one would lose what the first floor stored. The three colour parts differ so that
    // swapped channels would be noticed.
    TBodeneinstellungen e = bodeneinstellungen_lesen();
    e.cb_background = QColor(0x33, 0x22, 0x11);
    bodeneinstellungen_schreiben(e);
    TBoden b;
    QCOMPARE(b->boden()->palette().color(QPalette::Window), QColor(0x33, 0x22, 0x11));
    QVERIFY(b->cb_lichtautomatik->isChecked());
    QVERIFY(lichtautomatik_an());
    QVERIFY(b->rg_ts_ts->isChecked());
    QVERIFY(b->pnl_ts->isVisible());
    QCOMPARE(b->ed_bonuslevel->value(), 60);
}

void tst_tischeverwaltung::warteliste_hinweis_und_f5()
{
    TTestumgebung u(jetzt_test);
    QList<int> geoeffnet;
    // Records which table number F5 hands over; it should be the current table.
    fensterregister().anmelden_tisch("frm_warteliste", [&](QWidget*, int t) { geoeffnet << t; });
    tisch(u, 1, 1);
    u.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Eva', 46372.7)");
    TBoden b;
    QVERIFY(QTest::qWaitForWindowActive(b.f));
    // The notice needs both a waiting entry and a free table of the type asked for: Eva waits for
    // Pool, and table 1 is a free Pool table.
    QVERIFY(b->pnl_tischfrei->isVisible());
    QVERIFY(b->im_smile->isVisible());
    b->tick();
    QVERIFY(!b->im_smile->isVisible()); // the face blinks
    b->tick();
    QVERIFY(b->im_smile->isVisible());

    b->aktueller_tisch_setzen("1");
    QTest::keyClick(b.f, Qt::Key_F5);
    QCOMPARE(geoeffnet, QList<int>{1});
    // the table now plays: nobody waiting can be served any more
    b->befehl_schnellstart(1);
    QVERIFY(!b->pnl_tischfrei->isVisible());
}

void tst_tischeverwaltung::aktueller_tisch_folgt_der_maus()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 9, 1, 0, 100, 100);
    TBoden b;
    ttisch* k = b->kachel(9);
    // Moving over a tile with no button pressed is enough to make its table the current one.
    QMouseEvent ueber(QEvent::MouseMove, QPointF(10, 10), k->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(k, &ueber);
    QCOMPARE(b->aktueller_tisch(), QString("9"));
    // over the floor with the left button held the table stays current
    QMouseEvent gehalten(QEvent::MouseMove, QPointF(5, 5), b->boden()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b->boden(), &gehalten);
    QCOMPARE(b->aktueller_tisch(), QString("9"));
    QMouseEvent daneben(QEvent::MouseMove, QPointF(5, 5), b->boden()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b->boden(), &daneben);
    QCOMPARE(b->aktueller_tisch(), QString());
}

// Needs a full QApplication because widgets are shown. The moc output is included after it since
// the class with Q_OBJECT is defined in a .cpp.
QTEST_MAIN(tst_tischeverwaltung)
#include "tst_tischeverwaltung.moc"
