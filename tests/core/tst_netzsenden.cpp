/*
 * Sends bytes with tcp_senden and lokal_senden to listeners opened by the test itself and compares
 * the TSendeergebnis that comes back. Sender and listener share one thread, so a send has to
 * finish before the test accepts the connection; until then the operating system holds the bytes.
 * A failed send must also fill the reason text when a string is passed for it.
 */
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "core/netzsenden.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Bytes handed to a listener over TCP or a local socket: what arrives, and
// what a refused, unknown or stalled peer gives back within the limit.
class tst_netzsenden : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void adresse_data();
    void adresse();
    void tcp_kommt_an();
    void tcp_abgewiesen();
    void tcp_empfaenger_liest_nicht();
    void lokal_kommt_an();
    void lokal_fehlt();
};

void tst_netzsenden::adresse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("IPv4") << "192.168.0.200" << true;
    QTest::newRow("mit Leerzeichen") << " 10.0.0.9 " << true;
    QTest::newRow("IPv6") << "::1" << true;
    QTest::newRow("IPv6 mit Zone") << "fe80::1%eth0" << true;
    QTest::newRow("leere Zone") << "fe80::1%" << false;
    QTest::newRow("Name") << "relais" << false;
    QTest::newRow("Befehl") << "1.2.3.4; rm -rf /" << false;
    QTest::newRow("zu gross") << "256.1.1.1" << false;
    QTest::newRow("leer") << "" << false;
}

void tst_netzsenden::adresse()
{
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QCOMPARE(ip_adresse_gueltig(text), gueltig);
}

namespace {
// Collects until the peer closes or stays silent for 3 seconds. The last readAll fetches bytes
// that came in together with the close, when the loop has already ended.
QByteArray empfangen(QTcpServer& server)
{
    if (!server.waitForNewConnection(3000))
        return "<nothing>";
    QTcpSocket* s = server.nextPendingConnection();
    QByteArray alles;
    while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(3000))
        alles += s->readAll();
    return alles + s->readAll();
}
}

void tst_netzsenden::tcp_kommt_an()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // 100007 bytes, so a send that stops after a first partial write shows in the comparison.
    const QByteArray daten = QByteArray("SR 3 on") + QByteArray(100000, 'x');
    QCOMPARE(tcp_senden(QStringLiteral("127.0.0.1"), server.serverPort(), daten, 3000), TSendeergebnis::gesendet);
    QCOMPARE(empfangen(server), daten);
}

void tst_netzsenden::tcp_abgewiesen()
{
    // a port that was just free
    quint16 port = 0;
    {
        // The inner block destroys the server and so closes its port; nobody listens there when
        // the send tries it.
        QTcpServer frei;
        QVERIFY(frei.listen(QHostAddress::LocalHost));
        port = frei.serverPort();
    }
    QString grund;
    QCOMPARE(tcp_senden(QStringLiteral("127.0.0.1"), port, "x", 3000, &grund), TSendeergebnis::nicht_erreicht);
    QVERIFY(!grund.isEmpty());
}

void tst_netzsenden::tcp_empfaenger_liest_nicht()
{
    // listening, never accepting nor reading: the connection stands, the bytes back up
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The kernel completes connections for a listening socket without an accept call, so the
    // sender gets as far as writing.
    QCOMPARE(::listen(fd, 1), 0);
    // The port was left at 0, so bind picked a free one; getsockname writes it into a for the send
    // below.
    socklen_t l = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
    QElapsedTimer uhr;
    uhr.start();
    QString grund;
    // 64 << 20 is 67108864 bytes, more than the socket buffers are expected to take, so the 300 ms
    // limit has to end the send.
    QCOMPARE(tcp_senden(QStringLiteral("127.0.0.1"), ntohs(a.sin_port), QByteArray(64 << 20, 'x'), 300, &grund),
             TSendeergebnis::nicht_angenommen);
    QVERIFY2(uhr.elapsed() < 3000, qPrintable(QString::number(uhr.elapsed())));
    QVERIFY(!grund.isEmpty());
    ::close(fd);
}

void tst_netzsenden::lokal_kommt_an()
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("drucker"));
    QLocalServer server;
    QVERIFY(server.listen(pfad));
    QCOMPARE(lokal_senden(pfad, "\x1b@Beleg", 3000), TSendeergebnis::gesendet);
    QVERIFY(server.waitForNewConnection(3000));
    QLocalSocket* s = server.nextPendingConnection();
    QByteArray alles;
    while (s->state() == QLocalSocket::ConnectedState && s->waitForReadyRead(3000))
        alles += s->readAll();
    QCOMPARE(alles + s->readAll(), QByteArray("\x1b@Beleg"));
}

void tst_netzsenden::lokal_fehlt()
{
    QTemporaryDir ordner;
    QString grund;
    QCOMPARE(lokal_senden(ordner.filePath(QStringLiteral("keiner")), "x", 1000, &grund), TSendeergebnis::nicht_erreicht);
    QVERIFY(!grund.isEmpty());
    // 200 characters do not fit the 108 bytes of a Unix socket path on Linux; the result must
    // equal that of a missing listener.
    QCOMPARE(lokal_senden(QString(200, QLatin1Char('n')), "x", 1000), TSendeergebnis::nicht_erreicht);
}

QTEST_GUILESS_MAIN(tst_netzsenden)
#include "tst_netzsenden.moc"
