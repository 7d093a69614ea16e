/*
 * Plays a guest's visit on a test clock and compares the command texts that reach a relay board
 * listening on 127.0.0.1. A test builds its own environment, hall and board, aims the switching
 * service at the board's port and then sets the service as light device. The service switches on a
 * thread of its own, so a test waits for it to finish before it looks at the board.
 */
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "floor/bodenbefehle.h"
#include "floor/bodentexte.h"
#include "floor/frm_spielerbewegen.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "floor/vermietung.h"
#include "lights/lichtschaltung.h"
#include "lights/modulstatus.h"
#include "lichttest.h"
#include "relaisboard.h"
#include "sales/abrechnung.h"
#include "testhilfe/testhilfe.h"

// The table light follows its players through the relay board: quick start,
// moving all players to another table in the move window, billing. With the
// automatic light off nothing is switched.
class tst_lichtautomatik : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    // QtTest pairs the two by name: tischweg() runs once for each row that tischweg_data() adds,
    // with init() and cleanup() around each run.
    void tischweg_data();
    void tischweg();
    void neutralisieren_schaltet_nicht();
};

namespace {
const QDateTime beginn(QDate(2026, 12, 16), QTime(18, 0));

// The connections 5 and 6 differ from the table numbers 1 and 2, so a command such as SR 5 on can
// only come from the Anschluss column.
void halle(const TTestumgebung& u)
{
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Anschluss, XPosition, YPosition) VALUES (1, 1, 5, 50, 50)");
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Anschluss, XPosition, YPosition) VALUES (2, 1, 6, 400, 50)");
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, XPosition, YPosition) VALUES (3, 1, 50, 400)"); // no light
}

bool rechnung(int tisch)
{
    alle_abrechnen_setzen(tisch, true);
    TAbrechnungsauftrag auftrag;
    auftrag.tisch = tisch;
    auftrag.bis = jetzt_tageszahl();
    auftrag.vorschau = false;
    auftrag.artikel = artikellinien_lesen(tisch);
    return abrechnen(auftrag).status == TAbrechnungsstatus::fertig;
}
}

void tst_lichtautomatik::init()
{
}

// Runs after the test's local board and environment are gone, also when a check failed half-way.
// The service stops first, so no command is under way while the device is taken back.
void tst_lichtautomatik::cleanup()
{
    lichtschaltung().beenden(0);
    lichtgeraet_setzen(nullptr);
    lichtautomatik_setzen(false);
}

void tst_lichtautomatik::tischweg_data()
{
    QTest::addColumn<bool>("automatik");
    QTest::addColumn<QList<QByteArray>>("befehle");
    // The new table is lit before the old one goes dark; the length of the list is also the number
    // of connections expected.
    QTest::newRow("Lichtautomatik checked")
        << true << QList<QByteArray>{"SR 5 on", "SR 6 on", "SR 5 off", "SR 6 off"};
    QTest::newRow("Lichtautomatik unchecked") << false << QList<QByteArray>{};
}

void tst_lichtautomatik::tischweg()
{
    QFETCH(bool, automatik);
    QFETCH(QList<QByteArray>, befehle);
    TTestumgebung u(beginn);
    sprache_schreiben(0);
    halle(u);
    TRelaisboard board;
    QVERIFY(board.starten(0));
    relaisboard_einstellen(board.port());
    lichtgeraet_setzen(&lichtschaltung());
    lichtautomatik_setzen(automatik);

    // 18:00 two guests on table 1
    QCOMPARE(schnellstart_befehl("1", 2, bodentexte(0)), TSchnellstart::gestartet);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QTRY_COMPARE(board.verbindungen(), automatik ? 1 : 0);
    QCOMPARE(board.relais(5), automatik);

    // 18:30 both move to table 2 in the move window, which is then closed
    u.uhr.setzen(beginn.addSecs(30 * 60));
    {
        Tfrm_spielerbewegen w;
        w.sprache_anwenden(0);
        w.tisch_oeffnen(1, QSize(1100, 720), QColor(0, 128, 128));
        w.show();
        QTest::mouseClick(w.sw_partial, Qt::LeftButton); // "Alles"
        // The move asks for confirmation; the yes must be queued before the click, which runs the
        // question to its end.
        u.dialoge.antworten.enqueue(true);
        QTest::mouseClick(w.minitisch(2), Qt::LeftButton);
        QCOMPARE(tischfarbe_ermitteln(2), TTischzustand::spielend);
        w.done(0);
    }
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    // One connection a command: the one from 18:00 plus on for table 2 and off for table 1 make 3.
    QTRY_COMPARE(board.verbindungen(), automatik ? 3 : 0);
    QVERIFY(!board.relais(5));
    QCOMPARE(board.relais(6), automatik);

    // 19:00 table 2 billed in full: nobody plays there any more
    u.uhr.setzen(beginn.addSecs(60 * 60));
    QVERIFY(rechnung(2));
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QTRY_COMPARE(board.verbindungen(), befehle.size());
    QCOMPARE(board.empfangen(), befehle);
    QTest::qWait(50); // nothing late either
    QCOMPARE(board.verbindungen(), befehle.size());
    QCOMPARE(board.zustandszeile(), QByteArray(24, '.'));
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(int(modulstatus(k)), 0);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

// Neutralising a table leaves its light as it is: the board gets the on command of the quick start
// and no off.
void tst_lichtautomatik::neutralisieren_schaltet_nicht()
{
    TTestumgebung u(beginn);
    sprache_schreiben(0);
    halle(u);
    TRelaisboard board;
    QVERIFY(board.starten(0));
    relaisboard_einstellen(board.port());
    lichtgeraet_setzen(&lichtschaltung());
    lichtautomatik_setzen(true);
    QCOMPARE(schnellstart_befehl("1", 1, bodentexte(0)), TSchnellstart::gestartet);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    u.dialoge.antworten.enqueue(true);
    neutralisieren_befehl("1", QStringLiteral("frm_tischeverwaltung"), QStringLiteral("Neutralisieren"), bodentexte(0));
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QTRY_COMPARE(board.empfangen(), QList<QByteArray>{"SR 5 on"});
    QTest::qWait(50);
    QCOMPARE(board.verbindungen(), 1);
    QVERIFY(board.relais(5));
}

QTEST_MAIN(tst_lichtautomatik)
#include "tst_lichtautomatik.moc"
