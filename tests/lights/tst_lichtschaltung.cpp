/*
 * Checks how a switching order becomes a command and what is remembered of it, from the arithmetic
 * of connections up to the start with stored states. licht_ein() and licht_aus() queue the order
 * and return; the service's thread waits the set delay and then passes it to the relay board or a
 * USB card. On success the byte of the card changes in memory and in the settings, on failure both
 * stay, and the signal geschaltet carries the outcome as its third argument. The service is one
 * object for the whole process, so init() and cleanup() bring it to rest around each test.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "core/einstellungen.h"
#include "lights/lichtanschluss.h"
#include "lights/lichtschaltung.h"
#include "lights/lichtstart.h"
#include "lights/modulstatus.h"
#include "lights/tischanschluss.h"
#include "lights/usbkarten.h"
#include "lichttest.h"
#include "relaisboard.h"
#include "testhilfe/testhilfe.h"

// Switching one light: connections as cards and channels, the delay, the
// relay board's bytes as a listener on 127.0.0.1 receives them, the stored
// card states, the USB cards through the simulated library, and a board
// that does not answer.
class tst_lichtschaltung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void anschluss_data();
    void anschluss();
    void wartezeit_data();
    void wartezeit();
    void relaisbefehl_text_data();
    void relaisbefehl_text();

    void relaisboard_empfaengt_data();
    void relaisboard_empfaengt();
    void reihenfolge_und_modulstatus();
    void ausserhalb_wartet_und_sendet_nichts_data();
    void ausserhalb_wartet_und_sendet_nichts();
    void wartezeit_vor_jedem_befehl_data();
    void wartezeit_vor_jedem_befehl();
    void unerreichbar_aendert_nichts();
    void stummes_board_haelt_nicht_auf();
    void nie_lesendes_board();

    void modulstatus_laden_data();
    void modulstatus_laden();
    void modulstatus_speichern_nur_karten();

    void usb_karten_oeffnen();
    void usb_aktivieren_scheitert();
    void usb_ein_und_aus_gleiches_byte();
    void usb_schreibfehler();
    void lichtstart_geraetetyp_data();
    void lichtstart_geraetetyp();
    void lichtstart_usb_wiederherstellen();
    void lichtstart_usb_ohne_lichtschaltung();
    void lichtstart_relaisboard_liest_nichts();

private:
    std::unique_ptr<TTestumgebung> m_u;
    // outlives the card manager, which the service frees in cleanup()
    std::unique_ptr<TSimulierteUSB8IO> m_bib;
};

void tst_lichtschaltung::init()
{
    m_u = std::make_unique<TTestumgebung>();
    m_bib = std::make_unique<TSimulierteUSB8IO>();
    lichtschaltung().beenden(0);
    lichtschaltung().zustand_zuruecksetzen();
    modulstatus_leeren();
}

void tst_lichtschaltung::cleanup()
{
    // Ending the service makes the card manager close its devices through the library, so the
    // library has to be freed after it.
    lichtschaltung().beenden(0);
    m_bib.reset();
    m_u.reset();
}

// With eight channels to a card, the card is (n - 1) / 8 + 1, the channel (n - 1) % 8 + 1, and the
// mask has the one bit of that channel. For 12 that gives 11 / 8 + 1 = 2, 11 % 8 + 1 = 4 and 0x08.
// The rows 8 and 9 show the step from one card to the next.
void tst_lichtschaltung::anschluss_data()
{
    QTest::addColumn<int>("anschluss");
    QTest::addColumn<int>("karte");
    QTest::addColumn<int>("kanal");
    QTest::addColumn<int>("maske");
    QTest::newRow("1") << 1 << 1 << 1 << 0x01;
    QTest::newRow("8") << 8 << 1 << 8 << 0x80;
    QTest::newRow("9 is card 2 channel 1") << 9 << 2 << 1 << 0x01;
    QTest::newRow("12") << 12 << 2 << 4 << 0x08;
    QTest::newRow("25") << 25 << 4 << 1 << 0x01;
    QTest::newRow("40 is card 5 channel 8") << 40 << 5 << 8 << 0x80;
}

void tst_lichtschaltung::anschluss()
{
    QFETCH(int, anschluss);
    QVERIFY(anschluss_gueltig(anschluss));
    QTEST(karte_von(anschluss), "karte");
    QTEST(kanal_von(anschluss), "kanal");
    QTEST(int(maske_von(anschluss)), "maske");
    // anschluss_von() counts channels from 0, kanal_von() from 1, hence the - 1: 40 is card 5,
    // channel 8, and card 5 with 7 leads back to 40.
    QCOMPARE(anschluss_von(karte_von(anschluss), kanal_von(anschluss) - 1), anschluss);
}

// From 5 to 1000 a stored delay is used as it is. Outside it is replaced by 10 and not moved to
// the nearer limit: 1001 acts as 10, not as 1000.
void tst_lichtschaltung::wartezeit_data()
{
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<int>("wirksam");
    QTest::newRow("0") << 0 << 10;
    QTest::newRow("2") << 2 << 10;
    QTest::newRow("4") << 4 << 10;
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("1000") << 1000 << 1000;
    QTest::newRow("1001") << 1001 << 10;
    QTest::newRow("5000") << 5000 << 10;
    QTest::newRow("negative") << -20 << 10;
}

void tst_lichtschaltung::wartezeit()
{
    QFETCH(int, gespeichert);
    QTEST(schaltwartezeit_wirksam(gespeichert), "wirksam");
}

// The text has no line end and no filling, so its length changes with the number and the word: SR
// 7 on has seven bytes, SR 25 off nine.
void tst_lichtschaltung::relaisbefehl_text_data()
{
    QTest::addColumn<int>("anschluss");
    QTest::addColumn<bool>("ein");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("7 on: seven bytes") << 7 << true << QByteArray("SR 7 on");
    QTest::newRow("12 on: eight bytes") << 12 << true << QByteArray("SR 12 on");
    QTest::newRow("25 off: nine bytes") << 25 << false << QByteArray("SR 25 off");
}

void tst_lichtschaltung::relaisbefehl_text()
{
    QFETCH(int, anschluss);
    QFETCH(bool, ein);
    QFETCH(QByteArray, text);
    QCOMPARE(relaisbefehl(anschluss, ein), text);
}

// status is the byte of the card afterwards: 7 is channel 7 of card 1, so 0x40; 40 is channel 8 of
// card 5, so 0x80. Switching 25 off leaves card 4 at 0.
void tst_lichtschaltung::relaisboard_empfaengt_data()
{
    QTest::addColumn<int>("anschluss");
    QTest::addColumn<bool>("ein");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("karte");
    QTest::addColumn<int>("status");
    QTest::newRow("licht_ein 7") << 7 << true << QByteArray("SR 7 on") << 1 << 0x40;
    QTest::newRow("licht_aus 25") << 25 << false << QByteArray("SR 25 off") << 4 << 0x00;
    QTest::newRow("licht_ein 40") << 40 << true << QByteArray("SR 40 on") << 5 << 0x80;
}

void tst_lichtschaltung::relaisboard_empfaengt()
{
    QFETCH(int, anschluss);
    QFETCH(bool, ein);
    QFETCH(QByteArray, bytes);
    QFETCH(int, karte);
    QFETCH(int, status);
    TRelaisboard board;
    QVERIFY(board.starten(0));
    relaisboard_einstellen(board.port());
    QSignalSpy geschaltet(&lichtschaltung(), &TLichtschaltung::geschaltet);

    if (ein)
        lichtschaltung().licht_ein(anschluss);
    else
        lichtschaltung().licht_aus(anschluss);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    // exactly the text, on a connection of its own, nothing after it
    QTRY_COMPARE(board.verbindungen(), 1);
    QCOMPARE(board.empfangen().at(0), bytes);
    QCOMPARE(board.empfangen().at(0).size(), bytes.size());
    QCOMPARE(geschaltet.size(), 1);
    QCOMPARE(geschaltet.at(0).at(2).toBool(), true);
    QCOMPARE(int(modulstatus(karte)), status);
    QCOMPARE(registry()->value(modulstatus_schluessel(karte)).toInt(), status);
    QCOMPARE(lichtschaltung().zustand(), TLichtgeraetzustand::antwortet);
    // Switching off makes a connection known as well, as the row with 25 shows.
    QVERIFY(lichtschaltung().bekannt(anschluss));
}

void tst_lichtschaltung::reihenfolge_und_modulstatus()
{
    TRelaisboard board;
    QVERIFY(board.starten(0));
    relaisboard_einstellen(board.port());
    TLichtschaltung& s = lichtschaltung();

    s.licht_ein(3);
    s.licht_ein(5);
    QVERIFY(s.warten_bis_erledigt(5000));
    // Connection 3 is 0x04 and 5 is 0x10, together 0x14 or 20; the second command must add its bit
    // and not replace the byte.
    QCOMPARE(int(modulstatus(1)), 0x14);
    QCOMPARE(registry()->value(QStringLiteral("modul_1")).toInt(), 20);

    s.licht_aus(3);
    QVERIFY(s.warten_bis_erledigt(5000));
    QCOMPARE(int(modulstatus(1)), 0x10);
    QCOMPARE(registry()->value(QStringLiteral("modul_1")).toInt(), 16);

    // many commands, quickly: they leave in the order they were given
    QList<QByteArray> erwartet{"SR 3 on", "SR 5 on", "SR 3 off"};
    // n runs through 10 to 13, and i = 0, 3, 6, 9 switch off, so the list begins with SR 10 off,
    // SR 11 on, SR 12 on, SR 13 off. With the three commands from above, 15 connections are
    // expected.
    for (int i = 0; i < 12; ++i) {
        const int n = 10 + i % 4;
        const bool ein = i % 3 != 0;
        ein ? s.licht_ein(n) : s.licht_aus(n);
        erwartet << relaisbefehl(n, ein);
    }
    QVERIFY(s.warten_bis_erledigt(10000));
    QTRY_COMPARE(board.verbindungen(), erwartet.size());
    QCOMPARE(board.empfangen(), erwartet);
    QVERIFY(!s.wartet(10));
    QCOMPARE(s.offene_befehle(), 0);
}

void tst_lichtschaltung::ausserhalb_wartet_und_sendet_nichts_data()
{
    QTest::addColumn<int>("anschluss");
    QTest::newRow("0") << 0;
    QTest::newRow("41") << 41;
    QTest::newRow("-3") << -3;
}

// A connection outside 1 to 40 takes the same way through the queue and the delay, but ends with a
// failure signal and without a connection to the board.
void tst_lichtschaltung::ausserhalb_wartet_und_sendet_nichts()
{
    QFETCH(int, anschluss);
    TRelaisboard board;
    QVERIFY(board.starten(0));
    relaisboard_einstellen(board.port());
    // Set after relaisboard_einstellen(), which puts 10 here; 200 is long enough to be measured.
    programmwerte().schaltwartezeit = 200;
    QSignalSpy geschaltet(&lichtschaltung(), &TLichtschaltung::geschaltet);

    QElapsedTimer uhr;
    uhr.start();
    lichtschaltung().licht_ein(anschluss);
    QVERIFY(geschaltet.wait(5000));
    QVERIFY2(uhr.elapsed() >= 195, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(geschaltet.at(0).at(2).toBool(), false);
    QTest::qWait(50);
    QCOMPARE(board.verbindungen(), 0);
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(int(modulstatus(k)), 0);
    // a number that is ignored says nothing about the board
    QCOMPARE(lichtschaltung().zustand(), TLichtgeraetzustand::unbekannt);
}

// Two commands wait twice, so 300 takes at least 600 ms. The 5000 is out of range and acts as 10;
// its upper limit of 4000 lies below a single wait of 5000 and would expose it.
void tst_lichtschaltung::wartezeit_vor_jedem_befehl_data()
{
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<int>("mindestens");
    QTest::addColumn<int>("hoechstens");
    QTest::newRow("300 as given") << 300 << 2 * 300 << 60000;
    QTest::newRow("5000 acts as 10") << 5000 << 2 * 10 << 4000;
}

void tst_lichtschaltung::wartezeit_vor_jedem_befehl()
{
    QFETCH(int, gespeichert);
    QFETCH(int, mindestens);
    QFETCH(int, hoechstens);
    TRelaisboard board;
    QVERIFY(board.starten(0));
    relaisboard_einstellen(board.port());
    programmwerte().schaltwartezeit = gespeichert;

    QElapsedTimer uhr;
    uhr.start();
    lichtschaltung().licht_ein(1);
    lichtschaltung().licht_ein(2);
    QVERIFY(lichtschaltung().warten_bis_erledigt(10000));
    const qint64 dauer = uhr.elapsed();
    QVERIFY2(dauer >= mindestens - 5 && dauer < hoechstens, qPrintable(QString::number(dauer)));
    QTRY_COMPARE(board.verbindungen(), 2);
}

// A refused connection counts as a failure: the byte, the settings and the known mark stay
// untouched, and the user gets no message box.
void tst_lichtschaltung::unerreichbar_aendert_nichts()
{
    relaisboard_einstellen(freier_port());
    registry()->setValue(QStringLiteral("modul_1"), 0);
    QSignalSpy geschaltet(&lichtschaltung(), &TLichtschaltung::geschaltet);

    lichtschaltung().licht_ein(7);
    QVERIFY(geschaltet.wait(5000));
    QCOMPARE(geschaltet.at(0).at(2).toBool(), false);
    QCOMPARE(int(modulstatus(1)), 0);
    QCOMPARE(registry()->value(QStringLiteral("modul_1")).toInt(), 0);
    QCOMPARE(lichtschaltung().zustand(), TLichtgeraetzustand::antwortet_nicht);
    QVERIFY(!lichtschaltung().bekannt(7));
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
}

void tst_lichtschaltung::stummes_board_haelt_nicht_auf()
{
    TStummerPort stumm;
    relaisboard_einstellen(stumm.port());
    QSignalSpy geschaltet(&lichtschaltung(), &TLichtschaltung::geschaltet);

    lichtschaltung().licht_ein(7);
    // the call came back at once: the command still waits for the board
    QVERIFY(lichtschaltung().wartet(7));
    // and the event loop runs meanwhile
    bool getickt = false;
    // The tick notes whether the command is still waiting after 50 ms. It can only fire when the
    // loop runs, so true proves both at once.
    QTimer::singleShot(50, this, [&] { getickt = lichtschaltung().wartet(7); });
    QTRY_VERIFY_WITH_TIMEOUT(geschaltet.size() == 1, 5000);
    QVERIFY(getickt);
    QCOMPARE(geschaltet.at(0).at(2).toBool(), false);
    QCOMPARE(int(modulstatus(1)), 0);
    QCOMPARE(lichtschaltung().zustand(), TLichtgeraetzustand::antwortet_nicht);
}

void tst_lichtschaltung::nie_lesendes_board()
{
    // accepts the connection and never reads a byte
    QTcpServer taub;
    QVERIFY(taub.listen(QHostAddress::LocalHost, 0));
    // The system completes the handshake for a listening socket by itself, so the service can
    // connect and send although the server does not take the connection.
    taub.pauseAccepting();
    relaisboard_einstellen(taub.serverPort());
    lichtschaltung().licht_ein(7);
    lichtschaltung().licht_ein(8);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    // TCP took the bytes; the board says nothing, so this is all we can know
    QCOMPARE(int(modulstatus(1)), 0xC0);
}

// Only a number that fits a byte counts. 300 becomes 0 and is not cut to its low byte, which would
// be 44.
void tst_lichtschaltung::modulstatus_laden_data()
{
    QTest::addColumn<QVariant>("gespeichert");
    QTest::addColumn<int>("gelesen");
    QTest::newRow("20") << QVariant(20) << 20;
    QTest::newRow("255") << QVariant(255) << 255;
    QTest::newRow("missing") << QVariant() << 0;
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << 0;
    QTest::newRow("too big") << QVariant(300) << 0;
}

// The row "missing" has an invalid value, so its key is not written. Card 1 is loaded along with
// it to show that a bad value of card 3 does not disturb it. The :: is needed because this method
// has the name of the function it calls.
void tst_lichtschaltung::modulstatus_laden()
{
    QFETCH(QVariant, gespeichert);
    if (gespeichert.isValid())
        registry()->setValue(QStringLiteral("modul_3"), gespeichert);
    registry()->setValue(QStringLiteral("modul_1"), 7);
    ::modulstatus_laden();
    QTEST(int(modulstatus(3)), "gelesen");
    QCOMPARE(int(modulstatus(1)), 7);
}

// Cards are numbered 1 to 5. Writing to 0 or 6 changes neither memory nor settings, and reading
// them gives 0.
void tst_lichtschaltung::modulstatus_speichern_nur_karten()
{
    modulstatus_speichern(2, 0x81);
    modulstatus_speichern(0, 0xFF);
    modulstatus_speichern(6, 0xFF);
    QCOMPARE(int(modulstatus(2)), 0x81);
    QCOMPARE(int(modulstatus(0)), 0);
    QCOMPARE(int(modulstatus(6)), 0);
    QVERIFY(!registry()->contains(QStringLiteral("modul_0")));
    QVERIFY(!registry()->contains(QStringLiteral("modul_6")));
    // 0x81 on card 2 is its channels 1 and 8, connections 9 and 16.
    QVERIFY(modulstatus_an(9) && modulstatus_an(16) && !modulstatus_an(10));
}

// A card is found by its identifier: 256 is card 1, 257 card 2, whatever slot it sits in. Slot 7
// reports 0x10100, whose low 16 bits are 256 again, so it takes card 1 from slot 5.
void tst_lichtschaltung::usb_karten_oeffnen()
{
    TSimulierteUSB8IO eigene;
    TSimulierteUSB8IO& bib = eigene;
    bib.karte_einstecken(2, 257);
    bib.karte_einstecken(5, 256);
    bib.karte_einstecken(7, 256 + 0x10000); // only the low 16 bits count
    bib.karte_einstecken(9, 300);
    TMutter_USBKarten karten(bib);
    karten.karten_oeffnen();
    QCOMPARE(bib.aufrufe().first(), QStringLiteral("CloseAllDevices()"));
    QCOMPARE(karten.karte(1)->geraet, 7); // a later slot with the same identifier wins
    QCOMPARE(karten.karte(2)->geraet, 2);
    for (int k = 3; k <= 5; ++k)
        QCOMPARE(karten.karte(k)->geraet, 255);
    // Slots whose identifier is not that of a card, or that hold nothing, are closed again.
    QVERIFY(bib.aufrufe().contains(QStringLiteral("CloseDevice(9)")));
    QVERIFY(bib.aufrufe().contains(QStringLiteral("CloseDevice(31)")));
    QVERIFY(!bib.aufrufe().contains(QStringLiteral("CloseDevice(2)")));
    // Missing cards are no failure: activation succeeds with two of five.
    QVERIFY(karten.karten_aktivieren());
    QVERIFY(karten.karte(1)->aktiv && karten.karte(2)->aktiv && !karten.karte(3)->aktiv);
    QCOMPARE(karten.karte(0), nullptr);
    QCOMPARE(karten.karte(6), nullptr);
}

// The failing card does not keep the other from being activated, but the start as a whole reports
// grund_usb_karten.
void tst_lichtschaltung::usb_aktivieren_scheitert()
{
    TSimulierteUSB8IO& bib = *m_bib;
    bib.karte_einstecken(0, 256);
    bib.karte_einstecken(1, 257);
    bib.fehler_setzen(1, true);
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 1");
    relaisadresse_schreiben(QString());

    const TErgebnis e = licht_starten(bib);
    QCOMPARE(e.grund, grund_usb_karten);
    QCOMPARE(programmwerte().lichtgeraetetyp, 0);
    QVERIFY(bib.aktiviert(0));
    QVERIFY(!bib.offen(1)); // the card that failed was closed
    QVERIFY(lichtschaltung().mit_usb_karten([](TMutter_USBKarten* k) { return !k->karte(2)->aktiv; }));
}

void tst_lichtschaltung::usb_ein_und_aus_gleiches_byte()
{
    TSimulierteUSB8IO& bib = *m_bib;
    bib.karte_einstecken(0, 256);
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 1");
    relaisadresse_schreiben(QString());
    QVERIFY(licht_starten(bib).ok());
    // The start has already written the stored byte to the card; without clearing, that would
    // stand before the two bytes compared below.
    bib.protokoll_leeren();

    lichtschaltung().licht_ein(3);
    lichtschaltung().licht_aus(3);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    // The card is handed the mask of channel 3 both times; whether it was on or off shows in
    // modulstatus() alone.
    QCOMPARE(bib.uebergeben(256), (QList<quint8>{0x04, 0x04}));
    QCOMPARE(int(modulstatus(1)), 0);
    lichtschaltung().licht_ein(3);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QCOMPARE(int(modulstatus(1)), 0x04);
    QCOMPARE(lichtschaltung().zustand(), TLichtgeraetzustand::antwortet);
    lichtschaltung().beenden(0);
    QVERIFY(bib.aufrufe().contains(QStringLiteral("CloseAllDevices()")));
}

void tst_lichtschaltung::usb_schreibfehler()
{
    TSimulierteUSB8IO& bib = *m_bib;
    bib.karte_einstecken(0, 256);
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 1");
    relaisadresse_schreiben(QString());
    QVERIFY(licht_starten(bib).ok());

    // Set only after the start, so that the card is activated and the write is what fails.
    bib.fehler_setzen(0, true);
    lichtschaltung().licht_ein(3);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QCOMPARE(int(modulstatus(1)), 0);
    QCOMPARE(lichtschaltung().zustand(), TLichtgeraetzustand::antwortet_nicht);
    QVERIFY(!bib.offen(0)); // disabled and closed
    // later writes fail quietly, also once the card would work again
    bib.fehler_setzen(0, false);
    lichtschaltung().licht_ein(3);
    QVERIFY(lichtschaltung().warten_bis_erledigt(5000));
    QCOMPARE(int(modulstatus(1)), 0);
    QVERIFY(m_u->dialoge.meldungen.isEmpty());
}

// Type 4 is the relay board, 0 the USB cards. Without a stored address the default counts, and a
// text that is no numeric address leads to 0 as an empty one does.
void tst_lichtschaltung::lichtstart_geraetetyp_data()
{
    QTest::addColumn<QVariant>("adresse");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("host");
    QTest::newRow("never stored: the default") << QVariant() << 4 << standard_relaisadresse;
    QTest::newRow("loopback") << QVariant("127.0.0.1") << 4 << QString("127.0.0.1");
    QTest::newRow("trimmed") << QVariant("  10.1.2.3 ") << 4 << QString("10.1.2.3");
    QTest::newRow("empty") << QVariant("") << 0 << QString();
    QTest::newRow("a name") << QVariant("relais.local") << 0 << QString();
    QTest::newRow("bad number") << QVariant("300.1.1.1") << 0 << QString();
}

void tst_lichtschaltung::lichtstart_geraetetyp()
{
    QFETCH(QVariant, adresse);
    QFETCH(QString, host);
    static TKeineUSB8IO bib;
    if (adresse.isValid())
        relaisadresse_schreiben(adresse.toString());
    // An address that no row expects, so the start must have replaced it where host is given.
    lichtschaltung().relaisboard_setzen(QStringLiteral("127.0.0.9"));
    QVERIFY(licht_starten(bib).ok());
    QTEST(programmwerte().lichtgeraetetyp, "typ");
    if (!host.isEmpty())
        QCOMPARE(lichtschaltung().relaisboard_host(), host);
    QCOMPARE(lichtschaltung().relaisboard_zielport(), quint16(17123));
}

// Stored bytes are written to the cards in full, one write for each card found. The text kaputt
// reads as 0, and that 0 is written to card 3 like a valid byte.
void tst_lichtschaltung::lichtstart_usb_wiederherstellen()
{
    TSimulierteUSB8IO& bib = *m_bib;
    bib.karte_einstecken(0, 256);
    bib.karte_einstecken(1, 257);
    bib.karte_einstecken(4, 258);
    registry()->setValue(QStringLiteral("modul_1"), 20);
    registry()->setValue(QStringLiteral("modul_2"), 0x81);
    registry()->setValue(QStringLiteral("modul_3"), QStringLiteral("kaputt"));
    registry()->setValue(QStringLiteral("modul_4"), 3);
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 1, Wartezeit = 250");
    relaisadresse_schreiben(QString());

    QVERIFY(licht_starten(bib).ok());
    QCOMPARE(programmwerte().lichtgeraetetyp, 0);
    QCOMPARE(programmwerte().schaltwartezeit, 250);
    QCOMPARE(bib.uebergeben(256), QList<quint8>{20});
    QCOMPARE(bib.uebergeben(257), QList<quint8>{0x81});
    QCOMPARE(bib.uebergeben(258), QList<quint8>{0});
    QCOMPARE(int(modulstatus(1)), 20);
    QCOMPARE(int(modulstatus(4)), 3); // stored, though card 4 is missing
    // A restored card makes its connections known: 3 is on card 1, 16 on card 2. 25 would be on
    // card 4, to which nothing was written.
    QVERIFY(lichtschaltung().bekannt(3) && lichtschaltung().bekannt(16));
    QVERIFY(!lichtschaltung().bekannt(25));
}

// With Lichtschaltung at 0 the start succeeds without touching the library, not even to close
// devices, and the stored 20 is not loaded. The delay is read all the same.
void tst_lichtschaltung::lichtstart_usb_ohne_lichtschaltung()
{
    TSimulierteUSB8IO& bib = *m_bib;
    bib.karte_einstecken(0, 256);
    registry()->setValue(QStringLiteral("modul_1"), 20);
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 0, Wartezeit = 40");
    relaisadresse_schreiben(QString());

    QVERIFY(licht_starten(bib).ok());
    QCOMPARE(programmwerte().schaltwartezeit, 40);
    QVERIFY(bib.aufrufe().isEmpty());
    QCOMPARE(int(modulstatus(1)), 0);
}

// Starting with the relay board clears the bytes in memory, ignores the stored ones and leaves an
// inserted USB card alone.
void tst_lichtschaltung::lichtstart_relaisboard_liest_nichts()
{
    TRelaisboard board;
    QVERIFY(board.starten(0));
    TSimulierteUSB8IO& bib = *m_bib;
    bib.karte_einstecken(0, 256);
    registry()->setValue(QStringLiteral("modul_1"), 20);
    m_u->sql("UPDATE Kennzahlen SET Lichtschaltung = 1, Wartezeit = 40");
    relaisadresse_schreiben(QStringLiteral("127.0.0.1"));
    modulstatus_speichern(2, 0xFF); // left over from an earlier run in memory

    QVERIFY(licht_starten(bib).ok());
    QCOMPARE(programmwerte().lichtgeraetetyp, 4);
    // The 40 from Kennzahlen is not used with the relay board; 10 is set instead.
    QCOMPARE(programmwerte().schaltwartezeit, 10);
    for (int k = 1; k <= 5; ++k)
        QCOMPARE(int(modulstatus(k)), 0);
    QVERIFY(bib.aufrufe().isEmpty());
    QVERIFY(!lichtschaltung().bekannt(1));
    QTest::qWait(50);
    QCOMPARE(board.verbindungen(), 0);
}

// No window is opened, so an application without GUI is enough; it still provides the event loop
// that signals, timers and QTcpServer need.
QTEST_GUILESS_MAIN(tst_lichtschaltung)
#include "tst_lichtschaltung.moc"
