/*
 * Drives the main window through its menu actions, side bar buttons and keys, against a fresh test
 * environment with its own database, clock, settings and recorded dialogs. A test first prepares
 * tables, language or registered windows, then builds Tfrm_main and calls erstanzeige(), which
 * does the start-up work and returns whether the program may go on. Results are read back from the
 * database, the recorded messages and the visible texts. Window openers are registered globally,
 * so cleanup() removes them again before the environment goes.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/frm_intro.h"
#include "core/frm_main.h"
#include "core/programmwerte.h"
#include "core/sprachen.h"
#include "core/texte.h"
#include "testhilfe/testhilfe.h"

// The main window driven as a user would: first start, language, commands, housekeeping.
class tst_hauptfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void basiseinstellungen_nur_beim_ersten_start();
    void statistik_loeschen_data();
    void statistik_loeschen();
    void sql_knopf_mit_shift_f2();
    void befehle_ohne_fenster_bleiben_aus();
    void anmeldung_beim_start();
    void aufraeumen_beim_start();
    void aufraeumen_scheitert_ohne_ende();
    void waehrung_und_optionen();
    void fehlende_sprachdatei();
    void sprachdatei_wird_gelesen();
    void zu_kurze_liste_meldet_einmal();
    void englisch_ohne_datei();
    void lohnbefehle_nach_sprache();
    void sichtbare_texte_fuer_hilfsmittel();
    void begruessung_sofort_gemalt();

private:
    // Built anew for each test, so rows, settings and recorded dialogs do not carry over.
    std::unique_ptr<TTestumgebung> m_u;
    // How often the window for the basic settings was opened in the current test.
    int m_basis = 0;
};

void tst_hauptfenster::init()
{
    m_u = std::make_unique<TTestumgebung>();
    // One object serves the whole run, so the counter has to be set back by hand.
    m_basis = 0;
    fensterregister().anmelden("frm_basiseinstellungen", [this](QWidget*) { ++m_basis; });
}

void tst_hauptfenster::cleanup()
{
    // Some of these openers capture locals of a test that has ended. The list also holds names
    // that the test just run may never have registered.
    for (const char* f : {"frm_basiseinstellungen", "frm_sql", "frm_anmeldungfirst", "frm_artikeldaten"})
        fensterregister().abmelden(f);
    m_u.reset();
}

void tst_hauptfenster::basiseinstellungen_nur_beim_ersten_start()
{
    {
        // The inner block destroys the first window, so the second one below stands for a later
        // start of the program.
        Tfrm_main f;
        QVERIFY(f.erstanzeige());
    }
    QCOMPARE(m_basis, 1);
    // The mark in the settings is what keeps the second start from opening the window again.
    QVERIFY(registry()->value("Basiseinstellungen_gezeigt").toBool());
    Tfrm_main zweiter;
    QVERIFY(zweiter.erstanzeige());
    QCOMPARE(m_basis, 1);
}

void tst_hauptfenster::statistik_loeschen_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<bool>("ja");
    QTest::addColumn<QString>("frage");
    // Language 0 asks in German and language 1 in English; the log entry later has to carry the
    // same wording.
    QTest::newRow("nein") << 0 << false << "Daten wirklich löschen ?";
    QTest::newRow("ja deutsch") << 0 << true << "Daten wirklich löschen ?";
    QTest::newRow("ja englisch") << 1 << true << "Delete data ?";
}

void tst_hauptfenster::statistik_loeschen()
{
    QFETCH(int, sprache);
    QFETCH(bool, ja);
    QFETCH(QString, frage);
    m_u->sql("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 50, 46372), (2, 20, 46372)");
    sprache_schreiben(sprache);
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    // The answer has to be queued before the trigger, because the question is asked and answered
    // inside that call.
    m_u->dialoge.antworten.enqueue(ja);
    f.aktion("mnu_loeschen")->trigger();
    QCOMPARE(m_u->dialoge.fragen, QStringList{frage});
    // With no, both rows stay and nothing is logged; with yes, the table is emptied and exactly
    // one log row is written.
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischstat").toInt(), ja ? 0 : 2);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), ja ? 1 : 0);
    if (ja) {
        // The log keeps the question as the user saw it, so its text depends on the chosen
        // language.
        QCOMPARE(m_u->wert("SELECT Aktion FROM Protokoll").toString(), frage);
        QCOMPARE(m_u->wert("SELECT Fenster FROM Protokoll").toString(), QString("Cuebrix"));
        QCOMPARE(m_u->wert("SELECT Tisch FROM Protokoll").toInt(), 0);
        QCOMPARE(m_u->wert("SELECT Angestellter FROM Protokoll").toString(), QString("Administrator"));
    }
}

void tst_hauptfenster::sql_knopf_mit_shift_f2()
{
    // Even with its window registered, this button starts out disabled until the key combination
    // is pressed.
    fensterregister().anmelden("frm_sql", [](QWidget*) {});
    Tfrm_main f;
    f.befehle_freigeben();
    f.show();
    // Qt fires window shortcuts only in the active window, so the keys have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QToolButton* sql = f.seitenknopf("ob_sql");
    QVERIFY(!sql->isEnabled());
    QTest::keyClick(&f, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(sql->isEnabled());
    // Control added to the same keys must not toggle: the button stays as it was, and only the
    // plain Shift+F2 below switches it off again.
    QTest::keyClick(&f, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(sql->isEnabled());
    QTest::keyClick(&f, Qt::Key_F2, Qt::ShiftModifier);
    QVERIFY(!sql->isEnabled());
}

void tst_hauptfenster::befehle_ohne_fenster_bleiben_aus()
{
    int geoeffnet = 0;
    // Registered before befehle_freigeben(), which enables window commands according to what the
    // register knows at that time.
    fensterregister().anmelden("frm_artikeldaten", [&geoeffnet](QWidget*) { ++geoeffnet; });
    Tfrm_main f;
    f.befehle_freigeben();
    QVERIFY(f.aktion("mnu_artikeln")->isEnabled());
    QVERIFY(f.seitenknopf("ob_artikel")->isEnabled());
    // No opener is registered for these two, so the menu action and the side bar button stay
    // disabled.
    QVERIFY(!f.aktion("mnu_mitglieder")->isEnabled());
    QVERIFY(!f.seitenknopf("ob_protokoll")->isEnabled());
    QVERIFY(f.aktion("mnu_loeschen")->isEnabled()); // a command of its own
    f.aktion("mnu_artikeln")->trigger();
    f.seitenknopf("ob_artikel")->click();
    // Menu action and side bar button lead to the same opener, one call each.
    QCOMPARE(geoeffnet, 2);
}

void tst_hauptfenster::anmeldung_beim_start()
{
    // Makes a login compulsory. The three windows below go through the cases: no login window, a
    // failed login and a successful one.
    m_u->sql("UPDATE Rechte SET Login = 1 WHERE Type = 'Administrator'");
    {
        // without a login window nobody gets in unchecked
        Tfrm_main f;
        QVERIFY(!f.erstanzeige());
        QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    }
    bool erfolgreich = false;
    // The opener hands its result back through the shared record. It captures the flag by
    // reference, so changing the variable further down changes what the next login reports.
    fensterregister().anmelden("frm_anmeldungfirst", [&erfolgreich](QWidget*) {
        programmwerte().anmeldung_erfolgreich = erfolgreich;
    });
    {
        Tfrm_main f;
        QVERIFY(!f.erstanzeige());
    }
    erfolgreich = true;
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
}

void tst_hauptfenster::aufraeumen_beim_start()
{
    const QDateTime jetzt = m_u->uhr.jetzt();
    // Player 1 started exactly ten days ago and is removed, player 2 started nine days ago and
    // stays. The 17 digits carry a double through the SQL text without loss.
    m_u->sql(QString("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit) VALUES (1, 1, %1, 401404.0), "
                     "(1, 2, %2, 401404.0)")
                 .arg(zu_tageszahl(jetzt.addDays(-10)), 0, 'g', 17)
                 .arg(zu_tageszahl(jetzt.addDays(-9)), 0, 'g', 17));
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    // the deletes run beside the window and are done soon after
    QTRY_VERIFY(!f.haushalt_laeuft());
    QCOMPARE(m_u->wert("SELECT group_concat(Spieler) FROM Tischspieler").toString(), QString("2"));
}

void tst_hauptfenster::aufraeumen_scheitert_ohne_ende()
{
    m_u->sql("DROP TABLE Warteliste"); // the fourth delete fails
    // At 100 days this row is well past its cut-off, so it can only survive if the whole clean-up
    // is undone.
    m_u->sql(QString("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (1, 60, %1)")
                 .arg(zu_tageszahl(m_u->uhr.jetzt().addDays(-100)), 0, 'g', 17));
    Tfrm_main f;
    // the window stays and says what failed; nothing was deleted
    QVERIFY(f.erstanzeige());
    // The failure comes from the background run, after erstanzeige() has returned, so the message
    // has to be waited for.
    QTRY_COMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY(m_u->dialoge.meldungen.first().startsWith("Old data could not be deleted:"));
    QVERIFY(m_u->dialoge.meldungen.first().contains("Warteliste"));
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischstat").toInt(), 1);
}

void tst_hauptfenster::waehrung_und_optionen()
{
    registry()->setValue("Währung", "");
    // The settings must be in the tables before the window starts, since it copies them into the
    // shared record then.
    m_u->sql("UPDATE Kennzahlen SET Nachkommastellen = 1, Zweidigits = 1");
    m_u->sql("UPDATE Kartenleser SET Aktiv = 1");
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    const TProgrammwerte& w = programmwerte();
    QCOMPARE(w.waehrung, QString("US$"));
    // One decimal place gives the factor 10, that is, amounts are rounded to tenths.
    QCOMPARE(w.rundungsfaktor, 10);
    QVERIFY(w.zwei_nachkommastellen);
    QCOMPARE(w.optionen.rg_schnellstart, 1);
    QVERIFY(!w.optionen.cb_round5to10);
    QVERIFY(w.kartenleser_aktiv);
    QCOMPARE(w.schaltwartezeit, 10);
    QCOMPARE(w.angemeldeter_benutzer, QString("Administrator"));
}

void tst_hauptfenster::fehlende_sprachdatei()
{
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    // There is no file for this language, so the choice falls back to English: the check mark, the
    // stored language 1 and the button texts all have to follow, not just the message.
    f.aktion("mnu_france")->trigger();
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QVERIFY(m_u->dialoge.meldungen.first().startsWith("Language not available !"));
    QVERIFY(f.aktion("mnu_englisch")->isChecked());
    QCOMPARE(sprache_lesen(), 1);
    QCOMPARE(f.windowTitle(), QString("Cuebrix"));
    QCOMPARE(f.btn_ende->text(), QString("Close"));
}

namespace {
// Writes a language list whose lines are SL0, SL1 and so on. A text seen in the window therefore
// tells which line it was taken from: SL36 is the entry with index 36, counted from zero.
void sprachdatei_schreiben(const QString& datei, int zeilen)
{
    // The folder of the language files may not exist yet in a fresh environment.
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QStringList l;
    for (int i = 0; i < zeilen; ++i)
        l << QString("SL%1").arg(i);
    QVERIFY(sprachdatei_liste_schreiben(datei, "Tfrm_main", "sh_own", l));
}
}

void tst_hauptfenster::sprachdatei_wird_gelesen()
{
    // 65 lines, SL0 to SL64, are enough for the main window: no message about missing lines
    // appears below. Number 16 belongs to the menu entry mnu_slovenia.
    sprachdatei_schreiben(sprachdatei(16), 65);
    {
        Tfrm_main f;
        QVERIFY(f.erstanzeige());
        f.aktion("mnu_slovenia")->trigger();
        QVERIFY(m_u->dialoge.meldungen.isEmpty());
        QCOMPARE(f.btn_ende->text(), QString("SL36"));
        QVERIFY(f.aktion("mnu_slovenia")->isChecked());
        QCOMPARE(sprache_lesen(), 16);
    }
    // shown again after a restart
    Tfrm_main neu;
    // The new window gets its language from the stored number alone; nobody chooses it in the menu
    // this time.
    QVERIFY(neu.erstanzeige());
    QCOMPARE(neu.btn_ende->text(), QString("SL36"));
    QCOMPARE(neu.windowTitle(), QString("SL38"));
    QVERIFY(neu.aktion("mnu_slovenia")->isChecked());
}

void tst_hauptfenster::zu_kurze_liste_meldet_einmal()
{
    // With 60 lines the list ends at SL59, which is too short for the window.
    sprachdatei_schreiben(sprachdatei(2), 60);
    sprache_schreiben(2);
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    // Comparing the whole list makes sure that several missing lines still give a single message.
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"Too less lines in frm_main !"});
    QCOMPARE(f.btn_ende->text(), QString("SL36")); // lines before the missing one are taken
}

void tst_hauptfenster::englisch_ohne_datei()
{
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    // With no language chosen, 99 is read. It matches the menu entry mnu_englischuk and needs no
    // language file, as its texts are built in.
    QCOMPARE(sprache_lesen(), 99);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
    QVERIFY(f.aktion("mnu_englischuk")->isChecked());
    QCOMPARE(f.aktion("mnu_tischeverwaltung")->text(), QString("Tableadministration"));
    QCOMPARE(f.aktion("mnu_kenngroessen")->text(), QString("Parameters"));
}

void tst_hauptfenster::lohnbefehle_nach_sprache()
{
    sprache_schreiben(0);
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    QCOMPARE(f.aktion("mnu_lohnkalkulation")->text(), QString("Lohnkalkulation"));
    QCOMPARE(f.seitenknopf("ob_mitarbeiterabmelden")->text(), QString("Mitarbeiter abmelden"));
    QCOMPARE(f.aktion("mnu_tischeverwaltung")->text(), QString("&Tischeverwaltung"));
    // Switches the language while the window is open. The payroll commands, the other menu texts
    // and the shared words all have to change without a restart.
    f.aktion("mnu_englisch")->trigger();
    QCOMPARE(f.aktion("mnu_lohnkalkulation")->text(), QString("Calculate Employees"));
    QCOMPARE(f.aktion("mnu_mitarbeiteranmelden")->text(), QString("Checkin Employee"));
    QCOMPARE(gemeinsame_woerter().all, QString("All"));
    f.aktion("mnu_deutsch")->trigger();
    QCOMPARE(gemeinsame_woerter().particular, QString("Einzeln"));
}

void tst_hauptfenster::sichtbare_texte_fuer_hilfsmittel()
{
    sprache_schreiben(0);
    Tfrm_main f;
    QVERIFY(f.erstanzeige());
    const auto knoepfe = f.ob_main->findChildren<QToolButton*>();
    // Keeps the loop below from passing on an empty or half-filled side bar.
    QVERIFY(knoepfe.size() >= 19);
    for (QToolButton* k : knoepfe) {
        QVERIFY2(!k->accessibleName().isEmpty(), qPrintable(k->objectName()));
        // The accessible name is the visible text without the ampersands that mark access keys.
        QCOMPARE(k->accessibleName(), ohne_zugriffstasten(k->text()));
    }
    QCOMPARE(f.btn_hilfe->text(), QString("Hilfe"));
    QCOMPARE(f.btn_ende->text(), QString("Ende"));
    // what assistive technology finds by the visible texts, and can press
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (const char* text : {"Hilfe", "Ende", "Tischverwaltung", "Kenngrössen", "Tischpreise"}) {
        QAccessibleInterface* knopf = zugaenglich_finden(&f, QString::fromUtf8(text), QAccessible::Button);
        // Has to come before the next check, which dereferences the pointer.
        QVERIFY2(knopf, text);
        QVERIFY(knopf->actionInterface());
    }
    QVERIFY(zugaenglich_finden(&f, "Stammdaten", QAccessible::Button)); // a side bar page header
    // Without a role the search may also meet the menu, whose name can come with or without its
    // access key mark.
    QVERIFY(zugaenglich_finden(&f, "&Stammdaten") || zugaenglich_finden(&f, "Stammdaten"));
    QStringList menues;
    for (QAction* a : f.menuBar()->actions())
        menues << a->text();
    QCOMPARE(menues, QStringList({"&Anmeldung", "&Stammdaten", "&Verwaltung", "&Lichtsteuerung", "&Diverses",
                                  "S&prache", "S&tatistiken", "Shop", "&Hilfe"}));
}

// The splash is painted when it is shown, before the program goes on with
// its windows.
void tst_hauptfenster::begruessung_sofort_gemalt()
{
    sprache_schreiben(0);
    Tfrm_intro f;
    f.sprache_waehlen();
    QVERIFY(!f.gemalt());
    f.zeigen();
    // Nothing here runs the event loop after zeigen(), so the painting must have happened within
    // that call.
    QVERIFY(f.gemalt());
    QCOMPARE(f.zeile(), QString("Das Programm wird geladen.Haben sie etwas Geduld."));
}

// Needs the widget application, as real windows are created and shown.
QTEST_MAIN(tst_hauptfenster)
#include "tst_hauptfenster.moc"
