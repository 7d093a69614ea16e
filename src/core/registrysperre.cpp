#include "core/registrysperre.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

bool verwaiste_sperre_entfernen(const QString& speicherdatei)
{
    const QString sperre = speicherdatei + QStringLiteral(".lock");
    const QFileInfo info(sperre);
    if (!info.exists())
        return false; // the usual case: one look at the folder
    qint64 pid = 0;
    QString rechner, programm;
    if (info.size() > 0 && QLockFile(sperre).getLockInfo(&pid, &rechner, &programm))
        return false;
    // Only one copy of the program runs per user, and a live writer fills
    // the lock in the same call that creates it: an empty one is left over.
    return QFile::remove(sperre);
}
