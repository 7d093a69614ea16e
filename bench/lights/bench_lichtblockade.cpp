// How long the counter's event loop is blocked while tables are started and
// billed with the automatic light on and the relay board unreachable.
// Prints the longest gap between two ticks of a 1 ms timer for each case:
//   kein Licht        no light device at all (what billing itself costs)
//   niemand hoert     the board's port on 127.0.0.1 is closed
//   liest nie         a listener accepts every connection and never reads
//   stumm             the listen queue is full: connects get no answer at all
//                     (like an address whose board is unplugged)
//
//   bench_lichtblockade [tables]      (default 10)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/dienste.h"
#include "core/programmwerte.h"
#include "floor/bodentexte.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "floor/vermietung.h"
#include "lights/lichtschaltung.h"
#include "sales/abrechnung.h"
#include "testhilfe/testhilfe.h"

namespace {
int lauscher(int warteschlange, quint16& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, warteschlange);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    return s;
}

struct TMessung
{
    qint64 laengste_blockade_ms = 0;
    qint64 blockade_bei_ms = 0;
    qint64 laengste_handlung_ms = 0;
    qint64 bis_leer_ms = 0;
};

// Staff work one action at a time: each quick start and each bill is its own
// event, 30 ms after the one before, as clicks would come.
TMessung messen(int tische)
{
    TMessung m;
    QElapsedTimer uhr;
    qint64 letzter = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 t = uhr.elapsed();
        if (t - letzter > m.laengste_blockade_ms) {
            m.laengste_blockade_ms = t - letzter;
            m.blockade_bei_ms = letzter;
        }
        letzter = t;
    });
    uhr.start();
    ticker.start();
    int erledigt = 0;
    const int handlungen = 2 * tische;
    for (int i = 0; i < handlungen; ++i) {
        QTimer::singleShot(20 + 30 * i, [&, i] {
            QElapsedTimer a;
            a.start();
            const int n = i % tische + 1;
            if (i < tische) {
                tisch_schnellstarten(n, 2);
            } else {
                alle_abrechnen_setzen(n, true);
                TAbrechnungsauftrag auftrag;
                auftrag.tisch = n;
                auftrag.bis = jetzt_tageszahl();
                auftrag.vorschau = false;
                abrechnen(auftrag);
            }
            m.laengste_handlung_ms = std::max(m.laengste_handlung_ms, a.elapsed());
            ++erledigt;
        });
    }
    while (erledigt < handlungen)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lichtschaltung().warten_bis_erledigt(120000);
    m.bis_leer_ms = uhr.elapsed() - 20;
    return m;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int tische = argc > 1 ? qBound(1, QByteArray(argv[1]).toInt(), 40) : 10;
    testregistry_umlenken();
    QTextStream aus(stdout);
    aus << tische << " tables started and billed, automatic light on, switching delay 10 ms\n";

    struct TFall
    {
        const char* name;
        int art; // 0 no light, 1 closed port, 2 accepts and never reads, 3 full queue
    };
    const TFall faelle[] = {{"kein Licht", 0}, {"niemand hoert", 1}, {"liest nie", 2}, {"stumm", 3}};
    for (const TFall& f : faelle) {
        TTestumgebung u;
        sprache_schreiben(0);
        for (int n = 1; n <= tische; ++n)
            u.sql(QString("INSERT INTO Tische (Tischnummer, TypNr, Anschluss) VALUES (%1, 1, %1)").arg(n));

        quint16 port = 0;
        int server = -1;
        int fueller = -1;
        std::atomic<bool> ende{false};
        std::thread annehmer;
        std::vector<int> angenommen;
        if (f.art == 1) {
            server = lauscher(1, port);
            ::close(server); // the port is free again: nobody listens
            server = -1;
        } else if (f.art == 2) {
            server = lauscher(64, port);
            annehmer = std::thread([&] {
                while (!ende) {
                    const int c = ::accept(server, nullptr, nullptr);
                    if (c < 0)
                        break;
                    angenommen.push_back(c); // kept open, never read
                }
            });
        } else if (f.art == 3) {
            server = lauscher(0, port);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port);
            fueller = ::socket(AF_INET, SOCK_STREAM, 0);
            ::connect(fueller, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        if (f.art != 0) {
            lichtschaltung().relaisboard_setzen(QStringLiteral("127.0.0.1"), port);
            programmwerte().lichtgeraetetyp = 4;
            lichtgeraet_setzen(&lichtschaltung());
        }
        programmwerte().schaltwartezeit = 10;
        lichtautomatik_setzen(true);

        const TMessung m = messen(tische);
        aus << QString("%1  longest event-loop block %2 ms (at %3 ms)   longest single start or bill %4 ms   "
                       "light queue drained after %5 ms\n")
                   .arg(QString::fromLatin1(f.name), -14)
                   .arg(m.laengste_blockade_ms, 4)
                   .arg(m.blockade_bei_ms, 5)
                   .arg(m.laengste_handlung_ms, 4)
                   .arg(m.bis_leer_ms, 6);
        aus.flush();

        lichtschaltung().beenden(0);
        ende = true;
        if (server >= 0)
            ::shutdown(server, SHUT_RDWR);
        if (annehmer.joinable())
            annehmer.join();
        for (int c : angenommen)
            ::close(c);
        if (fueller >= 0)
            ::close(fueller);
        if (server >= 0)
            ::close(server);
    }
    return 0;
}
