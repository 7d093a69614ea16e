/*
 * Delivers raw receipt bytes to one printer and words the staff's message when that fails.
 * druckziel_aus_namen sorts the typed name into queue, network address or path, and roh_senden
 * picks the sender for that kind: a TCP connection, writes to an opened device file (or a local
 * socket if the path is one), or an lp process fed through its standard input. The senders return
 * false and describe the failure through fehler. druckername_pruefen uses the same sorting without
 * sending anything, so a setting can be judged by the rules that printing will follow.
 */
#include "sales/druckziel.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include "core/netzsenden.h"
#include "core/ruecksetzen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString& lp_programm()
{
    static QString p = QStringLiteral("lp");
    // A static initialiser runs on the first call only, so the reset is registered once however
    // often the name is read.
    static const bool angemeldet = (ruecksetzer_anmelden([] { p = QStringLiteral("lp"); }), true);
    Q_UNUSED(angemeldet);
    return p;
}

void melden(QString* fehler, const QString& text)
{
    // roh_senden lets fehler default to null; the text is then dropped and only the false tells of
    // the failure.
    if (fehler)
        *fehler = text;
}

// The outcome of a hand-over as the printer messages word it.
bool ausgang(TSendeergebnis ergebnis, const QString& wo, const QString& grund, QString* fehler)
{
    switch (ergebnis) {
    case TSendeergebnis::gesendet:
        return true;
    case TSendeergebnis::nicht_erreicht:
        melden(fehler, QStringLiteral("Receipt printer %1 not reachable: %2").arg(wo, grund));
        return false;
    // Leaves the switch for the message below it, which also catches a value without a case of its
    // own.
    case TSendeergebnis::nicht_angenommen:
        break;
    }
    melden(fehler, QStringLiteral("Receipt printer %1 does not take the receipt: %2").arg(wo, grund));
    return false;
}

bool an_netz(const TDruckziel& z, const QByteArray& daten, QString* fehler, int zeit)
{
    QString grund;
    const TSendeergebnis e = tcp_senden(z.host, z.port, daten, zeit, &grund);
    return ausgang(e, z.host + QLatin1Char(':') + QString::number(z.port), grund, fehler);
}

bool an_lokalen_socket(const TDruckziel& z, const QByteArray& daten, QString* fehler, int zeit)
{
    QString grund;
    const TSendeergebnis e = lokal_senden(z.name, daten, zeit, &grund);
    return ausgang(e, z.name, grund, fehler);
}

QString kein_drucker(const QString& name)
{
    return QStringLiteral("%1 is no printer device (a character device or a socket); nothing was written to it")
        .arg(name);
}

bool an_geraet(const TDruckziel& z, const QByteArray& daten, QString* fehler, int zeit)
{
    const QByteArray pfad = z.name.toLocal8Bit();
    // open() does not work on a socket file, so a socket is recognised first and gets the
    // connecting sender. A failed stat is not reported here; the open below finds the reason.
    struct stat vorher {};
    if (::stat(pfad.constData(), &vorher) == 0 && S_ISSOCK(vorher.st_mode))
        return an_lokalen_socket(z, daten, fehler, zeit);
    // Non-blocking, so a printer that is off or out of paper cannot hold the counter.
    // Never created and never truncated; checked once open, so an ordinary file
    // (the database, say) typed as the printer is left untouched.
    const int fd = ::open(pfad.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        melden(fehler, QStringLiteral("Receipt printer %1 cannot be opened: %2")
                           .arg(z.name, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // fstat asks the open descriptor, not the path again, so the file checked is the file written
    // even if the path is exchanged in between.
    struct stat art {};
    if (::fstat(fd, &art) != 0 || !S_ISCHR(art.st_mode)) {
        ::close(fd);
        melden(fehler, kein_drucker(z.name));
        return false;
    }
    // Started once for the whole receipt: the waits share one budget. With zeit 3000 and 2900 ms
    // gone, the next poll waits at most 100 ms.
    QElapsedTimer uhr;
    uhr.start();
    qsizetype geschrieben = 0;
    while (geschrieben < daten.size()) {
        const ssize_t n = ::write(fd, daten.constData() + geschrieben, static_cast<size_t>(daten.size() - geschrieben));
        if (n > 0) {
            geschrieben += n;
            continue;
        }
        // A full buffer or an interrupted call is no failure; it goes on to the wait below and the
        // write is tried again from geschrieben.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            melden(fehler, QStringLiteral("Receipt printer %1: %2").arg(z.name, QString::fromLocal8Bit(std::strerror(errno))));
            ::close(fd);
            return false;
        }
        const qint64 rest = zeit - uhr.elapsed();
        pollfd p{fd, POLLOUT, 0};
        if (rest <= 0 || ::poll(&p, 1, static_cast<int>(rest)) <= 0) {
            melden(fehler, QStringLiteral("Receipt printer %1 does not answer (paper, cover, power?)").arg(z.name));
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool an_warteschlange(const TDruckziel& z, const QByteArray& daten, QString* fehler, int zeit)
{
    // An argument list, never a shell line: the queue name comes from the settings.
    QStringList argumente;
    if (!z.name.isEmpty())
        argumente << QStringLiteral("-d") << z.name;
    // Raw keeps the print system from converting the bytes, which are printer commands already.
    argumente << QStringLiteral("-o") << QStringLiteral("raw");
    QProcess p;
    p.start(lp_programm(), argumente);
    const QString wer = z.name.isEmpty() ? QStringLiteral("default printer") : z.name;
    if (!p.waitForStarted(zeit)) {
        melden(fehler, QStringLiteral("Printing to %1 failed: %2").arg(wer, p.errorString()));
        return false;
    }
    p.write(daten);
    // lp reads its input to the end, so it would wait for more without this. QProcess only buffers
    // the write; the bytes flow during waitForFinished, and the channel closes after them.
    p.closeWriteChannel();
    if (!p.waitForFinished(zeit)) {
        // The second wait lets the killed process end before p is destroyed. Starting and
        // finishing each get the full zeit, so with 3000 the waits can add up to 3000 + 3000 +
        // 1000 = 7000 ms.
        p.kill();
        p.waitForFinished(1000);
        melden(fehler, QStringLiteral("Printing to %1 does not finish; the print queue may be full or stopped").arg(wer));
        return false;
    }
    // A crashed lp counts as failed whatever its exit code; if it wrote no error text, the message
    // shows the code, as "lp 1".
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        melden(fehler, QStringLiteral("Printing to %1 failed: %2").arg(wer, text.isEmpty() ? QStringLiteral("lp %1").arg(p.exitCode()) : text));
        return false;
    }
    return true;
}
} // namespace

TDruckziel druckziel_aus_namen(const QString& drucker)
{
    TDruckziel z;
    const QString n = drucker.trimmed();
    if (n.startsWith(QStringLiteral("socket://"), Qt::CaseInsensitive)) {
        const QUrl url(n);
        z.art = TDruckziel::Art::netz;
        z.host = url.host();
        z.port = static_cast<quint16>(url.port(9100));
        return z;
    }
    if (n.startsWith(QLatin1Char('/'))) {
        z.art = TDruckziel::Art::geraet;
        z.name = n;
        return z;
    }
    z.art = TDruckziel::Art::warteschlange;
    // Unlike the scheme above, "Default" is compared with its case: "default" is taken as the name
    // of a queue.
    z.name = (n.isEmpty() || n == QStringLiteral("Default")) ? QString() : n;
    return z;
}

bool roh_senden(const TDruckziel& ziel, const QByteArray& daten, QString* fehler, int zeitlimit_ms)
{
    switch (ziel.art) {
    case TDruckziel::Art::netz:
        if (ziel.host.isEmpty()) {
            melden(fehler, QStringLiteral("Receipt printer address without a host"));
            return false;
        }
        return an_netz(ziel, daten, fehler, zeitlimit_ms);
    case TDruckziel::Art::geraet: return an_geraet(ziel, daten, fehler, zeitlimit_ms);
    case TDruckziel::Art::warteschlange: return an_warteschlange(ziel, daten, fehler, zeitlimit_ms);
    }
    return false;
}

void lp_programm_setzen(const QString& programm)
{
    lp_programm() = programm.isEmpty() ? QStringLiteral("lp") : programm;
}

// A queue name passes unasked; whether the queue exists shows at the earliest when lp runs. Paths
// are looked at with stat, which follows links, so a link to a device counts as the device.
QString druckername_pruefen(const QString& drucker)
{
    const TDruckziel z = druckziel_aus_namen(drucker);
    switch (z.art) {
    case TDruckziel::Art::netz:
        return z.host.isEmpty() ? QStringLiteral("%1: an address without a host").arg(drucker.trimmed()) : QString();
    case TDruckziel::Art::warteschlange: return {};
    case TDruckziel::Art::geraet: {
        struct stat art {};
        if (::stat(z.name.toLocal8Bit().constData(), &art) != 0) {
            // an unplugged USB printer has no device file yet; nothing is ever created there
            if (errno == ENOENT)
                return {};
            return QStringLiteral("%1: %2").arg(z.name, QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (!S_ISCHR(art.st_mode) && !S_ISSOCK(art.st_mode))
            return kein_drucker(z.name);
        return {};
    }
    }
    return {};
}
