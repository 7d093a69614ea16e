/*
 * Checks the creation of tables without any window, at two levels. The command takes the typed
 * text, shows the message itself and names the field at fault; the plain function takes a number,
 * returns an error code and announces success by a signal. Each test function, and each data row,
 * gets its own test environment, so counts over the whole table list see just the rows made in
 * that run.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"

#include "floor/bodenbefehle.h"
#include "floor/bodentexte.h"
#include "floor/tischerzeugung.h"
#include "testhilfe/testhilfe.h"

class tst_tischerzeugung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pruefung_data();
    void pruefung();
    void neuer_tisch_data();
    void neuer_tisch();
    void doppelte_nummer();
    void logik_spricht_nicht_und_meldet_einmal();
    void typen();
};

// The rows also fix the order of the checks: with neither a type nor a valid number, the missing
// type is reported and the number is not mentioned.
void tst_tischerzeugung::pruefung_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("typ"); // 0: none chosen
    QTest::addColumn<int>("sprache");
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("kein Typ") << "5" << 0 << 0 << int(TTischfeld::typ) << "Kein Tischtyp ausgewählt";
    QTest::newRow("kein Typ englisch, Nummer falsch") << "x" << 0 << 1 << int(TTischfeld::typ) << "Choose a tabletyp";
    QTest::newRow("keine Zahl") << "ab" << 1 << 0 << int(TTischfeld::nummer)
                                << "Keine erlaubte ganze Zahl\n\ninput a tablenumber between 1..99";
    // An empty text counts as "not a number", not as 0, which would give the range message
    // instead.
    QTest::newRow("leer englisch") << "" << 1 << 1 << int(TTischfeld::nummer)
                                   << "No allowed number\n\ninput a tablenumber between 1..99";
    QTest::newRow("0") << "0" << 1 << 0 << int(TTischfeld::nummer) << "Tischnummer von 1 bis 99 eingeben!";
    QTest::newRow("-1 englisch") << "-1" << 1 << 1 << int(TTischfeld::nummer) << "Tablenumber must be between 1 and 99";
}

void tst_tischerzeugung::pruefung()
{
    QFETCH(QString, nummer);
    QFETCH(int, typ);
    QFETCH(int, sprache);
    QFETCH(int, feld);
    QFETCH(QString, meldung);
    TTestumgebung u;
    // The data column cannot hold an empty optional as an int, so 0 is turned into nullopt here.
    const TTischanlage r = tisch_anlegen_befehl(nummer, typ ? std::optional<int>(typ) : std::nullopt, false, bodentexte(sprache));
    QVERIFY(!r.angelegt);
    QCOMPARE(int(r.fehlerfeld), feld);
    QCOMPARE(u.dialoge.meldungen, QStringList{meldung});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 0);
}

void tst_tischerzeugung::neuer_tisch_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("vertikal");
    QTest::addColumn<int>("winkel");
    QTest::newRow("12 vertikal") << "12" << true << 90;
    QTest::newRow("12 horizontal") << "12" << false << 0;
    // 1 and 99 are the two ends of the accepted range.
    QTest::newRow("1") << "1" << false << 0;
    QTest::newRow("99") << "99" << true << 90;
}

void tst_tischerzeugung::neuer_tisch()
{
    QFETCH(QString, nummer);
    QFETCH(bool, vertikal);
    QFETCH(int, winkel);
    TTestumgebung u;
    const TTischanlage r = tisch_anlegen_befehl(nummer, 2, vertikal, bodentexte(0));
    QVERIFY(r.angelegt);
    QCOMPARE(r.Tischnummer, nummer.toInt());
    QVERIFY(u.dialoge.meldungen.isEmpty());
    // In SQL, || yields NULL as soon as one operand is NULL, so this one comparison also proves
    // that none of the nine columns was left unset. For "12 vertikal" the result is
    // 0/0/0/0/0/0/90/2/2.
    QCOMPARE(u.wert("SELECT Aktiv || '/' || Startzeit || '/' || Stopzeit || '/' || \"Summe Laufzeit\" || '/' || "
                    "XPosition || '/' || YPosition || '/' || Winkel || '/' || TypNr || '/' || Abrechnungsart "
                    "FROM Tische WHERE Tischnummer = " + nummer)
                 .toString(),
             QStringLiteral("0/0/0/0/0/0/%1/2/2").arg(winkel));
    // Anschluss has to stay NULL and is therefore asked for separately; inside the chain above it
    // would blank the whole text.
    QVERIFY(u.wert("SELECT Anschluss FROM Tische").isNull());
}

void tst_tischerzeugung::doppelte_nummer()
{
    TTestumgebung u;
    QVERIFY(tisch_anlegen_befehl("7", 1, false, bodentexte(0)).angelegt);
    const TTischanlage zweiter = tisch_anlegen_befehl("7", 3, true, bodentexte(0));
    QVERIFY(!zweiter.angelegt);
    QCOMPARE(zweiter.fehlerfeld, TTischfeld::nummer);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Tisch konnte nicht angelegt werden"});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 1);
    // The second attempt used type 3, so a 1 here shows that the first row was not overwritten.
    QCOMPARE(u.wert("SELECT TypNr FROM Tische").toInt(), 1);
    QVERIFY(!tisch_anlegen_befehl("7", 1, false, bodentexte(1)).angelegt);
    QCOMPARE(u.dialoge.meldungen.last(), QString("Could not install table"));
}

void tst_tischerzeugung::typen()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild) VALUES (4, 'Dart', 4)");
    const QList<TTischtypwahl> t = tischtypen_lesen();
    QCOMPARE(t.size(), 4);
    QCOMPARE(t[0].Tischtyp, QString("Carambol"));
    // Dart was inserted last with TypNr 4 yet comes second, after Carambol: the list goes by name,
    // not by TypNr.
    QCOMPARE(t[1].Tischtyp, QString("Dart"));
    QCOMPARE(t[1].TypNr, 4);
    QCOMPARE(t[1].Tischbild, 4);
}

void tst_tischerzeugung::logik_spricht_nicht_und_meldet_einmal()
{
    TTestumgebung u;
    // The spy has to exist before the calls, since it records only what is emitted after it is
    // connected.
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QCOMPARE(tisch_anlegen(0, 1, false).fehler, TAnlagefehler::bereich);
    QCOMPARE(tisch_anlegen(100, 1, false).fehler, TAnlagefehler::bereich);
    QVERIFY(spion.isEmpty());
    const TTischanlage r = tisch_anlegen(12, 1, true);
    QVERIFY(r.angelegt);
    QCOMPARE(r.fehler, TAnlagefehler::keiner);
    QCOMPARE(spion.size(), 1);
    QCOMPARE(spion.at(0).at(0).toInt(), 12);
    // A refused duplicate must not announce a change, so the spy still holds the single signal
    // from the successful call.
    QCOMPARE(tisch_anlegen(12, 1, false).fehler, TAnlagefehler::nicht_angelegt);
    QCOMPARE(spion.size(), 1);
    QCOMPARE(u.wert("SELECT Winkel FROM Tische WHERE Tischnummer = 12").toInt(), 90);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

// Runs on a QCoreApplication, so the tested code has to work without widgets; constructing one
// here would abort the test.
QTEST_GUILESS_MAIN(tst_tischerzeugung)
#include "tst_tischerzeugung.moc"
