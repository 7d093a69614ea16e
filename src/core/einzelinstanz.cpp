#include "core/einzelinstanz.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TEinzelinstanz::TEinzelinstanz(const QString& sperrdatei) : m_datei(sperrdatei) {}

TEinzelinstanz::~TEinzelinstanz()
{
    // closing releases the lock; the file stays, so a copy starting just now
    // cannot end up locking a file that has been removed under it
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TEinzelinstanz::sperren()
{
    if (m_fd >= 0)
        return true;
    // not handed on to programs this one starts (printing, help), which could outlive it
    const int fd = ::open(QFile::encodeName(m_datei).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    // the holder's process number, for whoever looks
    const QByteArray nummer = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::write(fd, nummer.constData(), size_t(nummer.size()));
    return true;
}

QString TEinzelinstanz::standardpfad()
{
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (ordner.isEmpty())
        ordner = QDir::tempPath();
    QDir().mkpath(ordner);
    return QDir(ordner).filePath(QStringLiteral("billiard.lock"));
}
