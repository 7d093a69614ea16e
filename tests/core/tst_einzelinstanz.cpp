#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/einzelinstanz.h"

class tst_einzelinstanz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zweiter_start_wird_abgewiesen();
    void abgestuerzter_lauf_blockiert_nicht();
    void anderer_prozess_haelt_bis_zu_seinem_ende();
    void meldung();
};

void tst_einzelinstanz::zweiter_start_wird_abgewiesen()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("billiard.lock");
    {
        TEinzelinstanz erster(datei);
        QVERIFY(erster.sperren());
        TEinzelinstanz zweiter(datei);
        QVERIFY(!zweiter.sperren());
    }
    // released when the first run ends
    TEinzelinstanz dritter(datei);
    QVERIFY(dritter.sperren());
}

void tst_einzelinstanz::abgestuerzter_lauf_blockiert_nicht()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("billiard.lock");
    // a lock left by a process that is gone
    QProcess p;
    p.start("true", {});
    QVERIFY(p.waitForFinished());
    const qint64 toter_prozess = p.processId() ? p.processId() : 999999;
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(toter_prozess) + "\ncuebrix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    TEinzelinstanz neu(datei);
    QVERIFY(neu.sperren());
}

// Another process holds the lock (a shell that locks the file with the
// system's flock tool and becomes a sleep): refused while it runs, free the
// moment it is killed.
void tst_einzelinstanz::anderer_prozess_haelt_bis_zu_seinem_ende()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("billiard.lock");
    QProcess halter;
    halter.start("sh", {"-c", "exec 9>>\"$1\" && flock -n 9 && exec sleep 60", "sh", datei});
    QVERIFY(halter.waitForStarted());
    TEinzelinstanz neu(datei);
    // the tool takes the lock just after it starts
    QTRY_VERIFY_WITH_TIMEOUT(!TEinzelinstanz(datei).sperren(), 5000);
    QVERIFY(!neu.sperren());
    halter.kill();
    QVERIFY(halter.waitForFinished());
    QVERIFY(neu.sperren());
}

void tst_einzelinstanz::meldung()
{
    QCOMPARE(meldung_laeuft_bereits, QString("Program already started !\nProgramm läuft bereits !"));
}

QTEST_GUILESS_MAIN(tst_einzelinstanz)
#include "tst_einzelinstanz.moc"
