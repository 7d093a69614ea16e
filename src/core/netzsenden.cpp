#include "core/netzsenden.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QString systemfehler(int nummer)
{
    return QString::fromLocal8Bit(std::strerror(nummer));
}

class TSocket
{
public:
    explicit TSocket(int fd) : m_fd(fd) {}
    ~TSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Waits until fd is ready for ev or the deadline passed; false with errno
// ETIMEDOUT on the latter.
bool warten(int fd, short ev, const QElapsedTimer& uhr, int limit_ms)
{
    for (;;) {
        const qint64 rest = limit_ms - uhr.elapsed();
        if (rest <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{fd, ev, 0};
        const int n = ::poll(&p, 1, int(rest));
        if (n > 0)
            return true;
        if (n == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR)
            return false;
    }
}

// Connects a non-blocking socket within the limit; errno tells why not.
bool verbinden(int fd, const sockaddr* adresse, socklen_t laenge, int limit_ms)
{
    QElapsedTimer uhr;
    uhr.start();
    if (::connect(fd, adresse, laenge) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EAGAIN)
        return false;
    if (!warten(fd, POLLOUT, uhr, limit_ms))
        return false;
    int fehler = 0;
    socklen_t l = sizeof fehler;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &fehler, &l) != 0)
        return false;
    errno = fehler;
    return fehler == 0;
}

// Hands every byte to the connection; the limit holds for each wait without
// progress, so a slow printer that keeps taking bytes is not cut off.
// errno tells why not.
bool schreiben(int fd, const QByteArray& daten, int limit_ms)
{
    QElapsedTimer uhr;
    uhr.start();
    qsizetype geschrieben = 0;
    while (geschrieben < daten.size()) {
        const ssize_t n = ::send(fd, daten.constData() + geschrieben, size_t(daten.size() - geschrieben), MSG_NOSIGNAL);
        if (n > 0) {
            geschrieben += n;
            uhr.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        if (!warten(fd, POLLOUT, uhr, limit_ms))
            return false;
    }
    return true;
}

void melden(QString* fehler, const QString& text)
{
    if (fehler)
        *fehler = text;
}

// The addresses of a host within the limit, as getaddrinfo gives them; an
// address is taken as it is, a name is looked up on a thread of its own. The
// system's lookup cannot be cut short (a name server that does not answer
// holds it for many seconds): one that outlasts the limit finishes on its
// thread and its answer is dropped, while the caller reports EAI_AGAIN.
int adressen_suchen(const QByteArray& name, const QByteArray& dienst, int limit_ms, addrinfo** liste)
{
    addrinfo vorgabe{};
    vorgabe.ai_family = AF_UNSPEC;
    vorgabe.ai_socktype = SOCK_STREAM;
    vorgabe.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
    if (::getaddrinfo(name.constData(), dienst.constData(), &vorgabe, liste) == 0)
        return 0;
    vorgabe.ai_flags = AI_NUMERICSERV;

    struct TSuche
    {
        std::mutex sperre;
        std::condition_variable fertig;
        bool beendet = false;
        bool aufgegeben = false;
        int ergebnis = EAI_AGAIN;
        addrinfo* liste = nullptr;
    };
    auto suche = std::make_shared<TSuche>();
    std::thread([suche, name, dienst, vorgabe] {
        addrinfo* gefunden = nullptr;
        const int ergebnis = ::getaddrinfo(name.constData(), dienst.constData(), &vorgabe, &gefunden);
        const std::lock_guard<std::mutex> halten(suche->sperre);
        if (suche->aufgegeben) {
            if (ergebnis == 0 && gefunden)
                ::freeaddrinfo(gefunden);
            return;
        }
        suche->ergebnis = ergebnis;
        suche->liste = ergebnis == 0 ? gefunden : nullptr;
        suche->beendet = true;
        suche->fertig.notify_all();
    }).detach();
    std::unique_lock<std::mutex> halten(suche->sperre);
    if (!suche->fertig.wait_for(halten, std::chrono::milliseconds(qMax(limit_ms, 0)), [&] { return suche->beendet; })) {
        suche->aufgegeben = true;
        return EAI_AGAIN;
    }
    *liste = suche->liste;
    return suche->ergebnis;
}
}

bool ip_adresse_gueltig(const QString& adresse)
{
    const QByteArray a = adresse.trimmed().toUtf8();
    in_addr v4{};
    if (::inet_pton(AF_INET, a.constData(), &v4) == 1)
        return true;
    // an IPv6 address may name its zone after a percent sign
    const qsizetype zone = a.indexOf('%');
    if (zone == a.size() - 1)
        return false;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, (zone < 0 ? a : a.left(zone)).constData(), &v6) == 1;
}

TSendeergebnis tcp_senden(const QString& host, quint16 port, const QByteArray& daten, int limit_ms, QString* grund)
{
    QElapsedTimer uhr;
    uhr.start();
    addrinfo* liste = nullptr;
    const QByteArray name = host.trimmed().toUtf8();
    const int gefunden = adressen_suchen(name, QByteArray::number(port), limit_ms, &liste);
    if (gefunden != 0 || !liste) {
        melden(grund, QStringLiteral("Host %1 not found (%2)")
                          .arg(host.trimmed(), QString::fromLocal8Bit(gai_strerror(gefunden))));
        return TSendeergebnis::nicht_erreicht;
    }
    // every address of the name in turn, until one answers
    TSendeergebnis ergebnis = TSendeergebnis::nicht_erreicht;
    int nummer = ECONNREFUSED;
    for (addrinfo* a = liste; a; a = a->ai_next) {
        TSocket s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        // the lookup took its share of the limit
        const int rest = int(qMax<qint64>(limit_ms - uhr.elapsed(), 1));
        if (s.fd() < 0 || !verbinden(s.fd(), a->ai_addr, a->ai_addrlen, rest)) {
            nummer = errno;
            continue;
        }
        if (schreiben(s.fd(), daten, limit_ms)) {
            ergebnis = TSendeergebnis::gesendet;
        } else {
            nummer = errno;
            ergebnis = TSendeergebnis::nicht_angenommen;
        }
        break;
    }
    ::freeaddrinfo(liste);
    if (ergebnis != TSendeergebnis::gesendet)
        melden(grund, systemfehler(nummer));
    return ergebnis;
}

TSendeergebnis lokal_senden(const QString& name, const QByteArray& daten, int limit_ms, QString* grund)
{
    const QString pfad = QDir::isAbsolutePath(name) ? name : QDir::tempPath() + QLatin1Char('/') + name;
    const QByteArray p = QFile::encodeName(pfad);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(p.size()) >= sizeof adresse.sun_path) {
        melden(grund, systemfehler(ENAMETOOLONG));
        return TSendeergebnis::nicht_erreicht;
    }
    std::memcpy(adresse.sun_path, p.constData(), size_t(p.size()));
    TSocket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0 || !verbinden(s.fd(), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse, limit_ms)) {
        melden(grund, systemfehler(errno));
        return TSendeergebnis::nicht_erreicht;
    }
    if (!schreiben(s.fd(), daten, limit_ms)) {
        melden(grund, systemfehler(errno));
        return TSendeergebnis::nicht_angenommen;
    }
    return TSendeergebnis::gesendet;
}
