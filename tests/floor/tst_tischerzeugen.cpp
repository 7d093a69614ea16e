/*
 * Drives the window for creating tables as a user would, on top of a real floor window, and checks
 * tile, database and messages together. Each test sets up the test environment first and the pair
 * of windows second, enters data through the shared helper, and reads the outcome back from the
 * floor and by SQL. Because the environment is declared first, it is destroyed last, after the
 * windows.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/dienste.h"
#include "floor/frm_tischerzeugen.h"
#include "floor/frm_tischeverwaltung.h"
#include "testhilfe/testhilfe.h"

namespace {
// Owns both windows through one pointer: the floor is the parent of the create window, so deleting
// boden deletes fenster as well.
struct TFenster
{
    TFenster()
    {
        boden = new Tfrm_tischeverwaltung;
        boden->resize(1100, 720);
        boden->show();
        fenster = new Tfrm_tischerzeugen(boden);
        fenster->show();
    }
    ~TFenster() { delete boden; }
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) clears the
    // choice. That is how an empty typ stands for "no type chosen".
    void eingeben(const QString& nummer, const QString& typ, const QString& lage)
    {
        fenster->ed_tischnummer->setText(nummer);
        fenster->dlcb_tischtypen->setCurrentIndex(fenster->dlcb_tischtypen->findText(typ));
        fenster->cb_lage->setCurrentIndex(fenster->cb_lage->findText(lage));
        fenster->btn_neuertisch->click();
    }
    Tfrm_tischeverwaltung* boden;
    Tfrm_tischerzeugen* fenster;
};
}

class tst_tischerzeugen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lage_data();
    void lage();
    void doppelt_ohne_zweite_kachel();
    void pruefungen_setzen_fokus();
    void verschieben_und_fixieren();
};

void tst_tischerzeugen::lage_data()
{
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QSize>("groesse");
    QTest::addColumn<int>("winkel");
    QTest::newRow("vertical") << "vertical" << QSize(88, 142) << 90;
    QTest::newRow("horizontal") << "horizontal" << QSize(150, 82) << 0;
}

void tst_tischerzeugen::lage()
{
    QFETCH(QString, lage);
    QFETCH(QSize, groesse);
    QFETCH(int, winkel);
    TTestumgebung u;
    TFenster f;
    QCOMPARE(f.fenster->cb_lage->currentText(), QString("horizontal"));
    QCOMPARE(f.fenster->dlcb_tischtypen->currentIndex(), -1);
    f.eingeben("12", "Pool", lage);
    ttisch* k = f.boden->kachel(12);
    QVERIFY(k);
    QCOMPARE(k->size(), groesse);
    QCOMPARE(k->pos(), QPoint(7, 78));
    QCOMPARE(k->lbl_tischconst->text(), QString("Pool"));
    QCOMPARE(k->lbl_tischnummer->text(), QString("12"));
    QCOMPARE(k->zustand(), std::optional<TTischzustand>(TTischzustand::frei));
    // Creating a table leaves the floor movable, so the new tile can be dragged to its place at
    // once.
    QVERIFY(!f.boden->fixiert());
    QVERIFY(f.fenster->isVisible()); // stays open for the next table
    QCOMPARE(u.wert("SELECT Winkel FROM Tische WHERE Tischnummer = 12").toInt(), winkel);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_tischerzeugen::doppelt_ohne_zweite_kachel()
{
    TTestumgebung u;
    sprache_schreiben(0);
    TFenster f;
    f.eingeben("7", "Pool", "horizontal");
    ttisch* erste = f.boden->kachel(7);
    QVERIFY(erste);
    f.eingeben("7", "Snooker", "vertical");
    QCOMPARE(u.dialoge.meldungen, QStringList{"Tisch konnte nicht angelegt werden"});
    // The tile must be the same object, and the count below rules out a second tile that a lookup
    // by number alone would not reveal.
    QCOMPARE(f.boden->kachel(7), erste);
    QCOMPARE(f.boden->boden()->findChildren<ttisch*>().size(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 1);
}

void tst_tischerzeugen::pruefungen_setzen_fokus()
{
    TTestumgebung u;
    sprache_schreiben(1);
    TFenster f;
    // hasFocus() is true only inside the active window, so the focus checks below need the
    // activation to have arrived.
    f.fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.fenster));
    f.eingeben("5", "", "horizontal");
    QCOMPARE(u.dialoge.meldungen.last(), QString("Choose a tabletyp"));
    QTRY_VERIFY(f.fenster->dlcb_tischtypen->hasFocus());
    f.eingeben("x", "Pool", "horizontal");
    QCOMPARE(u.dialoge.meldungen.last(), QString("No allowed number\n\ninput a tablenumber between 1..99"));
    QTRY_VERIFY(f.fenster->ed_tischnummer->hasFocus());
    f.eingeben("0", "Pool", "horizontal");
    QCOMPARE(u.dialoge.meldungen.last(), QString("Tablenumber must be between 1 and 99"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 0);
    QCOMPARE(f.fenster->ed_tischnummer->maxLength(), 2);
}

void tst_tischerzeugen::verschieben_und_fixieren()
{
    TTestumgebung u;
    TFenster f;
    f.eingeben("3", "Carambol", "horizontal");
    ttisch* k = f.boden->kachel(3);
    k->move(300, 200); // as a drag leaves it
    // The floor is still movable after the creation, so this click fixes it, and fixing is what
    // writes the new place to the database.
    f.boden->sw_fix->click();
    QCOMPARE(u.wert("SELECT XPosition || ',' || YPosition FROM Tische WHERE Tischnummer = 3").toString(), QString("300,200"));
}

QTEST_MAIN(tst_tischerzeugen)
#include "tst_tischerzeugen.moc"
