/*
 * Runs one terminal per test against a virtual reader that initTestCase starts once and the tests
 * share. Each test pulls the card first, so none depends on what the one before left inserted.
 * Detection arrives asynchronously: the tests wait in QTRY macros, which keep the event loop
 * turning, before they send a command.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "members/kartenterminal_pcsc.h"
#include "pcsc_umgebung.h"

// The PC/SC terminal through the real stack: pcscd, the virtual reader and
// the project's memory card.
class tst_kartenterminal_pcsc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void karte_erkennen_schreiben_lesen();
    void karte_beim_schreiben_gezogen();
    void ohne_karte();

private:
    std::unique_ptr<TPcscUmgebung> m_pcsc;
};

// A skip here makes Qt Test skip every test function, so a machine where the environment cannot
// start reports a reason and no failures.
void tst_kartenterminal_pcsc::initTestCase()
{
    m_pcsc = std::make_unique<TPcscUmgebung>();
    QString grund;
    if (!m_pcsc->starten(&grund))
        QSKIP(qPrintable(grund));
}

void tst_kartenterminal_pcsc::karte_erkennen_schreiben_lesen()
{
    m_pcsc->herausziehen();
    TPcscKartenterminal t;
    t.sprache_setzen(1);
    QSignalSpy aktiv(&t, &TKartenterminal::karte_aktiv);
    QSignalSpy fortschritt(&t, &TKartenterminal::fortschritt);
    t.aktiv_setzen(true);
    QVERIFY(m_pcsc->einstecken());
    QTRY_COMPARE_WITH_TIMEOUT(aktiv.size(), 1, 10000);
    QCOMPARE(t.status(), QStringLiteral("Card activated and ready"));

    // Values 0 to 199 occur once each, so a swapped or shifted chunk cannot compare equal.
    QByteArray daten(200, 0);
    for (int i = 0; i < daten.size(); ++i)
        daten[i] = char(i);
    const TKartenantwort w = t.befehl("Card,MemWrite,20,200", daten);
    QVERIFY2(w.ok(), qPrintable(w.fehler));
    // 200 bytes go out as 64 + 64 + 64 + 8, with one progress signal per chunk.
    QCOMPARE(fortschritt.size(), 4); // 64-byte chunks
    QCOMPARE(fortschritt.last().at(1).toInt(), 100);
    const TKartenantwort r = t.befehl("Card,MemRead,20,200");
    QVERIFY2(r.ok(), qPrintable(r.fehler));
    QCOMPARE(r.daten, daten);
    // Looks at the card's memory without going through the terminal, so an address error shared by
    // write and read would show.
    QCOMPARE(m_pcsc->speicher().mid(20, 200), daten);
    QCOMPARE(m_pcsc->speicher().left(20), QByteArray(20, char(0xFF)));

    // pulled out and put in again: reported again, memory kept
    m_pcsc->herausziehen();
    QTRY_COMPARE_WITH_TIMEOUT(t.status(), QStringLiteral("Please insert a smartcard..."), 10000);
    QVERIFY(!t.befehl("Card,MemRead,20,70").ok());
    QVERIFY(m_pcsc->einstecken());
    QTRY_COMPARE_WITH_TIMEOUT(aktiv.size(), 2, 10000);
    QCOMPARE(t.befehl("Card,MemRead,20,70").daten, daten.left(70));
    t.aktiv_setzen(false);
    QVERIFY(!t.befehl("Card,MemRead,20,70").ok());
}

void tst_kartenterminal_pcsc::karte_beim_schreiben_gezogen()
{
    m_pcsc->herausziehen();
    TPcscKartenterminal t;
    QSignalSpy aktiv(&t, &TKartenterminal::karte_aktiv);
    t.aktiv_setzen(true);
    QTRY_VERIFY_WITH_TIMEOUT(t.status().startsWith(QStringLiteral("Terminal OK")), 10000);
    QVERIFY(m_pcsc->einstecken(2));
    QTRY_COMPARE_WITH_TIMEOUT(aktiv.size(), 1, 10000);
    QElapsedTimer uhr;
    uhr.start();
    // 255 bytes need four chunks (64, 64, 64, 63), and only the first reaches the card; the call
    // must return with an error text in under 15 seconds.
    const TKartenantwort w = t.befehl("Card,MemWrite,0,255", QByteArray(255, 'x'));
    QVERIFY(!w.ok());
    QVERIFY(!w.fehler.isEmpty());
    qInfo() << "error after" << uhr.elapsed() << "ms:" << w.fehler;
    QVERIFY(uhr.elapsed() < 15000);
    // the first chunk only
    QCOMPARE(m_pcsc->speicher().left(64), QByteArray(64, 'x'));
    // Byte 64 opens the second chunk.
    QVERIFY(m_pcsc->speicher().at(64) != 'x');
}

void tst_kartenterminal_pcsc::ohne_karte()
{
    m_pcsc->herausziehen();
    TPcscKartenterminal t;
    t.aktiv_setzen(true);
    QTRY_VERIFY_WITH_TIMEOUT(t.status().startsWith(QStringLiteral("Terminal OK")), 10000);
    const TKartenantwort r = t.befehl("Card,MemRead,20,60");
    QVERIFY(!r.ok());
    QVERIFY(r.daten.isEmpty());
}

QTEST_GUILESS_MAIN(tst_kartenterminal_pcsc)
#include "tst_kartenterminal_pcsc.moc"
