#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>

#include "core/sitzungsbus.h"

// Without a session bus and without a way to start one, the start does not
// let the D-Bus library fork the program to look for one.
class tst_sitzungsbus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ersatzadresse_data();
    void ersatzadresse();
    void ohne_bus_gesetzt();
};

void tst_sitzungsbus::ersatzadresse_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("laufzeitordner");
    QTest::addColumn<bool>("bus_da");
    QTest::addColumn<bool>("starter_da");
    QTest::addColumn<QString>("erwartet");
    const QString ordner = QStringLiteral("/run/user/1000");
    QTest::newRow("nichts da") << QString() << ordner << false << false << QStringLiteral("unix:path=/run/user/1000/bus");
    QTest::newRow("Adresse gesetzt") << QStringLiteral("unix:path=/tmp/b") << ordner << false << false << QString();
    QTest::newRow("Bus des Benutzers da") << QString() << ordner << true << false << QString();
    QTest::newRow("dbus-launch da") << QString() << ordner << false << true << QString();
    QTest::newRow("kein Laufzeitordner") << QString() << QString() << false << false << QString();
}

void tst_sitzungsbus::ersatzadresse()
{
    QFETCH(QString, adresse);
    QFETCH(QString, laufzeitordner);
    QFETCH(bool, bus_da);
    QFETCH(bool, starter_da);
    QFETCH(QString, erwartet);
    QCOMPARE(sitzungsbus_ersatzadresse(adresse, laufzeitordner, bus_da, starter_da), erwartet);
}

// In a process with neither, the address is set, and the session bus is
// simply not there.
void tst_sitzungsbus::ohne_bus_gesetzt()
{
    QTemporaryDir laufzeit;
    QVERIFY(laufzeit.isValid());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", laufzeit.path().toLocal8Bit());
    qputenv("PATH", laufzeit.path().toLocal8Bit()); // no dbus-launch anywhere
    sitzungsbus_vorbereiten();
    QCOMPARE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + laufzeit.path() + "/bus");
    QVERIFY(!QDBusConnection::sessionBus().isConnected());

    // an address already set is left as it is
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/anderer-bus");
    sitzungsbus_vorbereiten();
    QCOMPARE(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/tmp/anderer-bus"));
}

QTEST_GUILESS_MAIN(tst_sitzungsbus)
#include "tst_sitzungsbus.moc"
