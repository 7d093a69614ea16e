/*
 * Opens the window that moves players and served articles between tables, operates it with
 * simulated clicks and keys, and checks the result in its widgets, the recorded dialogs and the
 * rows of a test database. Each test follows the same order: create the environment, fill it with
 * halle(), then open the window through TFenster, so that the window finds the rows when it loads.
 * Answers to yes/no questions are queued before the click that asks them. The expected minutes and
 * stop times all follow from the fixed evening in jetzt_test and um().
 */
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/texte.h"
#include "floor/frm_spielerbewegen.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "testhilfe/testhilfe.h"

namespace {
// Forty minutes after the 20:00 start that halle() writes, which is where the 40 carried-over
// minutes in umleiten() come from. Moving this time changes that expectation.
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(20, 40));

// Stands in for the light hardware and notes the switchings as text in call order, such as "ein 3"
// then "aus 1", so a test can compare the whole sequence at once. The tests register it by
// pointer, so it must be unregistered before it goes out of scope.
class TLichtprotokoll : public TLichtgeraet
{
public:
    void licht_ein(int anschluss) override { schaltungen << QStringLiteral("ein %1").arg(anschluss); }
    void licht_aus(int anschluss) override { schaltungen << QStringLiteral("aus %1").arg(anschluss); }
    QStringList schaltungen;
};

// Gives the day number for a time on the test day. The date is written out again here and has to
// stay the same as in jetzt_test, or the running times would be off by whole days.
double um(int stunde, int minute)
{
    return zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(stunde, minute)));
}

// Table 1 (lying) runs since 20:00 with Eva and Max playing and Ute stopped at
// 20:10, and two Colas and one Chips served; table 2 (standing) and table 3 (a
// dart board) are free. Type "Test": 6.00 per hour alone, 9.00 for more.
void halle(const TTestumgebung& u)
{
    u.sql("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild, EinSpieler, ZweiSpieler, DreiSpieler, VierSpieler) "
          "VALUES (9, 'Test', 1, 6, 9, 9, 9)");
    u.sql("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild, EinSpieler) VALUES (8, 'Dart', 4, 3)");
    u.sql("UPDATE Kennzahlen SET Genauigkeit = 1, Nichtigkeitszeit = 0");
    // Eight decimals keep the time of day through the SQL text: 0.00000001 of a day is under a
    // millisecond. Fewer digits could shift the start by a noticeable amount.
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Anschluss, XPosition, YPosition) "
                         "VALUES (1, 9, 1, %1, 1, 100, 50)")
              .arg(um(20, 0), 0, 'f', 8));
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Anschluss, Winkel, XPosition, YPosition) VALUES (2, 9, 2, 90, 525, 340)");
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Anschluss, XPosition, YPosition) VALUES (3, 8, 3, 900, 600)");
    // The marker %3 appears twice, so one argument fills both Urstartzeit and Startzeit. Abrechnen
    // starts at 1 for all three players on purpose of the check in oeffnen(), which expects
    // opening the window to have cleared it.
    const QString spieler = QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Urstartzeit, Startzeit, "
                                           "Stopzeit, Kategorie, Abrechnen) VALUES (1, %1, '%2', %3, %3, %4, 1, 1)");
    // Eva and Max get offene_stoppzeit as their stop time and Ute a real one. Apart from number
    // and name that is the only difference between the rows, so it alone keeps Ute out of the
    // window's player list.
    u.sql(spieler.arg(1).arg("Eva").arg(um(20, 0), 0, 'f', 8).arg(offene_stoppzeit, 0, 'f', 1));
    u.sql(spieler.arg(2).arg("Max").arg(um(20, 0), 0, 'f', 8).arg(offene_stoppzeit, 0, 'f', 1));
    u.sql(spieler.arg(3).arg("Ute").arg(um(20, 0), 0, 'f', 8).arg(um(20, 10), 0, 'f', 8));
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Getränke')");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe) VALUES (100, 'Cola', 10)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe) VALUES (110, 'Chips', 10)");
    // A quantity of 2 in one row becomes two lines in the window, so these two rows give 2 + 1 = 3
    // lines to tick.
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (1, 100, 'Cola', 2)");
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (1, 110, 'Chips', 1)");
}

// Opens and shows the window for one table in a single step. Declare it after halle(), since the
// lists come from the database, and after the environment, so that C++ destroys the window before
// the environment it works on.
struct TFenster
{
    explicit TFenster(int tisch = 1)
    {
        fenster.sprache_anwenden(0);
        fenster.tisch_oeffnen(tisch, QSize(1100, 720), QColor(0, 128, 128));
        fenster.show();
    }
    Tfrm_spielerbewegen fenster;
};

// Reads the names from column 1 in row order; column 0 holds the tick box. Every row must have an
// item in column 1.
QStringList namen(const QTableWidget* t)
{
    QStringList n;
    for (int r = 0; r < t->rowCount(); ++r)
        n << t->item(r, 1)->text();
    return n;
}

// Saves a picture of the window when CUEBRIX_BILDER names a folder (screenshots for the docs).
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    // Lets pending layout and paint events run first, so that the picture shows the finished
    // window.
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

// Counts only fully ticked lines; a partially checked one would count as 0.
int angekreuzt(const QListWidget* l)
{
    int n = 0;
    for (int i = 0; i < l->count(); ++i)
        n += l->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}
}

// Qt Test runs the private slots as tests, except for init() and the slot ending in _data, which
// supplies the rows for f4_zeit_abgelehnt().
class tst_spielerbewegenfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row and resets state shared by the whole
    // process, so the tests do not depend on their order. It also drops a light device left
    // registered when a failed check made a test return early.
    void init()
    {
        programmwerte() = TProgrammwerte{};
        lichtautomatik_setzen(false);
        lichtgeraet_setzen(nullptr);
        gemeinsame_woerter() = TGemeinsameWoerter{};
    }
    void oeffnen();
    void umleiten();
    void gleicher_tisch();
    void alles_stoppen();
    void stoppen_mit_nein_faerbt_trotzdem();
    void letzter_spieler_weg_gibt_frei();
    void f4_umleitzeit();
    void f4_zeit_abgelehnt_data();
    void f4_zeit_abgelehnt();
    void halle_als_bild();
};

// Checks the state right after opening, before any input: which players and articles are listed,
// that nothing is chosen, and how the small floor plan is scaled.
void tst_spielerbewegenfenster::oeffnen()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    halle(u);
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    QCOMPARE(w.windowTitle(), QString("Spieler umleiten"));
    QCOMPARE(w.ed_tisch->text(), QString("1"));
    QVERIFY(w.ed_tisch->isReadOnly());
    // only the playing players, none chosen
    QCOMPARE(namen(w.gr_spieler), (QStringList{"Eva", "Max"}));
    QCOMPARE(w.gr_spieler->item(0, 0)->checkState(), Qt::Unchecked);
    // halle() stored 1 for all three players, so 0 proves that opening cleared old choices in the
    // database as well, including that of Ute, who is not listed.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Abrechnen = 1").toInt(), 0);
    // one line per unit, none chosen
    QCOMPARE(w.ls_drinks->count(), 3);
    QCOMPARE(angekreuzt(w.ls_drinks), 0);
    QVERIFY(w.sw_partial->isChecked());
    QCOMPARE(w.sw_partial->text(), gemeinsame_woerter().particular);
    QVERIFY(w.rb_tarif[0]->isChecked());
    QVERIFY(!w.dtp_datum->isEnabled());
    QCOMPARE(w.pnl_feld->palette().color(QPalette::Window), QColor(0, 128, 128));
    // the mini floor: one panel per table, to scale
    QPushButton* p1 = w.minitisch(1);
    QPushButton* p2 = w.minitisch(2);
    QPushButton* p3 = w.minitisch(3);
    QVERIFY(p1 && p2 && p3);
    // Tables 1 and 2 share type 9 and differ in Winkel: the 90 degrees make table 2 taller than
    // wide.
    QCOMPARE(p1->size(), QSize(47, 28));
    QCOMPARE(p2->size(), QSize(30, 45));
    QCOMPARE(p3->size(), QSize(30, 35));
    // Comparing the distance between two panels keeps the position of the plan within the window
    // out of the test. For table 2, 525 * 391 / 1050 = 195.5 is expected as 196 and 340 * 293 /
    // 680 = 146.5 as 146, so halves go to the even neighbour.
    QCOMPARE(p2->pos() - p1->pos(), QPoint(196 - 37, 146 - 22)); // 100 * 391 / 1050 = 37.2, 50 * 293 / 680 = 21.5
    QCOMPARE(p2->text(), QString("2"));
    QVERIFY(zugaenglich_finden(&w, "Tisch 3"));
}

// Moves Eva and one of two Colas to table 2, then checks both tables in the database and the
// refreshed lists.
void tst_spielerbewegenfenster::umleiten()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    halle(u);
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    w.gr_spieler->item(0, 0)->setCheckState(Qt::Checked); // Eva
    // The tick is written to the database at once, before any table is clicked.
    QVERIFY(u.wert("SELECT Abrechnen FROM Tischspieler WHERE Tisch = 1 AND Spieler = 1").toBool());
    w.ls_drinks->item(0)->setCheckState(Qt::Checked); // one Cola
    // The question is answered while the click below is still being handled, so the answer has to
    // be waiting already.
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(w.minitisch(2), Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen, QStringList{"Spieler und/oder Artikeln transferieren nach\nTisch Nr. 2"});

    QCOMPARE(u.wert("SELECT Name FROM Tischspieler WHERE Tisch = 2 AND Spieler = 1").toString(), QString("Eva"));
    // From 20:00 to 20:40 she played 40 minutes, which go with her to the new table.
    QCOMPARE(u.wert("SELECT Laufzeituebertrag FROM Tischspieler WHERE Tisch = 2").toInt(), 40);
    // Her old row is not deleted; it stays at table 1 with Kategorie 5.
    QCOMPARE(u.wert("SELECT Kategorie FROM Tischspieler WHERE Tisch = 1 AND Spieler = 1").toInt(), 5);
    QCOMPARE(u.wert("SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 1 AND Artikel = 100").toInt(), 1);
    QCOMPARE(u.wert("SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 2 AND Artikel = 100").toInt(), 1);
    QCOMPARE(tischfarbe_ermitteln(2), TTischzustand::spielend);
    QVERIFY(geaendert.contains(QVariantList{2}));
    // the lists show what is left, nothing chosen
    QCOMPARE(namen(w.gr_spieler), QStringList{"Max"});
    QCOMPARE(w.ls_drinks->count(), 2);
    QCOMPARE(angekreuzt(w.ls_drinks), 0);
    QVERIFY(w.sw_partial->isChecked());
    // Limited to Kategorie 1 so that Eva's remaining row, now 5, does not enter the count.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 1 AND Kategorie = 1 AND Abrechnen = 1").toInt(), 0);
}

void tst_spielerbewegenfenster::gleicher_tisch()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    halle(u);
    TFenster f;
    // Choosing everything first makes sure the refusal is due to the target table and not to an
    // empty selection.
    QTest::mouseClick(f.fenster.sw_partial, Qt::LeftButton); // "Alles"
    QTest::mouseClick(f.fenster.minitisch(1), Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Sie können nicht auf denselben Tisch transferieren !!"});
    // The refusal comes before the question, which is why no answer is queued in this test.
    QVERIFY(u.dialoge.fragen.isEmpty());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5").toInt(), 0);
}

// Switches from partial to everything, which ticks all lines, and stops both players. No language
// is written here, and the expected question is the English one.
void tst_spielerbewegenfenster::alles_stoppen()
{
    TTestumgebung u(jetzt_test);
    halle(u);
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    QTest::mouseClick(w.sw_partial, Qt::LeftButton);
    QVERIFY(!w.sw_partial->isChecked());
    QCOMPARE(w.sw_partial->text(), gemeinsame_woerter().all);
    QCOMPARE(angekreuzt(w.ls_drinks), 3);
    QCOMPARE(w.gr_spieler->item(1, 0)->checkState(), Qt::Checked);
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(w.btn_stop, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen, QStringList{"stop runtime of selected player(s) ?"});
    QCOMPARE(w.gr_spieler->rowCount(), 0);
    // Eva and Max are stopped now and Ute was before, so three rows hold a real stop time; the
    // bound separates those from the open ones.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Stopzeit < 401404 AND Kategorie = 1").toInt(), 3);
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::gestoppt);
    QVERIFY(geaendert.contains(QVariantList{1}));
    // with nobody playing the button asks nothing
    QTest::mouseClick(w.btn_stop, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen.size(), 1);
    // stopped players keep the table's rental when the window closes
    w.accept();
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 1").toBool());
}

// Answering no stops nobody and keeps the tick, yet the window still reports table 1 as changed
// exactly once.
void tst_spielerbewegenfenster::stoppen_mit_nein_faerbt_trotzdem()
{
    TTestumgebung u(jetzt_test);
    halle(u);
    TFenster f;
    // Created after the window, so that signals sent during opening cannot enter the count of one.
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    f.fenster.gr_spieler->item(0, 0)->setCheckState(Qt::Checked);
    u.dialoge.antworten.enqueue(false);
    QTest::mouseClick(f.fenster.btn_stop, Qt::LeftButton);
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(geaendert.first(), QVariantList{1});
    QCOMPARE(namen(f.fenster.gr_spieler), (QStringList{"Eva", "Max"}));
    QCOMPARE(f.fenster.gr_spieler->item(0, 0)->checkState(), Qt::Checked);
}

void tst_spielerbewegenfenster::letzter_spieler_weg_gibt_frei()
{
    TTestumgebung u(jetzt_test);
    halle(u);
    // Leaves Eva as the only player, so moving her empties table 1 of players.
    u.sql("DELETE FROM Tischspieler WHERE Spieler > 1");
    TLichtprotokoll licht;
    lichtgeraet_setzen(&licht);
    lichtautomatik_setzen(true);
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    QTest::mouseClick(w.sw_partial, Qt::LeftButton);
    // The Cola left behind decides the final state: table 1 ends as TTischzustand::artikel further
    // down, not as a table with nothing on it.
    w.ls_drinks->item(0)->setCheckState(Qt::Unchecked); // one Cola stays
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(w.minitisch(3), Qt::LeftButton);
    QCOMPARE(licht.schaltungen, QStringList{"ein 3"});
    // the move that took the last player ends the rental in the same commit
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 1").toBool());
    QCOMPARE(licht.schaltungen, QStringList{"ein 3"}); // the light goes out when the window closes
    QTest::mouseClick(w.btn_close, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 1").toBool());
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 1").toDouble(), 0.0);
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::artikel);
    QCOMPARE(licht.schaltungen, (QStringList{"ein 3", "aus 1"}));
    QVERIFY(w.minitisch(1) == nullptr);
    // The recorder is a local object, so the global pointer is cleared before it is destroyed.
    lichtgeraet_setzen(nullptr);
}

// F4 unlocks the date and time fields, so a move can take effect at an earlier time than now.
void tst_spielerbewegenfenster::f4_umleitzeit()
{
    TTestumgebung u(jetzt_test);
    halle(u);
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    w.activateWindow();
    // Qt triggers window shortcuts only in the active window, so the key press waits for the
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F4);
    QVERIFY(w.dtp_datum->isEnabled());
    // With 20:30 in place of the current 20:40, Max stops at table 1 and starts at table 2 at
    // 20:30, and 30 minutes are carried over instead of 40.
    w.dtp_zeit->setTime(QTime(20, 30));
    w.gr_spieler->item(1, 0)->setCheckState(Qt::Checked); // Max
    w.rb_tarif[0]->setChecked(true);
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(w.minitisch(2), Qt::LeftButton);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tischspieler WHERE Tisch = 2").toDouble(), um(20, 30));
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler WHERE Tisch = 1 AND Spieler = 2").toDouble(), um(20, 30));
    QCOMPARE(u.wert("SELECT Laufzeituebertrag FROM Tischspieler WHERE Tisch = 2").toInt(), 30);
}

// The column stoppen picks the stop button or a move to table 2, and meldung is only a part of the
// expected message. The players started at 20:00, so 19:30 lies before the start; the other two
// rows lie far after the current time.
void tst_spielerbewegenfenster::f4_zeit_abgelehnt_data()
{
    QTest::addColumn<bool>("stoppen");
    QTest::addColumn<QDateTime>("zeit");
    QTest::addColumn<QString>("meldung");
    const QDate heute(2026, 12, 16);
    QTest::newRow("move before the start") << false << QDateTime(heute, QTime(19, 30)) << "before the start of Max";
    QTest::newRow("stop before the start") << true << QDateTime(heute, QTime(19, 30)) << "before the start of";
    QTest::newRow("move in 9999") << false << QDateTime(QDate(9999, 12, 31), QTime(23, 0)) << "too far ahead";
    QTest::newRow("stop next week") << true << QDateTime(heute.addDays(7), QTime(20, 0)) << "too far ahead";
}

void tst_spielerbewegenfenster::f4_zeit_abgelehnt()
{
    // Refused with a message: nobody moves or stops, nothing is carried over.
    QFETCH(bool, stoppen);
    QFETCH(QDateTime, zeit);
    QFETCH(QString, meldung);
    TTestumgebung u(jetzt_test);
    // The message parts in the data rows are English, so language 1 is written before the window
    // opens.
    sprache_schreiben(1);
    halle(u);
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F4);
    w.dtp_datum->setDate(zeit.date());
    w.dtp_zeit->setTime(zeit.time());
    w.gr_spieler->item(1, 0)->setCheckState(Qt::Checked); // Max
    // Puts table, player, category and stop time of all rows into one string. Comparing it before
    // and after catches a changed row as well as a new one at table 2.
    const QString vorher = u.wert("SELECT GROUP_CONCAT(Tisch || '/' || Spieler || '/' || Kategorie || '/' || Stopzeit) "
                                  "FROM Tischspieler").toString();
    // A yes is waiting, so the refusal does not depend on the user declining.
    u.dialoge.antworten.enqueue(true);
    if (stoppen)
        QTest::mouseClick(w.btn_stop, Qt::LeftButton);
    else
        QTest::mouseClick(w.minitisch(2), Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY2(u.dialoge.meldungen[0].contains(meldung), qPrintable(u.dialoge.meldungen[0]));
    QCOMPARE(u.wert("SELECT GROUP_CONCAT(Tisch || '/' || Spieler || '/' || Kategorie || '/' || Stopzeit) "
                    "FROM Tischspieler").toString(),
             vorher);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 2").toInt(), 0);
}

void tst_spielerbewegenfenster::halle_als_bild()
{
    // A hall of nine tables; table 1 with two players, one stopped player and drinks.
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    // init() has reset the shared words, so those seen in the picture are set here, before the
    // window is built.
    gemeinsame_woerter().all = "Alles";
    gemeinsame_woerter().particular = "Partial";
    // Qt shows a doubled ampersand as a single one; one alone would mark a keyboard shortcut in
    // the label.
    gemeinsame_woerter().drinks_snacks_doppelt = "Drinks && Snacks";
    gemeinsame_woerter().player = "Spieler";
    halle(u);
    u.sql("UPDATE Tische SET XPosition = 20, YPosition = 30 WHERE Tischnummer = 1");
    u.sql("UPDATE Tische SET XPosition = 200, YPosition = 30 WHERE Tischnummer = 2");
    u.sql("UPDATE Tische SET XPosition = 980, YPosition = 560 WHERE Tischnummer = 3");
    const QString tisch = "INSERT INTO Tische (Tischnummer, TypNr, Winkel, XPosition, YPosition) VALUES (%1, %2, %3, %4, %5)";
    u.sql(tisch.arg(4).arg(9).arg(0).arg(20).arg(230));
    u.sql(tisch.arg(5).arg(9).arg(0).arg(20).arg(420));
    u.sql(tisch.arg(6).arg(9).arg(90).arg(330).arg(30));
    u.sql(tisch.arg(7).arg(9).arg(90).arg(460).arg(30));
    u.sql(tisch.arg(8).arg(8).arg(0).arg(980).arg(420));
    u.sql(tisch.arg(9).arg(8).arg(0).arg(880).arg(560));
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe) VALUES (120, 'Weizenbier', 10)");
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (1, 120, 'Weizenbier', 2)");
    TFenster f;
    Tfrm_spielerbewegen& w = f.fenster;
    w.gr_spieler->item(0, 0)->setCheckState(Qt::Checked);
    w.ls_drinks->item(0)->setCheckState(Qt::Checked);
    // Two Colas, one Chips and two Weizenbier give five lines.
    QCOMPARE(w.ls_drinks->count(), 5);
    QCOMPARE(w.gr_spieler->rowCount(), 2);
    QVERIFY(w.minitisch(9));
    bild_ablegen(w, "frm_spielerbewegen");
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_spielerbewegenfenster)
#include "tst_spielerbewegenfenster.moc"
