/*
 * Prints receipts through TBelegdrucker and roh_senden and checks the bytes at the far end: a TCP
 * listener, a pseudo terminal, a local socket or a script in place of lp. A test stores its
 * settings first, then prints, collects the bytes and lets escpos_lesen turn them into actions,
 * from which gedruckte_zeilen takes the text lines. Failures are read from the returned TErgebnis,
 * and the bill number is read back from the settings to see whether it was used up. Each test has
 * its own TTestumgebung where settings or a database are involved.
 */
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "core/datum.h"
#include "core/programmwerte.h"
#include "escpos_lesen.h"
#include "sales/bondrucker_echt.h"
#include "sales/druckziel.h"
#include "sales/escpos.h"
#include "testhilfe/testhilfe.h"

// Receipts as the receipt printer receives them: bytes sent to a listener on
// 127.0.0.1 that plays the printer, read back as printer actions.
class tst_escpos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void zeichensatz_data();
    void zeichensatz();
    void schublade_data();
    void schublade();
    void rechnung_an_netzdrucker();
    void ohne_nummernzeile_bleibt_nummer();
    void drucker_nicht_erreichbar();
    void geraetedatei();
    void kein_drucker_data();
    void kein_drucker();
    void lokaler_socket();
    void kopien_eine_schublade();
    void spaetere_kopie_scheitert();
    void mwst_nicht_lesbar();
    void langer_name_auf_bytes();
    void warteschlange_mit_argumentliste();

private:
    static TRechnungsbon bill();
    // Runs the receipt with the listener as printer and returns what arrived.
    static QByteArray empfangen(QTcpServer& server);
};

void tst_escpos::initTestCase()
{
    // The bill prints its moment in the short format of the default locale; the expected "12/16/26
    // 9:30 PM" depends on this setting.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Characters are given by their Unicode number, so the rows do not depend on the encoding of this
// source. The last row is a character that the code page lacks; it must become a question mark
// instead of vanishing, which would shift the columns.
void tst_escpos::zeichensatz_data()
{
    QTest::addColumn<QString>("zeichen");
    QTest::addColumn<int>("byte");
    QTest::newRow("ä") << QString(QChar(0xE4)) << 0x84;
    QTest::newRow("ö") << QString(QChar(0xF6)) << 0x94;
    QTest::newRow("ü") << QString(QChar(0xFC)) << 0x81;
    QTest::newRow("Ä") << QString(QChar(0xC4)) << 0x8E;
    QTest::newRow("Ö") << QString(QChar(0xD6)) << 0x99;
    QTest::newRow("Ü") << QString(QChar(0xDC)) << 0x9A;
    QTest::newRow("ß") << QString(QChar(0xDF)) << 0xE1;
    QTest::newRow("euro") << QString(QChar(0x20AC)) << 0xD5;
    QTest::newRow("plain") << QStringLiteral("A") << 0x41;
    QTest::newRow("not on the page") << QString(QChar(0x4E2D)) << int('?');
}

void tst_escpos::zeichensatz()
{
    QFETCH(QString, zeichen);
    QFETCH(int, byte);
    // Both sides are cast because char may be signed: 0x84 would otherwise compare as a negative
    // number.
    QCOMPARE(static_cast<unsigned char>(escpos::pc858(zeichen.at(0))), static_cast<unsigned char>(byte));
}

// The case of the letter selects the drawer and its place in the alphabet the length, in steps of
// 25 units. "C" is the third step: 75 units of 2 ms, or 150 ms, on drawer 1.
void tst_escpos::schublade_data()
{
    QTest::addColumn<QString>("zeichen");
    QTest::addColumn<int>("pin");  // m of ESC p: 0 drawer 1, 1 drawer 2
    QTest::addColumn<int>("zeit"); // t1 in units of 2 ms
    QTest::newRow("A") << "A" << 0 << 25;
    QTest::newRow("C") << "C" << 0 << 75;
    QTest::newRow("E") << "E" << 0 << 125;
    QTest::newRow("a") << "a" << 1 << 25;
    QTest::newRow("d") << "d" << 1 << 100;
    QTest::newRow("e") << "e" << 1 << 125;
}

void tst_escpos::schublade()
{
    QFETCH(QString, zeichen);
    QFETCH(int, pin);
    QFETCH(int, zeit);
    // The result is optional: letters outside the two ranges, such as 'F' below, give no pulse at
    // all. An unknown cut letter likewise gives no bytes, so nothing meaningless reaches the
    // printer.
    const auto impuls = escpos::impuls_aus_zeichen(zeichen.at(0));
    QVERIFY(impuls);
    const auto aktionen = escpos_lesen(escpos::schublade(*impuls));
    QCOMPARE(aktionen.size(), size_t(1));
    QCOMPARE(aktionen[0].art, QStringLiteral("schublade"));
    QCOMPARE(aktionen[0].a, pin);
    QCOMPARE(aktionen[0].b, zeit);
    QVERIFY(!escpos::impuls_aus_zeichen(QLatin1Char('F')));
    QVERIFY(escpos::schnitt(QLatin1Char('Q')).isEmpty());
}

// The totals are set by hand and agree with the rows: 2 x 3 + 1 x 6 = 12 for the articles, and 10
// + 12 = 22 altogether. The third value of a player is the carry-over, printed on a line of its
// own for the first player and left out for the second, where it is 0.
TRechnungsbon tst_escpos::bill()
{
    TRechnungsbon b;
    b.tisch = 5;
    b.tischlabel = QStringLiteral("Tisch Nr.");
    b.uebertrag_titel = QString::fromUtf8("Übertrag");
    b.waehrung = QString(QChar(0x20AC));
    b.betragtisch = 10;
    b.drinksundsnacks = 12;
    b.betrag = 22;
    b.moment = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(21, 30)));
    b.spieler.push_back({QString::fromUtf8("Jürgen"), 7, 3});
    b.spieler.push_back({QStringLiteral("Gast"), 3, 0});
    b.artikel.push_back({1, QStringLiteral("Cola"), 2, 3, 0, QStringLiteral("A")});
    b.artikel.push_back({2, QString::fromUtf8("Käse"), 1, 6, 0, QStringLiteral("A")});
    return b;
}

// May be called after printing has finished: the system accepts the connection and buffers its
// bytes while it waits in the listener's queue. One call takes one connection, so several copies
// need several calls. Returns an empty array if nobody connects within three seconds.
QByteArray tst_escpos::empfangen(QTcpServer& server)
{
    if (!server.hasPendingConnections() && !server.waitForNewConnection(3000))
        return {};
    QTcpSocket* s = server.nextPendingConnection();
    QByteArray d;
    for (;;) {
        d += s->readAll();
        if (s->state() == QAbstractSocket::UnconnectedState)
            break;
        // A false result means either a timeout or a closed connection. On a timeout the loop
        // gives up; after a close it goes round once more to fetch what is still buffered.
        if (!s->waitForReadyRead(3000) && s->state() != QAbstractSocket::UnconnectedState)
            break;
    }
    d += s->readAll();
    delete s;
    return d;
}

void tst_escpos::rechnung_an_netzdrucker()
{
    TTestumgebung u;
    u.sql("UPDATE Kennzahlen SET MWST_A = 20, MWST_B = 0, MWST_C = 10");
    // The second name differs from the one on the bill. The receipt is expected to say "Käse", so
    // the master data supplies the VAT letter but not the printed name.
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, MWST) VALUES (1, 'Cola', 'A'), (2, 'Kaese', 'A')");
    QTcpServer server;
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The printer name
    // is then built from the port it chose.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    TBelegeinstellungen e;
    e.cb_drucker = QStringLiteral("socket://127.0.0.1:%1").arg(server.serverPort());
    e.cb_epsondrucker = e.cb_abschneiden = e.cb_registrierkassa = true;
    e.rg_impuls = 6;
    // Small "b" stands for drawer 2 and the second step, which the bytes must show as pin 1 and 50
    // units, or 100 ms.
    e.ed_kassa = QStringLiteral("b");
    e.ed_firma = QString::fromUtf8("Billard Müller");
    e.ed_strasse = QString::fromUtf8("Hauptstraße 1");
    e.ed_renummer = 7;
    e.ed_angestellter = QStringLiteral("Eva");
    belegeinstellungen_schreiben(e);

    TBelegdrucker drucker;
    QVERIFY(drucker.rechnung_drucken(bill()).ok());
    QVERIFY2(drucker.letzter_fehler().isEmpty(), qPrintable(drucker.letzter_fehler()));
    const QByteArray bytes = empfangen(server);
    const auto aktionen = escpos_lesen(bytes);

    // Code page PC858, then the drawer pulse before any text, the cut last of all.
    QCOMPARE(aktionen.at(0).art, QStringLiteral("init"));
    QCOMPARE(aktionen.at(1).art, QStringLiteral("codepage"));
    QCOMPARE(aktionen.at(1).a, 19);
    QCOMPARE(aktionen.at(2).art, QStringLiteral("schublade"));
    QCOMPARE(aktionen.at(2).a, 1);
    QCOMPARE(aktionen.at(2).b, 50);
    QCOMPARE(aktionen.back().art, QStringLiteral("schnitt"));
    // The length is given because the command ends in a zero byte, which would otherwise be taken
    // for the end of the string.
    QVERIFY(bytes.endsWith(QByteArray("\x1dV\x41\x00", 4)));
    for (const auto& a : aktionen)
        QVERIFY(a.art != QLatin1String("unbekannt"));

    const QStringList zeilen = gedruckte_zeilen(aktionen);
    const QString strich(40, QLatin1Char('-'));
    const QString euro(QChar(0x20AC));
    // The whole list is compared, so the empty strings count as printed lines too. The VAT under A
    // is 12 x 20 / 120 = 2.00; B has rate 0 and no line.
    const QStringList erwartet = {
        QString::fromUtf8("Billard Müller"),
        QString::fromUtf8("Hauptstraße 1"),
        "", "", "",
        "12/16/26 9:30 PM",
        "Bill Nr.: 7",
        "Tisch Nr. 5",
        strich,
        QString::fromUtf8("Jürgen 7.00"),
        QString::fromUtf8("Übertrag 3.00"),
        "Gast 3.00",
        strich,
        euro + " 10.00",
        "drinks & snacks",
        strich,
        "Cola A 2 6.00",
        QString::fromUtf8("Käse A 1 6.00"),
        strich,
        euro + " 12.00",
        "tax A 20.00 % 2.00",
        "tax C 10.00 % 0.00",
        strich,
        euro + " 22.00",
        QString(40, QLatin1Char('=')),
        "Eva",
        "thanks for visiting us",
        "hope to see you again",
    };
    // This also guarantees that the firm and the grand total exist. The loop below checks only
    // lines it finds and would pass silently without them.
    QCOMPARE(zeilen, erwartet);
    // The firm and the grand total are large and bold, the firm centred.
    for (const auto& a : aktionen) {
        if (a.text.simplified() == QString::fromUtf8("Billard Müller")) {
            // 0x38 is the sum of three ESC ! bits: 0x08 bold, 0x10 double height and 0x20 double
            // width.
            QCOMPARE(a.modus, 0x38);
            QCOMPARE(a.ausrichtung, 1);
        }
        if (a.text.simplified() == euro + " 22.00")
            QCOMPARE(a.modus, 0x38);
    }
    // Printed with its number: the next bill gets the next one, kept at once.
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(8));
}

void tst_escpos::ohne_nummernzeile_bleibt_nummer()
{
    TTestumgebung u;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    TBelegeinstellungen e;
    e.cb_drucker = QStringLiteral("socket://127.0.0.1:%1").arg(server.serverPort());
    e.cb_epsondrucker = true;
    e.cb_renummer = false;
    // The number must still be 41 at the end: a number that did not appear on paper has not been
    // given to anyone.
    e.ed_renummer = 41;
    belegeinstellungen_schreiben(e);
    TBelegdrucker drucker;
    TRechnungsbon b = bill();
    // A bill without players, as for a guest who only had drinks, must print as well.
    b.spieler.clear();
    drucker.rechnung_drucken(b);
    const auto aktionen = escpos_lesen(empfangen(server));
    const QStringList zeilen = gedruckte_zeilen(aktionen);
    QVERIFY(!zeilen.join('\n').contains("Bill Nr."));
    // Without the drawer box no pulse, without the cut box no cut.
    for (const auto& a : aktionen) {
        QVERIFY(a.art != QLatin1String("schublade"));
        QVERIFY(a.art != QLatin1String("schnitt"));
    }
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(41));
}

void tst_escpos::drucker_nicht_erreichbar()
{
    TTestumgebung u;
    quint16 port = 0;
    {
        QTcpServer frei;
        QVERIFY(frei.listen(QHostAddress::LocalHost, 0));
        port = frei.serverPort();
    } // closed again: nobody listens there now
    TBelegeinstellungen e;
    e.cb_drucker = QStringLiteral("socket://127.0.0.1:%1").arg(port);
    e.cb_epsondrucker = true;
    e.ed_renummer = 3;
    belegeinstellungen_schreiben(e);
    TBelegdrucker drucker;
    const TErgebnis r = drucker.rechnung_drucken(bill());
    QVERIFY(!drucker.letzter_fehler().isEmpty());
    QVERIFY(!r);
    // The printer class reports through its result and opens no message box. The caller gets the
    // words from bondruck_text, and these must name the address that failed.
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY(bondruck_text(r, 1).contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(3));
}

namespace {
// A pseudo terminal: a real character device whose bytes the test reads back
// on the other side, in raw mode so they arrive as they were sent.
class TPty
{
public:
    TPty()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_pfad = QString::fromLocal8Bit(::ptsname(m_master));
        // The test keeps its own descriptor on the device side. The master therefore sees no
        // hang-up when the printing code closes the device, and the raw mode set here stays in
        // force.
        m_slave = ::open(m_pfad.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        // Without raw mode the terminal would rewrite output, for example turning a line feed into
        // carriage return and line feed, and the bytes read would not be those sent.
        termios t{};
        ::tcgetattr(m_slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_slave, TCSANOW, &t);
    }
    ~TPty()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    // The device side is opened last, so a valid descriptor here means the earlier steps worked
    // too.
    bool ok() const { return m_slave >= 0; }
    QString pfad() const { return m_pfad; }
    // Reads until nothing has arrived for 300 ms. The test keeps the device open, so there is no
    // end of file to wait for.
    QByteArray lesen() const
    {
        QByteArray d;
        char puffer[4096];
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, 300) > 0) {
            const ssize_t n = ::read(m_master, puffer, sizeof puffer);
            if (n <= 0)
                break;
            d.append(puffer, n);
        }
        return d;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_pfad;
};
} // namespace

void tst_escpos::geraetedatei()
{
    TTestumgebung u;
    TPty pty;
    QVERIFY(pty.ok());
    TBelegeinstellungen e;
    e.cb_drucker = pty.pfad();
    e.cb_epsondrucker = e.cb_abschneiden = e.cb_registrierkassa = true;
    belegeinstellungen_schreiben(e);
    // An empty string means the name is acceptable; otherwise the result is a text that says why
    // not.
    QCOMPARE(druckername_pruefen(pty.pfad()), QString());
    TBelegdrucker drucker;
    TBestellbon bon;
    bon.tisch = 3;
    bon.tischlabel = QStringLiteral("Tisch Nr.");
    bon.zeilen.push_back({QStringLiteral("Cola"), 2, 3});
    QVERIFY(drucker.bestellbon_drucken(bon).ok());
    QVERIFY2(drucker.letzter_fehler().isEmpty(), qPrintable(drucker.letzter_fehler()));
    const auto aktionen = escpos_lesen(pty.lesen());
    QCOMPARE(gedruckte_zeilen(aktionen), (QStringList{"Tisch Nr. 3", "Cola 2 6.00"}));
    // The order receipt never opens the drawer, but it is cut.
    for (const auto& a : aktionen)
        QVERIFY(a.art != QLatin1String("schublade"));
    QCOMPARE(aktionen.back().art, QStringLiteral("schnitt"));

    QString fehler;
    // Opening a device that does not exist must fail with a message that names it. It must not
    // create an ordinary file there, which would then swallow receipts unnoticed.
    QVERIFY(!roh_senden(druckziel_aus_namen(u.ordner() + "/fehlt/lp9"), "x", &fehler));
    QVERIFY(fehler.contains("lp9"));
    // a printer not plugged in yet may be chosen; nothing is created there
    QCOMPARE(druckername_pruefen(u.ordner() + "/fehlt/lp9"), QString());
    QVERIFY(!QFile::exists(u.ordner() + "/fehlt/lp9"));
}

void tst_escpos::kein_drucker_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("the database itself") << "datenbank";
    QTest::newRow("an ordinary file") << "datei";
    QTest::newRow("a folder") << "ordner";
    // Opening a pipe for writing normally blocks until somebody reads from it. Nobody does here,
    // so a sender that simply opened it would hang the test.
    QTest::newRow("a named pipe") << "fifo";
}

void tst_escpos::kein_drucker()
{
    // A printer name that is no printer must never be written to: typed as
    // the printer, the database would be overwritten by the next receipt.
    QFETCH(QString, art);
    TTestumgebung u;
    QString pfad;
    if (art == "datenbank") {
        pfad = u.db().databaseName();
    } else if (art == "datei") {
        pfad = u.ordner() + "/notiz.txt";
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Einkaufsliste");
    } else if (art == "ordner") {
        pfad = u.ordner();
    } else {
        pfad = u.ordner() + "/fifo";
        QCOMPARE(::mkfifo(pfad.toLocal8Bit().constData(), 0600), 0);
    }
    QFile vorher_f(pfad);
    // Filled only for the two kinds that have content to lose. A folder and a pipe leave it empty,
    // and the comparison after printing is skipped.
    QByteArray vorher;
    if (art == "datenbank" || art == "datei") {
        QVERIFY(vorher_f.open(QIODevice::ReadOnly));
        vorher = vorher_f.readAll();
        vorher_f.close();
    }
    QVERIFY(!druckername_pruefen(pfad).isEmpty());

    TBelegeinstellungen e;
    e.cb_drucker = pfad;
    e.cb_epsondrucker = true;
    e.ed_renummer = 5;
    // Stored directly, past the check of the name above. Sending must refuse such a target by
    // itself, because a name can also come from settings saved earlier.
    belegeinstellungen_schreiben(e);
    TBelegdrucker drucker;
    const TErgebnis r = drucker.rechnung_drucken(bill());
    QVERIFY(!drucker.letzter_fehler().isEmpty());
    QVERIFY(!r);
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY2(bondruck_text(r, 1).contains(pfad), qPrintable(bondruck_text(r, 1)));
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(5)); // nothing printed, the number is unused
    if (!vorher.isEmpty()) {
        QVERIFY(vorher_f.open(QIODevice::ReadOnly));
        QCOMPARE(vorher_f.readAll(), vorher);
    }
    if (art == "datenbank")
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1); // still a database
}

void tst_escpos::lokaler_socket()
{
    TTestumgebung u;
    QLocalServer server;
    // A full path makes Qt create the socket at exactly that place, so the same string serves as
    // printer name.
    const QString pfad = u.ordner() + "/bondrucker.sock";
    QVERIFY(server.listen(pfad));
    QCOMPARE(druckername_pruefen(pfad), QString());
    QString fehler;
    QVERIFY2(roh_senden(druckziel_aus_namen(pfad), "\x1b@Hallo\n", &fehler), qPrintable(fehler));
    QVERIFY(server.waitForNewConnection(3000));
    QLocalSocket* s = server.nextPendingConnection();
    // The text may arrive in pieces. Reading goes on until 300 ms pass without new data or the
    // sender has closed.
    QByteArray d = s->readAll();
    while (s->waitForReadyRead(300))
        d += s->readAll();
    QCOMPARE(d, QByteArray("\x1b@Hallo\n"));
}

void tst_escpos::kopien_eine_schublade()
{
    TTestumgebung u;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    TBelegeinstellungen e;
    e.cb_drucker = QStringLiteral("socket://127.0.0.1:%1").arg(server.serverPort());
    e.cb_epsondrucker = e.cb_abschneiden = e.cb_registrierkassa = true;
    e.ed_copies = 3;
    e.ed_renummer = 7;
    belegeinstellungen_schreiben(e);
    TBelegdrucker drucker;
    drucker.rechnung_drucken(bill());
    QVERIFY2(drucker.letzter_fehler().isEmpty(), qPrintable(drucker.letzter_fehler()));
    int schubladen = 0, schnitte = 0;
    QStringList erste;
    // Each copy arrives over its own connection, and empfangen() takes them in the order they were
    // made.
    for (int kopie = 0; kopie < 3; ++kopie) {
        const auto aktionen = escpos_lesen(empfangen(server));
        QVERIFY(!aktionen.empty());
        if (kopie == 0)
            erste = gedruckte_zeilen(aktionen);
        else
            QCOMPARE(gedruckte_zeilen(aktionen), erste); // the same receipt, without the drawer
        for (const auto& a : aktionen) {
            // The comparison counts as 0 or 1. Over all three copies there must be one pulse and
            // three cuts.
            schubladen += a.art == QLatin1String("schublade");
            schnitte += a.art == QLatin1String("schnitt");
        }
    }
    QCOMPARE(schubladen, 1);
    QCOMPARE(schnitte, 3);
    // Three copies are still one bill, so the number moves from 7 to 8 and not to 10.
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(8));
}

void tst_escpos::spaetere_kopie_scheitert()
{
    TTestumgebung u;
    // A stand-in for lp that takes the first copy and fails on the second.
    const QString skript = u.ordner() + "/lp";
    QFile s(skript);
    QVERIFY(s.open(QIODevice::WriteOnly));
    // The first run finds no marker file and stores its input as that marker. The second run finds
    // it, writes its complaint to the error output and ends with status 1.
    s.write("#!/bin/sh\nif [ -e \"$0.eins\" ]; then echo 'kein Papier' >&2; exit 1; fi\n"
            "cat > \"$0.eins\"\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    lp_programm_setzen(skript);
    TBelegeinstellungen e;
    // A name that is neither a path nor a socket address is taken as a print queue and handed to
    // lp.
    e.cb_drucker = QStringLiteral("Bar");
    e.cb_epsondrucker = true;
    e.ed_copies = 2;
    e.ed_renummer = 7;
    belegeinstellungen_schreiben(e);
    TBelegdrucker drucker;
    const TErgebnis r = drucker.rechnung_drucken(bill());
    // Restored before the first check that follows, because a failed check leaves the function and
    // the script would stay set for later tests.
    lp_programm_setzen({});
    QVERIFY(QFile::exists(skript + ".eins"));
    // Told that copy 2 failed; the bill with its number is on paper, so the number is used.
    QCOMPARE(r.grund, int(bondruckgrund::kopie_fehlt));
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY2(bondruck_text(r, 1).contains("copy 2 of 2"), qPrintable(bondruck_text(r, 1)));
    // What lp wrote to its error output has to reach the user, since it is the only hint at the
    // cause.
    QVERIFY(bondruck_text(r, 1).contains("kein Papier"));
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(8));
}

void tst_escpos::mwst_nicht_lesbar()
{
    TTestumgebung u;
    // Removes the row that holds the VAT rates. Reading them now fails, which must not be treated
    // like rates of 0.
    u.sql("DELETE FROM Kennzahlen");
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    TBelegeinstellungen e;
    e.cb_drucker = QStringLiteral("socket://127.0.0.1:%1").arg(server.serverPort());
    e.cb_epsondrucker = true;
    e.ed_renummer = 7;
    belegeinstellungen_schreiben(e);
    TBelegdrucker drucker;
    const TErgebnis r = drucker.rechnung_drucken(bill());
    QVERIFY(!server.waitForNewConnection(300)); // nothing printed with 0 % VAT
    QCOMPARE(r.grund, int(bondruckgrund::saetze_fehlen));
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY2(bondruck_text(r, 1).contains("VAT rates"), qPrintable(bondruck_text(r, 1)));
    QCOMPARE(belegeinstellungen_lesen().ed_renummer, qint64(7));

    TKassabon k;
    k.nummer = 3;
    k.zeilen.push_back({"Cola", 1, "A", 2.5});
    const TErgebnis kassa = drucker.kassabon_drucken(k);
    // The cash sale brings its own amounts but still needs the rates for its VAT lines, so it is
    // held back for the same reason as the bill.
    QVERIFY(!bon_auf_papier(kassa));
    QVERIFY(bondruck_text(kassa, 1).contains("VAT rates"));
    QVERIFY(!server.waitForNewConnection(300));

    // a bill without articles prints no VAT lines and needs no rates
    TRechnungsbon ohne = bill();
    ohne.artikel.clear();
    drucker.rechnung_drucken(ohne);
    QVERIFY(!escpos_lesen(empfangen(server)).empty());
}

// Name, percentage, letter, quantity and amount would need 30 + 1 + 17 = 48 characters, but a line
// has 40. The name is therefore expected alone, with the rest together on another line.
void tst_escpos::langer_name_auf_bytes()
{
    TTestumgebung u;
    u.sql("UPDATE Kennzahlen SET MWST_A = 20, MWST_B = 10, MWST_C = 0");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, MWST) VALUES (1, 'Erdbeer Limonade mit Minze 0,4', 'B')");
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    TBelegeinstellungen e;
    e.cb_drucker = QStringLiteral("socket://127.0.0.1:%1").arg(server.serverPort());
    e.cb_epsondrucker = true;
    belegeinstellungen_schreiben(e);
    TRechnungsbon b;
    b.tisch = 5;
    b.tischlabel = QStringLiteral("Tisch Nr.");
    b.waehrung = QStringLiteral("EUR");
    b.artikel.push_back({1, QStringLiteral("Erdbeer Limonade mit Minze 0,4"), 12, 10.62, 10, QStringLiteral("B")});
    b.drinksundsnacks = b.betrag = 127.44;
    TBelegdrucker drucker;
    drucker.rechnung_drucken(b);
    const QStringList zeilen = gedruckte_zeilen(escpos_lesen(empfangen(server)));
    QVERIFY2(zeilen.contains("Erdbeer Limonade mit Minze 0,4"), qPrintable(zeilen.join('|')));
    QVERIFY2(zeilen.contains("10.0% B 12 127.44"), qPrintable(zeilen.join('|')));
}

void tst_escpos::warteschlange_mit_argumentliste()
{
    TTestumgebung u;
    // A stand-in for lp that keeps its arguments, one a line, and what it was given.
    const QString skript = u.ordner() + "/lp";
    QFile s(skript);
    QVERIFY(s.open(QIODevice::WriteOnly));
    // "$@" in quotes keeps each argument whole, so a name with blanks stays on one line of the
    // file. The receipt itself arrives on standard input.
    s.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\ncat > \"$0.daten\"\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    lp_programm_setzen(skript);
    // A shell would end the command at the semicolon and run the rest, leaving a file behind.
    // Passed as an argument list, the whole text is simply the name of a queue, and no such file
    // may appear.
    const QString name = QStringLiteral("Bar; touch %1/boese").arg(u.ordner());
    QString fehler;
    QVERIFY2(roh_senden(druckziel_aus_namen(name), "\x1b@", &fehler), qPrintable(fehler));
    lp_programm_setzen({});
    QFile args(skript + ".args");
    QVERIFY(args.open(QIODevice::ReadOnly));
    // "-o raw" tells the print system to pass the bytes on unchanged; filtered as text, the
    // control commands would be lost.
    QCOMPARE(QString::fromLocal8Bit(args.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"-d", name, "-o", "raw"}));
    QVERIFY(!QFile::exists(u.ordner() + "/boese"));
    QFile daten(skript + ".daten");
    QVERIFY(daten.open(QIODevice::ReadOnly));
    QCOMPARE(daten.readAll(), QByteArray("\x1b@"));

    // "Default" becomes an empty name, which leaves the choice of queue to the system. A socket
    // address without a port gets 9100, the usual port for raw printing.
    QCOMPARE(druckziel_aus_namen("Default").name, QString());
    QCOMPARE(druckziel_aus_namen("socket://10.0.0.7").port, quint16(9100));
}

// Like the other test it runs without a GUI; sockets and processes need only the core application.
QTEST_GUILESS_MAIN(tst_escpos)
#include "tst_escpos.moc"
