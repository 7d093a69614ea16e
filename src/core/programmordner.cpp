/*
 * Works out the program folder afresh on each call and resolves relative names against it; an
 * absolute name comes back unchanged.
 */
#include "core/programmordner.h"

#include <QCoreApplication>
#include <QDir>

QString programmordner()
{
    const QString home = qEnvironmentVariable("CUEBRIX_HOME");
    if (!home.trimmed().isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString programmpfad(const QString& relativ)
{
    return QDir(programmordner()).filePath(relativ);
}
