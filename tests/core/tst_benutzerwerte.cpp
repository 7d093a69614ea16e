// The per-user values: typed reads, one announcement per real change, and a
// test's reset leaves no connection behind.
#include <QSignalSpy>
#include <QTest>

#include "core/benutzerwerte.h"
#include "core/dienste.h"
#include "core/ruecksetzen.h"
#include "testhilfe/testhilfe.h"

// Slots that count announcements set up the spy before the first write, so the count starts at
// zero. Reads through waehrung_lesen() or sprache_lesen() go past the object to the program's own
// functions, which shows that both ways see the same stored value.
class tst_benutzerwerte : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sprache();
    void waehrung();
    void optionen();
    void basiseinstellungen_einmal();
    void ruecksetzen_trennt();
};

void tst_benutzerwerte::sprache()
{
    TTestumgebung u;
    QSignalSpy spy(&benutzerwerte(), &TBenutzerwerte::geaendert);
    // Asking the object directly has no side effect: nothing is stored and nothing announced. Only
    // sprache_lesen() below turns "none" into a stored 99.
    QCOMPARE(benutzerwerte().gespeicherte_sprache(), std::nullopt);
    QCOMPARE(spy.count(), 0);
    // the program's read stores "none chosen" once
    QCOMPARE(sprache_lesen(), 99);
    QCOMPARE(benutzerwerte().gespeicherte_sprache(), std::optional<int>(99));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(sprache_lesen(), 99);
    QCOMPARE(spy.count(), 1);
    sprache_schreiben(1);
    // The repeated write of 1 must stay silent: the count goes from 1 (the stored 99) to 2, not 3.
    sprache_schreiben(1);
    QCOMPARE(sprache_lesen(), 1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<TBenutzerwerte::TWert>(), TBenutzerwerte::TWert::sprache);
    // a value that is no number reads as none stored
    registry()->setValue(reg_sprache, QStringLiteral("x"));
    QCOMPARE(benutzerwerte().gespeicherte_sprache(), std::nullopt);
}

void tst_benutzerwerte::waehrung()
{
    TTestumgebung u;
    QSignalSpy spy(&benutzerwerte(), &TBenutzerwerte::geaendert);
    QCOMPARE(benutzerwerte().waehrung(), QStringLiteral("US$"));
    benutzerwerte().waehrung_setzen(QStringLiteral("EUR"));
    benutzerwerte().waehrung_setzen(QStringLiteral("EUR"));
    QCOMPARE(waehrung_lesen(), QStringLiteral("EUR"));
    QCOMPARE(spy.count(), 1);
    // an empty currency is stored as typed and read as the default
    benutzerwerte().waehrung_setzen(QString());
    QCOMPARE(waehrung_lesen(), QStringLiteral("US$"));
    // The empty string differs from the stored "EUR", so it counts as a change even though readers
    // then get the default.
    QCOMPARE(spy.count(), 2);
}

void tst_benutzerwerte::optionen()
{
    TTestumgebung u;
    QSignalSpy spy(&benutzerwerte(), &TBenutzerwerte::geaendert);
    TOptionen o;
    o.cb_round5to10 = true;
    o.rg_schnellstart = 0;
    optionen_schreiben(o);
    // Two fields were set, but one write of the whole struct gives one announcement.
    QCOMPARE(spy.count(), 1);
    const TOptionen gelesen = optionen_lesen(TOptionen{});
    QCOMPARE(gelesen.cb_round5to10, true);
    QCOMPARE(gelesen.rg_schnellstart, 0);
    optionen_schreiben(o);
    QCOMPARE(spy.count(), 1);
    o.cb_motivation = true;
    optionen_schreiben(o);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(optionen_lesen(TOptionen{}).cb_motivation, true);
}

void tst_benutzerwerte::basiseinstellungen_einmal()
{
    TTestumgebung u;
    QSignalSpy spy(&benutzerwerte(), &TBenutzerwerte::geaendert);
    QVERIFY(!benutzerwerte().basiseinstellungen_gezeigt());
    benutzerwerte().basiseinstellungen_gezeigt_setzen();
    benutzerwerte().basiseinstellungen_gezeigt_setzen();
    QVERIFY(benutzerwerte().basiseinstellungen_gezeigt());
    QCOMPARE(spy.count(), 1);
}

void tst_benutzerwerte::ruecksetzen_trennt()
{
    // Declared outside the inner block because the lambda holds a reference to it, and a
    // connection that wrongly survived would still write to it.
    int gerufen = 0;
    {
        TTestumgebung u;
        QObject::connect(&benutzerwerte(), &TBenutzerwerte::geaendert, [&gerufen] { ++gerufen; });
        sprache_schreiben(0);
        QCOMPARE(gerufen, 1);
    }
    TTestumgebung u;
    sprache_schreiben(1);
    // A connection left over from the first environment would make this 2.
    QCOMPARE(gerufen, 1);
}

QTEST_GUILESS_MAIN(tst_benutzerwerte)
#include "tst_benutzerwerte.moc"
