#include <QEvent>
#include <QTest>

#include "core/datum.h"
#include "core/fensterregister.h"
#include "core/frm_main.h"
#include "core/programmstart.h"
#include "core/programmwerte.h"
#include "testhilfe/testhilfe.h"

// The start as the program runs it: the main window shown, its first steps
// before its first picture, the workers and the light after it.
class tst_programmstart_fenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void gezeigt_laufen_alle_schritte();
    void gescheiterte_anmeldung_schliesst();
};

namespace {
// Notes whether a widget has been painted.
class TMalzeuge : public QObject
{
public:
    bool gemalt = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            gemalt = true;
        return false;
    }
};
}

void tst_programmstart_fenster::cleanup()
{
    for (const char* f : {"lichtstart", "frm_anmeldungfirst"})
        fensterregister().abmelden(f);
}

void tst_programmstart_fenster::gezeigt_laufen_alle_schritte()
{
    TTestumgebung u;
    registry()->setValue(reg_basiseinstellungen_gezeigt, true);
    const QDateTime jetzt = u.uhr.jetzt();
    u.sql(QString("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) VALUES "
                  "('A', 0, 'F', 'alt', %1), ('A', 0, 'F', 'neu', %2)")
              .arg(zu_tageszahl(jetzt.addDays(-41)), 0, 'g', 17)
              .arg(zu_tageszahl(jetzt.addDays(-39)), 0, 'g', 17));
    TProgrammstart start(u.ordner(), u.ordner() + "/billiard.lock");
    Tfrm_main f;
    f.programmstart_setzen(&start);
    TMalzeuge zeuge;
    f.centralWidget()->installEventFilter(&zeuge);
    bool gemalt_beim_licht = false;
    int licht = 0;
    fensterregister().anmelden("lichtstart", [&](QWidget*) {
        ++licht;
        // the light comes after the window's first picture and after the housekeeping started
        gemalt_beim_licht = zeuge.gemalt && start.haushalt() != nullptr;
    });
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_COMPARE(licht, 1);
    QVERIFY(gemalt_beim_licht);
    QTRY_VERIFY(!f.haushalt_laeuft());
    QCOMPARE(u.wert("SELECT group_concat(Aktion) FROM Protokoll").toString(), QString("neu"));
    QVERIFY(!start.abbruch());
    QCOMPARE(start.protokoll().constLast().schritt, TStartschritt::licht);
    // a later paint starts nothing again
    f.update();
    QTest::qWait(50);
    QCOMPARE(licht, 1);
}

void tst_programmstart_fenster::gescheiterte_anmeldung_schliesst()
{
    TTestumgebung u;
    registry()->setValue(reg_basiseinstellungen_gezeigt, true);
    u.sql("UPDATE Rechte SET Login = 1 WHERE Type = 'Administrator'");
    TProgrammstart start(u.ordner(), u.ordner() + "/billiard.lock");
    Tfrm_main f;
    f.programmstart_setzen(&start);
    int licht = 0;
    fensterregister().anmelden("lichtstart", [&](QWidget*) { ++licht; });
    fensterregister().anmelden("frm_anmeldungfirst", [](QWidget*) { programmwerte().anmeldung_erfolgreich = false; });
    f.show();
    QTRY_VERIFY(!f.isVisible());
    QVERIFY(start.abbruch());
    QCOMPARE(start.abbruch()->ergebnis.grund, grund_start_nicht_angemeldet);
    // nothing of a start that ends: no workers, no light
    QTest::qWait(50);
    QCOMPARE(licht, 0);
    QVERIFY(!start.haushalt());
}

QTEST_MAIN(tst_programmstart_fenster)
#include "tst_programmstart_fenster.moc"
