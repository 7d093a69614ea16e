// Login, rights that follow it, password migration, staff cards, user rows.
#include <QSignalSpy>
#include <QtTest>

#include "core/angestelltenkarte.h"
#include "core/benachrichtiger.h"
#include "core/geheimnis.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "staff/benutzer.h"
#include "staffhilfe.h"
#include "testhilfe/testhilfe.h"

namespace {
// What the login reads from a staff card: the 60 bytes from address 20.
QByteArray personalkarte_daten(const QString& benutzer, const QString& geheimnis)
{
    // Dropping the first 20 bytes leaves the name field in bytes 0 to 29 and the secret from byte
    // 30 on.
    return angestelltenkarte_bauen(benutzer, geheimnis).mid(20);
}

// Writing a card: the card module keeps the secret's hash with the user.
TErgebnis karte_schreiben(const QString& benutzer, const QString& geheimnis)
{
    // Just the hash is handed over. The clear secret stays with the test, which needs it to build
    // the card data.
    return kartengeheimnis_speichern(benutzer, geheimnis_hashen(geheimnis));
}

// A fixed starting time, so that log times and login pauses depend on the test clock alone.
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 0));

int protokollzeilen(const TTestumgebung& u)
{
    return u.wert("SELECT COUNT(*) FROM Protokoll").toInt();
}
}

// Every test builds its own environment with a fresh database and then works through the login
// functions, which change the process-wide rights and user name. Several tests log in as
// Administrator again before they save, because saving is refused without the right to it.
class tst_benutzer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The login pause is kept outside the environment. Without this reset, a failed login in one
    // test or data row would make the next one answer with warten.
    void init() { anmeldepause_zuruecksetzen(); }
    void anmelden_setzt_rechte_und_protokoll();
    void falsches_login_data();
    void falsches_login();
    void pause_waechst_nach_fehlversuchen();
    void zwei_anmeldungen_ersetzen_rechte();
    void administrator_hat_shop();
    void migration_ersetzt_klartext();
    void karte_mit_rechtsbuendigem_namen();
    void karte_ungueltig_data();
    void karte_ungueltig();
    void kein_klartext_nach_anmeldung_aenderung_karte();
    void administrator_login_braucht_passwort();
    void benutzer_speichern_und_loeschen();
    void ohne_recht_keine_aenderung();
};

void tst_benutzer::anmelden_setzt_rechte_und_protokoll()
{
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("tulpe7"), {TRecht::Abrechnung, TRecht::Mitglieder});
    // The spy records just the signals sent after it is built, so it has to come before the login.
    QSignalSpy angesagt(&benachrichtiger(), &TBenachrichtiger::rechte_geaendert);
    const TErgebnis e = benutzer_anmelden("anna", "tulpe7", "Anmelden");
    QVERIFY2(e.ok(), qPrintable(e.datum(0)));
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("anna"));
    QVERIFY(!aktuelle_rechte().administrator);
    QVERIFY(hat_recht(TRecht::Abrechnung));
    QVERIFY(hat_recht(TRecht::Mitglieder));
    QVERIFY(!hat_recht(TRecht::Loeschen));
    QVERIFY(!hat_recht(TRecht::Benutzerrechte));
    // One login sends one signal, however many rights it changes.
    QCOMPARE(angesagt.count(), 1);
    QCOMPARE(protokollzeilen(u), 1);
    QCOMPARE(u.wert("SELECT Angestellter || '|' || Fenster || '|' || Tisch || '|' || Aktion FROM Protokoll").toString(),
             QString("anna|Anmelden|0|Anmelden"));
    QCOMPARE(u.wert("SELECT Zeit FROM Protokoll").toDouble(), jetzt_tageszahl());
}

void tst_benutzer::falsches_login_data()
{
    QTest::addColumn<QString>("benutzer");
    QTest::addColumn<QString>("passwort");
    QTest::newRow("falsches passwort") << "anna" << "tulpe8";
    QTest::newRow("leeres passwort") << "anna" << "";
    // An unknown name gives the same reason as a wrong password, so the answer does not tell which
    // of the two was wrong.
    QTest::newRow("unbekannter benutzer") << "berta" << "tulpe7";
    QTest::newRow("gross/klein im namen") << "Anna" << "tulpe7";
    // The data function has no access to the stored hash, so the test swaps this text for it.
    // Knowing the hash must not be enough to log in.
    QTest::newRow("hash als passwort") << "anna" << "<hash>";
}

void tst_benutzer::falsches_login()
{
    QFETCH(QString, benutzer);
    QFETCH(QString, passwort);
    TTestumgebung u(jetzt_test);
    const QString hash = geheimnis_hashen("tulpe7");
    benutzer_anlegen("anna", hash, {TRecht::Abrechnung});
    if (passwort == "<hash>")
        passwort = hash;
    // Archiv is switched off and Loeschen left on. If a failed login loaded anna's rights,
    // Loeschen would go off; if it reset them to full rights, Archiv would come back on. The two
    // checks below catch either case.
    aktuelle_rechte().recht[size_t(TRecht::Archiv)] = false; // marks the rights before the try
    aktuelle_rechte().administrator = false;
    const TErgebnis e = benutzer_anmelden(benutzer, passwort, "Anmelden");
    QCOMPARE(e.grund, int(benutzergrund::falsches_login));
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("Administrator"));
    QVERIFY(!hat_recht(TRecht::Archiv));
    QVERIFY(hat_recht(TRecht::Loeschen));
    QCOMPARE(protokollzeilen(u), 0);
}

// Follows the pause through 1000, 2000 and 4000 ms up to its limit. The clock is moved by hand, in
// seconds, so the test never really waits.
void tst_benutzer::pause_waechst_nach_fehlversuchen()
{
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("tulpe7"), {});
    QCOMPARE(benutzer_anmelden("anna", "x", "A").grund, int(benutzergrund::falsches_login));
    QCOMPARE(anmeldepause_ms(), 1000);
    // during the pause even the right password is not taken
    const TErgebnis w = benutzer_anmelden("anna", "tulpe7", "A");
    QCOMPARE(w.grund, int(benutzergrund::warten));
    // The answer carries the remaining wait in seconds as text: 1000 ms gives "1".
    QCOMPARE(w.datum(0), QString("1"));
    // Cards and passwords share one pause, so changing to the other way of logging in does not get
    // round it.
    QCOMPARE(karten_anmelden(personalkarte_daten("anna", "x"), "A").grund, int(benutzergrund::warten));
    u.uhr.vorstellen(1);
    // The two tries refused with warten did not count: this is the second failure, so the pause
    // becomes 2000 ms and not 8000.
    QCOMPARE(benutzer_anmelden("anna", "y", "A").grund, int(benutzergrund::falsches_login));
    QCOMPARE(anmeldepause_ms(), 2000);
    u.uhr.vorstellen(2);
    QCOMPARE(benutzer_anmelden("anna", "z", "A").grund, int(benutzergrund::falsches_login));
    QCOMPARE(anmeldepause_ms(), 4000);
    // Doubling goes on from 4000 to 8000 and 16000, and the next step would be 32000 but stops at
    // 30000. Moving on 60 seconds each time outlasts even the longest pause, so all eight tries
    // are really checked.
    for (int i = 0; i < 8; ++i) {
        u.uhr.vorstellen(60);
        benutzer_anmelden("anna", "z", "A");
    }
    QCOMPARE(anmeldepause_ms(), 30000); // never longer than half a minute
    // Exactly the length of the pause: once 30 seconds have gone by, the login is open again.
    u.uhr.vorstellen(30);
    QVERIFY(benutzer_anmelden("anna", "tulpe7", "A").ok());
    QCOMPARE(anmeldepause_ms(), 0);
    QCOMPARE(benutzer_anmelden("anna", "falsch", "A").grund, int(benutzergrund::falsches_login));
    QCOMPARE(anmeldepause_ms(), 1000); // a success starts the count anew
}

// The second login must replace the rights, not add to them. anna's three rights and bernd's
// single one do not overlap, so anything left over from anna shows.
void tst_benutzer::zwei_anmeldungen_ersetzen_rechte()
{
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("a"), {TRecht::Abrechnung, TRecht::Loeschen, TRecht::Archiv});
    benutzer_anlegen("bernd", geheimnis_hashen("b"), {TRecht::Mitglieder});
    QVERIFY(benutzer_anmelden("anna", "a", "Anmelden").ok());
    QVERIFY(hat_recht(TRecht::Loeschen));
    QVERIFY(benutzer_anmelden("bernd", "b", "Anmelden").ok());
    QCOMPARE(aktuelle_rechte().benutzer, QString("bernd"));
    // anzahl closes the enumeration and serves as the loop's end, so rights added before it are
    // checked as well.
    for (int i = 0; i < int(TRecht::anzahl); ++i)
        QCOMPARE(hat_recht(TRecht(i)), TRecht(i) == TRecht::Mitglieder);
    QCOMPARE(protokollzeilen(u), 2);
}

void tst_benutzer::administrator_hat_shop()
{
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("a"), {TRecht::Abrechnung});
    // Has to come before anna logs in, because she lacks the right to save the administrator.
    // Login stays off here, yet the password is asked for all the same.
    QVERIFY(administrator_speichern(QString("chef!"), false).ok());
    QVERIFY(benutzer_anmelden("anna", "a", "Anmelden").ok());
    // Checked between the two logins to show that the flag comes from the row of whoever logs in.
    QVERIFY(!aktuelle_rechte().administrator);
    QVERIFY(benutzer_anmelden("Administrator", "chef!", "Anmelden").ok());
    QVERIFY(aktuelle_rechte().administrator);
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("Administrator"));
}

void tst_benutzer::migration_ersetzt_klartext()
{
    TTestumgebung u(jetzt_test);
    // Written by SQL because administrator_speichern() would not leave the password in clear text.
    u.sql("UPDATE Rechte SET Passwort = 'Chef2026' WHERE Type = 'Administrator'");
    benutzer_anlegen("anna", "Tulpe mit Blank", {TRecht::Abrechnung});
    // An empty password is left empty and not hashed, so the migration counts 2 of the 3 rows, and
    // this user still logs in with an empty password.
    benutzer_anlegen("ohne", "", {});
    QCOMPARE(passwoerter_migrieren(), 2);
    QVERIFY(ist_gehasht(u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'anna'").toString()));
    QVERIFY(ist_gehasht(u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'Administrator'").toString()));
    QCOMPARE(u.wert("SELECT Passwort FROM Rechte WHERE Benutzer = 'ohne'").toString(), QString());
    // Values already hashed must be recognised. Hashing them again would lock out everyone whose
    // password had been migrated.
    QCOMPARE(passwoerter_migrieren(), 0); // a second start changes nothing
    QVERIFY(benutzer_anmelden("anna", "Tulpe mit Blank", "Anmelden").ok());
    QVERIFY(benutzer_anmelden("Administrator", "Chef2026", "Anmelden").ok());
    QVERIFY(benutzer_anmelden("ohne", "", "Anmelden").ok());
    // Closed first, so that the search reads the files as the connection leaves them.
    datenbank_schliessen();
    // The search goes through raw bytes, so it would also find clear text left behind in a part of
    // the database file that no row uses any more.
    QCOMPARE(dateien_mit(u.ordner(), "Chef2026"), QStringList());
    QCOMPARE(dateien_mit(u.ordner(), "Tulpe mit Blank"), QStringList());
    // u is still alive and works on this database, so it is opened again in the same folder before
    // u is torn down.
    datenbank_oeffnen(u.ordner());
}

void tst_benutzer::karte_mit_rechtsbuendigem_namen()
{
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("tulpe7"), {TRecht::Abrechnung});
    const QString geheimnis = kartengeheimnis_erzeugen();
    QVERIFY(karte_schreiben("anna", geheimnis).ok());
    // The name field is 30 bytes wide: 26 blanks and the 4 letters of anna push the name to its
    // right edge. Just the secret part, from byte 30 on, is taken from a normally built card.
    const QByteArray karte = QByteArray(26, ' ') + "anna" + personalkarte_daten("", geheimnis).mid(30);
    QCOMPARE(karte.size(), 60);
    QCOMPARE(karte.left(30), QByteArray(26, ' ') + "anna");
    QVERIFY(karten_anmelden(karte, "Anmelden").ok());
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("anna"));
    // the password still works beside the card
    QVERIFY(benutzer_anmelden("anna", "tulpe7", "Anmelden").ok());
    // a new card replaces the old one
    const QString neu = kartengeheimnis_erzeugen();
    QVERIFY(karte_schreiben("anna", neu).ok());
    // The user row holds one card hash, so storing the new one makes the old card useless at once.
    QCOMPARE(karten_anmelden(karte, "Anmelden").grund, int(benutzergrund::falsches_login));
    // The refused old card has started a pause of 1000 ms. Without moving the clock, the new card
    // would be answered with warten.
    u.uhr.vorstellen(5);
    QVERIFY(karten_anmelden(personalkarte_daten("anna", neu), "Anmelden").ok());
}

void tst_benutzer::karte_ungueltig_data()
{
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<int>("grund");
    // The length is checked before the content: one byte short of 60 is an invalid card, not a
    // failed login.
    QTest::newRow("59 bytes") << QByteArray(59, ' ') << int(benutzergrund::karte_ungueltig);
    QTest::newRow("leer") << QByteArray() << int(benutzergrund::karte_ungueltig);
    // Here the length is right, so the data gets as far as the login and fails there for want of a
    // matching user.
    QTest::newRow("unbeschrieben") << QByteArray(60, char(0xFF)) << int(benutzergrund::falsches_login);
    // The password and the card secret are separate: a card that carries the correct password is
    // still refused.
    QTest::newRow("passwort statt geheimnis") << personalkarte_daten("anna", "tulpe7")
                                              << int(benutzergrund::falsches_login);
    // anna has no card. An empty secret must not count as equal to the one she doesn't have.
    QTest::newRow("ohne geheimnis") << personalkarte_daten("anna", "") << int(benutzergrund::falsches_login);
}

void tst_benutzer::karte_ungueltig()
{
    QFETCH(QByteArray, daten);
    QFETCH(int, grund);
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("tulpe7"), {TRecht::Abrechnung});
    QCOMPARE(karten_anmelden(daten, "Anmelden").grund, grund);
    QCOMPARE(programmwerte().angemeldeter_benutzer, QString("Administrator"));
    QCOMPARE(protokollzeilen(u), 0);
}

void tst_benutzer::kein_klartext_nach_anmeldung_aenderung_karte()
{
    TTestumgebung u(jetzt_test);
    // An empty first argument creates a user; further down the old name stands there to change
    // one.
    QVERIFY(benutzer_speichern({}, TBenutzerzeile{"gustav", {}, false, {}, false, false}, QString("Erdbeere81")).ok());
    QVERIFY(benutzer_anmelden("gustav", "Erdbeere81", "Anmelden").ok());
    // gustav has no rights, so saving as him would be refused. The Administrator still has an
    // empty password at this point.
    QVERIFY(benutzer_anmelden("Administrator", "", "Anmelden").ok());
    // The list leaves out the administrator, so gustav is its first entry.
    auto zeile = benutzer_lesen().value(0);
    QVERIFY(zeile.passwort_gesetzt);
    QVERIFY(benutzer_speichern("gustav", zeile, QString("Himbeere92")).ok());
    const QString geheimnis = kartengeheimnis_erzeugen();
    QVERIFY(karte_schreiben("gustav", geheimnis).ok());
    const QByteArray karte = personalkarte_daten("gustav", geheimnis);
    QVERIFY(!karte.contains("Himbeere92"));
    QVERIFY(karten_anmelden(karte, "Anmelden").ok());
    QVERIFY(benutzer_anmelden("gustav", "Himbeere92", "Anmelden").ok());
    // The card and password logins have made gustav the current user again, so the rights must be
    // fetched back before the administrator is saved.
    QVERIFY(benutzer_anmelden("Administrator", "", "Anmelden").ok());
    QVERIFY(administrator_speichern(QString("Kirsche73"), true).ok());
    datenbank_schliessen();
    // Erdbeere81 was replaced and the other two are current: neither old nor new passwords may be
    // left in any file.
    for (const char* klar : {"Erdbeere81", "Himbeere92", "Kirsche73"})
        QCOMPARE(dateien_mit(u.ordner(), klar), QStringList());
    // The card secret is held to the same rule, since the database is given just its hash.
    QCOMPARE(dateien_mit(u.ordner(), geheimnis), QStringList());
    datenbank_oeffnen(u.ordner());
}

// Keeps the rule that Login can't be on without a password. The first argument has three meanings:
// nullopt keeps the stored password, an empty text clears it, any other text sets it.
void tst_benutzer::administrator_login_braucht_passwort()
{
    TTestumgebung u(jetzt_test);
    // Keeping the password does not help here, because none is stored yet.
    QCOMPARE(administrator_speichern(std::nullopt, true).grund, int(benutzergrund::passwort_fuer_login));
    QCOMPARE(administrator_speichern(QString(), true).grund, int(benutzergrund::passwort_fuer_login));
    // A refused save must not write half of its values: Login is still off.
    QCOMPARE(u.wert("SELECT Login FROM Rechte WHERE Type = 'Administrator'").toInt(), 0);
    // 31 characters are too many even with Login off, so the length rule doesn't depend on that
    // switch.
    QCOMPARE(administrator_speichern(QString(31, 'x'), false).grund, int(benutzergrund::passwort_zu_lang));
    QVERIFY(administrator_speichern(QString("geheim"), true).ok());
    QCOMPARE(u.wert("SELECT Login FROM Rechte WHERE Type = 'Administrator'").toInt(), 1);
    // the stored password is kept when only Login changes
    QVERIFY(administrator_speichern(std::nullopt, true).ok());
    QVERIFY(benutzer_anmelden("Administrator", "geheim", "Anmelden").ok());
    // clearing the password is refused while Login stays on
    QCOMPARE(administrator_speichern(QString(), true).grund, int(benutzergrund::passwort_fuer_login));
    // Clearing is accepted once Login is switched off in the same call.
    QVERIFY(administrator_speichern(QString(), false).ok());
    QVERIFY(!administrator_lesen()->passwort_gesetzt);
}

void tst_benutzer::benutzer_speichern_und_loeschen()
{
    TTestumgebung u(jetzt_test);
    TBenutzerzeile z;
    // The blanks around the name are cut off on saving, as the list shows further down. The same
    // untrimmed name is then refused as a duplicate, so the comparison uses the trimmed form.
    z.Benutzer = "  carla ";
    z.recht[size_t(TRecht::Abrechnung)] = true;
    QVERIFY(benutzer_speichern({}, z, QString("c1")).ok());
    QCOMPARE(benutzer_speichern({}, z, QString("c2")).grund, int(benutzergrund::name_doppelt));
    // The administrator's name is taken too, although that row is not in the list of users.
    z.Benutzer = "Administrator";
    QCOMPARE(benutzer_speichern({}, z, QString("c2")).grund, int(benutzergrund::name_doppelt));
    z.Benutzer = "";
    QCOMPARE(benutzer_speichern({}, z, QString("c2")).grund, int(benutzergrund::name_leer));
    z.Benutzer = QString(31, 'n');
    QCOMPARE(benutzer_speichern({}, z, QString("c2")).grund, int(benutzergrund::name_zu_lang));
    const auto liste = benutzer_lesen();
    // Of the five saves, one went through; the refused ones left no row behind.
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.at(0).Benutzer, QString("carla"));
    QVERIFY(liste.at(0).recht[size_t(TRecht::Abrechnung)]);
    // Unlike benutzer_lesen(), the list of names includes the administrator.
    QCOMPARE(benutzernamen(), QStringList({"Administrator", "carla"}));

    // renaming keeps password and card; the rights change with it
    QVERIFY(karte_schreiben("carla", "KARTE123").ok());
    TBenutzerzeile neu = liste.at(0);
    neu.Benutzer = "carla2";
    neu.recht[size_t(TRecht::Abrechnung)] = false;
    neu.recht[size_t(TRecht::Inventar)] = true;
    // The first argument finds the row by its old name, neu brings the new one, and nullopt leaves
    // the password alone.
    QVERIFY(benutzer_speichern("carla", neu, std::nullopt).ok());
    QVERIFY(benutzer_anmelden("carla2", "c1", "A").ok());
    // The card data is built with the new name, while the secret is the one stored before the
    // renaming.
    QVERIFY(karten_anmelden(personalkarte_daten("carla2", "KARTE123"), "A").ok());
    QVERIFY(hat_recht(TRecht::Inventar));
    QVERIFY(!hat_recht(TRecht::Abrechnung));
    // carla2 is logged in and may not manage users. Taking over the administrator's rights
    // directly makes the next calls fail because of the row they name and not with kein_recht.
    rechte_uebernehmen(*administrator_lesen());

    // the administrator row is not one of the users
    QCOMPARE(benutzer_loeschen("Administrator").grund, int(benutzergrund::nicht_gefunden));
    QCOMPARE(benutzer_speichern("Administrator", neu, std::nullopt).grund, int(benutzergrund::nicht_gefunden));
    QVERIFY(benutzer_loeschen("carla2").ok());
    QCOMPARE(benutzernamen(), QStringList({"Administrator"}));
}

// A user without the right to manage users tries all three ways of changing them: creating, saving
// the administrator and deleting.
void tst_benutzer::ohne_recht_keine_aenderung()
{
    TTestumgebung u(jetzt_test);
    benutzer_anlegen("anna", geheimnis_hashen("a"), {TRecht::Abrechnung});
    QVERIFY(benutzer_anmelden("anna", "a", "A").ok());
    TBenutzerzeile z;
    z.Benutzer = "eve";
    // The new user would get every right, which is how anna could otherwise gain more than she
    // has.
    z.recht.fill(true);
    QCOMPARE(benutzer_speichern({}, z, QString("x")).grund, int(benutzergrund::kein_recht));
    QCOMPARE(administrator_speichern(QString("x"), true).grund, int(benutzergrund::kein_recht));
    // Her own row is no exception.
    QCOMPARE(benutzer_loeschen("anna").grund, int(benutzergrund::kein_recht));
    // The administrator and anna: eve was not added and anna not deleted.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Rechte").toInt(), 2);
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(tst_benutzer)
#include "tst_benutzer.moc"
