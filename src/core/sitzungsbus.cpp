/*
 * Works out whether this process gets a substitute session bus address and puts it into the
 * environment. The decision depends on its arguments alone; the second function gathers the facts
 * and sets the variable.
 */
#include "core/sitzungsbus.h"

#include <QFileInfo>
#include <QStandardPaths>

QString sitzungsbus_ersatzadresse(const QString& adresse, const QString& laufzeitordner, bool bus_da, bool starter_da)
{
    // a bus that is set, or can be found or started, is the library's to use as always
    if (!adresse.isEmpty() || laufzeitordner.isEmpty() || bus_da || starter_da)
        return {};
    // With /run/user/1000 as laufzeitordner this gives unix:path=/run/user/1000/bus.
    return QStringLiteral("unix:path=") + laufzeitordner + QStringLiteral("/bus");
}

void sitzungsbus_vorbereiten()
{
    const QString laufzeitordner = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString adresse = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // These two cases already settle the answer, so the file check and the PATH search are spared.
    if (!adresse.isEmpty() || laufzeitordner.isEmpty())
        return;
    const QString ersatz = sitzungsbus_ersatzadresse(
        adresse, laufzeitordner, QFileInfo::exists(laufzeitordner + QStringLiteral("/bus")),
        !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty());
    if (!ersatz.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", ersatz.toLocal8Bit());
}
