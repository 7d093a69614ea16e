#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/fensterregister.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "floor/frm_spielerhinzufuegen.h"
#include "floor/frm_tischeverwaltung.h"
#include "floor/frm_warteliste.h"
#include "floor/lichtgeraet.h"
#include "floor/spieler.h"
#include "floor/spieler_ui.h"
#include "floor/warteliste_ui.h"
#include "testhilfe/testhilfe.h"

namespace {
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 30));

void tisch(const TTestumgebung& u, int nummer, int typ)
{
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Abrechnungsart, XPosition, YPosition) "
                         "VALUES (%1, %2, 0, 2, %3, 20)")
              .arg(nummer)
              .arg(typ)
              .arg(nummer * 120));
}

// The waiting time starts at 18:00, half an hour before jetzt_test, plus minuten; a higher value
// therefore means a later arrival and a place further down. Ten decimals of a day are fine enough
// to keep the minute shown in the list.
void wartend(const TTestumgebung& u, const QString& typ, const QString& name, int mitglied = -1, int minuten = 0)
{
    u.sql(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('%1', %2, '%3', %4)")
              .arg(typ)
              .arg(mitglied)
              .arg(name)
              .arg(zu_tageszahl(jetzt_test.addSecs(60 * (minuten - 30))), 0, 'f', 10));
}

// Runs `aktion` on the modal window of type T once it is shown.
template <typename T> void wenn_modal(std::function<void(T*)> aktion)
{
    auto* takt = new QTimer;
    QObject::connect(takt, &QTimer::timeout, takt, [takt, aktion] {
        if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before aktion runs, since aktion may open another modal window whose event
            // loop would fire this timer again. deleteLater() waits for the present event loop, so
            // the timer and its captures outlive the action.
            takt->stop();
            takt->deleteLater();
            aktion(f);
        }
    });
    takt->start(20);
}

void bild_ablegen(QWidget& w, const QString& name)
{
    // Pictures are saved only if this variable names a folder; a normal test run does nothing
    // here.
    const QString ordner = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ordner.isEmpty())
        return;
    // Lets pending layout and paint events finish, so the picture shows the final state.
    QApplication::processEvents();
    w.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}
}

// The waiting list as the staff use it, with the real player window.
class tst_frm_warteliste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gast_fuer_pool_uebergeben();
    void zwei_gaeste_ein_tisch();
    void mitglied_wird_mit_nummer_uebergeben();
    void falsche_nummer_data();
    void falsche_nummer();
    void ungleicher_tischtyp();
    void hinzufuegen_und_loeschen();
    void schliessen_verwirft_abgelehnte_aenderung();

private:
    // Declared before the window so that it is destroyed after it, the same order that cleanup()
    // uses.
    std::unique_ptr<TTestumgebung> m_u;
    std::unique_ptr<Tfrm_warteliste> m_f;
    // Creates the window at the first call, so a test can put its waiting rows and register
    // entries in place beforehand.
    Tfrm_warteliste& fenster()
    {
        if (!m_f)
            m_f = std::make_unique<Tfrm_warteliste>();
        return *m_f;
    }
};

void tst_frm_warteliste::init()
{
    m_u = std::make_unique<TTestumgebung>(jetzt_test);
    // Rights, light automation and language are global state and are set anew, so no test depends
    // on the one before. Language 1 is English; tests that expect German texts switch to 0.
    aktuelle_rechte() = TBenutzerrechte{};
    lichtautomatik_setzen(false);
    sprache_schreiben(1);
    tisch(*m_u, 3, 1); // Pool
    tisch(*m_u, 5, 2); // Snooker
    m_u->sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (12, 'Meier', 'Hans', 99999)");
}

void tst_frm_warteliste::cleanup()
{
    // The window goes before the environment it works on. The register is global, and some tests
    // enter lambdas there that refer to their local variables, so the entries must not outlive the
    // test.
    m_f.reset();
    for (const char* f : {"frm_warteliste", "frm_spielerhinzufuegen", "frm_spielerbewegen"})
        fensterregister().abmelden(f);
    m_u.reset();
}

// The full path with the real windows: F5 on the floor opens the waiting list, a click on the free
// table opens the player window, and adding the player there removes the guest from the list and
// starts the table.
void tst_frm_warteliste::gast_fuer_pool_uebergeben()
{
    spieler_fenster_anmelden();
    warteliste_fenster_anmelden();
    wartend(*m_u, "Pool", "Eva");
    auto* boden = new Tfrm_tischeverwaltung;
    std::unique_ptr<Tfrm_tischeverwaltung> weg(boden);
    boden->resize(1000, 600);
    boden->show();
    boden->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(boden)); // F5 is a shortcut of the active window
    QVERIFY(boden->pnl_tischfrei->isVisible());

    bool gesehen = false;
    // The callbacks are nested because the windows are: the outer one runs in the waiting list and
    // arms the inner one before the click that opens the player window.
    wenn_modal<Tfrm_warteliste>([&](Tfrm_warteliste* w) {
        QCOMPARE(w->dbg_spieler->model()->rowCount(), 1);
        // Table 5 is free too but not listed, since nobody waits for Snooker.
        QCOMPARE(w->dbg_tisch->model()->rowCount(), 1);
        QCOMPARE(w->dbg_tisch->model()->index(0, 1).data().toString(), QString("3"));
        bild_ablegen(*w, "frm_warteliste");
        wenn_modal<Tfrm_spielerhinzufuegen>([&](Tfrm_spielerhinzufuegen* s) {
            gesehen = true;
            QCOMPARE(s->ed_tisch->text(), QString("3"));
            QCOMPARE(s->ed_name->text(), QString("Eva"));
            // The mode holds only during the handover; after the player window has closed it is
            // back to keiner.
            QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::wartender_gast));
            QTest::mouseClick(s->btn_normalhinzu, Qt::LeftButton);
            s->reject();
        });
        // a click on the free table hands the guest over
        QTest::mouseClick(w->dbg_tisch->viewport(), Qt::LeftButton, {},
                          w->dbg_tisch->visualRect(w->dbg_tisch->model()->index(0, 0)).center());
        QCOMPARE(w->dbg_spieler->model()->rowCount(), 0);
        QCOMPARE(w->dbg_tisch->model()->rowCount(), 0);
        QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::keiner));
        w->btn_close->click();
    });
    boden->aktueller_tisch_setzen(QString());
    QTest::keyClick(boden, Qt::Key_F5);
    // Shows that the player window really opened; without this, the checks in the inner callback
    // could be skipped unnoticed.
    QVERIFY(gesehen);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste").toInt(), 0);
    QCOMPARE(m_u->wert("SELECT Name FROM Tischspieler WHERE Tisch = 3").toString(), QString("Eva"));
    QCOMPARE(m_u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toInt(), 1);
    QVERIFY(!boden->pnl_tischfrei->isVisible());
    QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::keiner));
}

// Two guests waiting for the same type must not make its free table appear twice.
void tst_frm_warteliste::zwei_gaeste_ein_tisch()
{
    wartend(*m_u, "Pool", "Eva", -1, 0);
    wartend(*m_u, "Pool", "Udo", -1, 1);
    Tfrm_warteliste& f = fenster();
    f.show();
    QCOMPARE(f.dbg_spieler->model()->rowCount(), 2);
    QCOMPARE(f.dbg_tisch->model()->rowCount(), 1);
    QCOMPARE(f.dbg_spieler->model()->index(1, 1).data().toString(), QString("Udo"));
    QCOMPARE(f.dbg_spieler->model()->index(0, 2).data().toString(), QString("18:00"));
}

void tst_frm_warteliste::mitglied_wird_mit_nummer_uebergeben()
{
    wartend(*m_u, "Snooker", "Meier", 12);
    int tisch = 0;
    int modus = -1;
    std::optional<TWartelistenplatz> platz;
    // Takes the place of the real player window and notes what it would find. Mode and place have
    // to be read during the call, because the mode is reset by the time the click returns.
    fensterregister().anmelden_tisch("frm_spielerhinzufuegen", [&](QWidget*, int t) {
        tisch = t;
        modus = programmwerte().aufrufmodus;
        platz = wartelisten_uebergabe();
    });
    Tfrm_warteliste& f = fenster();
    f.show();
    QTest::mouseClick(f.btn_ok, Qt::LeftButton);
    QCOMPARE(tisch, 5);
    QCOMPARE(modus, int(aufrufmodus::wartendes_mitglied));
    QVERIFY(platz.has_value());
    QCOMPARE(platz->Mitglied, 12);
    QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::keiner));
    // the stand-in seated nobody: the member still waits
    QCOMPARE(f.dbg_spieler->model()->rowCount(), 1);
}

void tst_frm_warteliste::falsche_nummer_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("deutsch") << 0 << "falsche Nummer!"
                             << "Mitglied wurde nicht gefunden!\nDatensatz kann nicht übernommen werden.";
    QTest::newRow("englisch") << 1 << "wrong number!" << "member not found!\ncannot take over dataset.";
}

void tst_frm_warteliste::falsche_nummer()
{
    QFETCH(int, sprache);
    QFETCH(QString, name);
    QFETCH(QString, meldung);
    sprache_schreiben(sprache);
    Tfrm_warteliste& f = fenster();
    f.show();
    f.activateWindow();
    // Focus exists only in an active window, and both the focus check and the lookup on leaving
    // the field depend on it.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.btn_hinzu, Qt::LeftButton);
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::einfuegen);
    QCOMPARE(QApplication::focusWidget(), f.ed_tischtyp);
    f.ed_mitglied->setFocus();
    // Selects the present content so that the typed digits replace it instead of being added to
    // it.
    f.ed_mitglied->selectAll();
    QTest::keyClicks(f.ed_mitglied, "999");
    QTest::keyClick(f.ed_mitglied, Qt::Key_Return); // Enter moves on, the number is looked up
    QCOMPARE(f.ed_name->text(), name);
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    // The entry is refused with exactly one message, and the window keeps it open, so the number
    // can be corrected below without starting again.
    QCOMPARE(m_u->dialoge.meldungen, QStringList{meldung});
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste").toInt(), 0);
    // a known number gives the member's name and is stored
    f.ed_mitglied->setFocus();
    f.ed_mitglied->selectAll();
    QTest::keyClicks(f.ed_mitglied, "12");
    QTest::keyClick(f.ed_mitglied, Qt::Key_Return);
    QCOMPARE(f.ed_name->text(), QString("Meier"));
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    QCOMPARE(m_u->wert("SELECT Mitglied FROM Warteliste").toInt(), 12);
    // The time stored is the fixed time given to TTestumgebung, not the clock of the machine.
    QCOMPARE(m_u->wert("SELECT Zeit FROM Warteliste").toDouble(), zu_tageszahl(jetzt_test));
}

// Both types are wanted, so both tables are listed and a mismatch is possible: Eva waits for
// Snooker while the first free table is the Pool one. The player window must stay closed.
void tst_frm_warteliste::ungleicher_tischtyp()
{
    wartend(*m_u, "Snooker", "Eva", -1, 0);
    wartend(*m_u, "Pool", "Udo", -1, 1);
    sprache_schreiben(0);
    int geoeffnet = 0;
    fensterregister().anmelden_tisch("frm_spielerhinzufuegen", [&](QWidget*, int) { ++geoeffnet; });
    Tfrm_warteliste& f = fenster();
    f.show();
    QCOMPARE(f.aktuelle_zeile(), 0); // Eva, Snooker
    QCOMPARE(f.freie_tische().front().Tischbezeichnung, QString("Pool"));
    f.freie_zeile_waehlen(0);
    QTest::mouseClick(f.btn_ok, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen, QStringList{"ungleicher Tischtyp !"});
    QCOMPARE(geoeffnet, 0);
    // The window is already open, so the second message shows that the language is looked up when
    // the message is made.
    sprache_schreiben(1);
    QTest::mouseClick(f.btn_ok, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.meldungen.last(), QString("different tabletype !"));
}

void tst_frm_warteliste::hinzufuegen_und_loeschen()
{
    Tfrm_warteliste& f = fenster();
    f.show();
    // Both tables are free, but with nobody waiting none is offered.
    QCOMPARE(f.dbg_tisch->model()->rowCount(), 0);
    QTest::mouseClick(f.btn_hinzu, Qt::LeftButton);
    f.ed_tischtyp->setCurrentIndex(f.ed_tischtyp->findText("Snooker"));
    f.ed_name->setFocus();
    QTest::keyClicks(f.ed_name, "Gerd");
    QTest::mouseClick(f.btn_uebernehmen, Qt::LeftButton);
    // A name typed without a member number is stored with -1, the mark of a guest.
    QCOMPARE(m_u->wert("SELECT Name || '/' || Tischbezeichnung || '/' || Mitglied FROM Warteliste").toString(),
             QString("Gerd/Snooker/-1"));
    // the free table of the wished type is listed at once
    QCOMPARE(f.dbg_tisch->model()->rowCount(), 1);
    QCOMPARE(f.dbg_tisch->model()->index(0, 1).data().toString(), QString("5"));

    // Answers for the next two questions in order: the first click on delete is declined and keeps
    // the row, the second is confirmed.
    m_u->dialoge.antworten << false << true;
    QTest::mouseClick(f.btn_loeschen, Qt::LeftButton);
    QCOMPARE(m_u->dialoge.fragen, QStringList{"delete player from list ?"});
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste").toInt(), 1);
    QTest::mouseClick(f.btn_loeschen, Qt::LeftButton);
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Warteliste").toInt(), 0);
    QCOMPARE(f.dbg_tisch->model()->rowCount(), 0);
}

// An edit that cannot be saved must not keep the window open: closing reports the unknown number
// once, drops the edit and leaves the stored -1 as it was.
void tst_frm_warteliste::schliessen_verwirft_abgelehnte_aenderung()
{
    wartend(*m_u, "Pool", "Eva");
    Tfrm_warteliste& f = fenster();
    f.show();
    f.ed_mitglied->setFocus();
    f.ed_mitglied->selectAll();
    QTest::keyClicks(f.ed_mitglied, "999");
    QCOMPARE(f.zustand(), TDatenfenster::Zustand::bearbeiten);
    // Set by hand to show that closing the window resets the call mode as well.
    programmwerte().aufrufmodus = 2;
    QTest::mouseClick(f.btn_close, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(m_u->dialoge.meldungen.size(), 1);
    QCOMPARE(m_u->wert("SELECT Mitglied FROM Warteliste").toInt(), -1);
    QCOMPARE(programmwerte().aufrufmodus, int(aufrufmodus::keiner));
}

QTEST_MAIN(tst_frm_warteliste)
#include "tst_frm_warteliste.moc"
