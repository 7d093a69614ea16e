/*
 * Fixes the byte layout of a member card and the way it is read back. mitgliedskarte_bauen makes
 * 90 bytes: a 20-byte prefix, a ten-digit number, then surname and first name in 30 bytes each,
 * right-aligned. mitgliedskarte_lesen takes only the 70 bytes after the prefix, so the tests cut
 * them out with mid(20, 70) or read them from address 20. The last test sends the same bytes
 * through the simulated terminal, which ties the layout to the read and write commands.
 */
#include <QTest>

#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"

// The member card layout and what the player window makes of a card.
class tst_mitgliedskarte : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mueller_anna();
    void nummern_und_namen_data();
    void nummern_und_namen();
    void lesen_data();
    void lesen();
    void name_vergleich_data();
    void name_vergleich();
    void meldungen();
    void ueber_das_terminal();
};

void tst_mitgliedskarte::mueller_anna()
{
    const QByteArray karte = mitgliedskarte_bauen(42, QString::fromUtf8("Müller"), "Anna");
    // the exact 90 bytes; ü is the single Latin-1 byte 0xFC
    const QByteArray erwartet = QByteArray("membercardxxxxxxxxxx") + "0000000042" + QByteArray(24, ' ')
                                + "M\xFCller" + QByteArray(26, ' ') + "Anna";
    // 20 + 10 + 30 + 30: the six letters of Müller follow 24 blanks, the four of Anna follow 26.
    QCOMPARE(karte.size(), 90);
    QCOMPARE(karte, erwartet);
    // Starts as an error so that keiner can only come from the call.
    TMitgliedskartenfehler f = TMitgliedskartenfehler::daten_ungueltig;
    const auto gelesen = mitgliedskarte_lesen(karte.mid(20, 70), &f);
    QVERIFY(gelesen);
    QCOMPARE(int(f), int(TMitgliedskartenfehler::keiner));
    QCOMPARE(gelesen->mitgliedsnummer, 42);
    QCOMPARE(gelesen->nachname, QString::fromUtf8("Müller"));
    QCOMPARE(gelesen->vorname, QStringLiteral("Anna"));
}

void tst_mitgliedskarte::nummern_und_namen_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("nachname");
    QTest::addColumn<QByteArray>("nummernfeld");
    QTest::addColumn<QByteArray>("namensfeld");
    QTest::newRow("4711") << 4711 << "Kurz" << QByteArray("0000004711") << QByteArray(26, ' ') + "Kurz";
    QTest::newRow("seven digits") << 9999999 << "X" << QByteArray("0009999999") << QByteArray(29, ' ') + "X";
    // 26 letters plus abcd make exactly 30, which fills the name field with no blank in front.
    const QString dreissig = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcd");
    QTest::newRow("30-character surname, no blank") << 1 << dreissig << QByteArray("0000000001") << dreissig.toLatin1();
    // 32 characters lose the first two, so the field starts with c and ends in XY.
    QTest::newRow("longer keeps its end") << 2 << dreissig + "XY" << QByteArray("0000000002")
                                          << QString(dreissig + "XY").right(30).toLatin1();
}

void tst_mitgliedskarte::nummern_und_namen()
{
    QFETCH(int, nummer);
    QFETCH(QString, nachname);
    QFETCH(QByteArray, nummernfeld);
    QFETCH(QByteArray, namensfeld);
    const QByteArray karte = mitgliedskarte_bauen(nummer, nachname, "V");
    QCOMPARE(karte.size(), 90);
    QCOMPARE(karte.mid(20, 10), nummernfeld);
    QCOMPARE(karte.mid(30, 30), namensfeld);
}

void tst_mitgliedskarte::lesen_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("fehler");
    // 27 + 3 twice gives 60 bytes, and with the ten digits in front the 70 that a read needs.
    const QByteArray namen = QByteArray(27, ' ') + "Abc" + QByteArray(27, ' ') + "Def";
    QTest::newRow("good") << QByteArray("0000000042") + namen << int(TMitgliedskartenfehler::keiner);
    // One byte short, although the number in it is good: a wrong length counts as bad data, not as
    // a bad number.
    QTest::newRow("69 bytes") << QByteArray(QByteArray("0000000042") + namen).left(69)
                              << int(TMitgliedskartenfehler::daten_ungueltig);
    QTest::newRow("nothing") << QByteArray() << int(TMitgliedskartenfehler::daten_ungueltig);
    // Has the right length, so it gets as far as the number, where 0xFF bytes are no digits.
    QTest::newRow("erased card") << QByteArray(70, char(0xFF)) << int(TMitgliedskartenfehler::nummer_ungueltig);
    QTest::newRow("letters in the number") << QByteArray("00000000x2") + namen
                                           << int(TMitgliedskartenfehler::nummer_ungueltig);
}

void tst_mitgliedskarte::lesen()
{
    QFETCH(QByteArray, daten);
    QFETCH(int, fehler);
    TMitgliedskartenfehler f = TMitgliedskartenfehler::keiner;
    const auto karte = mitgliedskarte_lesen(daten, &f);
    QCOMPARE(int(f), fehler);
    // A card comes back exactly when no error is set; callers may test either one.
    QCOMPARE(karte.has_value(), fehler == int(TMitgliedskartenfehler::keiner));
}

void tst_mitgliedskarte::name_vergleich_data()
{
    QTest::addColumn<QString>("nachname");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<bool>("passt");
    QTest::newRow("same") << "Meier" << "Eva" << true;
    // Blanks at the end of a stored name are ignored, but upper and lower case are not, as the
    // next row shows.
    QTest::newRow("trailing blanks in the record") << "Meier  " << "Eva " << true;
    QTest::newRow("other case") << "meier" << "Eva" << false;
    QTest::newRow("other first name") << "Meier" << "Eve" << false;
}

void tst_mitgliedskarte::name_vergleich()
{
    QFETCH(QString, nachname);
    QFETCH(QString, vorname);
    QFETCH(bool, passt);
    const auto karte = mitgliedskarte_lesen(mitgliedskarte_bauen(5, "Meier", "Eva").mid(20, 70));
    QVERIFY(karte);
    QCOMPARE(mitgliedskarte_name_passt(*karte, nachname, vorname), passt);
}

void tst_mitgliedskarte::meldungen()
{
    using F = TMitgliedskartenfehler;
    QCOMPARE(mitgliedskarte_meldung(F::daten_ungueltig, 0), QStringLiteral("Keine gültigen Kartendaten!"));
    QCOMPARE(mitgliedskarte_meldung(F::daten_ungueltig, 5), QStringLiteral("no correct carddatas!"));
    QCOMPARE(mitgliedskarte_meldung(F::nummer_ungueltig, 1), QStringLiteral("no correct membernumber on card!"));
    // An empty text is a valid result: language 2 has none for this error.
    QVERIFY(mitgliedskarte_meldung(F::nummer_ungueltig, 2).isEmpty());
    QCOMPARE(mitgliedskarte_meldung(F::nicht_gefunden, 0),
             QStringLiteral("Mitglied wurde nicht gefunden oder ausgeschieden!"));
    QCOMPARE(mitgliedskarte_meldung(F::name_falsch, 1), QStringLiteral("membername is not ident to cardmembername!"));
}

void tst_mitgliedskarte::ueber_das_terminal()
{
    // written the way the card-reader window writes, read the way the player window reads
    TSimuliertesKartenterminal t;
    t.aktiv_setzen(true);
    t.karte_einstecken();
    // Erases the whole card first, so what the shorter write leaves alone is known to be 0xFF.
    QVERIFY(t.befehl("Card,MemWrite,0,255", QByteArray(255, char(0xFF))).ok());
    QVERIFY(t.befehl("Card,MemWrite,0,90", mitgliedskarte_bauen(42, QString::fromUtf8("Müller"), "Anna")).ok());
    // Bytes 90 to 254 lie behind the card record and must still be erased.
    QCOMPARE(t.speicher().mid(90, 165), QByteArray(165, char(0xFF)));
    const auto karte = mitgliedskarte_lesen(t.befehl("Card,MemRead,20,70").daten);
    QVERIFY(karte);
    QCOMPARE(karte->mitgliedsnummer, 42);
    QCOMPARE(karte->nachname, QString::fromUtf8("Müller"));
}

QTEST_GUILESS_MAIN(tst_mitgliedskarte)
#include "tst_mitgliedskarte.moc"
