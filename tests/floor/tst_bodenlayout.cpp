/*
 * Covers the placing of table tiles on the floor plan and the settings of that floor. The first
 * tests are pure calculations: picture and angle give a kind of tile, the kind gives its size, and
 * positions are limited to the floor. The others write a TBodeneinstellungen in a fresh
 * environment and read it back, to see which values last and which give way to their defaults.
 */
#include <QTest>

#include "floor/bodeneinstellungen.h"
#include "floor/bodenlayout.h"
#include "testhilfe/testhilfe.h"

class tst_bodenlayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void art_data();
    void art();
    void startposition_data();
    void startposition();
    void klemmen_data();
    void klemmen();
    void einstellungen_vorgaben();
    void einstellungen_bleiben();
    void einstellungen_ungueltig();
};

// The angle matters for picture 1 alone: 0 gives the horizontal tile, 1 and 90 the vertical one.
// Picture 2 stays small even at 90.
void tst_bodenlayout::art_data()
{
    QTest::addColumn<int>("bild");
    QTest::addColumn<int>("winkel");
    QTest::addColumn<int>("art");
    QTest::addColumn<QSize>("groesse");
    QTest::newRow("Billardtisch Winkel 1") << 1 << 1 << int(TKachelart::vertikal) << QSize(88, 142);
    QTest::newRow("Billardtisch Winkel 90") << 1 << 90 << int(TKachelart::vertikal) << QSize(88, 142);
    QTest::newRow("Billardtisch liegend") << 1 << 0 << int(TKachelart::horizontal) << QSize(150, 82);
    QTest::newRow("Billard") << 2 << 90 << int(TKachelart::klein) << QSize(75, 87);
    QTest::newRow("Dart") << 4 << 0 << int(TKachelart::klein) << QSize(75, 87);
    QTest::newRow("Barhocker") << 6 << 0 << int(TKachelart::klein) << QSize(75, 87);
}

void tst_bodenlayout::art()
{
    QFETCH(int, bild);
    QFETCH(int, winkel);
    QFETCH(int, art);
    QFETCH(QSize, groesse);
    QCOMPARE(int(kachelart(bild, winkel)), art);
    QCOMPARE(kachelmasse(kachelart(bild, winkel)).groesse, groesse);
}

// Each axis is treated by itself: a negative value becomes 0 and the other coordinate is kept, so
// (40, -1) gives (40, 0).
void tst_bodenlayout::startposition_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("-5, 0") << -5 << 0 << QPoint(0, 0);
    QTest::newRow("120, 300") << 120 << 300 << QPoint(120, 300);
    QTest::newRow("40, -1") << 40 << -1 << QPoint(40, 0);
}

void tst_bodenlayout::startposition()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, pos);
    QCOMPARE(kachel_startposition(x, y), pos);
}

// On a floor of 805 by 600 the position is held within 0 to 672 across and 2 to 445 down. So (700,
// 100) moves to x 672, and (10, 500) to y 445. The top limit is 2, unlike the start position,
// which may be 0. No kind of tile is passed in, so the limits are the same for small and large
// ones.
void tst_bodenlayout::klemmen_data()
{
    QTest::addColumn<QPoint>("gewuenscht");
    QTest::addColumn<QSize>("boden");
    QTest::addColumn<QPoint>("erwartet");
    QTest::newRow("innen") << QPoint(100, 200) << QSize(805, 600) << QPoint(100, 200);
    QTest::newRow("rechts hinaus bei 805") << QPoint(700, 100) << QSize(805, 600) << QPoint(672, 100);
    QTest::newRow("genau 672") << QPoint(672, 100) << QSize(805, 600) << QPoint(672, 100);
    QTest::newRow("oben hinaus") << QPoint(10, 1) << QSize(805, 600) << QPoint(10, 2);
    QTest::newRow("links hinaus") << QPoint(-30, 50) << QSize(805, 600) << QPoint(0, 50);
    QTest::newRow("unten hinaus") << QPoint(10, 500) << QSize(805, 600) << QPoint(10, 445);
}

void tst_bodenlayout::klemmen()
{
    QFETCH(QPoint, gewuenscht);
    QFETCH(QSize, boden);
    QFETCH(QPoint, erwartet);
    QCOMPARE(kachel_klemmen(gewuenscht, boden), erwartet);
}

// Nothing has been written yet, so these are the defaults; einstellungen_ungueltig() expects three
// of them again.
void tst_bodenlayout::einstellungen_vorgaben()
{
    TTestumgebung u({}, false);
    const TBodeneinstellungen e = bodeneinstellungen_lesen();
    QCOMPARE(e.cb_background, QColor(0, 128, 128));
    QCOMPARE(e.ed_bonuslevel, 45);
    QCOMPARE(e.ed_plusminus, 20);
    QCOMPARE(e.rg_ts, 0);
    QVERIFY(!e.cb_lichtautomatik);
    QVERIFY(!e.cb_abkuerzen);
    // Both coordinates are -1 as long as no position has been stored.
    QCOMPARE(e.pnl_motivation, QPoint(-1, -1));
}

void tst_bodenlayout::einstellungen_bleiben()
{
    TTestumgebung u({}, false);
    TBodeneinstellungen e;
    e.cb_lichtautomatik = true;
    e.cb_background = QColor(10, 20, 30);
    e.cb_abkuerzen = true;
    e.rg_ts = 1;
    e.pnl_motivation = QPoint(400, 300);
    // 0 and 100 are valid values at the edge of their ranges and must come back unchanged instead
    // of being taken for unset.
    e.ed_bonuslevel = 0;
    e.ed_plusminus = 100;
    e.werte_gesperrt = false;
    bodeneinstellungen_schreiben(e);
    const TBodeneinstellungen g = bodeneinstellungen_lesen();
    QCOMPARE(g.cb_lichtautomatik, true);
    QCOMPARE(g.cb_background, QColor(10, 20, 30));
    QCOMPARE(g.cb_abkuerzen, true);
    QCOMPARE(g.rg_ts, 1);
    QCOMPARE(g.pnl_motivation, QPoint(400, 300));
    QCOMPARE(g.ed_bonuslevel, 0);
    QCOMPARE(g.ed_plusminus, 100);
    QCOMPARE(g.werte_gesperrt, false);
}

// A value out of range comes back as its default and not as the nearest limit: 101 reads as 45,
// not 100. Note that 0 is wrong for ed_plusminus but valid for ed_bonuslevel.
void tst_bodenlayout::einstellungen_ungueltig()
{
    TTestumgebung u({}, false);
    TBodeneinstellungen e;
    e.ed_plusminus = 0; // the span must be 1..100
    e.ed_bonuslevel = 101;
    e.rg_ts = 5;
    bodeneinstellungen_schreiben(e);
    const TBodeneinstellungen g = bodeneinstellungen_lesen();
    QCOMPARE(g.ed_plusminus, 20);
    QCOMPARE(g.ed_bonuslevel, 45);
    QCOMPARE(g.rg_ts, 0);
}

// QColor, QPoint and QSize are plain values, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(tst_bodenlayout)
#include "tst_bodenlayout.moc"
