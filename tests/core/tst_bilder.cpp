/*
 * Checks the picture store behind gespeichertes_bild(): a callback paints a picture once, the
 * result is kept as a file in the "Bilder" folder beside the settings file, and later calls take
 * it from memory or from that file. Each test that asks whether something was painted counts the
 * runs of its callback. globale_dienste_zuruecksetzen() stands for a new start of the program, so
 * a call after it has to go to the file. Without that reset, a test would only see the copy in
 * memory.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTest>

#include "core/bilder.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"
#include "testhilfe/testhilfe.h"

// Pictures drawn in code are drawn once per user and loaded by later starts.
class tst_bilder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void einmal_gemalt_dann_geladen();
    void merkmal_gibt_eigenes_bild();
    void beschaedigte_datei_wird_neu_gemalt();
    void geladenes_bild_bleibt_wie_es_ist();
};

namespace {
// File names in the store, sorted. Tests that keep a single picture take value(0) as its file
// name, so they must not store a second one before that.
QStringList abgelegt()
{
    return QDir(QFileInfo(registry()->fileName()).absolutePath() + QStringLiteral("/Bilder"))
        .entryList(QDir::Files, QDir::Name);
}
}

void tst_bilder::einmal_gemalt_dann_geladen()
{
    TTestumgebung u;
    int gemalt = 0;
    const auto malen = [&gemalt](QPainter& p) {
        ++gemalt;
        p.fillRect(2, 2, 10, 5, Qt::red);
    };
    const QImage erstes = gespeichertes_bild("probe", QSize(20, 10), "Text", malen).toImage();
    QCOMPARE(gemalt, 1);
    // The red rectangle covers x 2 to 11 and y 2 to 6, so (5, 4) lies inside it and (15, 8)
    // outside.
    QCOMPARE(erstes.pixelColor(5, 4), QColor(Qt::red));
    QCOMPARE(erstes.pixelColor(15, 8).alpha(), 0); // transparent where nothing was drawn
    gespeichertes_bild("probe", QSize(20, 10), "Text", malen);
    QCOMPARE(gemalt, 1);
    QCOMPARE(abgelegt().size(), 1);
    // the next start of the program: nothing in memory, the file is loaded
    globale_dienste_zuruecksetzen();
    const QImage geladen = gespeichertes_bild("probe", QSize(20, 10), "Text", malen).toImage();
    QCOMPARE(gemalt, 1);
    // QImage calls two pictures unequal when their formats differ, so the loaded one is brought to
    // the first one's format before the pixels are compared.
    QCOMPARE(geladen.convertToFormat(erstes.format()), erstes);
}

void tst_bilder::merkmal_gibt_eigenes_bild()
{
    TTestumgebung u;
    int gemalt = 0;
    const auto malen = [&gemalt](QPainter&) { ++gemalt; };
    // Each call differs from the one before in one thing: the text, then the width, then the last
    // flag. Any of them makes a separate picture, hence four paintings and four files.
    gespeichertes_bild("kopf", QSize(30, 10), "Deutsch", malen);
    gespeichertes_bild("kopf", QSize(30, 10), "English", malen);
    gespeichertes_bild("kopf", QSize(40, 10), "English", malen);
    gespeichertes_bild("kopf", QSize(40, 10), "English", malen, false);
    QCOMPARE(gemalt, 4);
    QCOMPARE(abgelegt().size(), 4);
}

void tst_bilder::beschaedigte_datei_wird_neu_gemalt()
{
    TTestumgebung u;
    int gemalt = 0;
    const auto malen = [&gemalt](QPainter& p) {
        ++gemalt;
        p.fillRect(0, 0, 8, 8, Qt::blue);
    };
    gespeichertes_bild("probe", QSize(8, 8), QString(), malen);
    const QString datei =
        QFileInfo(registry()->fileName()).absolutePath() + QStringLiteral("/Bilder/") + abgelegt().value(0);
    // One file with content that is no picture and one that is empty. With the first painting this
    // makes three runs of the callback.
    for (const QByteArray& inhalt : {QByteArray("kein Bild"), QByteArray()}) {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        f.close();
        // Needed in each round: the picture still in memory would otherwise hide the damaged file.
        globale_dienste_zuruecksetzen();
        const QImage b = gespeichertes_bild("probe", QSize(8, 8), QString(), malen).toImage();
        QCOMPARE(b.size(), QSize(8, 8));
        QCOMPARE(b.pixelColor(3, 3), QColor(Qt::blue));
    }
    QCOMPARE(gemalt, 3);
    // a file cut short is drawn again too
    {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 100);
        // Only the last 4 bytes go, so the start of the file still looks right. The block closes
        // the file before it is loaded again.
        QVERIFY(f.resize(f.size() - 4));
    }
    globale_dienste_zuruecksetzen();
    QCOMPARE(gespeichertes_bild("probe", QSize(8, 8), QString(), malen).size(), QSize(8, 8));
    QCOMPARE(gemalt, 4);
}

// A loaded picture lies on the file's pages: drawing on a copy of it must copy
// the pixels first, and a new file put in place must not change it.
void tst_bilder::geladenes_bild_bleibt_wie_es_ist()
{
    TTestumgebung u;
    const auto malen = [](QPainter& p) { p.fillRect(0, 0, 16, 16, Qt::green); };
    gespeichertes_bild("probe", QSize(16, 16), QString(), malen, false);
    globale_dienste_zuruecksetzen();
    const QPixmap geladen = gespeichertes_bild("probe", QSize(16, 16), QString(), malen, false);
    QCOMPARE(geladen.toImage().pixelColor(8, 8), QColor(Qt::green));

    QPixmap bemalt = geladen;
    {
        // The painter has to end before the pixmap is read, hence the block. QPixmap copies share
        // their data until one is painted on, so this is where bemalt must part from geladen.
        QPainter p(&bemalt);
        p.fillRect(0, 0, 16, 16, Qt::red);
    }
    QCOMPARE(bemalt.toImage().pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(geladen.toImage().pixelColor(8, 8), QColor(Qt::green));

    // QSaveFile writes a temporary file and renames it over the old one on commit(), so the old
    // file's pages stay as they were for whoever still uses them. Writing into the existing file
    // would change them.
    QSaveFile neu(QFileInfo(registry()->fileName()).absolutePath() + QStringLiteral("/Bilder/") + abgelegt().value(0));
    QVERIFY(neu.open(QIODevice::WriteOnly));
    neu.write(QByteArray(2000, '\x7f'));
    QVERIFY(neu.commit());
    QCOMPARE(geladen.toImage().pixelColor(8, 8), QColor(Qt::green));
    // No reset comes before this call, so the picture is still known from this run, and the 2000
    // foreign bytes must not show up in it.
    QCOMPARE(gespeichertes_bild("probe", QSize(16, 16), QString(), malen, false).toImage().pixelColor(3, 3),
             QColor(Qt::green));
}

// QPixmap needs a QGuiApplication, so the guiless main would not do here.
QTEST_MAIN(tst_bilder)
#include "tst_bilder.moc"
