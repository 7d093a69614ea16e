/*
 * Runs the main actions of fifteen windows against a database that has just been made to fail, one
 * data row per case, with the cash sale window appearing twice. init() builds a fresh environment
 * and fills it through halle(); fenster() then opens the window the row names, blocks the
 * database, takes a snapshot with abbild() and performs the actions one after another. Exceptions
 * that escape an action are collected instead of ending the run. At the end nothing may have
 * escaped, a message must have been shown (except for the receipt settings), and a second snapshot
 * must equal the first.
 */
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlTableModel>
#include <QTableWidget>
#include <QTest>
#include <exception>
#include <functional>

#include "articles/frm_artikeldaten.h"
#include "articles/frm_inventar.h"
#include "core/dienste.h"
#include "core/frm_kenngroessen.h"
#include "core/frm_laender.h"
#include "core/frm_main.h"
#include "core/programmwerte.h"
#include "floor/frm_spielerbewegen.h"
#include "floor/frm_spielerhinzufuegen.h"
#include "floor/frm_tischeverwaltung.h"
#include "pricing/frm_monatsrabatte.h"
#include "pricing/frm_preissetzenplayer.h"
#include "sales/frm_artikelzutisch.h"
#include "sales/frm_barverkauf.h"
#include "sales/frm_bondruck.h"
#include "sales/frm_postleitzahlen.h"
#include "sales/frm_spielerabrechnen.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// No action of a window ends the program: with a database that refuses
// every write (or has lost a table a window reads), each window's main
// actions show what failed and leave the data as it was.
class tst_fensterfehler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fenster_data();
    void fenster();

private:
    std::unique_ptr<TTestumgebung> u;
    // Handed to the program by address in init(), so it has to stay alive until cleanup() takes
    // the pointer back.
    TBonprotokoll bons;
};

namespace {
// Every write of every table is refused, as by a full disk or a read-only copy.
void schreiben_sperren()
{
    // Creates three triggers per table, for example sperre_Tische_INSERT, sperre_Tische_UPDATE and
    // sperre_Tische_DELETE. SQLite fires them once per affected row, so an UPDATE or DELETE that
    // matches no row still succeeds; a window meets the refusal only where the tables hold
    // matching data. This has to run after halle(), whose own inserts would otherwise be refused.
    for (const QString& tabelle : alle_tabellen())
        for (const char* art : {"INSERT", "UPDATE", "DELETE"})
            mit(QStringLiteral("CREATE TRIGGER sperre_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                               "'Datenbank gesperrt'); END")
                    .arg(tabelle, QLatin1String(art)));
}

void tabelle_entfernen(const QString& tabelle)
{
    // Renaming makes statements that use the old name fail while the rows themselves survive under
    // the new one. The other tables stay readable and writable.
    mit(QStringLiteral("ALTER TABLE %1 RENAME TO %1_weg").arg(tabelle));
}

// Fills the tables so that the actions in fenster() have something to work on. Later rows refer to
// earlier ones: the articles name group 10, and the discount and the old cash sale name member 7,
// so the order and the numbers belong together.
void halle()
{
    mit("UPDATE Kennzahlen SET MWST_A = 20, MWST_B = 10, Genauigkeit = 1, Nichtigkeitszeit = 0");
    tisch_anlegen(6.00, 8.00, 8.00, 8.00, 0, tz(11, 0));
    mit("UPDATE Tische SET Abrechnungsart = 2, Anschluss = 5 WHERE Tischnummer = 5");
    // Table 6 is created inactive next to table 5. It is the target of the move and the one that
    // is quick-started and deleted in the floor window.
    mit("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Abrechnungsart, XPosition, YPosition) "
        "VALUES (6, ?, 0, 0, 2, 300, 100)",
        {typnr});
    spieler_anlegen(1, "Anna", tz(11, 0));
    spieler_anlegen(2, "Ben", tz(11, 10));
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50, true);
    artikel_anlegen(110, "Bier", 10, 3.20, false, "B");
    lager_anlegen(100, 20, true);
    am_tisch(100, "Cola", 2);
    mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Monatsrabattjanein) "
        "VALUES (7, 'Huber', 'Anna', ?, 'Ja')",
        {zu_tageszahl(QDate(2030, 1, 1))});
    mit("INSERT INTO Monatsrabatt (Spielzeit, Mitglied, Spieldatum) VALUES (120, 7, ?)", {tz(10, 0) - 3});
    mit("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (5, 60, ?)", {tz(10, 0)});
    mit("INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, Artikel, Artikelname, "
        "Gruppe, Menge, Preis, Gesamtbetrag) VALUES (20261201, 1, 1, ?, 7, 100, 'Cola', 'Getränke', 1, 2.5, 2.5)",
        {tz(9, 0) - 400});
}

// Finds a child widget at any depth by object name and type. With no match it logs a warning and
// returns null, which the callers using an if-initialiser treat as "skip this step". The window
// keeps ownership of the widget.
template <class T> T* kind(QObject* w, const char* name)
{
    T* k = w->findChild<T*>(QLatin1String(name));
    if (!k)
        qWarning("no %s", name);
    return k;
}
} // namespace

void tst_fensterfehler::initTestCase()
{
    // Runs once, before the first window of any row is constructed.
    testregistry_umlenken();
    // Takes effect for locale objects created from here on, so numbers are written and read with a
    // decimal point whatever the machine is set to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_fensterfehler::init()
{
    // A new environment for each data row, with the time fixed at noon. It has to exist before
    // halle() runs, and it guarantees that triggers or a renamed table from the previous row are
    // gone.
    u = std::make_unique<TTestumgebung>(QDateTime(tag, QTime(12, 0)));
    // The test object lives across all rows, so receipts recorded by the previous row are dropped
    // here.
    bons = TBonprotokoll{};
    bondrucker_setzen(&bons);
    sprache_schreiben(1);
    halle();
}

void tst_fensterfehler::cleanup()
{
    // Detaches the recorder before the environment is destroyed. The windows are locals of
    // fenster(), so they are already gone at this point.
    bondrucker_setzen(nullptr);
    u.reset();
}

void tst_fensterfehler::fenster_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("lesefehler"); // a table that is gone; empty: every write is refused
    QTest::newRow("articles") << "frm_artikeldaten" << "";
    QTest::newRow("inventory") << "frm_inventar" << "";
    QTest::newRow("tariffs") << "frm_preissetzenplayer" << "";
    // With a table name in the second column, writes still work and it is the reading of that
    // table which fails.
    QTest::newRow("monthly discounts") << "frm_monatsrabatte" << "Monatsrabatt";
    QTest::newRow("countries") << "frm_laender" << "Laender";
    QTest::newRow("postcodes") << "frm_postleitzahlen" << "";
    QTest::newRow("settings") << "frm_kenngroessen" << "";
    QTest::newRow("billing") << "frm_spielerabrechnen" << "";
    QTest::newRow("drinks") << "frm_artikelzutisch" << "";
    QTest::newRow("players") << "frm_spielerhinzufuegen" << "";
    QTest::newRow("moving") << "frm_spielerbewegen" << "";
    QTest::newRow("floor") << "frm_tischeverwaltung" << "";
    QTest::newRow("cash sale") << "frm_barverkauf" << "";
    // The same window a second time: here the table is already missing while the window is being
    // constructed, whereas the row above blocks writing only after it is open.
    QTest::newRow("cash sale, sales table gone") << "frm_barverkauf" << "Barverkaeufe";
    QTest::newRow("receipt settings") << "frm_bondruck" << "";
    QTest::newRow("main window: Statistik löschen") << "frm_main" << "";
}

// Each branch keeps its window as a local, so the window is destroyed before the final snapshot
// and anything its destructor wrote would show up in the comparison.
void tst_fensterfehler::fenster()
{
    QFETCH(QString, fenster);
    QFETCH(QString, lesefehler);
    // every question is answered Yes, so that each action reaches the database
    for (int i = 0; i < 50; ++i)
        u->dialoge.antworten.enqueue(true);

    QStringList durchgeschlagen; // actions whose error reached the caller
    // Runs one action and notes its label with the error text if an exception comes out. The next
    // action runs regardless, so a single run lists all the actions that let an error through, not
    // just the first.
    auto tun = [&](const char* was, const std::function<void()>& aktion) {
        try {
            aktion();
        } catch (const TDatenbankfehler& f) {
            durchgeschlagen << QStringLiteral("%1: %2").arg(QLatin1String(was), f.text());
        } catch (const std::exception& f) {
            durchgeschlagen << QStringLiteral("%1: %2").arg(QLatin1String(was), QLatin1String(f.what()));
        }
    };
    auto sperren = [&] {
        if (lesefehler.isEmpty())
            schreiben_sperren();
        else
            tabelle_entfernen(lesefehler);
    };
    QStringList vorher;
    // Called once per branch, at the point where the failure should begin. The snapshot follows
    // the blocking, so the renamed table is in both snapshots, and whatever the window wrote while
    // opening normally counts as the starting state.
    auto gesperrt = [&] {
        sperren();
        vorher = abbild();
    };

    if (fenster == "frm_artikeldaten") {
        Tfrm_artikeldaten w;
        w.show();
        gesperrt();
        tun("new group", [&] { w.gruppe_neu(); });
        tun("apply group", [&] { w.gruppe_uebernehmen(); });
        tun("new article", [&] { w.artikel_neu(); });
        tun("apply article", [&] { w.artikel_uebernehmen(); });
        tun("delete article", [&] { w.artikel_loeschen(); });
        tun("delete group", [&] { w.gruppe_loeschen(); });
        // setValue() does not emit editingFinished, so the signal is sent by hand to imitate the
        // user leaving the field.
        tun("VAT rate", [&] {
            if (auto* a = kind<QDoubleSpinBox>(&w, "ed_mwst_a")) {
                a->setValue(21);
                Q_EMIT a->editingFinished();
            }
        });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_inventar") {
        Tfrm_inventar w;
        w.show();
        gesperrt();
        tun("new", [&] { w.neu(); });
        tun("apply", [&] {
            kind<QLineEdit>(&w, "ed_nummer")->setText("500");
            w.uebernehmen();
        });
        // The new entry has just been refused by apply, so it is abandoned first and the deletion
        // does not start in the middle of an insert.
        tun("delete", [&] {
            w.abbrechen();
            w.loeschen();
        });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_preissetzenplayer") {
        Tfrm_preissetzenplayer w;
        w.show();
        gesperrt();
        tun("change a price", [&] {
            // 9.5 differs from each amount halle() passes to tisch_anlegen(), so there is a real
            // change to save. The column is looked up by name, independent of its position in the
            // table.
            w.typen()->setData(w.typen()->index(0, w.typen()->fieldIndex("EinSpieler")), 9.5);
            w.anwenden();
        });
        tun("cancel", [&] { w.abbrechen(); });
        tun("insert", [&] { w.neu(); });
        tun("cancel insert", [&] { w.abbrechen(); });
        tun("delete", [&] { w.loeschen(); });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_monatsrabatte") {
        Tfrm_monatsrabatte w;
        w.show();
        gesperrt();
        tun("recompute", [&] { w.berechnen(); });
        tun("details", [&] { w.details_zeigen(); });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_laender") {
        Tfrm_laender w;
        gesperrt();
        // Showing is itself an action under test here: the window is constructed while the table
        // still exists and first shown after it is gone.
        tun("show", [&] { w.show(); });
        tun("load", [&] { w.laden(); });
        tun("choose", [&] { w.gehe_zu(1); });
        tun("apply", [&] { w.uebernehmen(); });
    } else if (fenster == "frm_postleitzahlen") {
        Tfrm_postleitzahlen w;
        w.show();
        gesperrt();
        tun("apply", [&] {
            kind<QLineEdit>(&w, "ed_plz")->setText("1010");
            w.uebernehmen();
        });
    } else if (fenster == "frm_kenngroessen") {
        Tfrm_kenngroessen w;
        w.show();
        gesperrt();
        tun("edit and post", [&] {
            w.bearbeiten();
            w.buchen();
        });
        tun("refresh", [&] { w.aktualisieren(); });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_spielerabrechnen") {
        Tfrm_spielerabrechnen w;
        // The table number is set while the database still works; show() and everything after it
        // run against the blocked one.
        w.tisch_setzen(tischnr);
        gesperrt();
        tun("show", [&] { w.show(); });
        tun("preview", [&] { w.abrechnung_starten(true); });
        tun("bill", [&] { w.abrechnung_starten(false); });
        tun("partial", [&] { QTest::mouseClick(kind<QWidget>(&w, "sw_partial"), Qt::LeftButton); });
        tun("tick a player", [&] {
            // Ticking the item makes the table widget emit itemChanged, just as a click on the
            // check box would. With an empty list the step does nothing.
            if (auto* g = kind<QTableWidget>(&w, "gr_spieler"); g && g->rowCount() > 0)
                g->item(0, 0)->setCheckState(Qt::Checked);
        });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_artikelzutisch") {
        Tfrm_artikelzutisch w;
        w.tisch_setzen(tischnr);
        gesperrt();
        tun("show", [&] { w.show(); });
        // Choosing the first group comes before the tap, so that article place 0 has been filled.
        tun("group", [&] { w.gruppe_waehlen(0); });
        tun("tap an article", [&] { w.artikel_tippen(0); });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_spielerhinzufuegen") {
        Tfrm_spielerhinzufuegen w;
        w.show();
        w.tisch_oeffnen(tischnr);
        gesperrt();
        tun("add a guest", [&] { w.gast_hinzufuegen_klick(); });
        tun("remove a player", [&] {
            // The player to remove is the current row, so one is selected before the delete action
            // is called.
            if (auto* g = kind<QTableWidget>(&w, "gr_spieler"); g && g->rowCount() > 0)
                g->setCurrentCell(0, 0);
            w.spieler_loeschen_klick();
        });
        tun("close", [&] { w.done(0); });
    } else if (fenster == "frm_spielerbewegen") {
        Tfrm_spielerbewegen w;
        w.show();
        w.tisch_oeffnen(tischnr, QSize(1100, 720), QColor(0, 128, 128));
        gesperrt();
        tun("choose a player", [&] {
            if (auto* g = kind<QTableWidget>(&w, "gr_spieler"); g && g->rowCount() > 0)
                g->item(0, 0)->setCheckState(Qt::Checked);
        });
        tun("move", [&] { w.umleiten_nach(6); });
        tun("stop", [&] { w.stoppen_klick(); });
        tun("close", [&] { w.done(0); });
    } else if (fenster == "frm_tischeverwaltung") {
        Tfrm_tischeverwaltung w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        gesperrt();
        // The quick start on table 6 is refused, so the table is still inactive when its deletion
        // is tried further down.
        tun("quick start", [&] {
            w.aktueller_tisch_setzen("6");
            w.befehl_schnellstart(2);
        });
        tun("neutralise", [&] {
            w.aktueller_tisch_setzen("5");
            w.befehl_neutralisieren();
        });
        tun("delete", [&] {
            w.aktueller_tisch_setzen("6");
            w.befehl_loeschen();
        });
        tun("rebuild", [&] { w.boden_neu_aufbauen(); });
        tun("tick", [&] { w.tick(); });
    } else if (fenster == "frm_barverkauf") {
        // Held by pointer because the constructor itself may be what fails. With the sales table
        // gone it runs inside tun(), which could not hand a local window out to the actions below.
        std::unique_ptr<Tfrm_barverkauf> w;
        if (lesefehler.isEmpty()) {
            w = std::make_unique<Tfrm_barverkauf>();
            w->show();
            gesperrt();
        } else {
            gesperrt();
            tun("open", [&] {
                w = std::make_unique<Tfrm_barverkauf>();
                w->show();
            });
        }
        // If the constructor threw, there is no window to go on with and the test stops here.
        QVERIFY(w);
        tun("new sale", [&] { w->neuer_verkauf(); });
        tun("choose a customer", [&] {
            if (w->dg_mitglied1->rowCount() > 0)
                w->dg_mitglied1->selectRow(0);
        });
        tun("tap an article", [&] { w->artikel_tippen(0); });
        tun("save", [&] { w->speichern(); });
        tun("list", [&] { w->anzeigen(); });
        tun("delete old sales", [&] {
            w->ed_loeschdatum->setText("01.01.2020");
            w->loeschfeld_umschalten();
            QTest::mouseClick(w->btn_loeschen, Qt::LeftButton);
        });
        tun("close", [&] { w->close(); });
    } else if (fenster == "frm_bondruck") {
        // Showing and closing are the only actions tried on this window, and it is the one
        // exempted from the message check below.
        Tfrm_bondruck w;
        gesperrt();
        tun("show", [&] { w.show(); });
        tun("close", [&] { w.close(); });
    } else if (fenster == "frm_main") {
        Tfrm_main w;
        gesperrt();
        tun("Statistik löschen", [&] { w.statistik_loeschen(); });
    } else {
        QFAIL("unknown window");
    }

    // Checked first, because a failing check leaves the function and the collected labels and
    // texts tell the most.
    QVERIFY2(durchgeschlagen.isEmpty(), qPrintable(durchgeschlagen.join('\n')));
    // what failed was said, and the data are as they were
    if (fenster != "frm_bondruck")
        QVERIFY2(!u->dialoge.meldungen.isEmpty(), "no message");
    // (a failure the window logs is the one change allowed, when writing still works)
    QStringList nachher = abbild();
    // Snapshot lines start with the table name and a bar. Log lines are taken out of both lists,
    // since removing them from one alone would make older entries look like a difference. When
    // writing is blocked nothing can be logged, so there the log is compared as well.
    if (!lesefehler.isEmpty()) {
        vorher.removeIf([](const QString& z) { return z.startsWith(QLatin1String("Protokoll|")); });
        nachher.removeIf([](const QString& z) { return z.startsWith(QLatin1String("Protokoll|")); });
    }
    QCOMPARE(nachher, vorher);
}

// Generates main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_fensterfehler)
#include "tst_fensterfehler.moc"
