/*
 * Checks the functions behind the card-reader window without any window: storing the settings,
 * writing member and staff cards, and the texts that report the result. A simulated terminal is
 * handed to the write functions directly and records each command, so the order of the writes and
 * the bytes on the card can be compared. Tests that need settings or users also create a database
 * environment. The result of a write is then turned into the lines of the memo, which differ for
 * card errors and other errors.
 */
#include <QTest>

#include "core/angestelltenkarte.h"
#include "core/geheimnis.h"
#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"
#include "members/kartenleser.h"
#include "members/mitglieder.h"
#include "testhilfe/testhilfe.h"

// Card-reader settings and writing cards: erase first, then the layout;
// staff cards carry a secret whose hash alone is kept.
class tst_kartenleser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void einstellungen();
    void mitgliedskarte_loeschen_dann_schreiben();
    void karte_gezogen_beim_schreiben();
    void ohne_karte();
    void angestelltenkarte_ohne_passwort();
    void memo_texte();
};

void tst_kartenleser::einstellungen()
{
    TTestumgebung u;
    // Before anything is saved, reading gives the default settings.
    QCOMPARE(kartenleser_lesen(), TKartenleserEinstellung{});
    kartenleser_speichern({true, true, false});
    QCOMPARE(kartenleser_lesen(), (TKartenleserEinstellung{true, true, false}));
    // Saving changes the existing row and adds no second one.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kartenleser").toInt(), 1);
    // With the row gone, the next save has to create it again.
    u.sql("DELETE FROM Kartenleser");
    kartenleser_speichern({false, false, true});
    QCOMPARE(kartenleser_lesen(), (TKartenleserEinstellung{false, false, true}));
}

void tst_kartenleser::mitgliedskarte_loeschen_dann_schreiben()
{
    TSimuliertesKartenterminal t;
    t.aktiv_setzen(true);
    t.karte_einstecken(QByteArray(256, 'z')); // an old card full of something else
    TMitgliedDaten m;
    m.Mitgliedsnummer = 42;
    m.Nachname = QString::fromUtf8("Müller");
    m.Vorname = "Anna";
    const TKartenschreiben s = mitgliedskarte_schreiben(t, m);
    QVERIFY(s.ok);
    // The numbers are start and length. Without the first command the bytes from 90 on would keep
    // their old 'z', because the layout covers only 90 bytes.
    QCOMPARE(t.befehle, (QStringList{"Card,MemWrite,0,255", "Card,MemWrite,0,90"}));
    QCOMPARE(t.speicher().left(90), mitgliedskarte_bauen(42, QString::fromUtf8("Müller"), "Anna"));
    QCOMPARE(t.speicher().mid(90, 165), QByteArray(165, char(0xFF)));
}

void tst_kartenleser::karte_gezogen_beim_schreiben()
{
    TSimuliertesKartenterminal t;
    t.sprache_setzen(1);
    t.aktiv_setzen(true);
    t.karte_einstecken();
    // The 255 bytes of the erase go through, and 40 of the 90 layout bytes follow before the card
    // is gone.
    t.entfernen_nach_bytes(255 + 40);
    TMitgliedDaten m;
    m.Mitgliedsnummer = 1;
    const TKartenschreiben s = mitgliedskarte_schreiben(t, m);
    QVERIFY(!s.ok);
    // This flag decides the prefix in the memo: SmartcardException when it is set, plain Exception
    // when it is not, as in memo_texte().
    QVERIFY(s.kartenfehler);
    const QStringList memo = kartenmemo_fehler(s);
    QCOMPARE(memo.size(), 2);
    QVERIFY(memo[0].isEmpty());
    QCOMPARE(memo[1], QStringLiteral("SmartcardException: Please insert a smartcard..."));
}

void tst_kartenleser::ohne_karte()
{
    TSimuliertesKartenterminal t;
    t.aktiv_setzen(true);
    TMitgliedDaten m;
    QVERIFY(!mitgliedskarte_schreiben(t, m).ok);
    QCOMPARE(t.befehle.size(), 1); // nothing after the failed erase
}

void tst_kartenleser::angestelltenkarte_ohne_passwort()
{
    TTestumgebung u;
    u.sql("INSERT INTO Rechte (Benutzer, Passwort, Type) VALUES ('anna', 'klartextpasswort', '')");
    TSimuliertesKartenterminal t;
    t.aktiv_setzen(true);
    t.karte_einstecken();
    const TKartenschreiben s = angestelltenkarte_schreiben(t, "anna");
    QVERIFY2(s.ok, qPrintable(s.fehler));
    const QByteArray karte = t.speicher();
    QCOMPARE(karte.left(20), QByteArray("employecardxxxxxxxxx"));
    // The name is filled with spaces on the left to 30 bytes: 26 spaces and the 4 letters of anna.
    QCOMPARE(karte.mid(20, 30), QByteArray(26, ' ') + "anna");
    // Heading, name and secret take 20 + 30 + 30 = 80 bytes. The erased rest is 175 bytes, up to
    // 255.
    QCOMPARE(karte.mid(80, 175), QByteArray(175, char(0xFF)));
    QVERIFY(!karte.contains("klartextpasswort"));
    // what the card login reads logs in, and only the hash is kept
    const auto gelesen = angestelltenkarte_lesen(t.befehl("Card,MemRead,20,60").daten);
    QVERIFY(gelesen);
    QCOMPARE(gelesen->benutzer, QStringLiteral("anna"));
    QCOMPARE(gelesen->geheimnis.size(), 30);
    QVERIFY(kartenanmeldung_pruefen("anna", gelesen->geheimnis));
    const QString feld = u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'anna'").toString();
    QVERIFY(!feld.contains(gelesen->geheimnis));
    QVERIFY(ist_gehasht(passwortfeld_kartenhash(feld)));
    // a card that could not be written leaves the stored secret as it was
    t.entfernen_nach_bytes(10);
    QVERIFY(!angestelltenkarte_schreiben(t, "anna").ok);
    QCOMPARE(u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'anna'").toString(), feld);
    // Administrator is in the list although this test added only anna.
    QCOMPARE(kartenbenutzer_lesen(), (QStringList{"Administrator", "anna"}));
}

void tst_kartenleser::memo_texte()
{
    // The first argument chooses between member and staff card, the second is the language: 0 for
    // German, 1 for English.
    QCOMPARE(kartenmemo_erfolg(true, 0),
             (QStringList{"", "Mitgliedskarte wurde erstellt.", "", "Um eine neue Karte zu erstellen",
                          "stecken sie eine neue Karte ein."}));
    QCOMPARE(kartenmemo_erfolg(false, 1).at(1), QStringLiteral("Employecard generated."));
    TKartenschreiben s;
    s.fehler = "disk full";
    QCOMPARE(kartenmemo_fehler(s).at(1), QStringLiteral("Exception: disk full"));
}

QTEST_GUILESS_MAIN(tst_kartenleser)
#include "tst_kartenleser.moc"
