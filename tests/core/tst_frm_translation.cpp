/*
 * Tests the translation window, which edits the captions, messages and navigator hints of other
 * windows in the user's own language. A test puts lines into a memo and clicks take over: a list
 * with enough lines reaches the windows and the own language file, and a shorter one is refused.
 * init starts in English (language 1) with a main window and an archive window, which is
 * registered with the language manager so that changes reach it. The manager, the shared words and
 * the window register are global, so what a test changes there has to be put back.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/archiv_ui.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/frm_archiv.h"
#include "core/frm_main.h"
#include "core/frm_translation.h"
#include "core/sprachen.h"
#include "core/texte.h"
#include "core/uebersetzung.h"
#include "testhilfe/testhilfe.h"

namespace {
// A window with a caption list only, standing in for the closings report.
class TBerichtfenster : public QWidget, public TSprachfenster
{
public:
    // The 3 is the number of captions and matches both lists. No messages are set, which
    // tagesbericht relies on.
    TBerichtfenster()
        : TSprachfenster(QStringLiteral("Tfrm_alleabschluessereport"), QStringLiteral("frm_alleabschluessereport"),
                         QStringLiteral("sh_alleabschluessereport"), 3)
    {
        texte().captions_setzen({"Bericht", "Datum", "Summe"}, {"Report", "Date", "Total"});
    }

protected:
    // Joins the first and the last caption, so that the title alone shows whether the list arrived
    // from end to end.
    void texte_setzen() override { setWindowTitle(tx(0) + tx(2)); }
};

// Joins the lines after dropping weglassen of them from the end: 15 lines and a value of 1 give
// 14. The value must not exceed the number of lines.
QString text_ohne(const QStringList& zeilen, int weglassen)
{
    return zeilen.mid(0, zeilen.size() - weglassen).join('\n');
}

// Saves a picture of the window under the given name, provided the environment variable names a
// folder.
void bild_ablegen(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}
}

class tst_frm_translation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void oeffnen_zeigt_eigene_listen();
    void uebernehmen_mit_genau_genug_zeilen_data();
    void uebernehmen_mit_genau_genug_zeilen();
    void meldungen_uebernehmen();
    void navigator_uebernehmen();
    void englisches_original();
    void tagesbericht();
    void schliessen_leert();
    void f9_oeffnet_fuer_das_fenster();
    void zu_kurze_sprachdatei_meldet_fenster();

private:
    std::unique_ptr<TTestumgebung> m_u;
    std::unique_ptr<Tfrm_main> m_main;
    std::unique_ptr<Tfrm_archiv> m_archiv;
    // The path is built here independently, so that the tests can compare it with the one the
    // language manager uses.
    QString datei() const { return QDir(m_u->ordner()).filePath("Languages/cx_ownlanguage.ini"); }
};

// The language is stored before the windows are built and applied after the archive window is
// registered, so that this window takes the English texts too.
void tst_frm_translation::init()
{
    m_u = std::make_unique<TTestumgebung>();
    gemeinsame_woerter() = TGemeinsameWoerter{};
    sprache_schreiben(1);
    m_main = std::make_unique<Tfrm_main>();
    m_archiv = std::make_unique<Tfrm_archiv>();
    sprachverwaltung().anmelden(m_archiv.get());
    sprachverwaltung().anwenden(1);
}

// Both windows go before the environment they work in. The register entry comes from the F9 test
// and is removed after each test, whether it was made or not.
void tst_frm_translation::cleanup()
{
    m_archiv.reset();
    m_main.reset();
    fensterregister().abmelden("frm_translation");
    m_u.reset();
}

void tst_frm_translation::oeffnen_zeigt_eigene_listen()
{
    Tfrm_translation t(m_archiv.get());
    QCOMPARE(t.pc_translation->currentIndex(), 0);
    QCOMPARE(t.windowTitle(), QString("Translation"));
    QCOMPARE(memozeilen(t.me_text->toPlainText()), m_archiv->texte().sh.own);
    QCOMPARE(memozeilen(t.me_text->toPlainText()).value(2), QString("save")); // without the access key
    // The archive window has 15 captions, which is also the number of lines a takeover needs.
    QCOMPARE(t.ed_lines->text(), QString("15"));
    QCOMPARE(memozeilen(t.me_messages->toPlainText()), m_archiv->texte().sm.own);
    QCOMPARE(t.ed_linesmessages->text(), QString::number(m_archiv->texte().sm.e.size()));
    // No hints have been translated yet, so the English ones are offered as the starting text.
    QCOMPARE(memozeilen(t.me_navigator->toPlainText()), navigator_hinweise_e());
    bild_ablegen(t, "frm_translation");
}

void tst_frm_translation::uebernehmen_mit_genau_genug_zeilen_data()
{
    QTest::addColumn<int>("weniger");
    QTest::addColumn<bool>("angenommen");
    QTest::newRow("genau die Zeilen") << 0 << true;
    QTest::newRow("eine Zeile zu wenig") << 1 << false;
}

// Replaces caption 0, which is the window title, and takes the list over either complete or one
// line short.
void tst_frm_translation::uebernehmen_mit_genau_genug_zeilen()
{
    QFETCH(int, weniger);
    QFETCH(bool, angenommen);
    QStringList zeilen = m_archiv->texte().sh.own;
    zeilen[0] = "Archivage";
    Tfrm_translation t(m_archiv.get());
    // The newline at the end must not count as a line: 15 lines with it are enough, 14 lines with
    // it are still too few.
    t.me_text->setPlainText(text_ohne(zeilen, weniger) + "\n");
    QTest::mouseClick(t.btn_takeover, Qt::LeftButton);
    // A refusal leaves no trace: no language file, the stored language still 1 and the old title.
    if (!angenommen) {
        QCOMPARE(m_u->dialoge.meldungen, QStringList{"too less lines !"});
        QVERIFY(!QFileInfo::exists(datei()));
        QCOMPARE(sprache_lesen(), 1);
        QCOMPARE(m_archiv->windowTitle(), QString("Archivement"));
        return;
    }
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"OK"});
    // Taking over also switches to the own language, number 2; the menu entry and the title follow
    // at once.
    QCOMPARE(sprache_lesen(), 2);
    QVERIFY(m_main->aktion("mnu_own")->isChecked());
    QCOMPARE(m_archiv->windowTitle(), QString("Archivage"));
    // both stored lists of the window are in the own language file
    QStringList gelesen;
    QVERIFY(sprachdatei_liste_lesen(datei(), "Tfrm_archiv", "sh_own", gelesen));
    QCOMPARE(gelesen, zeilen);
    // The messages were not edited, yet they are written along with the captions and still equal
    // the English list.
    QVERIFY(sprachdatei_liste_lesen(datei(), "Tfrm_archiv", "sh_sm_own", gelesen));
    QCOMPARE(gelesen, m_archiv->texte().sm.e);
    QCOMPARE(sprachverwaltung().datei(), datei());
}

void tst_frm_translation::meldungen_uebernehmen()
{
    QStringList zeilen = m_archiv->texte().sm.own;
    // The index counts from zero in the list as well as in meldung(), so the same entry can be
    // followed through the takeover.
    zeilen[15] = "Base sauvegardée !";
    Tfrm_translation t(m_archiv.get());
    t.pc_translation->setCurrentIndex(1);
    // One line short and so refused; the same window then accepts the full list.
    t.me_messages->setPlainText(text_ohne(zeilen, 1));
    QTest::mouseClick(t.btn_takeovermessages, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"too less lines !"});
    t.me_messages->setPlainText(zeilen.join('\n'));
    QTest::mouseClick(t.btn_takeovermessages, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.last(), QString("OK"));
    QCOMPARE(m_archiv->texte().meldung(15), QString("Base sauvegardée !"));
}

// The hints belong to the main window although the translation window was opened for the archive
// window, so they are stored in the section Tfrm_main. A list that is one line short is refused
// here as well.
void tst_frm_translation::navigator_uebernehmen()
{
    Tfrm_translation t(m_archiv.get());
    QStringList hinweise = navigator_hinweise_e();
    hinweise[0] = "premier";
    t.me_navigator->setPlainText(text_ohne(hinweise, 1));
    QTest::mouseClick(t.btn_takeovernavigator, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"too less lines !"});
    t.me_navigator->setPlainText(hinweise.join('\n'));
    QTest::mouseClick(t.btn_takeovernavigator, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.size(), 1); // no "OK" here
    QCOMPARE(m_main->texte().hints.own.first(), QString("premier"));
    // every window takes the main window's hints in the own language
    QCOMPARE(m_archiv->texte().hints.aktiv.first(), QString("premier"));
    QCOMPARE(sprache_lesen(), 2);
    QStringList gelesen;
    QVERIFY(sprachdatei_liste_lesen(datei(), "Tfrm_main", "sh_hints_own", gelesen));
    QCOMPARE(gelesen, hinweise);
}

void tst_frm_translation::englisches_original()
{
    Tfrm_translation t(m_archiv.get());
    // Spoils the memo first, so that the English text can have come only from the button.
    t.me_text->setPlainText("x");
    QTest::mouseClick(t.btn_english, Qt::LeftButton);
    QCOMPARE(memozeilen(t.me_text->toPlainText()), m_archiv->texte().sh.e);
    QTest::mouseClick(t.btn_englishmessages, Qt::LeftButton);
    QCOMPARE(memozeilen(t.me_messages->toPlainText()), m_archiv->texte().sm.e);
    t.me_navigator->clear();
    QTest::mouseClick(t.btn_englishnavigator, Qt::LeftButton);
    QCOMPARE(memozeilen(t.me_navigator->toPlainText()), navigator_hinweise_e());
}

void tst_frm_translation::tagesbericht()
{
    {
        // Built while no report window is registered. The block ends this window before the second
        // one is made under the new condition.
        Tfrm_translation ohne(m_archiv.get());
        QVERIFY(!ohne.btn_dailyreport->isEnabled());
    }
    TBerichtfenster bericht;
    sprachverwaltung().anmelden(&bericht);
    Tfrm_translation t(m_archiv.get());
    QVERIFY(t.btn_dailyreport->isEnabled());
    // From here on t edits the report window instead of the archive window: it shows 3 captions
    // and no messages, and taking over changes the title of bericht.
    QTest::mouseClick(t.btn_dailyreport, Qt::LeftButton);
    QCOMPARE(t.ed_lines->text(), QString("3"));
    QCOMPARE(memozeilen(t.me_text->toPlainText()), QStringList({"Report", "Date", "Total"}));
    QCOMPARE(t.ed_linesmessages->text(), QString("0"));
    QVERIFY(t.me_messages->toPlainText().isEmpty());
    t.me_text->setPlainText("Rapport\nDate\nTotal");
    QTest::mouseClick(t.btn_takeover, Qt::LeftButton);
    QCOMPARE(bericht.windowTitle(), QString("RapportTotal"));
    // bericht is a local object, so the manager has to give it up before it is destroyed.
    sprachverwaltung().abmelden(&bericht);
}

// The window is a local object that must outlive the click on its close button; closing empties
// the memos and sets both line counts to 0.
void tst_frm_translation::schliessen_leert()
{
    Tfrm_translation t(m_archiv.get());
    t.show();
    QTest::mouseClick(t.btn_close, Qt::LeftButton);
    QVERIFY(t.me_text->toPlainText().isEmpty());
    QVERIFY(t.me_messages->toPlainText().isEmpty());
    QVERIFY(t.me_navigator->toPlainText().isEmpty());
    QCOMPARE(t.ed_lines->text(), QString("0"));
    QCOMPARE(t.ed_linesmessages->text(), QString("0"));
}

// F9 opens the translation window as a modal dialog, so keyClick does not return until that dialog
// has closed. The timer is therefore started beforehand; inside the dialog's event loop it notes
// which window is being translated and rejects the dialog.
void tst_frm_translation::f9_oeffnet_fuer_das_fenster()
{
    archiv_fenster_anmelden();
    TSprachfenster* gesehen = nullptr;
    auto* takt = new QTimer(this);
    connect(takt, &QTimer::timeout, this, [&, takt] {
        // The cast gives null while no modal window is open or while it is of another type, and
        // the timer then tries again after 20 ms.
        if (auto* t = qobject_cast<Tfrm_translation*>(QApplication::activeModalWidget())) {
            takt->stop();
            gesehen = t->fenster();
            t->reject();
        }
    });
    takt->start(20);
    m_archiv->show();
    m_archiv->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_archiv.get()));
    QTest::keyClick(m_archiv->ed_file, Qt::Key_F9);
    // The cast gives both sides the same type. If no dialog came up, gesehen is still null and the
    // comparison fails.
    QCOMPARE(gesehen, static_cast<TSprachfenster*>(m_archiv.get()));
    // The timer's function refers to the local variable gesehen, so it must not fire after the
    // return.
    delete takt;
}

void tst_frm_translation::zu_kurze_sprachdatei_meldet_fenster()
{
    QDir(m_u->ordner()).mkpath("Languages");
    // With 14 of the 15 captions, index 14 has no text and causes the report, while caption 0 is
    // there for the title.
    QStringList kurz = m_archiv->texte().sh.own.mid(0, 14);
    kurz[0] = "Archivage";
    QVERIFY(sprachdatei_liste_schreiben(datei(), "Tfrm_archiv", "sh_own", kurz));
    sprachverwaltung().datei_setzen(datei());
    sprachverwaltung().datei_laden();
    sprachverwaltung().anwenden(2);
    // once per archive window that takes part (the long-lived one too, when an earlier test made it)
    QVERIFY(!m_u->dialoge.meldungen.isEmpty());
    // The message names the window frm_archiv and not its file section Tfrm_archiv. as_const keeps
    // the loop from detaching the list.
    for (const QString& m : std::as_const(m_u->dialoge.meldungen))
        QCOMPARE(m, QString("Too less lines in frm_archiv !"));
    // the captions before the missing line are set, the other windows are translated
    QCOMPARE(m_archiv->windowTitle(), QString("Archivage"));
}

QTEST_MAIN(tst_frm_translation)
#include "tst_frm_translation.moc"
