/*
 * Pins down the parser for command texts, the fixed-width card fields and the simulated and absent
 * terminals. The first two run from tables of rows; the others build a terminal on the stack,
 * switch watching on, insert a card and then send commands, since a command fails without both
 * steps. The globally installed terminal is the one shared state, and its test puts the default
 * back.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/kartenterminal.h"

// Commands, card texts and the simulated terminal that window tests install.
class tst_kartenterminal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void befehl_lesen_data();
    void befehl_lesen();
    void kartentext_data();
    void kartentext();
    void simuliert_lesen_schreiben();
    void simuliert_karte_aktiv();
    void simuliert_abbruch_beim_schreiben();
    void kein_terminal();
    void installieren();
};

void tst_kartenterminal::befehl_lesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("adresse");
    QTest::addColumn<int>("laenge");
    const int lesen = int(TKartenbefehl::Art::lesen), schreiben = int(TKartenbefehl::Art::schreiben),
              unbekannt = int(TKartenbefehl::Art::unbekannt);
    QTest::newRow("member read") << "Card,MemRead,20,70" << lesen << 20 << 70;
    QTest::newRow("staff read") << "Card,MemRead,20,60" << lesen << 20 << 60;
    QTest::newRow("erase") << "Card,MemWrite,0,255" << schreiben << 0 << 255;
    QTest::newRow("member write") << "Card,MemWrite,0,90" << schreiben << 0 << 90;
    // 200 + 70 = 270 runs past the 255 bytes that the erase row still allows, so the end of the
    // range is tested and not only the length; a rejected command carries 0 and 0.
    QTest::newRow("past the card") << "Card,MemRead,200,70" << unbekannt << 0 << 0;
    QTest::newRow("too long") << "Card,MemWrite,0,256" << unbekannt << 0 << 0;
    QTest::newRow("negative") << "Card,MemRead,-1,5" << unbekannt << 0 << 0;
    QTest::newRow("not a number") << "Card,MemRead,x,5" << unbekannt << 0 << 0;
    QTest::newRow("other command") << "Card,Unlock,0,0" << unbekannt << 0 << 0;
    QTest::newRow("empty") << "" << unbekannt << 0 << 0;
}

void tst_kartenterminal::befehl_lesen()
{
    QFETCH(QString, text);
    QFETCH(int, art);
    QFETCH(int, adresse);
    QFETCH(int, laenge);
    const TKartenbefehl b = kartenbefehl_lesen(text);
    QCOMPARE(int(b.art), art);
    QCOMPARE(b.adresse, adresse);
    QCOMPARE(b.laenge, laenge);
}

void tst_kartenterminal::kartentext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<QByteArray>("feld");
    QTest::newRow("right-aligned") << "Anna" << 10 << QByteArray("      Anna");
    // Six characters in eight places leave two blanks in front. The \xFC escape ends there because
    // l is no hex digit; a letter from a to f would be read as part of it.
    QTest::newRow("umlaut is one Latin-1 byte") << QString::fromUtf8("Müller") << 8
                                                << QByteArray("  M\xFCller");
    QTest::newRow("exact length, no blank") << "abcdefghij" << 10 << QByteArray("abcdefghij");
    // Twelve characters into ten: the first two, a and b, are dropped.
    QTest::newRow("longer keeps its end") << "abcdefghijkl" << 10 << QByteArray("cdefghijkl");
    QTest::newRow("outside Latin-1") << QString::fromUtf8("Ł") << 2 << QByteArray(" ?");
    QTest::newRow("empty") << "" << 3 << QByteArray("   ");
}

void tst_kartenterminal::kartentext()
{
    QFETCH(QString, text);
    QFETCH(int, laenge);
    QFETCH(QByteArray, feld);
    QCOMPARE(kartentext_feld(text, laenge), feld);
    // Round trip only where the field holds everything: the 12-character text lost its start, and
    // Ł (U+0141) was stored as a question mark.
    if (!text.contains(QChar(0x141)) && text.size() <= laenge)
        QCOMPARE(kartentext_lesen(feld), text);
}

void tst_kartenterminal::simuliert_lesen_schreiben()
{
    TSimuliertesKartenterminal t;
    t.aktiv_setzen(true);
    t.karte_einstecken();
    QSignalSpy fortschritt(&t, &TKartenterminal::fortschritt);
    QVERIFY(t.befehl("Card,MemWrite,20,5", "hallo").ok());
    QCOMPARE(fortschritt.last().at(1).toInt(), 100);
    // Bytes 18 to 26 cover the five written ones at 20 to 24 plus two on each side, so a write
    // that spills over its range would show.
    const TKartenantwort a = t.befehl("Card,MemRead,18,9");
    QVERIFY(a.ok());
    QCOMPARE(a.daten, QByteArray("\xFF\xFFhallo\xFF\xFF"));
    // input of the wrong length is refused and nothing is written
    QVERIFY(!t.befehl("Card,MemWrite,0,4", "abc").ok());
    QCOMPARE(t.speicher().left(4), QByteArray(4, char(0xFF)));
    // The refused write is logged too: one good write, one read, one refusal.
    QCOMPARE(t.befehle.size(), 3);
}

void tst_kartenterminal::simuliert_karte_aktiv()
{
    TSimuliertesKartenterminal t;
    QSignalSpy aktiv(&t, &TKartenterminal::karte_aktiv);
    t.karte_einstecken();
    QCOMPARE(aktiv.size(), 0); // not watching yet
    t.aktiv_setzen(true);
    QCOMPARE(aktiv.size(), 1); // a card already inside counts when watching starts
    t.karte_entfernen();
    t.sprache_setzen(1);
    QVERIFY(!t.befehl("Card,MemRead,20,70").ok());
    t.karte_einstecken();
    QCOMPARE(aktiv.size(), 2);
    QCOMPARE(t.status(), QStringLiteral("Card activated and ready"));
    // The card stays inside here; switching watching off is enough to make commands fail.
    t.aktiv_setzen(false);
    QVERIFY(!t.befehl("Card,MemRead,20,70").ok());
}

void tst_kartenterminal::simuliert_abbruch_beim_schreiben()
{
    TSimuliertesKartenterminal t;
    t.aktiv_setzen(true);
    t.karte_einstecken();
    // Of the 90 bytes to write, 40 arrive before the card is gone, and they stay on it: a failed
    // write is not rolled back.
    t.entfernen_nach_bytes(40);
    const TKartenantwort a = t.befehl("Card,MemWrite,0,90", QByteArray(90, 'x'));
    QVERIFY(!a.ok());
    QVERIFY(!t.karte_steckt());
    QCOMPARE(t.speicher().count('x'), 40);
}

void tst_kartenterminal::kein_terminal()
{
    TKeinKartenterminal t;
    QSignalSpy status(&t, &TKartenterminal::status_geaendert);
    t.aktiv_setzen(true);
    QVERIFY(!t.aktiv());
    QCOMPARE(status.size(), 1);
    QVERIFY(t.status().startsWith(QStringLiteral("Kein Terminal gefunden")));
    const TKartenantwort a = t.befehl("Card,MemRead,20,60");
    QVERIFY(!a.ok());
    QVERIFY(a.daten.isEmpty());
}

void tst_kartenterminal::installieren()
{
    QVERIFY(dynamic_cast<TKeinKartenterminal*>(&kartenterminal()));
    TSimuliertesKartenterminal t;
    // t is a local whose address is installed globally, so nullptr has to follow before it is
    // destroyed; that also brings the default terminal back.
    kartenterminal_setzen(&t);
    QCOMPARE(&kartenterminal(), static_cast<TKartenterminal*>(&t));
    kartenterminal_setzen(nullptr);
    QVERIFY(dynamic_cast<TKeinKartenterminal*>(&kartenterminal()));
}

QTEST_GUILESS_MAIN(tst_kartenterminal)
#include "tst_kartenterminal.moc"
