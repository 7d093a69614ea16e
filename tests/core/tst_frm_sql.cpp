/*
 * Tests the SQL console on a database with two waiting-list rows: a test puts a statement into the
 * memo, clicks run or update, and reads the result grid, the collected messages and the table
 * itself. Run fills the grid from a SELECT, update executes a changing statement, and the
 * navigator and the export work on the grid's result. Whether a statement took effect is proved by
 * a separate query through the environment. init and cleanup give each test its own database,
 * window and default rights.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/fensterregister.h"
#include "core/archiv_ui.h"
#include "core/frm_sql.h"
#include "core/rechte.h"
#include "core/sqlkonsole.h"
#include "testhilfe/testhilfe.h"

namespace {
// Writes the window as a PNG file into the folder named by the environment variable, and does
// nothing when that is unset or empty.
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}
}

// The SQL console driven by its buttons.
class tst_frm_sql : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void select_zeigt_zeilen();
    void select_mit_update_meldet_fehler();
    void update_ausfuehren_data();
    void update_ausfuehren();
    void nur_mit_daten_editierbar_bearbeitbar_data();
    void nur_mit_daten_editierbar_bearbeitbar();
    void export_ohne_ergebnis_tut_nichts();
    void export_nur_sichtbare_spalten();
    void memos_bleiben_erhalten();
    void ohne_recht();
    void neu_je_oeffnung();

private:
    std::unique_ptr<TTestumgebung> m_u;
    // Turns null when the window is destroyed by other means, and the delete in cleanup then does
    // nothing.
    QPointer<Tfrm_sql> m_f;
};

void tst_frm_sql::init()
{
    m_u = std::make_unique<TTestumgebung>();
    aktuelle_rechte() = TBenutzerrechte{};
    // Zeit is a day count with the time as its fraction: 45000.5 is noon on 15 March 2023, which
    // the grid shows as 15.03.2023 12:00, and .75 stands for 18:00.
    m_u->sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Anna', 45000.5)");
    m_u->sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Snooker', -1, 'Bernd', 45000.75)");
    m_f = new Tfrm_sql;
    m_f->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f));
}

// The window is deleted before the environment, so that it does not outlive the database it shows.
void tst_frm_sql::cleanup()
{
    delete m_f;
    m_u.reset();
    aktuelle_rechte() = TBenutzerrechte{};
}

void tst_frm_sql::select_zeigt_zeilen()
{
    // A statement may span several lines. The order by Name puts Anna in row 0 and Bernd in row 1,
    // which the index checks rely on.
    m_f->me_befehl->setPlainText("SELECT Tischbezeichnung, Name, Zeit\nFROM Warteliste\nORDER BY Name");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    QCOMPARE(m_f->gr_sql->model()->rowCount(), 2);
    QCOMPARE(m_f->gr_sql->model()->index(1, 1).data().toString(), QString("Bernd"));
    QCOMPARE(m_f->gr_sql->model()->index(0, 2).data().toString(), QString("15.03.2023 12:00"));
    QVERIFY(m_f->gr_sql->alternatingRowColors());
    // the navigator moves through the rows
    QVERIFY(!m_f->moDBNav1->knopf(TDatensatznavigator::erster)->isEnabled());
    // The grid starts on row 0, so the jump to the last of the two records has to land on row 1.
    QTest::mouseClick(m_f->moDBNav1->knopf(TDatensatznavigator::letzter), Qt::LeftButton);
    QCOMPARE(m_f->gr_sql->currentIndex().row(), 1);
    // Nothing has been edited yet, so there is nothing to save.
    QVERIFY(!m_f->moDBNav1->knopf(TDatensatznavigator::speichern)->isEnabled());
    bild_ablegen(*m_f, "frm_sql");
}

void tst_frm_sql::select_mit_update_meldet_fehler()
{
    // Fills the grid first, so that the row count of 0 further down shows that the refused
    // statement cleared the old result.
    m_f->me_befehl->setPlainText("SELECT * FROM Warteliste");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    m_f->me_befehl->setPlainText("UPDATE Warteliste SET Name = 'weg'");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY(m_u->dialoge.meldungen.first().startsWith("SQL Error "));
    QCOMPARE(m_f->gr_sql->model()->rowCount(), 0);
    // An UPDATE given to the run button must not have changed the table.
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'weg'").toInt(), 0);
}

// geaendert is the number of rows named Carla afterwards: 1 when the update works, 0 when the
// unknown column Nme makes the database reject it. meldung is the beginning of the expected
// message.
void tst_frm_sql::update_ausfuehren_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("geaendert");
    QTest::newRow("gelingt") << "UPDATE Warteliste SET Name = 'Carla' WHERE Name = 'Anna'" << "SQL-Statement executed" << 1;
    QTest::newRow("Fehler") << "UPDATE Warteliste SET Nme = 'Carla'" << "SQL Error no such column: Nme" << 0;
}

void tst_frm_sql::update_ausfuehren()
{
    QFETCH(QString, befehl);
    QFETCH(QString, meldung);
    QFETCH(int, geaendert);
    m_f->me_befehl->setPlainText(befehl);
    QTest::mouseClick(m_f->btn_update, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY2(m_u->dialoge.meldungen.first().startsWith(meldung), qPrintable(m_u->dialoge.meldungen.first()));
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Carla'").toInt(), geaendert);
}

void tst_frm_sql::nur_mit_daten_editierbar_bearbeitbar_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("Data editable aus") << false;
    QTest::newRow("Data editable an") << true;
}

// With the check box on, F2 opens a cell editor that takes the focus; with it off, the focus stays
// on the grid. The focus widget therefore tells whether the cell can be edited. An edit then goes
// through the navigator's save button before the table is read.
void tst_frm_sql::nur_mit_daten_editierbar_bearbeitbar()
{
    QFETCH(bool, live);
    // Set before the statement runs, so that it is in force when the result is opened.
    m_f->cb_live->setChecked(live);
    m_f->me_befehl->setPlainText("SELECT Name FROM Warteliste ORDER BY Name");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    // Without the focus on the grid, focusWidget() could return some other widget and the
    // comparison below would prove nothing.
    m_f->gr_sql->setFocus();
    m_f->gr_sql->setCurrentIndex(m_f->gr_sql->model()->index(0, 0));
    QTest::keyClick(m_f->gr_sql, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QCOMPARE(editor != m_f->gr_sql, live);
    if (live) {
        QTest::keySequence(editor, QKeySequence::SelectAll);
        QTest::keyClicks(editor, "Anne");
        QTest::keyClick(editor, Qt::Key_Return);
        // the view commits the editor's text after the key has been handled
        QTRY_VERIFY(m_f->moDBNav1->knopf(TDatensatznavigator::speichern)->isEnabled());
        QTest::mouseClick(m_f->moDBNav1->knopf(TDatensatznavigator::speichern), Qt::LeftButton);
    } else {
        // The same keys go to the grid itself and must change nothing.
        QTest::keyClicks(m_f->gr_sql, "Anne");
        QTest::keyClick(m_f->gr_sql, Qt::Key_Return);
    }
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    // One row was called Anna, so the counts for Anne and Anna are 1 and 0 with editing on, and 0
    // and 1 with it off.
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Anne'").toInt(), live ? 1 : 0);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Anna'").toInt(), live ? 0 : 1);
}

// Covers two cases: no statement run yet, and a result without rows. In both the export must stop
// before it asks for a file.
void tst_frm_sql::export_ohne_ergebnis_tut_nichts()
{
    int gefragt = 0;
    // Takes the place of the file dialog and counts its calls. It refers to a local variable, so
    // the window must not call it after this function has returned.
    m_f->dateiwahl = [&] {
        ++gefragt;
        return QString();
    };
    QTest::mouseClick(m_f->btn_export, Qt::LeftButton);
    m_f->me_befehl->setPlainText("SELECT * FROM Warteliste WHERE Name = 'niemand'");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    // A disabled button ignores clicks, so it is enabled by hand to make sure the click reaches
    // the export.
    m_f->btn_export->setEnabled(true);
    QTest::mouseClick(m_f->btn_export, Qt::LeftButton);
    QCOMPARE(gefragt, 0);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
}

// The file follows the grid as seen and not the query: Mitglied is hidden, and moving section 2 to
// the front puts Name before Tischbezeichnung. The first row therefore reads Anna;Pool. There is
// no header line, and each row ends in CRLF, the last one included.
void tst_frm_sql::export_nur_sichtbare_spalten()
{
    m_f->me_befehl->setPlainText("SELECT Tischbezeichnung, Mitglied, Name FROM Warteliste ORDER BY Name");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    m_f->gr_sql->setColumnHidden(1, true);
    m_f->gr_sql->horizontalHeader()->moveSection(2, 0);
    const QString datei = m_u->ordner() + "/ergebnis.csv";
    m_f->dateiwahl = [&] { return datei; };
    QTest::mouseClick(m_f->btn_export, Qt::LeftButton);
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Anna;Pool\r\nBernd;Snooker\r\n"));
}

// The memo texts have to be stored when the first window closes and loaded when the next is
// constructed, since zweites is never shown.
void tst_frm_sql::memos_bleiben_erhalten()
{
    m_f->me_befehl->setPlainText("SELECT *\nFROM Tische");
    m_f->me_befehlemem->setPlainText("Notiz: Tische zählen");
    m_f->close();
    QVERIFY(!m_f->isVisible());
    Tfrm_sql zweites;
    QCOMPARE(zweites.me_befehl->toPlainText(), QString("SELECT *\nFROM Tische"));
    QCOMPARE(zweites.me_befehlemem->toPlainText(), QString("Notiz: Tische zählen"));
}

// Each refused statement raises one message; the grid stays empty and both rows survive the
// DELETE.
void tst_frm_sql::ohne_recht()
{
    aktuelle_rechte().administrator = false;
    aktuelle_rechte().recht[size_t(TRecht::Archiv)] = false;
    m_f->me_befehl->setPlainText("DELETE FROM Warteliste");
    QTest::mouseClick(m_f->btn_update, Qt::LeftButton);
    m_f->me_befehl->setPlainText("SELECT * FROM Warteliste");
    QTest::mouseClick(m_f->btn_ausfuehren, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.size(), 2);
    QCOMPARE(m_f->gr_sql->model()->rowCount(), 0);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste").toInt(), 2);
}

// A window opened through the register is a visible, non-modal child of the given parent, and
// closing it also ends its life.
void tst_frm_sql::neu_je_oeffnung()
{
    archiv_fenster_anmelden();
    QWidget eltern;
    QVERIFY(fensterregister().oeffnen("frm_sql", &eltern));
    QList<Tfrm_sql*> offen = eltern.findChildren<Tfrm_sql*>();
    QCOMPARE(offen.size(), 1);
    QVERIFY(offen.first()->isVisible());
    QVERIFY(!offen.first()->isModal());
    QPointer<Tfrm_sql> erstes = offen.first();
    erstes->close();
    // The window may be destroyed by the event loop some time after close(), so the test waits for
    // the pointer to become null.
    QTRY_VERIFY(erstes.isNull());
}

QTEST_MAIN(tst_frm_sql)
#include "tst_frm_sql.moc"
