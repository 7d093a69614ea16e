/*
 * Tests the archive window by filling its fields, clicking its buttons and comparing the label,
 * the messages and questions raised, and the files on disk. init builds a new environment, backup
 * folder and window before each test and cleanup takes them down, so a test can leave files and
 * unused answers behind. Questions are answered from a list in the environment that has to be
 * filled before the click, because the click runs the action to its end before it returns. The
 * user rights are global state and are reset before and after each test.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/archiv.h"
#include "core/frm_archiv.h"
#include "core/rechte.h"
#include "testhilfe/testhilfe.h"

namespace {
// Saves a picture of the window when CUEBRIX_BILDER names a folder (screenshots for the docs).
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    // An unset variable and an empty one both give an empty string, so an ordinary run writes no
    // picture.
    if (ordner.isEmpty())
        return;
    // Handles pending layout and paint events first, so that the picture shows the window in its
    // current state.
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}
}

// The archive window driven by its buttons, with the answers given in advance.
class tst_frm_archiv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void anzeige_beim_oeffnen();
    void zweimal_am_tag_fragt_nach();
    void ordner_mit_trenner_am_ende();
    void ordner_fehlt();
    void wiederherstellen_data();
    void wiederherstellen();
    void wiederherstellen_nein_aendert_nichts();
    void loeschen_fragt_mit_dateinamen();
    void ohne_recht();
    void deutsch();

private:
    // Declared before the window and so destroyed after it; the window works on the environment's
    // folder and dialogs.
    std::unique_ptr<TTestumgebung> m_u;
    std::unique_ptr<Tfrm_archiv> m_f;
    QString backup() const { return m_u->ordner() + "/Backup"; }
};

// Runs before each test function and each data row. The backup folder has to exist before the
// window is shown, since the window puts its path into the folder field.
void tst_frm_archiv::init()
{
    m_u = std::make_unique<TTestumgebung>();
    QDir(m_u->ordner()).mkdir("Backup");
    aktuelle_rechte() = TBenutzerrechte{};
    m_f = std::make_unique<Tfrm_archiv>();
    m_f->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f.get()));
}

// The window goes first because it uses the environment. The rights are global and would otherwise
// carry the changes made in ohne_recht into later tests.
void tst_frm_archiv::cleanup()
{
    m_f.reset();
    m_u.reset();
    aktuelle_rechte() = TBenutzerrechte{};
}

void tst_frm_archiv::anzeige_beim_oeffnen()
{
    QCOMPARE(m_f->pc_archiv->currentWidget(), m_f->ts_save);
    QCOMPARE(QDir::fromNativeSeparators(m_f->dir_zip->text()), backup());
    // The expected name is a literal with a date in it, so the check depends on the window seeing
    // that day and not the real one.
    QCOMPARE(m_f->ed_file->text(), QString("Rudovavo20261216"));
    QCOMPARE(m_f->ed_file->maxLength(), 30);
    QCOMPARE(m_f->pb_all->value(), 0);
    QCOMPARE(m_f->windowTitle(), QString("Archivement"));
    // without a backup folder the field stays empty
    m_f->hide();
    // The fields are set again on showing: the folder is removed and the other tab chosen while
    // the window is hidden, and the next show must empty the path and return to the save tab.
    QDir(backup()).removeRecursively();
    m_f->pc_archiv->setCurrentWidget(m_f->ts_restore);
    m_f->show();
    QVERIFY(m_f->dir_zip->text().isEmpty());
    QCOMPARE(m_f->pc_archiv->currentWidget(), m_f->ts_save);
}

void tst_frm_archiv::zweimal_am_tag_fragt_nach()
{
    const QString zip = backup() + "/Rudovavo20261216.zip";
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(zip));
    QVERIFY(m_u->dialoge.fragen.isEmpty());
    QCOMPARE(m_f->lbl_file->text(), QString("Database saved !"));
    QCOMPARE(m_f->pb_all->value(), m_f->pb_all->maximum());
    QCOMPARE(m_f->pb_file->minimum(), 1);
    QCOMPARE(m_f->pb_file->maximum(), 10);
    bild_ablegen(*m_f, "frm_archiv");

    // No keeps the archive as it is
    QFile f(zip);
    // Cuts the archive to the 3 bytes of "alt". A size of 3 after No then proves that nothing was
    // written, and a larger one after Yes that a new archive took its place.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("alt");
    f.close();
    m_u->dialoge.antworten << false;
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.fragen, QStringList({"overwriting existing file ?"}));
    QCOMPARE(QFileInfo(zip).size(), 3);
    QCOMPARE(m_f->lbl_file->text(), QString("Database not saved !"));
    // Yes replaces it
    m_u->dialoge.antworten << true;
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.fragen.size(), 2);
    QVERIFY(QFileInfo(zip).size() > 3);
    QCOMPARE(m_f->lbl_file->text(), QString("Database saved !"));
    // Success and refusal are both told in the label; none of the three clicks raises a message.
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
}

void tst_frm_archiv::ordner_mit_trenner_am_ende()
{
    m_f->dir_zip->setText(backup() + "/");
    m_f->ed_file->setText("tag");
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QCOMPARE(QDir(backup()).entryList(QDir::Files), QStringList({"tag.zip"}));
    // The helper must give the same path as the click: one separator before the name although the
    // field already ends in one.
    QCOMPARE(archiv_dateiname(m_f->dir_zip->text(), "tag"), backup() + "/tag.zip");
}

// A missing folder is reported and must not be created on the way.
void tst_frm_archiv::ordner_fehlt()
{
    m_f->dir_zip->setText(m_u->ordner() + "/gibtsnicht");
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen, QStringList({"Directory does not exist !"}));
    QCOMPARE(m_f->lbl_file->text(), QString("Database not saved !"));
    QVERIFY(!QFileInfo::exists(m_u->ordner() + "/gibtsnicht"));
}

// meldung is the beginning of the expected message and is empty for a restore that succeeds;
// gefragt tells whether the overwrite question comes up. A wrong ending and a missing file are
// refused without a question, while a broken archive is noticed only after the user has agreed.
void tst_frm_archiv::wiederherstellen_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<bool>("gefragt");
    QTest::newRow("klein geschrieben") << "sicherung.zip" << "" << true;
    QTest::newRow("gross geschrieben") << "SICHERUNG.ZIP" << "" << true;
    // This file is a copy of a good archive, so the ending alone is the reason for the refusal.
    QTest::newRow("andere Endung") << "sicherung.7z" << "Not a legal Restorefile !" << false;
    QTest::newRow("fehlt") << "fehlt.zip" << "Databasefile not exist !" << false;
    QTest::newRow("kein Archiv") << "kaputt.zip" << "Error in Extract; Fatal DLL Exception !" << true;
}

void tst_frm_archiv::wiederherstellen()
{
    QFETCH(QString, datei);
    QFETCH(QString, meldung);
    QFETCH(bool, gefragt);
    QVERIFY(datenbank_sichern(m_u->ordner(), backup() + "/sicherung.zip").ok());
    // QFile::copy does not overwrite. Where file names ignore case this copy fails and the
    // upper-case name finds the first file, so the row works either way.
    QFile::copy(backup() + "/sicherung.zip", backup() + "/SICHERUNG.ZIP");
    QFile::copy(backup() + "/sicherung.zip", backup() + "/sicherung.7z");
    QFile kaputt(backup() + "/kaputt.zip");
    QVERIFY(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Archiv");
    kaputt.close();

    m_f->pc_archiv->setCurrentWidget(m_f->ts_restore);
    m_f->fne_database->setText(backup() + "/" + datei);
    // Queued for each row; where no question comes, the answer stays unused and goes away with the
    // environment.
    m_u->dialoge.antworten << true;
    QTest::mouseClick(m_f->btn_restore, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.fragen.size(), gefragt ? 1 : 0);
    if (gefragt)
        QCOMPARE(m_u->dialoge.fragen.first(), QString("Restoring overwrites the actual database !\nContinue ?"));
    if (meldung.isEmpty()) {
        QVERIFY(m_u->dialoge.meldungen.isEmpty());
        QCOMPARE(m_f->lbl_file->text(), QString("Database restored !"));
        // Checks that a restore is waiting for the data folder, not that the data has already been
        // exchanged.
        QVERIFY(wiederherstellung_wartet(m_u->ordner()));
        // Both successful rows would write the same picture name, so one of them is picked.
        if (datei == "sicherung.zip")
            bild_ablegen(*m_f, "frm_archiv_restore");
    } else {
        QCOMPARE(m_u->dialoge.meldungen.size(), 1);
        QVERIFY2(m_u->dialoge.meldungen.first().startsWith(meldung), qPrintable(m_u->dialoge.meldungen.first()));
        QVERIFY(!wiederherstellung_wartet(m_u->ordner()));
        if (gefragt)
            QCOMPARE(m_f->lbl_file->text(), QString("Database not restored !"));
    }
}

// No must end the action after its one question, with no restore left waiting.
void tst_frm_archiv::wiederherstellen_nein_aendert_nichts()
{
    QVERIFY(datenbank_sichern(m_u->ordner(), backup() + "/s.zip").ok());
    m_f->fne_database->setText(backup() + "/s.zip");
    m_u->dialoge.antworten << false;
    QTest::mouseClick(m_f->btn_restore, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.fragen.size(), 1);
    QVERIFY(!wiederherstellung_wartet(m_u->ordner()));
}

void tst_frm_archiv::loeschen_fragt_mit_dateinamen()
{
    QVERIFY(datenbank_sichern(m_u->ordner(), backup() + "/Rudovavo20261215.zip").ok());
    m_f->fne_database->setText(backup() + "/Rudovavo20261215.zip");
    // Answers are used up in order: the first click gets No and keeps the file, the second gets
    // Yes and deletes it.
    m_u->dialoge.antworten << false << true;
    QTest::mouseClick(m_f->btn_delete, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.fragen, QStringList({"Do you really want to delete Rudovavo20261215.zip?"}));
    QVERIFY(QFileInfo::exists(backup() + "/Rudovavo20261215.zip"));
    QTest::mouseClick(m_f->btn_delete, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(backup() + "/Rudovavo20261215.zip"));
    QCOMPARE(m_u->dialoge.meldungen, QStringList({"File deleted"}));
    // once more: the file is gone
    m_f->fne_database->setText(backup() + "/Rudovavo20261215.zip");
    QTest::mouseClick(m_f->btn_delete, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.last(), QString("File does not exist !"));
}

void tst_frm_archiv::ohne_recht()
{
    // Takes away both the administrator flag and the archive right, so that neither can open the
    // way to the actions.
    aktuelle_rechte().administrator = false;
    aktuelle_rechte().recht[size_t(TRecht::Archiv)] = false;
    // Calls the save function directly, which works without the right; the refusals come from the
    // window's buttons.
    QVERIFY(datenbank_sichern(m_u->ordner(), backup() + "/s.zip").ok());
    m_f->fne_database->setText(backup() + "/s.zip");
    // Yes is ready although no question is expected: a button that did ask would go on, and the
    // checks below would show it.
    m_u->dialoge.antworten << true << true;
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QTest::mouseClick(m_f->btn_restore, Qt::LeftButton);
    QTest::mouseClick(m_f->btn_delete, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.size(), 3);
    QVERIFY(m_u->dialoge.fragen.isEmpty());
    QCOMPARE(QDir(backup()).entryList(QDir::Files), QStringList({"s.zip"}));
    QVERIFY(!wiederherstellung_wartet(m_u->ordner()));
}

void tst_frm_archiv::deutsch()
{
    // Language 0 is German. The title, the message and the label have to follow the switch in a
    // window that is already open.
    m_f->sprache_anwenden(0);
    QCOMPARE(m_f->windowTitle(), QString("Archivierung"));
    m_f->dir_zip->setText(m_u->ordner() + "/gibtsnicht");
    QTest::mouseClick(m_f->btn_save, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen, QStringList({"Pfad existiert nicht !"}));
    QCOMPARE(m_f->lbl_file->text(), QString("Datenbank nicht gesichert !"));
}

QTEST_MAIN(tst_frm_archiv)
#include "tst_frm_archiv.moc"
