#include <QTest>

#include "core/spaetbibliothek.h"

#include <dlfcn.h>

// Libraries opened at their first use: a function is the library's own, and
// a missing library or function is an error the caller can show, not a crash.
class tst_spaetbibliothek : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void funktion_der_bibliothek();
    void fehlt_data();
    void fehlt();
    void programm_laedt_sie_nicht_beim_start();
};

void tst_spaetbibliothek::funktion_der_bibliothek()
{
    using TVersion = const char* (*)();
    auto version = reinterpret_cast<TVersion>(spaete_funktion("libz.so.1", "zlibVersion"));
    QVERIFY(version);
    QVERIFY(QByteArray(version()).startsWith('1'));
    // asked again, the same function
    QCOMPARE(spaete_funktion("libz.so.1", "zlibVersion"), reinterpret_cast<void*>(version));
    // work that loads passes its own result through the entry-point guard
    QCOMPARE(mit_spaeter_bibliothek([&] { return QByteArray(version()); }, [](const char*) { return QByteArray(); }),
             QByteArray(version()));
}

void tst_spaetbibliothek::fehlt_data()
{
    QTest::addColumn<QByteArray>("bibliothek");
    QTest::addColumn<QByteArray>("funktion");
    QTest::addColumn<QByteArray>("im_text");
    QTest::newRow("Bibliothek") << QByteArray("libgibtsnicht.so.7") << QByteArray("f") << QByteArray("libgibtsnicht.so.7");
    QTest::newRow("Funktion") << QByteArray("libz.so.1") << QByteArray("gibtsnicht") << QByteArray("gibtsnicht");
}

void tst_spaetbibliothek::fehlt()
{
    QFETCH(QByteArray, bibliothek);
    QFETCH(QByteArray, funktion);
    QFETCH(QByteArray, im_text);
    try {
        spaete_funktion(bibliothek.constData(), funktion.constData());
        QFAIL("no error");
    } catch (const TBibliotheksfehler& e) {
        QVERIFY2(QByteArray(e.what()).contains(im_text), e.what());
    }
    // an action's entry point turns it into its own failure, with the reason
    const QByteArray ergebnis = mit_spaeter_bibliothek(
        [&] {
            spaete_funktion(bibliothek.constData(), funktion.constData());
            return QByteArray("geladen");
        },
        [](const char* grund) { return QByteArray(grund); });
    QVERIFY2(ergebnis.contains(im_text), ergebnis.constData());
}

void tst_spaetbibliothek::programm_laedt_sie_nicht_beim_start()
{
    // this test links the program's logic, which calls libzip and libxlsxwriter:
    // neither may be a load-time dependency
    for (const char* name : {"libzip.so.4", "libxlsxwriter.so.4", "libcrypto.so.3"})
        QVERIFY2(!dlopen(name, RTLD_NOW | RTLD_NOLOAD), name);
}

QTEST_GUILESS_MAIN(tst_spaetbibliothek)
#include "tst_spaetbibliothek.moc"
