// Hashes of passwords and card secrets.
#include <QtTest>

#include "core/geheimnis.h"

// Exercises hashing, checking and secret generation by calling the functions directly, with no
// window or database. The two slots ending in _data fill tables, and Qt Test runs the slot of the
// matching name once per row, so each row makes or checks its own hash. The generator for card
// secrets is tested apart from the hashes.
class tst_geheimnis : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hash_passt_nur_zum_eigenen_text_data();
    void hash_passt_nur_zum_eigenen_text();
    void zwei_hashes_eines_textes_unterscheiden_sich();
    void klartext_gilt_nicht_als_hash_data();
    void klartext_gilt_nicht_als_hash();
    void kartengeheimnis();
};

void tst_geheimnis::hash_passt_nur_zum_eigenen_text_data()
{
    QTest::addColumn<QString>("klar");
    QTest::addColumn<QString>("versuch");
    QTest::addColumn<bool>("passt");
    QTest::newRow("gleich") << "geheim42" << "geheim42" << true;
    QTest::newRow("anderer") << "geheim42" << "geheim43" << false;
    QTest::newRow("gross/klein") << "Geheim" << "geheim" << false;
    QTest::newRow("leer passt zu leer") << "" << "" << true;
    QTest::newRow("leer passt nicht zu text") << "" << "x" << false;
    QTest::newRow("umlaute") << QString::fromUtf8("Bärentür€") << QString::fromUtf8("Bärentür€") << true;
    QTest::newRow("angehaengtes blank") << "abc" << "abc " << false;
    // 30 characters is also the length kartengeheimnis_erzeugen() gives when called without an
    // argument.
    QTest::newRow("30 zeichen") << QString(30, 'z') << QString(30, 'z') << true;
}

void tst_geheimnis::hash_passt_nur_zum_eigenen_text()
{
    QFETCH(QString, klar);
    QFETCH(QString, versuch);
    QFETCH(bool, passt);
    const QString hash = geheimnis_hashen(klar);
    QVERIFY(ist_gehasht(hash));
    // contains("") is true for any string, so the row with an empty text has to skip this check.
    if (!klar.isEmpty())
        QVERIFY(!hash.contains(klar));
    QCOMPARE(geheimnis_pruefen(versuch, hash), passt);
}

void tst_geheimnis::zwei_hashes_eines_textes_unterscheiden_sich()
{
    const QString a = geheimnis_hashen("anna");
    const QString b = geheimnis_hashen("anna");
    QVERIFY(a != b); // salted
    QVERIFY(geheimnis_pruefen("anna", a));
    QVERIFY(geheimnis_pruefen("anna", b));
}

void tst_geheimnis::klartext_gilt_nicht_als_hash_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("leer") << "";
    QTest::newRow("klartext") << "geheim";
    QTest::newRow("praefix allein") << "$argon2id$";
    QTest::newRow("kaputter hash") << "$argon2id$v=19$m=65536,t=2,p=1$xxxx";
    QTest::newRow("anderes verfahren") << "$2y$10$abcdefghijklmnopqrstuv";
}

void tst_geheimnis::klartext_gilt_nicht_als_hash()
{
    QFETCH(QString, gespeichert);
    // a stored clear text is never compared as text: the check only verifies hashes
    QVERIFY(!geheimnis_pruefen(gespeichert, gespeichert));
    // Only the prefix decides here: "praefix allein" and "kaputter hash" count as hashed although
    // the check above rejects them.
    QCOMPARE(ist_gehasht(gespeichert), gespeichert.startsWith("$argon2id$"));
}

void tst_geheimnis::kartengeheimnis()
{
    const QString a = kartengeheimnis_erzeugen();
    const QString b = kartengeheimnis_erzeugen();
    QCOMPARE(a.size(), 30);
    QVERIFY(a != b);
    // isLetterOrNumber() also accepts umlauts and foreign digits, so the limit of 128 is needed to
    // keep the secret to ASCII.
    for (QChar c : a)
        QVERIFY2(c.isLetterOrNumber() && c.unicode() < 128, qPrintable(a));
    QCOMPARE(a.trimmed(), a);
    QCOMPARE(kartengeheimnis_erzeugen(12).size(), 12);
    QVERIFY(kartengeheimnis_erzeugen(0).isEmpty());
}

QTEST_GUILESS_MAIN(tst_geheimnis)
#include "tst_geheimnis.moc"
