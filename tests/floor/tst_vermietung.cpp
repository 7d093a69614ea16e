/*
 * Tests the rental of tables against a test database: checking the table number, activating, quick
 * start, neutralising, deleting and the waiting list notice. A typical test builds a TTestumgebung
 * with a fixed time, inserts rows with the small SQL helpers, calls a command or the logic below
 * it, and then reads back the tables, the recorded dialogs and the change signals. The commands
 * take the number as text and may show messages or ask; the tisch_ functions take an int and
 * return a result code. Program options, light automatics, light device and start card printer are
 * global, so a test that sets them affects later ones unless they are reset.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/uhr.h"
#include "floor/bodentexte.h"
#include "floor/lichtgeraet.h"
#include "floor/bodenbefehle.h"
#include "floor/vermietung.h"
#include "testhilfe/testhilfe.h"

namespace {
// Stands in for the light hardware and records each switching in order, for example "ein 7", so a
// test can compare both the connection number and the number of switchings.
class TLichtprotokoll : public TLichtgeraet
{
public:
    void licht_ein(int anschluss) override { schaltungen << QStringLiteral("ein %1").arg(anschluss); }
    void licht_aus(int anschluss) override { schaltungen << QStringLiteral("aus %1").arg(anschluss); }
    QStringList schaltungen;
};

const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 30));

// Inserts a table of type 1 whose connection number equals its table number, because %1 occurs
// twice in the statement. The light test relies on this: table 7 must switch connection 7.
void tisch(const TTestumgebung& u, int n, bool aktiv = false, double start = 0.0)
{
    // Fixed notation with six decimals keeps the fraction of the day. The default format has six
    // significant digits and would turn 46372.75 into 46372.8.
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Anschluss) VALUES (%1, 1, %2, %3, %1)")
              .arg(n)
              .arg(aktiv ? 1 : 0)
              .arg(start, 0, 'f', 6));
}

// Inserts a player row without needing a matching row in Tische. The tests use kategorie 1 for
// players still on the table and 5 for those already billed; stopp decides whether a category 1
// player is playing or stopped.
void spieler(const TTestumgebung& u, int tisch, int nr, double stopp, int kategorie = 1)
{
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Startzeit, Stopzeit, Kategorie) "
                         "VALUES (%1, %2, 'X', 46000, %3, %4)")
              .arg(tisch)
              .arg(nr)
              .arg(stopp, 0, 'f', 6)
              .arg(kategorie));
}

void artikel(const TTestumgebung& u, int tisch, int art, int menge)
{
    u.sql(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Menge) VALUES (%1, %2, %3)")
              .arg(tisch)
              .arg(art)
              .arg(menge));
}

// A result that cannot be converted to a number reads as 0, because QVariant::toInt returns 0 in
// that case.
int anzahl(const TTestumgebung& u, const QString& sql)
{
    return u.wert(sql).toInt();
}
}

class tst_vermietung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so options and light
    // automatics start from their defaults. The light device and the printer hook are not reset
    // here; a test that installs them has to remove them itself.
    void init() { programmwerte() = TProgrammwerte{}; lichtautomatik_setzen(false); }
    void nummer_data();
    void nummer();
    void aktivieren();
    void aktivieren_laeuft_schon();
    void aktivieren_ohne_tisch();
    void schnellstart_zwei_gaeste_nach_abrechnung();
    void logik_spricht_nicht_und_meldet_einmal();
    void schnellstart_gastname_data();
    void schnellstart_gastname();
    void schnellstart_auf_spielendem_tisch();
    void schnellstart_auf_gestopptem_tisch();
    void schnellstart_licht_und_startbon();
    void schnellstart_ohne_tisch_rollt_zurueck();
    void neutralisieren();
    void neutralisieren_ohne_tisch();
    void neutralisieren_fehler_laesst_tisch_unveraendert();
    void loeschen_abgelehnt_data();
    void loeschen_abgelehnt();
    void loeschen_mit_nein();
    void loeschen_mit_ja();
    void loeschen_ohne_tisch();
    void loeschen_fehler_laesst_tisch_unveraendert();
    void warteliste();
};

// A text that is no whole number and a number outside 1 to 99 give different messages. The click
// hint is added only to the first: "abc" with the hint ends in it, while "100" with the hint still
// gives the plain range message. The hint is English in the German row too.
void tst_vermietung::nummer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<int>("hinweis");
    // 0 can stand for refusal because the smallest allowed number is 1, so no accepted input
    // yields it.
    QTest::addColumn<int>("erwartet"); // 0: refused
    QTest::addColumn<QString>("meldung");
    const QString zahl_d = "Keine erlaubte ganze Zahl";
    const QString hinweis = "\n\ndo not click the numbers or text on the table !";
    QTest::newRow("5") << "5" << 0 << 0 << 5 << "";
    QTest::newRow("99") << "99" << 0 << 0 << 99 << "";
    QTest::newRow("leer") << "" << 0 << 0 << 0 << zahl_d;
    QTest::newRow("leer mit Hinweis") << "" << 0 << 1 << 0 << zahl_d + hinweis;
    QTest::newRow("Text englisch") << "abc" << 1 << 0 << 0 << "No allowed number";
    QTest::newRow("Text englisch mit Hinweis") << "abc" << 1 << 1 << 0 << "No allowed number" + hinweis;
    QTest::newRow("0") << "0" << 0 << 0 << 0 << "Tischnummer von 1 bis 99 eingeben!";
    QTest::newRow("100 englisch") << "100" << 1 << 1 << 0 << "Tablenumber must be between 1 and 99";
    QTest::newRow("-3") << "-3" << 0 << 0 << 0 << "Tischnummer von 1 bis 99 eingeben!";
}

void tst_vermietung::nummer()
{
    QFETCH(QString, text);
    QFETCH(int, sprache);
    QFETCH(int, hinweis);
    QFETCH(int, erwartet);
    QFETCH(QString, meldung);
    TTestumgebung u(jetzt_test, false);
    const auto n = tischnummer_pruefen(text, hinweis ? TNummernhinweis::nicht_auf_zahlen_klicken : TNummernhinweis::ohne,
                                       bodentexte(sprache));
    QCOMPARE(n.value_or(0), erwartet);
    // Exactly one message is expected on refusal and none on success. The comparison comes before
    // tischnummer_lesen is called, so for that function only the returned value is checked.
    QCOMPARE(u.dialoge.meldungen, meldung.isEmpty() ? QStringList{} : QStringList{meldung});
    QCOMPARE(tischnummer_lesen(text).value_or(0), erwartet);
}

void tst_vermietung::aktivieren()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    // Leaves an old stop time on the table so that the last check proves activation sets it back
    // to 0 rather than finding it already 0.
    u.sql("UPDATE Tische SET Stopzeit = 5 WHERE Tischnummer = 3");
    QCOMPARE(tisch_aktivieren(3, 46372.75), TAktivierung::aktiviert);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toInt(), 1);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 46372.75);
    QCOMPARE(u.wert("SELECT LetzteAbrechnung FROM Tische WHERE Tischnummer = 3").toDouble(), 46372.75);
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 0.0);
}

// Activating a running table must not move its start: 46372.5 stays although 46372.75 is passed
// in. Overwriting it would lose the rental time so far.
void tst_vermietung::aktivieren_laeuft_schon()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, 46372.5);
    QCOMPARE(tisch_aktivieren(3, 46372.75), TAktivierung::war_aktiv);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 46372.5);
}

void tst_vermietung::aktivieren_ohne_tisch()
{
    TTestumgebung u(jetzt_test);
    QCOMPARE(tisch_aktivieren(3, 46372.75), TAktivierung::tisch_fehlt);
    // the activation only reports the missing table; whoever asked for it shows the message
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QCOMPARE(meldung_tisch_nicht_aktivierbar(), QString("Table not found to activate him !"));
}

// The rental logic takes table numbers, never asks or shows anything, and
// announces each committed change of a table once.
void tst_vermietung::logik_spricht_nicht_und_meldet_einmal()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 4);
    tisch(u, 5);
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    // Returns the table numbers announced since the last call and empties the spy. Each check
    // therefore sees only the signals of the call just before it, and a double announcement would
    // show as a longer list.
    auto gemeldet = [&] {
        QList<int> r;
        for (const QList<QVariant>& s : std::as_const(spion))
            r << s.at(0).toInt();
        spion.clear();
        return r;
    };

    // The missing table is reported by the return value alone; no player row and no signal may
    // remain from the attempt.
    QCOMPARE(tisch_schnellstarten(8, 2), TSchnellstart::tisch_fehlt);
    QCOMPARE(gemeldet(), QList<int>{});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 0);
    QCOMPARE(tisch_schnellstarten(4, 2), TSchnellstart::gestartet);
    QCOMPARE(gemeldet(), QList<int>{4});
    QCOMPARE(tisch_schnellstarten(4, 1), TSchnellstart::schon_spielend);
    QCOMPARE(gemeldet(), QList<int>{});

    // a table in use is refused before anything is logged
    QCOMPARE(tisch_loeschen_pruefen(4, "F", "A"), TLoeschen::nicht_frei);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 0);
    QCOMPARE(tisch_neutralisieren(4, "F", "N"), TNeutralisieren::neutralisiert);
    QCOMPARE(gemeldet(), QList<int>{4});
    QCOMPARE(tisch_neutralisieren(9, "F", "N"), TNeutralisieren::tisch_fehlt);
    QCOMPARE(gemeldet(), QList<int>{});
    // Table 4 was neutralised and table 9 does not exist, yet both attempts leave an entry. The
    // refused deletion of table 4 before them left none.
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 2); // both neutralisings are logged

    // The deletion check logs a missing table as well as a deletable one, which takes the count
    // from 2 to 4. Deleting is a separate second step, so a caller can ask the user between the
    // two.
    QCOMPARE(tisch_loeschen_pruefen(9, "F", "L"), TLoeschen::tisch_fehlt);
    QCOMPARE(tisch_loeschen_pruefen(5, "F", "L"), TLoeschen::bereit);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 4);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische WHERE Tischnummer = 5"), 1); // the check deletes nothing
    QCOMPARE(tisch_loeschen(5), TLoeschen::geloescht);
    QCOMPARE(gemeldet(), QList<int>{5});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische WHERE Tischnummer = 5"), 0);

    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY(u.dialoge.fragen.isEmpty());
}

void tst_vermietung::schnellstart_zwei_gaeste_nach_abrechnung()
{
    TTestumgebung u(jetzt_test);
    sprache_schreiben(0);
    tisch(u, 4);
    // Seven billed players stay in the table under numbers 1 to 7. New numbers must continue after
    // them, so the two guests become 8 and 9 although no current player is there.
    for (int nr = 1; nr <= 7; ++nr)
        spieler(u, 4, nr, 46000.5, 5);
    QSignalSpy spy(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QCOMPARE(schnellstart_befehl("4", 2, bodentexte(0)), TSchnellstart::gestartet);
    // QCOMPARE compares doubles with a small relative tolerance, so the time read from the
    // database need not match to the last bit.
    const double t = zu_tageszahl(jetzt_test);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 4 AND Kategorie = 1"), 2);
    // The inner query sorts the rows first so that the joined text comes out in player order.
    QCOMPARE(u.wert("SELECT GROUP_CONCAT(Spieler || Name, ',') FROM (SELECT Spieler, Name FROM Tischspieler "
                    "WHERE Tisch = 4 AND Kategorie = 1 ORDER BY Spieler)")
                 .toString(),
             QString("8Gast,9Gast"));
    QCOMPARE(u.wert("SELECT MIN(Urstartzeit) FROM Tischspieler WHERE Tisch = 4 AND Kategorie = 1").toDouble(), t);
    QCOMPARE(u.wert("SELECT MAX(Startzeit) FROM Tischspieler WHERE Tisch = 4 AND Kategorie = 1").toDouble(), t);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 4 AND Kategorie = 1 AND Stopzeit = 401404 "
                       "AND Prozente = 0 AND Mitgliedsnummer = -1"),
             2);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 4").toInt(), 1);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 4").toDouble(), t);
    QCOMPARE(tischfarbe_ermitteln(4), TTischzustand::spielend);
    QCOMPARE(anzahl_aktive_spieler(4), 2);
    // Adding two guests and activating the table counts as one change, so there is one signal and
    // not one for each step.
    QCOMPARE(spy.count(), 1);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

// Only language 0 yields the German name; 1 and 5 both give the English one.
void tst_vermietung::schnellstart_gastname_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("name");
    QTest::newRow("deutsch") << 0 << "Gast";
    QTest::newRow("englisch") << 1 << "guest";
    QTest::newRow("Sprachdatei") << 5 << "guest";
}

void tst_vermietung::schnellstart_gastname()
{
    QFETCH(int, sprache);
    QFETCH(QString, name);
    TTestumgebung u(jetzt_test);
    // The language is stored as a setting besides being passed in with the texts, since the logic
    // function tisch_schnellstarten is called elsewhere with just a table and a count.
    sprache_schreiben(sprache);
    tisch(u, 1);
    QCOMPARE(schnellstart_befehl("1", 1, bodentexte(sprache)), TSchnellstart::gestartet);
    QCOMPARE(u.wert("SELECT Name FROM Tischspieler WHERE Tisch = 1").toString(), name);
    QCOMPARE(u.wert("SELECT Spieler FROM Tischspieler WHERE Tisch = 1").toInt(), 1);
}

void tst_vermietung::schnellstart_auf_spielendem_tisch()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2, true, 46372.5);
    spieler(u, 2, 1, offene_stoppzeit);
    // With the option switched on, an empty print list shows that the refusal prevented the card,
    // not a disabled option.
    programmwerte().optionen.cb_printbegincard = true;
    QList<int> gedruckt;
    startbon_drucker_setzen([&](int n) { gedruckt << n; });
    QSignalSpy spy(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QCOMPARE(schnellstart_befehl("2", 2, bodentexte(0)), TSchnellstart::schon_spielend);
    // The hook holds a reference to the local list, so it must be removed before that list goes
    // out of scope.
    startbon_drucker_setzen({});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 1);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 2").toDouble(), 46372.5);
    QVERIFY(gedruckt.isEmpty());
    QCOMPARE(spy.count(), 0);
}

// A table whose only player has stopped can be quick-started again. The stopped row is kept, the
// new guest gets number 2, and the table counts as playing once more.
void tst_vermietung::schnellstart_auf_gestopptem_tisch()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2, true, 46372.5);
    spieler(u, 2, 1, 46372.6);
    QCOMPARE(schnellstart_befehl("2", 1, bodentexte(0)), TSchnellstart::gestartet);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 2 AND Kategorie = 1"), 2);
    QCOMPARE(u.wert("SELECT MAX(Spieler) FROM Tischspieler WHERE Tisch = 2").toInt(), 2);
    // the table was still running: its rental start stays
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 2").toDouble(), 46372.5);
    QCOMPARE(tischfarbe_ermitteln(2), TTischzustand::spielend);
}

void tst_vermietung::schnellstart_licht_und_startbon()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 6);
    tisch(u, 7);
    TLichtprotokoll geraet;
    lichtgeraet_setzen(&geraet);
    QList<int> gedruckt;
    startbon_drucker_setzen([&](int n) { gedruckt << n; });

    // First run with the defaults from init: neither light nor card may be triggered, although
    // device and printer are both installed.
    QCOMPARE(schnellstart_befehl("6", 1, bodentexte(0)), TSchnellstart::gestartet);
    QVERIFY(geraet.schaltungen.isEmpty());
    QVERIFY(gedruckt.isEmpty());

    lichtautomatik_setzen(true);
    programmwerte().optionen.cb_printbegincard = true;
    // Two guests are started, but the light is switched once and one card is printed, because both
    // belong to the table and not to the player.
    QCOMPARE(schnellstart_befehl("7", 2, bodentexte(0)), TSchnellstart::gestartet);
    startbon_drucker_setzen({});
    lichtgeraet_setzen(nullptr);
    QCOMPARE(geraet.schaltungen, QStringList{"ein 7"});
    QCOMPARE(gedruckt, QList<int>{7});
}

// The missing table must undo the whole start: no guest rows remain and no card is printed, even
// with the option on. Here the command shows the message that the logic only reports by its
// result.
void tst_vermietung::schnellstart_ohne_tisch_rollt_zurueck()
{
    TTestumgebung u(jetzt_test);
    programmwerte().optionen.cb_printbegincard = true;
    QList<int> gedruckt;
    startbon_drucker_setzen([&](int n) { gedruckt << n; });
    QCOMPARE(schnellstart_befehl("8", 2, bodentexte(1)), TSchnellstart::tisch_fehlt);
    startbon_drucker_setzen({});
    QCOMPARE(u.dialoge.meldungen, QStringList{"Table not found to activate him !"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 0);
    QVERIFY(gedruckt.isEmpty());
}

// Neutralising removes the current players, whether playing or stopped, and the articles of this
// table, and sets the table back. The billed row of category 5 stays and does not keep the table
// from being free. The article row of table 6 guards against deleting too much.
void tst_vermietung::neutralisieren()
{
    TTestumgebung u(jetzt_test);
    programmwerte().angemeldeter_benutzer = "Mia";
    TLichtprotokoll geraet;
    lichtgeraet_setzen(&geraet);
    // Automatics and device are both active, so the empty switching list at the end is a real
    // result.
    lichtautomatik_setzen(true);
    tisch(u, 5, true, 46372.5);
    spieler(u, 5, 1, 46372.4, 5); // billed earlier
    spieler(u, 5, 2, offene_stoppzeit);
    spieler(u, 5, 3, offene_stoppzeit);
    spieler(u, 5, 4, 46372.7);
    artikel(u, 5, 10, 2);
    artikel(u, 5, 20, 1);
    artikel(u, 6, 10, 1);
    QSignalSpy spy(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QCOMPARE(neutralisieren_befehl("5", "Tischeverwaltung", "&Neutralisieren", bodentexte(0)), TNeutralisieren::neutralisiert);
    lichtgeraet_setzen(nullptr);

    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 5 AND Kategorie = 1"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 5 AND Kategorie = 5"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 5"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 6"), 1);
    // Joining the three values checks them at once. A NULL in one of them would make the whole
    // text NULL, and a zero stored as REAL would read 0.0 in SQLite.
    QCOMPARE(u.wert("SELECT Aktiv || '/' || Startzeit || '/' || Stopzeit FROM Tische WHERE Tischnummer = 5").toString(),
             QString("0/0/0"));
    QCOMPARE(tischfarbe_ermitteln(5), TTischzustand::frei);
    // The action is logged as the button caption without its shortcut mark, so "&Neutralisieren"
    // becomes "Neutralisieren". The query has no filter and relies on this being the only entry.
    QCOMPARE(u.wert("SELECT Angestellter || '|' || Tisch || '|' || Fenster || '|' || Aktion FROM Protokoll").toString(),
             QString("Mia|5|Tischeverwaltung|Neutralisieren"));
    QCOMPARE(u.wert("SELECT Zeit FROM Protokoll").toDouble(), zu_tageszahl(jetzt_test));
    QCOMPARE(spy.count(), 1);
    QVERIFY(geraet.schaltungen.isEmpty()); // neutralising leaves the light alone
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY(u.dialoge.fragen.isEmpty());
}

void tst_vermietung::neutralisieren_ohne_tisch()
{
    TTestumgebung u(jetzt_test);
    // The attempt is logged under number 12 although no such table exists. The unreadable number
    // "x" below is refused earlier, so the log stays at one entry.
    QCOMPARE(neutralisieren_befehl("12", "Tableadministration", "&neutralize", bodentexte(1)), TNeutralisieren::tisch_fehlt);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Table not exist"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll WHERE Tisch = 12"), 1);

    QCOMPARE(neutralisieren_befehl("x", "F", "A", bodentexte(0)), TNeutralisieren::ungueltig);
    QCOMPARE(u.dialoge.meldungen.last(), QString("Keine erlaubte ganze Zahl"));
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 1);
}

void tst_vermietung::neutralisieren_fehler_laesst_tisch_unveraendert()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 5, true, 46372.5);
    // SQLite triggers fire per affected row, so this player must exist for the trigger below to
    // fail the deletion. The article row makes an undone step visible: it has to be back after the
    // error.
    spieler(u, 5, 1, offene_stoppzeit);
    artikel(u, 5, 10, 2);
    // the last step fails: nothing of the earlier steps may stay
    u.sql("CREATE TRIGGER kein_loeschen BEFORE DELETE ON Tischspieler BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    QVERIFY_THROWS_EXCEPTION(TDatenbankfehler, neutralisieren_befehl("5", "F", "A", bodentexte(0)));
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 5").toInt(), 1);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 5").toDouble(), 46372.5);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 5"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 5"), 1);
}

void tst_vermietung::loeschen_abgelehnt_data()
{
    QTest::addColumn<QString>("zeilen"); // "o" playing, "s" stopped, "a" articles
    QTest::addColumn<int>("kachel");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("spielt") << "o" << int(TTischzustand::spielend) << 0 << "aktiver Tisch kann nicht gelöscht werden";
    QTest::newRow("gestoppt") << "s" << int(TTischzustand::gestoppt) << 0 << "aktiver Tisch kann nicht gelöscht werden";
    QTest::newRow("nur Artikel") << "a" << int(TTischzustand::artikel) << 1 << "cannot delete running table";
    // The tile still shows the table as free while an open player is in the database. The command
    // must go by the database; in the other rows the tile already shows the table in use.
    QTest::newRow("Kachel veraltet grau") << "o" << int(TTischzustand::frei) << 1 << "cannot delete running table";
}

void tst_vermietung::loeschen_abgelehnt()
{
    QFETCH(QString, zeilen);
    QFETCH(int, kachel);
    QFETCH(int, sprache);
    QFETCH(QString, meldung);
    TTestumgebung u(jetzt_test);
    // The table is marked active in every row, also in the one with articles only.
    tisch(u, 3, true, 46372.5);
    if (zeilen.contains('o'))
        spieler(u, 3, 1, offene_stoppzeit);
    if (zeilen.contains('s'))
        spieler(u, 3, 2, 46372.6);
    if (zeilen.contains('a'))
        artikel(u, 3, 10, 1);
    // A yes is waiting, so a command that wrongly asked would go on to delete. The unchanged table
    // and the empty question list together show that it was refused before the question.
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(loeschen_befehl("3", TTischzustand(kachel), "F", "&Löschen", bodentexte(sprache)), TLoeschen::nicht_frei);
    QCOMPARE(u.dialoge.meldungen, QStringList{meldung});
    QVERIFY(u.dialoge.fragen.isEmpty());
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 0);
}

// Answering no keeps the table but not the log clean: the attempt stays recorded.
void tst_vermietung::loeschen_mit_nein()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    u.dialoge.antworten.enqueue(false);
    QCOMPARE(loeschen_befehl("3", TTischzustand::frei, "Tischeverwaltung", "&Löschen", bodentexte(0)), TLoeschen::abgelehnt);
    QCOMPARE(u.dialoge.fragen, QStringList{"Tisch wirklich löschen ?"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische"), 1);
    // the log entry is written before the question
    QCOMPARE(u.wert("SELECT Aktion FROM Protokoll WHERE Tisch = 3").toString(), QString("Löschen"));
}

void tst_vermietung::loeschen_mit_ja()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    tisch(u, 4);
    spieler(u, 3, 1, 46372.4, 5);
    spieler(u, 3, 2, 46372.4, 5);
    spieler(u, 4, 1, 46372.4, 5);
    // An article row with quantity 0 does not block the deletion, unlike quantity 1 in the refused
    // case, but it must still be removed with the table.
    artikel(u, 3, 10, 0);
    u.sql("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (3, 60, 46372)");
    u.sql("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (4, 30, 46372)");
    u.dialoge.antworten.enqueue(true);
    QSignalSpy spy(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    // The shortcut mark is taken out inside the word too, so "de&lete" is logged as "delete".
    // Table 4 has rows of its own to show that only rows of table 3 go.
    QCOMPARE(loeschen_befehl("3", TTischzustand::frei, "Tableadministration", "de&lete", bodentexte(1)), TLoeschen::geloescht);
    QCOMPARE(u.dialoge.fragen, QStringList{"Delete table ?"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische WHERE Tischnummer = 3"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 3"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 3"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischstat WHERE Tischnummer = 3"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische WHERE Tischnummer = 4"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 4"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischstat WHERE Tischnummer = 4"), 1);
    QCOMPARE(u.wert("SELECT Aktion FROM Protokoll").toString(), QString("delete"));
    QCOMPARE(spy.count(), 1);
}

// Existence is checked before the question, so the waiting yes is never used. The attempt on table
// 44 is still logged.
void tst_vermietung::loeschen_ohne_tisch()
{
    TTestumgebung u(jetzt_test);
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(loeschen_befehl("44", TTischzustand::frei, "F", "&Löschen", bodentexte(1)), TLoeschen::tisch_fehlt);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Table doesn't exist"});
    QVERIFY(u.dialoge.fragen.isEmpty());
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll WHERE Tisch = 44"), 1);
    QCOMPARE(loeschen_befehl("", TTischzustand::frei, "F", "&Löschen", bodentexte(1)), TLoeschen::ungueltig);
    QCOMPARE(u.dialoge.meldungen.last(), QString("No allowed number"));
}

void tst_vermietung::loeschen_fehler_laesst_tisch_unveraendert()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    spieler(u, 3, 1, 46372.4, 5);
    // The statistics row is needed for the trigger to fire. When its deletion fails, the table and
    // its players must still be there, so the deletions have to share one transaction.
    u.sql("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) VALUES (3, 60, 46372)");
    u.sql("CREATE TRIGGER kein_loeschen BEFORE DELETE ON Tischstat BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    u.dialoge.antworten.enqueue(true);
    QVERIFY_THROWS_EXCEPTION(TDatenbankfehler,
                             loeschen_befehl("3", TTischzustand::frei, "F", "&Löschen", bodentexte(0)));
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tische WHERE Tischnummer = 3"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 3"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischstat WHERE Tischnummer = 3"), 1);
}

// The notice needs both a waiting person and a free table of the wanted type. An empty list, a
// running Pool table and a wish for Snooker with only Pool free each give false; only the free
// Pool table 2 gives true.
void tst_vermietung::warteliste()
{
    TTestumgebung u(jetzt_test);
    QVERIFY(!warteliste_tisch_frei());
    tisch(u, 1, true, 46372.5); // type 1 "Pool", running
    u.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Eva', 46372.7)");
    QVERIFY(!warteliste_tisch_frei());
    tisch(u, 2); // a free Pool table
    QVERIFY(warteliste_tisch_frei());
    u.sql("UPDATE Warteliste SET Tischbezeichnung = 'Snooker'");
    QVERIFY(!warteliste_tisch_frei());
}

// Starts the tests with a QCoreApplication, without a GUI. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_vermietung)
#include "tst_vermietung.moc"
