#include "core/einzelinstanz.h"

#include <QDir>
#include <QStandardPaths>

TEinzelinstanz::TEinzelinstanz(const QString& sperrdatei) : m_sperre(sperrdatei)
{
    // 0: never stale by age; a lock whose process is gone is still taken over.
    m_sperre.setStaleLockTime(0);
}

bool TEinzelinstanz::sperren()
{
    return m_sperre.tryLock(0);
}

QString TEinzelinstanz::standardpfad()
{
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (ordner.isEmpty())
        ordner = QDir::tempPath();
    QDir().mkpath(ordner);
    return QDir(ordner).filePath(QStringLiteral("billiard.lock"));
}
