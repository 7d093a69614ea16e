/*
 * Fills Tischstat with playing times and checks what the statistics window makes of them: the
 * total as text, each table's share as a bar, and the same shares as label texts and accessible
 * description. The window reads its data by itself when it is built or shown; laden() reads it
 * again after later inserts. Texts and axes are checked on the QChart inside the chart view, with
 * and without data.
 */
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QValueAxis>

#include "abschlussfixture.h"
#include "accounting/frm_tischstatistik.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The statistics window: one red bar per table with its share, the total in
// hours and minutes, the axis titles and the chart title.
class tst_frm_tischstatistik : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void balken_und_gesamt();
    void leer();
    void texte();
};

void tst_frm_tischstatistik::balken_und_gesamt()
{
    TTestumgebung u;
    // 90 and 30 minutes add up to 120, so the total reads 2 h and 0 min, and the shares are 90/120
    // = 75% and 30/120 = 25%.
    mit("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 90, 46000), (2, 30, 46000)");
    Tfrm_tischstatistik f;
    f.show();
    QCOMPARE(f.ed_gesamt->text(), QString("2 h & 0 min"));
    QCOMPARE(f.balkentexte(), (QStringList{"75%", "25%"}));
    QChart* c = qobject_cast<QChartView*>(f.ch_tischzeiten)->chart();
    QCOMPARE(c->series().size(), 1);
    auto* reihe = static_cast<QBarSeries*>(c->series().first());
    QCOMPARE(reihe->barSets().size(), 1);
    QBarSet* satz = reihe->barSets().first();
    QCOMPARE(satz->count(), 2);
    // The bars hold percentages, not minutes.
    QCOMPARE(satz->at(0), 75.0);
    QCOMPARE(satz->at(1), 25.0);
    QCOMPARE(satz->color(), QColor(Qt::red));
    QVERIFY(reihe->isLabelsVisible());
    auto* x = static_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).first());
    QCOMPARE(x->categories(), (QStringList{"1", "2"}));
    QCOMPARE(f.ch_tischzeiten->accessibleDescription(), QString("1: 75%, 2: 25%"));

    const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER");
    if (!bilder.isEmpty()) {
        // The extra tables serve only the optional picture. They are inserted after the checks, as
        // they would change the total and every share.
        mit("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (3, 47, 46000), (4, 133, 46000), "
            "(5, 12, 46000), (7, 64, 46000)");
        f.laden();
        QDir().mkpath(bilder);
        f.grab().save(bilder + "/tischstatistik.png");
    }
}

void tst_frm_tischstatistik::leer()
{
    TTestumgebung u;
    Tfrm_tischstatistik f;
    f.show();
    QCOMPARE(f.ed_gesamt->text(), QString("0 h & 0 min"));
    // With no playing time there is no total to divide by; the chart is expected to have no series
    // at all, not bars of height zero.
    QVERIFY(qobject_cast<QChartView*>(f.ch_tischzeiten)->chart()->series().isEmpty());
    QVERIFY(f.balkentexte().isEmpty());
}

void tst_frm_tischstatistik::texte()
{
    TTestumgebung u;
    Tfrm_tischstatistik f;
    f.sprache_anwenden(0);
    f.show();
    QCOMPARE(f.windowTitle(), QString("Tischstatistik"));
    QCOMPARE(f.lbl_head->text(), QString("Tischspieldauerverteilung"));
    QCOMPARE(f.lbl_belegung->text(), QString("Gesamttischbelegung in den letzten 30 Tagen:"));
    // The pointer is fetched once and used again after the second language change, so the window
    // must relabel this same chart and not replace it.
    QChart* c = qobject_cast<QChartView*>(f.ch_tischzeiten)->chart();
    QCOMPARE(c->title(), QString("Tischspieldauer der vergangenen 30 Tage"));
    // No data was inserted, yet first() needs an axis to return; the axes therefore have to exist
    // in an empty chart too.
    QCOMPARE(c->axes(Qt::Vertical).first()->titleText(), QString("Spielzeit in %"));
    QCOMPARE(c->axes(Qt::Horizontal).first()->titleText(), QString("Tischnummer"));
    f.sprache_anwenden(1);
    QCOMPARE(c->title(), QString("Tableplaytime within the last 30 days"));
    QCOMPARE(c->axes(Qt::Vertical).first()->titleText(), QString("playtime in %"));
    QCOMPARE(c->axes(Qt::Horizontal).first()->titleText(), QString("tablenumber"));
}

QTEST_MAIN(tst_frm_tischstatistik)
#include "tst_frm_tischstatistik.moc"
