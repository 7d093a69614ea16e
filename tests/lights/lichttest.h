#pragma once
// Helpers of the light tests: a board that never answers, waiting for the
// switching thread, the service back to a fresh start.
#include <QTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/programmwerte.h"
#include "lights/lichtschaltung.h"
#include "lights/modulstatus.h"

// A port on 127.0.0.1 whose listen queue is full: connects there get no
// answer at all, like a board that was unplugged from a silent LAN.
class TStummerPort
{
public:
    TStummerPort()
    {
        m_server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_server, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_server, 0);
        socklen_t n = sizeof a;
        ::getsockname(m_server, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        // the one place in the queue is taken and never accepted
        m_fueller = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_fueller, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~TStummerPort()
    {
        ::close(m_fueller);
        ::close(m_server);
    }
    quint16 port() const { return m_port; }

private:
    int m_server = -1;
    int m_fueller = -1;
    quint16 m_port = 0;
};

// A free port on 127.0.0.1 where nothing listens.
inline quint16 freier_port()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    const quint16 port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The switching service as after a fresh start, aimed at the relay board on port.
inline void relaisboard_einstellen(quint16 port)
{
    TLichtschaltung& s = lichtschaltung();
    s.beenden(0);
    s.zustand_zuruecksetzen();
    modulstatus_leeren();
    QVERIFY(s.relaisboard_setzen(QStringLiteral("127.0.0.1"), port));
    programmwerte().lichtgeraetetyp = 4;
    programmwerte().schaltwartezeit = 10;
}
