/*
 * Finds the test scanner, takes a photo from it, shrinks the photo to the size limit and saves it
 * as a BMP under a name built from the member's surname and first name. The capture test runs
 * these steps in that order on one image, while the other tests check single steps without the
 * device. The SANE setting is a member of the class, so it is in place before the first test slot
 * runs.
 */
#include <QDir>
#include <QImageReader>
#include <QTest>

#include "members/fotoaufnahme.h"
#include "sane_umgebung.h"
#include "testhilfe/testhilfe.h"

// Photo capture through SANE's test device: the whole path runs for real.
class tst_fotoaufnahme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aufnehmen_einpassen_speichern();
    void unbekanntes_geraet();
    void einpassen_data();
    void einpassen();
    void dateiname();

private:
    TSaneUmgebung m_sane;
};

void tst_fotoaufnahme::initTestCase()
{
    QString fehler;
    const auto geraete = fotogeraete_suchen(&fehler);
    // QSKIP in initTestCase skips the test functions of the whole class, including those that need
    // no device.
    if (geraete.empty())
        QSKIP(qPrintable("SANE test backend not available: " + fehler));
}

void tst_fotoaufnahme::aufnehmen_einpassen_speichern()
{
    TTestumgebung u;
    const auto geraete = fotogeraete_suchen();
    QCOMPARE(geraete.size(), size_t(1));
    QCOMPARE(geraete[0].name, QStringLiteral("test:0"));
    QString fehler;
    const auto bild = foto_aufnehmen(geraete[0].name, &fehler, 30000);
    QVERIFY2(bild, qPrintable(fehler));
    // 80 x 60 mm at 50 dpi
    QCOMPARE(bild->width(), 157);
    // 60 mm at 50 dpi is 118.1 rows, so one row either way is accepted.
    QVERIFY(bild->height() >= 117 && bild->height() <= 119);
    QVERIFY(bild->pixel(bild->width() / 2, bild->height() / 2) != bild->pixel(2, 2)); // a pattern, not a blank
    const QImage klein = foto_einpassen(*bild);
    QVERIFY(klein.width() <= 256 && klein.height() <= 193);
    const QString ordner = QDir(u.ordner()).filePath("Pictures");
    QVERIFY(foto_speichern(klein, ordner, fotodatei_bmp("Meier", "Anna"), &fehler));
    QImageReader leser(QDir(ordner).filePath("MeierAnna.bmp"));
    QCOMPARE(leser.format(), QByteArray("bmp"));
    QCOMPARE(leser.read().size(), klein.size());
}

void tst_fotoaufnahme::unbekanntes_geraet()
{
    QString fehler;
    QVERIFY(!foto_aufnehmen("test:7", &fehler, 10000));
    QVERIFY(!fehler.isEmpty());
}

void tst_fotoaufnahme::einpassen_data()
{
    QTest::addColumn<QSize>("gross");
    QTest::addColumn<QSize>("klein");
    // The limit is 256 x 193 with the proportions kept. 1024 x 386 shrinks by 4, and the height of
    // 96.5 is expected as 96.
    QTest::newRow("wide") << QSize(1024, 386) << QSize(256, 96);
    // Here the height decides: 1158 / 193 = 6, and 386 / 6 gives 64.
    QTest::newRow("tall") << QSize(386, 1158) << QSize(64, 193);
    QTest::newRow("small stays") << QSize(100, 50) << QSize(100, 50);
}

void tst_fotoaufnahme::einpassen()
{
    QFETCH(QSize, gross);
    QFETCH(QSize, klein);
    QImage b(gross, QImage::Format_RGB32);
    b.fill(Qt::red);
    QCOMPARE(foto_einpassen(b).size(), klein);
}

void tst_fotoaufnahme::dateiname()
{
    QCOMPARE(fotodatei_bmp("Meier", "Anna"), QStringLiteral("MeierAnna.bmp"));
    // The slash is dropped, since it would otherwise act as a directory separator in the path.
    QCOMPARE(fotodatei_bmp("a/b", "c"), QStringLiteral("abc.bmp"));
}

QTEST_MAIN(tst_fotoaufnahme)
#include "tst_fotoaufnahme.moc"
