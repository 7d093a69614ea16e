/*
 * Checks the staff card from its byte layout to the login. The layout tests work on byte arrays
 * alone, while the login tests store the hash of a card secret for a user and then try right and
 * wrong pairs of user and secret against the database.
 */
#include <QTest>

#include "core/angestelltenkarte.h"
#include "core/geheimnis.h"
#include "testhilfe/testhilfe.h"

// Staff cards carry the user name and a random secret whose hash is kept
// with the user; the password's hash stays as it was.
class tst_angestelltenkarte : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void kurze_daten_sind_ungueltig();
    void geheimnis_speichern_und_pruefen();
    void unbekannter_benutzer();
};

void tst_angestelltenkarte::layout()
{
    const QByteArray karte = angestelltenkarte_bauen("anna", "S3cr3t");
    // 20 bytes of marker, then two fields of 30 bytes for user and secret.
    QCOMPARE(karte.size(), 80);
    QCOMPARE(karte.left(20), QByteArray("employecardxxxxxxxxx"));
    // Fields are padded with blanks on the left: 26 blanks and the 4 letters of the name make 30.
    QCOMPARE(karte.mid(20, 30), QByteArray(26, ' ') + "anna");
    QCOMPARE(karte.mid(50, 30), QByteArray(24, ' ') + "S3cr3t");
    // The reader expects the data without the marker, hence the 60 bytes from offset 20.
    const auto gelesen = angestelltenkarte_lesen(karte.mid(20, 60));
    QVERIFY(gelesen);
    QCOMPARE(gelesen->benutzer, QStringLiteral("anna"));
    QCOMPARE(gelesen->geheimnis, QStringLiteral("S3cr3t"));
}

void tst_angestelltenkarte::kurze_daten_sind_ungueltig()
{
    // One byte short of the two 30-byte fields.
    QVERIFY(!angestelltenkarte_lesen(QByteArray(59, ' ')));
    QVERIFY(!angestelltenkarte_lesen({}));
}

void tst_angestelltenkarte::geheimnis_speichern_und_pruefen()
{
    TTestumgebung u;
    const QString pwhash = geheimnis_hashen("passwort");
    QSqlQuery q(u.db());
    q.prepare("INSERT INTO Rechte (Benutzer, Passwort, Type) VALUES ('anna', :p, '')");
    q.bindValue(":p", pwhash);
    QVERIFY(q.exec());
    // The password must not pass as a card secret, neither now nor once a card exists.
    QVERIFY(!kartenanmeldung_pruefen("anna", "passwort")); // no card written yet

    const QString geheimnis = kartengeheimnis_erzeugen();
    QVERIFY(kartengeheimnis_speichern("anna", geheimnis_hashen(geheimnis)).ok());
    QVERIFY(kartenanmeldung_pruefen("anna", geheimnis));
    QVERIFY(!kartenanmeldung_pruefen("anna", "passwort"));
    // The secret is valid only together with the user it was stored for.
    QVERIFY(!kartenanmeldung_pruefen("Administrator", geheimnis));
    const QString feld = u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'anna'").toString();
    // The Passwort column now serves both hashes, so the password's hash has to be extracted
    // before it is compared.
    QCOMPARE(passwortfeld_passworthash(feld), pwhash);
    QVERIFY(geheimnis_pruefen("passwort", passwortfeld_passworthash(feld)));
    QVERIFY(!feld.contains(geheimnis));

    // a new card replaces the old one's secret
    const QString neu = kartengeheimnis_erzeugen();
    QVERIFY(kartengeheimnis_speichern("anna", geheimnis_hashen(neu)).ok());
    QVERIFY(kartenanmeldung_pruefen("anna", neu));
    QVERIFY(!kartenanmeldung_pruefen("anna", geheimnis));
    QCOMPARE(passwortfeld_passworthash(u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'anna'").toString()),
             pwhash);
}

void tst_angestelltenkarte::unbekannter_benutzer()
{
    TTestumgebung u;
    // Storing for a user without a row in Rechte must report a failure, not create the user.
    const TErgebnis e = kartengeheimnis_speichern("niemand", geheimnis_hashen("x"));
    QCOMPARE(e.grund, 1);
    QVERIFY(!kartenanmeldung_pruefen("niemand", "x"));
    QVERIFY(!kartenanmeldung_pruefen("", ""));
}

QTEST_GUILESS_MAIN(tst_angestelltenkarte)
#include "tst_angestelltenkarte.moc"
