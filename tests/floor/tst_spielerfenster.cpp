/*
 * Drives the window for adding and removing the players of a table, and checks what it shows
 * against what it leaves in the database. A test builds a TTestumgebung, inserts the rows it needs
 * through the SQL helpers and only then opens the window with TFenster, because opening fills the
 * fields from those rows. From there it clicks, types or edits cells, then reads the widgets, the
 * tables through u.wert and the messages and questions collected in u.dialoge. Program values,
 * waiting list handover, light device and shared words are global state, so init() resets them
 * before each run.
 */
#include <QApplication>
#include <QDateEdit>
#include <QPainter>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/texte.h"
#include "floor/frm_spielerhinzufuegen.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "testhilfe/testhilfe.h"

namespace {
// The clock handed to the test environment. Times in the database are day numbers with the time as
// a fraction: this day is 46372, so 46372.7 is 16:48 (0.7 * 24 h = 16.8 h) and 46372.72 is about
// 17:17, both before "now".
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 30));

// Stands in for the light hardware and notes each switching as text, such as "ein 5", so one list
// comparison checks the action, the connection and the order together.
class TLichtprotokoll : public TLichtgeraet
{
public:
    void licht_ein(int anschluss) override { schaltungen << QStringLiteral("ein %1").arg(anschluss); }
    void licht_aus(int anschluss) override { schaltungen << QStringLiteral("aus %1").arg(anschluss); }
    QStringList schaltungen;
};

// The number n goes in twice, as Tischnummer and as Anschluss, so in this file a light entry "ein
// 5" also means table 5.
void tisch(const TTestumgebung& u, int n, bool aktiv = false, double start = 0.0)
{
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Anschluss) VALUES (%1, 1, %2, %3, %1)")
              .arg(n)
              .arg(aktiv ? 1 : 0)
              .arg(start, 0, 'f', 8));
}

// Without a stop time the player counts as still playing. Both start columns get 16:48 of the test
// day.
void spieler(const TTestumgebung& u, int tisch, int nr, const QString& name, double stopp = offene_stoppzeit)
{
    // The fixed format matters for the stop time: the default format of arg() keeps six
    // significant digits and would turn 46372.72 into 46372.7, which equals the start.
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Urstartzeit, Startzeit, Stopzeit, Kategorie) "
                         "VALUES (%1, %2, '%3', 46372.7, 46372.7, %4, 1)")
              .arg(tisch)
              .arg(nr)
              .arg(name)
              .arg(stopp, 0, 'f', 6));
}

// Austritt 99999 lies far after the test day 46372, so the member counts as current until a test
// lowers the value.
void mitglied(const TTestumgebung& u, int nr, const QString& nachname, const QString& vorname, double rabatt,
              const QString& bild = QString())
{
    u.sql(QStringLiteral("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Rabatt, Bildpfad) "
                         "VALUES (%1, '%2', '%3', 99999, %4, '%5')")
              .arg(nr)
              .arg(nachname, vorname)
              .arg(rabatt)
              .arg(bild));
}

// The window as the floor opens it, in German.
struct TFenster
{
    // The call mode has to be set before tisch_oeffnen(), since the waiting list tests expect the
    // guest or member to be filled in as soon as the window is open.
    explicit TFenster(int tisch, int modus = aufrufmodus::boden)
    {
        programmwerte().aufrufmodus = modus;
        // This sets the language of this window only. Tests that also need the stored language,
        // for instance for the default guest name, call sprache_schreiben() first.
        fenster.sprache_anwenden(0);
        fenster.tisch_oeffnen(tisch);
        fenster.show();
    }
    Tfrm_spielerhinzufuegen fenster;
};

// Reads one column from top to bottom, which also shows the sort order. Each row needs an item in
// that column, because QTableWidget::item() returns null for a cell that was never set.
QStringList spaltenwerte(const QTableWidget* t, int spalte)
{
    QStringList w;
    for (int r = 0; r < t->rowCount(); ++r)
        w << t->item(r, spalte)->text();
    return w;
}

// Saves a picture of the window when CUEBRIX_BILDER names a folder (screenshots for the docs).
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    // Lets pending layout and paint events run first, so the picture shows the finished window.
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

// isVisibleTo() asks whether a figure would show if the window did, so the count does not depend
// on the window really being on screen.
int sichtbare_figuren(const Tfrm_spielerhinzufuegen& f)
{
    int n = 0;
    for (const QLabel* s : f.shapes)
        n += s->isVisibleTo(&f) ? 1 : 0;
    return n;
}
}

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", so such a
// pair has to be renamed together.
class tst_spielerfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so nothing set
    // by one row reaches the next.
    void init()
    {
        programmwerte() = TProgrammwerte{};
        wartelisten_uebergabe().reset();
        lichtautomatik_setzen(false);
        // A light recorder lives on the stack of its test. Clearing the pointer here also covers a
        // test that left early because a check failed.
        lichtgeraet_setzen(nullptr);
        gemeinsame_woerter() = TGemeinsameWoerter{};
        gemeinsame_woerter().loeschen = "Datensatz löschen";
        gemeinsame_woerter().player = "Spieler";
    }
    void erster_gast();
    void figuren_data();
    void figuren();
    void gestoppte_gelb_und_korrektur();
    void mitglieder_und_bild();
    void f4_startzeit();
    void zeiten_abgelehnt_data();
    void zeiten_abgelehnt();
    void letzten_spieler_entfernen();
    void unbekannter_tisch();
    void wartender_gast();
    void wartendes_mitglied();
    void schliessen_schaltet_licht();
    void zugaenglich();
    void laufender_tisch_als_bild();
};

// Follows a free table through its first guest: empty fields on opening, then one click that must
// store the player, activate the table and refresh the display.
void tst_spielerfenster::erster_gast()
{
    TTestumgebung u(jetzt_test);
    // The stored language decides the default name: with 0 it is "Gast", while
    // wartendes_mitglied() leaves it alone and gets "guest".
    sprache_schreiben(0);
    tisch(u, 3);
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    TFenster f(3);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    QCOMPARE(w.windowTitle(), QString("Spieler hinzufügen / entfernen"));
    QCOMPARE(w.ed_tisch->text(), QString("3"));
    QCOMPARE(w.ed_bezeichnung->text(), QString("Pool"));
    QCOMPARE(w.ed_name->text(), QString("Gast"));
    QCOMPARE(w.ed_prozente->value(), 0);
    QVERIFY(w.ed_start->text().isEmpty());
    QCOMPARE(w.ed_anzahl->text(), QString("0"));
    QVERIFY(!w.sh_aktiv->isVisibleTo(&w));
    QVERIFY(!w.dtp_datum->isEnabled());
    QCOMPARE(w.btn_loeschen->text(), QString("Datensatz löschen (Spieler)"));
    QCOMPARE(w.focusWidget(), w.ed_name);

    // keyClicks() types into whatever text is there, so the default name has to go first or "Gast"
    // could end up mixed with "Eva".
    w.ed_name->clear();
    QTest::keyClicks(w.ed_name, "Eva");
    w.ed_prozente->setValue(15);
    QTest::mouseClick(w.btn_normalhinzu, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT Name FROM Tischspieler WHERE Tisch = 3 AND Spieler = 1").toString(), QString("Eva"));
    QCOMPARE(u.wert("SELECT Prozente FROM Tischspieler WHERE Tisch = 3").toDouble(), 15.0);
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
    QCOMPARE(spaltenwerte(w.gr_spieler, 0), QStringList{"Eva"});
    QCOMPARE(w.ed_anzahl->text(), QString("1"));
    QCOMPARE(sichtbare_figuren(w), 1);
    QVERIFY(w.shapes[0]->isVisibleTo(&w));
    QVERIFY(w.sh_aktiv->isVisibleTo(&w));
    QCOMPARE(w.sh_aktiv->farbe(), QColor(Qt::red));
    QCOMPARE(w.ed_start->text(), QString("16.12.2026 18:30"));
    // Looks for the table number among the signals instead of counting them, so further refreshes
    // of the same table do not break the test.
    QVERIFY(geaendert.contains(QVariantList{3}));
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_spielerfenster::figuren_data()
{
    QTest::addColumn<int>("spielend");
    QTest::addColumn<int>("figuren");
    QTest::newRow("keiner") << 0 << 0;
    QTest::newRow("einer") << 1 << 1;
    QTest::newRow("zehn") << 10 << 10;
    // There are ten figures. With eleven players none is shown, instead of stopping at ten, while
    // the number field still says 11.
    QTest::newRow("elf") << 11 << 0;
}

void tst_spielerfenster::figuren()
{
    QFETCH(int, spielend);
    QFETCH(int, figuren);
    TTestumgebung u(jetzt_test);
    tisch(u, 4, spielend > 0, 46372.7);
    for (int i = 1; i <= spielend; ++i)
        spieler(u, 4, i, QStringLiteral("S%1").arg(i));
    spieler(u, 4, 20, "Gestoppt", 46372.72); // a stopped player has no figure
    TFenster f(4);
    QCOMPARE(f.fenster.ed_anzahl->text(), QString::number(spielend));
    QCOMPARE(sichtbare_figuren(f.fenster), figuren);
    // The grid also lists the stopped player, so eleven playing give twelve rows.
    QCOMPARE(f.fenster.gr_spieler->rowCount(), spielend + 1);
}

// Eva is still playing in row 0 and Max stopped in row 1. The test then edits Eva's cells
// directly, where column 0 is the name and column 3 the stop time.
void tst_spielerfenster::gestoppte_gelb_und_korrektur()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 4, true, 46372.7);
    spieler(u, 4, 1, "Eva");
    spieler(u, 4, 2, "Max", 46372.72);
    TFenster f(4);
    QTableWidget* g = f.fenster.gr_spieler;
    QCOMPARE(g->item(1, 0)->background().color(), QColor(Qt::yellow));
    QVERIFY(g->item(0, 0)->background().style() == Qt::NoBrush);
    // An open stop time appears in the grid as 1 January 2999, not as an empty cell.
    QCOMPARE(g->item(0, 3)->data(Qt::EditRole).toDateTime(), QDateTime(QDate(2999, 1, 1), QTime(0, 0)));

    // a name corrected in place is stored, the start stays as it was
    g->item(0, 0)->setText("Eva K.");
    // QTRY_COMPARE keeps the event loop running until the value matches or time runs out, so the
    // edit may be stored after setText() has returned.
    QTRY_COMPARE(u.wert("SELECT Name FROM Tischspieler WHERE Spieler = 1").toString(), QString("Eva K."));
    QCOMPARE(u.wert("SELECT Startzeit FROM Tischspieler WHERE Spieler = 1").toDouble(), 46372.7);
    // a stop set in place stops the player: the row turns yellow, the table too
    g->item(0, 3)->setData(Qt::EditRole, QDateTime(QDate(2026, 12, 16), QTime(18, 0)));
    QTRY_COMPARE(f.fenster.ed_anzahl->text(), QString("0"));
    // QCOMPARE allows doubles a relative difference of about 1e-12. For a day number near 46372
    // that is roughly 4 milliseconds, so rounding in the conversion does no harm.
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 1").toDouble(),
             zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(18, 0))));
    QCOMPARE(g->item(0, 0)->background().color(), QColor(Qt::yellow));
    // With nobody playing but stopped players left, the marker stays visible and changes from red
    // to yellow. It disappears only once the table has no players, as letzten_spieler_entfernen()
    // shows.
    QCOMPARE(f.fenster.sh_aktiv->farbe(), QColor(Qt::yellow));
    QVERIFY(f.fenster.sh_aktiv->isVisibleTo(&f.fenster));
}

void tst_spielerfenster::mitglieder_und_bild()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2);
    QDir(u.ordner()).mkpath("Pictures");
    // The photo is exactly twice the size of the picture field, 218 x 194 against 109 x 97, so the
    // size check below shows that the field does not grow with the photo.
    QImage bild(218, 194, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    QVERIFY(bild.save(u.ordner() + "/Pictures/huber.png"));
    mitglied(u, 30, "Zeller", "Udo", 5);
    mitglied(u, 10, "Huber", "Anna", 12.5, "huber.png");
    mitglied(u, 20, "Adler", "Eva", 0);
    // 46372 is the test day itself: a member whose leaving date is today is already missing from
    // the list and cannot be added by number either.
    u.sql("UPDATE Mitglieder SET Austritt = 46372 WHERE Mitgliedsnummer = 20"); // left today
    TFenster f(2);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    QCOMPARE(spaltenwerte(w.dg_mitglied1, 1), (QStringList{"Huber", "Zeller"}));
    QCOMPARE(w.dg_mitglied1->currentRow(), 0);
    QVERIFY(w.im_bild->pixmap().isNull() == false);
    QCOMPARE(w.im_bild->size(), QSize(109, 97));

    // "Nr." orders by number, the surname by surname again, the first name does nothing
    w.dg_mitglied1->horizontalHeader()->sectionClicked(0);
    QCOMPARE(spaltenwerte(w.dg_mitglied1, 0), (QStringList{"10", "30"}));
    w.dg_mitglied1->setCurrentCell(1, 0);
    QVERIFY(w.im_bild->pixmap().isNull()); // Zeller has no picture
    w.dg_mitglied1->horizontalHeader()->sectionClicked(2);
    QCOMPARE(spaltenwerte(w.dg_mitglied1, 0), (QStringList{"10", "30"}));
    w.dg_mitglied1->horizontalHeader()->sectionClicked(1);
    QCOMPARE(spaltenwerte(w.dg_mitglied1, 1), (QStringList{"Huber", "Zeller"}));
    QCOMPARE(w.dg_mitglied1->currentRow(), 1); // Zeller stays chosen

    // Moves the choice from Zeller back to Huber, so the two clicks that follow add member 10 with
    // the discount of 12.5 from the member record.
    QTest::mouseClick(w.btn_mitglied_vorher, Qt::LeftButton);
    QTest::mouseClick(w.btn_hinzu, Qt::LeftButton);
    QTest::mouseClick(w.btn_hinzu, Qt::LeftButton); // the same member twice: nothing prevents it
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Mitgliedsnummer = 10 AND Name = 'Huber' "
                    "AND Prozente = 12.5").toInt(), 2);
    QCOMPARE(w.ed_anzahl->text(), QString("2"));
    // The focus returns to the member list after adding, ready for the next choice.
    QCOMPARE(w.focusWidget(), w.dg_mitglied1);
    QVERIFY(w.mitglied_hinzufuegen_nummer(30));
    QVERIFY(!w.mitglied_hinzufuegen_nummer(20));
    // Two rows for Huber and one for Zeller. The refused member 20 must not leave a row behind.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 3);
}

// F4 unlocks the date and time fields, so a player can be added with an earlier start than the
// current time.
void tst_spielerfenster::f4_startzeit()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 5);
    TFenster f(5);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    w.activateWindow();
    // Activation is asynchronous and Qt matches shortcuts only in an active window, so the key
    // must not be sent before this wait ends.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F4);
    QVERIFY(w.dtp_datum->isEnabled());
    QVERIFY(w.dtp_zeit->isEnabled());
    w.dtp_datum->setDate(QDate(2026, 12, 15));
    w.dtp_zeit->setTime(QTime(22, 0));
    QTest::mouseClick(w.btn_normalhinzu, Qt::LeftButton);
    const double gestern = zu_tageszahl(QDateTime(QDate(2026, 12, 15), QTime(22, 0)));
    // The chosen time, 46371.9167 as a day number, has to reach the player's start, the original
    // start and the start of the table, which was free until now.
    QCOMPARE(u.wert("SELECT Startzeit FROM Tischspieler WHERE Tisch = 5").toDouble(), gestern);
    QCOMPARE(u.wert("SELECT Urstartzeit FROM Tischspieler WHERE Tisch = 5").toDouble(), gestern);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 5").toDouble(), gestern);
    QCOMPARE(w.ed_start->text(), QString("15.12.2026 22:00"));
    // Closing the window ends the start time entry, so the date field is locked again.
    w.accept();
    QVERIFY(!w.dtp_datum->isEnabled());
}

void tst_spielerfenster::zeiten_abgelehnt_data()
{
    QTest::addColumn<QString>("wo");
    QTest::addColumn<QDateTime>("zeit");
    QTest::addColumn<QString>("meldung");
    // The player starts at 16:48, so a stop at 16:00 would give a negative playing time.
    QTest::newRow("grid: stop before the start") << "stop" << QDateTime(QDate(2026, 12, 16), QTime(16, 0))
                                                 << "lies before the start";
    // This is day number 1.5, a valid positive value, so the refusal has to come from a limit on
    // how far back a start may lie.
    QTest::newRow("grid: start in 1899") << "start" << QDateTime(QDate(1899, 12, 31), QTime(12, 0))
                                         << "too far back";
    QTest::newRow("grid: start next year") << "start" << QDateTime(QDate(2027, 12, 16), QTime(12, 0))
                                           << "too far ahead";
    // Takes the path for a new player, where the refusal must prevent the insert instead of
    // undoing an edit.
    QTest::newRow("F4: a new player in 1899") << "f4" << QDateTime(QDate(1899, 12, 31), QTime(12, 0))
                                              << "too far back";
}

void tst_spielerfenster::zeiten_abgelehnt()
{
    // Refused with a message; the stored rows stay as they were.
    QFETCH(QString, wo);
    QFETCH(QDateTime, zeit);
    QFETCH(QString, meldung);
    TTestumgebung u(jetzt_test);
    // The expected messages are in English, so the stored language is set to 1 before the window
    // opens.
    sprache_schreiben(1);
    tisch(u, 4, true, 46372.7);
    spieler(u, 4, 1, "Eva");
    TFenster f(4);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    QTableWidget* g = w.gr_spieler;
    if (wo == "stop") {
        g->item(0, 3)->setData(Qt::EditRole, zeit);
    } else if (wo == "start") {
        g->item(0, 1)->setData(Qt::EditRole, zeit);
    } else {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F4);
        w.dtp_datum->setDate(zeit.date());
        w.dtp_zeit->setTime(zeit.time());
        QTest::mouseClick(w.btn_normalhinzu, Qt::LeftButton);
    }
    QTRY_COMPARE(u.dialoge.meldungen.size(), 1);
    QVERIFY2(u.dialoge.meldungen[0].contains(meldung), qPrintable(u.dialoge.meldungen[0]));
    // Eva is the only row. For the F4 case this shows that no second player was inserted, for the
    // grid cases the two checks below show that her times are unchanged.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 1);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tischspieler").toDouble(), 46372.7);
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler").toDouble(), offene_stoppzeit);
}

// Deleting asks first. After a "no" the player stays, after a "yes" the table is free again and
// the deletion is logged under the window title and the logged-in user.
void tst_spielerfenster::letzten_spieler_entfernen()
{
    TTestumgebung u(jetzt_test);
    programmwerte().angemeldeter_benutzer = "Lena";
    tisch(u, 6, true, 46372.7);
    spieler(u, 6, 1, "Eva");
    TFenster f(6);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    QVERIFY(w.sh_aktiv->isVisibleTo(&w));
    QVERIFY(!w.ed_start->text().isEmpty());
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    u.dialoge.antworten.enqueue(false);
    QTest::mouseClick(w.btn_loeschen, Qt::LeftButton);
    QCOMPARE(w.gr_spieler->rowCount(), 1);
    u.dialoge.antworten.enqueue(true);
    QTest::mouseClick(w.btn_loeschen, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen, (QStringList{"Datensatz löschen", "Datensatz löschen"}));
    QCOMPARE(w.gr_spieler->rowCount(), 0);
    QVERIFY(!w.sh_aktiv->isVisibleTo(&w));
    QVERIFY(w.ed_start->text().isEmpty());
    QCOMPARE(w.ed_anzahl->text(), QString("0"));
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 6").toBool());
    QCOMPARE(u.wert("SELECT Fenster FROM Protokoll").toString(), QString("Spieler hinzufügen / entfernen"));
    QCOMPARE(u.wert("SELECT Angestellter FROM Protokoll").toString(), QString("Lena"));
    // nothing left to delete: no question
    QTest::mouseClick(w.btn_loeschen, Qt::LeftButton);
    QCOMPARE(u.dialoge.fragen.size(), 2);
}

// No table row is inserted here. The window reports the unknown number but still opens, and adding
// a player then fails with its own message and stores nothing.
void tst_spielerfenster::unbekannter_tisch()
{
    TTestumgebung u(jetzt_test);
    TFenster f(42);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Tablenumber does not exist !"});
    QVERIFY(f.fenster.isVisible());
    QTest::mouseClick(f.fenster.btn_normalhinzu, Qt::LeftButton);
    QCOMPARE(u.dialoge.meldungen.last(), QString("Table not found to activate him !"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler").toInt(), 0);
}

void tst_spielerfenster::wartender_gast()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    // Two guests wait for the same kind of table, and -1 in Mitglied marks a guest without
    // membership. Only the entry of the guest who is seated may disappear.
    u.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Eva', 46372.5)");
    u.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Max', 46372.6)");
    // Hands the chosen entry to the window and must be in place before TFenster opens it. Its
    // values match Eva's row in the waiting list.
    wartelisten_uebergabe() = TWartelistenplatz{"Pool", -1, "Eva", 46372.5};
    TFenster f(3, aufrufmodus::wartender_gast);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    QCOMPARE(w.ed_name->text(), QString("Eva"));
    QCOMPARE(w.focusWidget(), w.btn_normalhinzu);
    QTest::mouseClick(w.btn_normalhinzu, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT Name FROM Tischspieler").toString(), QString("Eva"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Warteliste").toInt(), 1);
    QCOMPARE(u.wert("SELECT Name FROM Warteliste").toString(), QString("Max"));
    QTest::mouseClick(w.btn_close, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Closing clears both the mode and the handover, otherwise the next table opened would start
    // with the same guest.
    QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::keiner));
    QVERIFY(!wartelisten_uebergabe().has_value());
}

void tst_spielerfenster::wartendes_mitglied()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    mitglied(u, 10, "Adler", "Eva", 0);
    mitglied(u, 30, "Zeller", "Udo", 5);
    u.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', 30, 'Zeller', 46372.5)");
    wartelisten_uebergabe() = TWartelistenplatz{"Pool", 30, "Zeller", 46372.5};
    TFenster f(3, aufrufmodus::wartendes_mitglied);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    QCOMPARE(w.ed_mitglied->text(), QString("30"));
    // The list is sorted by surname, Adler before Zeller, so member 30 is in row 1.
    QCOMPARE(w.dg_mitglied1->currentRow(), 1);
    QCOMPARE(w.ed_name->text(), QString("guest")); // the stored language is not German here
    QCOMPARE(w.focusWidget(), w.btn_hinzu);
    QTest::mouseClick(w.btn_hinzu, Qt::LeftButton);
    QCOMPARE(u.wert("SELECT Mitgliedsnummer FROM Tischspieler").toInt(), 30);
    // The discount comes from the member record, since the waiting list entry carries none.
    QCOMPARE(u.wert("SELECT Prozente FROM Tischspieler").toDouble(), 5.0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Warteliste").toInt(), 0);
    w.reject();
    QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::keiner));
}

// Closing the window switches the light according to the players left at the table, but only while
// the automatic is on.
void tst_spielerfenster::schliessen_schaltet_licht()
{
    TTestumgebung u(jetzt_test);
    TLichtprotokoll licht;
    lichtgeraet_setzen(&licht);
    tisch(u, 5);
    tisch(u, 6);
    {
        TFenster f(5);
        QTest::mouseClick(f.fenster.btn_normalhinzu, Qt::LeftButton);
        QTest::mouseClick(f.fenster.btn_close, Qt::LeftButton);
    }
    QVERIFY(licht.schaltungen.isEmpty()); // automatic light off: nothing switched
    lichtautomatik_setzen(true);
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    {
        TFenster f(5);
        f.fenster.reject();
    }
    {
        TFenster f(6);
        QTest::mouseClick(f.fenster.btn_close, Qt::LeftButton);
    }
    // The whole list is compared, so each closing may switch just once: table 5 still has its
    // guest and goes on, the empty table 6 goes off. Opening must not switch anything.
    QCOMPARE(licht.schaltungen, (QStringList{"ein 5", "aus 6"}));
    QVERIFY(geaendert.contains(QVariantList{5}));
    QVERIFY(geaendert.contains(QVariantList{6}));
    // Takes the recorder out of use before it goes out of scope.
    lichtgeraet_setzen(nullptr);
}

void tst_spielerfenster::zugaenglich()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    tisch(u, 3, true, 46372.7);
    spieler(u, 3, 1, "Eva");
    TFenster f(3);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    // every visible input is named by a label
    const QList<QLabel*> labels = w.findChildren<QLabel*>();
    // The list type is spelled out because the fields have different widget classes and the
    // compiler could not deduce a common one from the braces.
    for (QWidget* eingabe : std::initializer_list<QWidget*>{w.ed_tisch, w.ed_anzahl, w.ed_start, w.ed_prozente,
                                                            w.ed_name, w.dtp_datum}) {
        bool benannt = false;
        for (const QLabel* l : labels)
            benannt = benannt || (l->buddy() == eingabe && !l->text().isEmpty());
        QVERIFY2(benannt, qPrintable(eingabe->objectName()));
    }
    // The array counts from 0 and the spoken names from 1, so shapes[9] is "Spieler 10".
    QCOMPARE(w.shapes[0]->accessibleName(), QString("Spieler 1"));
    QCOMPARE(w.shapes[9]->toolTip(), QString("Spieler 10"));
    QVERIFY(zugaenglich_finden(&w, "Spieler 1"));
    // The state is given as text too, so it does not depend on seeing the colour.
    QCOMPARE(w.sh_aktiv->accessibleName(), QString("spielt"));
    QVERIFY(!w.btn_help->accessibleName().isEmpty());
}

void tst_spielerfenster::laufender_tisch_als_bild()
{
    // A running table as the counter sees it: three players, one stopped, drinks served.
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    tisch(u, 5, true, zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(17, 45))));
    QDir(u.ordner()).mkpath("Pictures");
    QImage foto(120, 140, QImage::Format_RGB32);
    foto.fill(QColor(0xd8, 0xe4, 0xf0));
    {
        // The painter lives in its own block because it has to finish before the image is saved.
        QPainter p(&foto);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x5a, 0x6e, 0x8c));
        p.drawEllipse(QRectF(38, 22, 44, 50));
        p.drawRoundedRect(QRectF(18, 80, 84, 70), 30, 30);
    }
    QVERIFY(foto.save(u.ordner() + "/Pictures/huber.png"));
    mitglied(u, 1017, "Huber", "Anna", 10, "huber.png");
    mitglied(u, 1003, "Adler", "Eva", 0);
    mitglied(u, 1022, "Zeller", "Udo", 5);
    mitglied(u, 1008, "Berger", "Tom", 15);
    // %4 appears twice, so the original start and the start get the same time from one argument.
    const QString zeile = "INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, "
                          "Stopzeit, Prozente, Kategorie) VALUES (5, %1, '%2', %3, %4, %4, %5, %6, 1)";
    const auto zeit = [](int h, int m) { return QString::number(zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(h, m))), 'f', 8); };
    u.sql(zeile.arg(1).arg("Gast").arg(-1).arg(zeit(17, 45)).arg(QString::number(offene_stoppzeit, 'f', 1)).arg(0));
    u.sql(zeile.arg(2).arg("Huber").arg(1017).arg(zeit(17, 45)).arg(QString::number(offene_stoppzeit, 'f', 1)).arg(10));
    // Ute stopped at 18:20, ten minutes before "now". She keeps her yellow row but is left out of
    // the count of three.
    u.sql(zeile.arg(3).arg("Ute").arg(-1).arg(zeit(17, 50)).arg(zeit(18, 20)).arg(0));
    u.sql(zeile.arg(4).arg("Max").arg(-1).arg(zeit(18, 5)).arg(QString::number(offene_stoppzeit, 'f', 1)).arg(20));
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (5, 100, 'Cola', 2)");
    TFenster f(5);
    Tfrm_spielerhinzufuegen& w = f.fenster;
    w.resize(780, 620);
    // Sorted by surname the rows are Adler, Berger, Huber, Zeller, which puts Huber in row 2.
    w.dg_mitglied1->setCurrentCell(2, 0); // Huber, with a photo
    QCOMPARE(w.ed_anzahl->text(), QString("3"));
    QCOMPARE(sichtbare_figuren(w), 3);
    QCOMPARE(w.sh_aktiv->farbe(), QColor(Qt::red));
    QVERIFY(!w.im_bild->pixmap().isNull());
    QCOMPARE(w.gr_spieler->item(2, 0)->background().color(), QColor(Qt::yellow));
    bild_ablegen(w, "frm_spielerhinzufuegen");
}

// QTEST_MAIN creates a QApplication, which widgets need. The .moc include below is required
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(tst_spielerfenster)
#include "tst_spielerfenster.moc"
