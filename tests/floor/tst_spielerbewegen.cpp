/*
 * Covers moving chosen players and article units from one table to another, and stopping players,
 * from the commands with their dialogs down to the calls below them. A move closes the old player
 * row, opens one at the target carrying the rent and minutes so far, shifts article quantities,
 * writes a play record for members and starts the target or frees the source, all of it or
 * nothing. Most tests set up the same price type and three tables, mark players through Abrechnen,
 * act at an explicit moment and then read the rows back. Selection, the unit list and the
 * miniature floor plan are checked on their own.
 */
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/programmwerte.h"
#include "floor/bodenbefehle.h"
#include "floor/spielerbewegen.h"
#include "floor/tischdienste.h"
#include "testhilfe/testhilfe.h"

namespace {
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(21, 0));
// Functions, not constants: the day-count base of another unit is not yet
// built while this unit's constants are initialised.
double um(int stunde, int minute)
{
    return zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(stunde, minute)));
}

// Type 9 "Test" at 6.00 per hour for one player, 9.00 for two; precision 1, no grace time.
void typ_und_tische(const TTestumgebung& u, double reduktion1 = 0)
{
    // Two, three and four players share one table price of 9.00, so the price per head falls as
    // players join: 4.50 for two, 3.00 for three. Reduktion1 is the amount taken off the hourly
    // price at level 1. The expected amounts in the tests rest on these figures.
    u.sql(QStringLiteral("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild, EinSpieler, ZweiSpieler, DreiSpieler, "
                         "VierSpieler, Reduktion1) VALUES (9, 'Test', 1, 6, 9, 9, 9, %1)")
              .arg(reduktion1));
    // With these two settings minutes are charged as played, which is why 40 minutes at 6.00 give
    // exactly 4.00.
    u.sql("UPDATE Kennzahlen SET Genauigkeit = 1, Nichtigkeitszeit = 0");
    for (int n = 1; n <= 3; ++n)
        u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Anschluss) VALUES (%1, 9, %1)").arg(n));
    // Only table 1 runs, from 20:00; tables 2 and 3 stay idle so that a test can see whether a
    // move starts them.
    u.sql(QStringLiteral("UPDATE Tische SET Aktiv = 1, Startzeit = %1 WHERE Tischnummer = 1").arg(um(20, 0), 0, 'f', 8));
}

void spieler(const TTestumgebung& u, int tisch, int nr, const QString& name, double start, bool gewaehlt,
             int mitglied = -1, double stopp = offene_stoppzeit)
{
    // %5 fills both Urstartzeit and Startzeit; the two part when a player is moved. gewaehlt goes
    // into Abrechnen, the mark that moving and stopping use to pick players, and a member number
    // of -1 means a guest. Eight decimals keep the stored times close enough for QCOMPARE, whose
    // tolerance at this size is about 4.6e-8 of a day.
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, "
                         "Stopzeit, Prozente, Kategorie, Abrechnen) VALUES (%1, %2, '%3', %4, %5, %5, %6, 0, 1, %7)")
              .arg(tisch)
              .arg(nr)
              .arg(name)
              .arg(mitglied)
              .arg(start, 0, 'f', 8)
              .arg(stopp, 0, 'f', 8)
              .arg(gewaehlt ? 1 : 0));
}

void artikelstamm(const TTestumgebung& u)
{
    // Chips have the lowest article number but the later group, and Bier would precede Cola by
    // name. That way einheitenliste can tell apart an order by group and number from an order by
    // number or name alone.
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Getränke')");
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (20, 'Snacks')");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis) "
          "VALUES (100, 'Cola', 10, 2.5)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis) "
          "VALUES (50, 'Chips', 20, 1.5)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis) "
          "VALUES (110, 'Bier', 10, 3.0)");
}

void artikel(const TTestumgebung& u, int tisch, int art, const QString& bezeichnung, int menge)
{
    u.sql(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) "
                         "VALUES (%1, %2, '%3', %4)")
              .arg(tisch)
              .arg(art)
              .arg(bezeichnung)
              .arg(menge));
}

QVariant feld(const TTestumgebung& u, const QString& feld, int tisch, int spieler)
{
    return u.wert(QStringLiteral("SELECT %1 FROM Tischspieler WHERE Tisch = %2 AND Spieler = %3")
                      .arg(feld)
                      .arg(tisch)
                      .arg(spieler));
}

int anzahl(const TTestumgebung& u, const QString& sql)
{
    return u.wert(sql).toInt();
}

// One TArtikeleinheit stands for a single unit, not for a quantity; moving two Cola means passing
// cola twice.
const TArtikeleinheit cola{100, "Cola"};
const TArtikeleinheit chips{50, "Chips"};
}

class tst_spielerbewegen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { programmwerte() = TProgrammwerte{}; }
    void gast_nach_40_minuten_data();
    void gast_nach_40_minuten();
    void gleicher_tisch_data();
    void gleicher_tisch();
    void frage_mit_nein();
    void nur_gewaehlte_spieler();
    void ziel_spielt_schon();
    void mitglied_zweimal_umgeleitet();
    void fehler_mitten_drin_data();
    void fehler_mitten_drin();
    void ziel_fehlt();
    void quelle_ohne_tarif();
    void einheiten_data();
    void einheiten();
    void einheitenliste();
    void auswahl();
    void stoppen();
    void stoppen_mit_nein_und_ohne_spieler();
    void logik_spricht_nicht_und_meldet_einmal();
    void freigeben_data();
    void freigeben();
    void minifeld_position_data();
    void minifeld_position();
    void minifeld();
};

void tst_spielerbewegen::gast_nach_40_minuten_data()
{
    QTest::addColumn<int>("stufe");
    QTest::addColumn<double>("uebertrag");
    // 40 minutes at 6.00 are 4.00; at level 1 the hourly price is 4.50, so 40 minutes are 3.00.
    QTest::newRow("S") << 0 << 4.0;
    QTest::newRow("R1") << 1 << 3.0; // (6.00 - 1.50) per hour
}

void tst_spielerbewegen::gast_nach_40_minuten()
{
    QFETCH(int, stufe);
    QFETCH(double, uebertrag);
    TTestumgebung u(jetzt_test);
    typ_und_tische(u, 1.5);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    u.dialoge.antworten.enqueue(true);
    // The test clock stands at 21:00 but the move happens at 20:40. Rent, minutes and start times
    // must follow the passed moment: 40 minutes are carried over, not 60.
    const TUmleitungsbericht b = umleiten_befehl(1, 2, stufe, um(20, 40), {}, 0);
    QCOMPARE(b.ergebnis, TUmleitung::umgeleitet);
    QCOMPARE(b.neue_spieler, std::vector<int>{1});
    QVERIFY(b.ziel_aktiviert);
    QCOMPARE(u.dialoge.fragen, QStringList{"Spieler und/oder Artikeln transferieren nach\nTisch Nr. 2"});
    QVERIFY(u.dialoge.meldungen.isEmpty());

    // the new row at the target
    QCOMPARE(feld(u, "Name", 2, 1).toString(), QString("Eva"));
    QCOMPARE(feld(u, "Uebertrag", 2, 1).toDouble(), uebertrag);
    QCOMPARE(feld(u, "Laufzeituebertrag", 2, 1).toInt(), 40);
    QCOMPARE(feld(u, "Startzeit", 2, 1).toDouble(), um(20, 40));
    // Startzeit restarts at the move so the target charges only its own minutes, while Urstartzeit
    // keeps the first arrival. What came before lives on in Uebertrag and Laufzeituebertrag.
    QCOMPARE(feld(u, "Urstartzeit", 2, 1).toDouble(), um(20, 0));
    QCOMPARE(feld(u, "Stopzeit", 2, 1).toDouble(), offene_stoppzeit);
    QCOMPARE(feld(u, "Kategorie", 2, 1).toInt(), 1);
    QCOMPARE(feld(u, "Mitgliedsnummer", 2, 1).toInt(), -1);
    // the old row is closed at the move moment
    QCOMPARE(feld(u, "Kategorie", 1, 1).toInt(), 5);
    QCOMPARE(feld(u, "Stopzeit", 1, 1).toDouble(), um(20, 40));
    // the target runs from the move moment; the source has nobody playing
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 2").toBool());
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 2").toDouble(), um(20, 40));
    QCOMPARE(tischfarbe_ermitteln(2), TTischzustand::spielend);
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::frei);
    // a guest leaves no play record
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Monatsrabatt"), 0);
}

void tst_spielerbewegen::gleicher_tisch_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("deutsch") << 0 << "Sie können nicht auf denselben Tisch transferieren !!";
    QTest::newRow("englisch") << 1 << "this is the table where the player actually plays\nor the items are !";
    QTest::newRow("eigene") << 2 << "this is the table where the player actually plays\nor the items are !";
}

void tst_spielerbewegen::gleicher_tisch()
{
    QFETCH(int, sprache);
    QFETCH(QString, meldung);
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    // The check for the same table comes before the question: no answer is queued and none is
    // asked for.
    QCOMPARE(umleiten_befehl(1, 1, 0, um(20, 40), {}, sprache).ergebnis, TUmleitung::gleicher_tisch);
    QCOMPARE(u.dialoge.meldungen, QStringList{meldung});
    QVERIFY(u.dialoge.fragen.isEmpty());
    QCOMPARE(feld(u, "Kategorie", 1, 1).toInt(), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 1);
}

void tst_spielerbewegen::frage_mit_nein()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    artikelstamm(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    artikel(u, 1, 100, "Cola", 2);
    u.dialoge.antworten.enqueue(false);
    // A refusal must leave the player and the two Cola in place and must not start table 2.
    QCOMPARE(umleiten_befehl(1, 2, 0, um(20, 40), {cola}, 1).ergebnis, TUmleitung::abgelehnt);
    QCOMPARE(u.dialoge.fragen, QStringList{"add player(s) and or item(s) to\nTable Nr. 2"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 2"), 0);
    QCOMPARE(anzahl(u, "SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 1"), 2);
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 2").toBool());
}

void tst_spielerbewegen::nur_gewaehlte_spieler()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    spieler(u, 1, 1, "Eva", um(20, 0), false);
    spieler(u, 1, 2, "Max", um(20, 0), true);
    spieler(u, 1, 3, "Ute", um(20, 0), true, -1, um(20, 0) + 20 * eine_minute); // stopped: stays, even when chosen
    u.dialoge.antworten.enqueue(true);
    const TUmleitungsbericht b = umleiten_befehl(1, 2, 0, um(20, 40), {}, 0);
    // Max is number 2 at the source but becomes number 1 at the empty target, since numbers are
    // given per table.
    QCOMPARE(b.neue_spieler, std::vector<int>{1});
    QCOMPARE(feld(u, "Name", 2, 1).toString(), QString("Max"));
    // three at the table for 20 minutes (9.00 / 3 per hour), then two (9.00 / 2)
    QCOMPARE(feld(u, "Uebertrag", 2, 1).toDouble(), 2.5);
    QCOMPARE(feld(u, "Kategorie", 1, 1).toInt(), 1);
    QCOMPARE(feld(u, "Kategorie", 1, 2).toInt(), 5);
    QCOMPARE(feld(u, "Kategorie", 1, 3).toInt(), 1);
    QCOMPARE(feld(u, "Stopzeit", 1, 3).toDouble(), um(20, 0) + 20 * eine_minute);
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::spielend);
    QCOMPARE(spielende_spielerzeilen(1).size(), size_t(1));
}

void tst_spielerbewegen::ziel_spielt_schon()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    const double frueher = um(20, 0) - 1.0 / 24;
    u.sql(QStringLiteral("UPDATE Tische SET Aktiv = 1, Startzeit = %1 WHERE Tischnummer = 2").arg(frueher, 0, 'f', 8));
    spieler(u, 2, 1, "Alt", frueher, false);
    spieler(u, 2, 7, "Bezahlt", frueher, false, -1, um(20, 0));
    u.sql("UPDATE Tischspieler SET Kategorie = 5 WHERE Spieler = 7");
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    spieler(u, 1, 2, "Max", um(20, 0), true);
    u.dialoge.antworten.enqueue(true);
    const TUmleitungsbericht b = umleiten_befehl(1, 2, 0, um(20, 40), {}, 0);
    // numbers follow the highest of the target's rows of any Kategorie, in list order
    QCOMPARE(b.neue_spieler, (std::vector<int>{8, 9}));
    QCOMPARE(feld(u, "Name", 2, 8).toString(), QString("Eva"));
    QCOMPARE(feld(u, "Name", 2, 9).toString(), QString("Max"));
    QVERIFY(!b.ziel_aktiviert);
    // A running target keeps its own start of 19:00; resetting it to 20:40 would lose the rental
    // time of the player already there.
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 2").toDouble(), frueher);
    QCOMPARE(anzahl_aktive_spieler(2), 3);
}

void tst_spielerbewegen::mitglied_zweimal_umgeleitet()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    u.sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Monatsrabattjanein, ABOaktiv) "
          "VALUES (17, 'Huber', 'Anna', 99999, 'Nein', 0)");
    spieler(u, 1, 1, "Huber", um(20, 0), true, 17);
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(umleiten_befehl(1, 2, 0, um(20, 40), {}, 0).neue_spieler, std::vector<int>{1});
    // A move takes only marked rows, so the row at table 2 is marked before the second move. That
    // move adds 20:40 to 21:10, 30 minutes at 6.00, to what the row already carries.
    u.sql("UPDATE Tischspieler SET Abrechnen = 1 WHERE Tisch = 2");
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(umleiten_befehl(2, 3, 0, um(21, 10), {}, 0).neue_spieler, std::vector<int>{1});

    // one play record per move, with the minutes of each stay
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = 17"), 2);
    // wert returns the first row of the result, so the two sort directions read the earlier and
    // the later record.
    QCOMPARE(anzahl(u, "SELECT Spielzeit FROM Monatsrabatt ORDER BY Spieldatum"), 40);
    QCOMPARE(anzahl(u, "SELECT Spielzeit FROM Monatsrabatt ORDER BY Spieldatum DESC"), 30);
    QCOMPARE(u.wert("SELECT MAX(Spieldatum) FROM Monatsrabatt").toDouble(), um(21, 10));
    // two closed rows, one open row carrying both stays
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5"), 2);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 1"), 1);
    QCOMPARE(feld(u, "Uebertrag", 3, 1).toDouble(), 7.0);  // 4.00 + 3.00
    QCOMPARE(feld(u, "Laufzeituebertrag", 3, 1).toInt(), 70);
    QCOMPARE(feld(u, "Urstartzeit", 3, 1).toDouble(), um(20, 0));
    QCOMPARE(feld(u, "Startzeit", 3, 1).toDouble(), um(21, 10));
    QCOMPARE(feld(u, "Mitgliedsnummer", 3, 1).toInt(), 17);
}

void tst_spielerbewegen::fehler_mitten_drin_data()
{
    QTest::addColumn<QString>("ausloeser");
    // Each trigger makes a different write fail, so the test shows that the whole move is one
    // transaction and not only some of its steps.
    QTest::newRow("beim Schließen der alten Zeilen")
        << "CREATE TRIGGER gesperrt BEFORE UPDATE OF Kategorie ON Tischspieler BEGIN SELECT RAISE(ABORT, 'x'); END";
    // The first new row gets number 1 and is accepted; the failure on number 2 must take it back
    // as well.
    QTest::newRow("bei der zweiten neuen Zeile")
        << "CREATE TRIGGER gesperrt BEFORE INSERT ON Tischspieler WHEN NEW.Spieler = 2 "
           "BEGIN SELECT RAISE(ABORT, 'x'); END";
    QTest::newRow("beim letzten Artikel")
        << "CREATE TRIGGER gesperrt BEFORE INSERT ON Artikelpositionen WHEN NEW.Artikel = 50 "
           "BEGIN SELECT RAISE(ABORT, 'x'); END";
    QTest::newRow("beim Start des Zieltisches")
        << "CREATE TRIGGER gesperrt BEFORE UPDATE OF Aktiv ON Tische BEGIN SELECT RAISE(ABORT, 'x'); END";
}

void tst_spielerbewegen::fehler_mitten_drin()
{
    QFETCH(QString, ausloeser);
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    artikelstamm(u);
    u.sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt) VALUES (17, 'Huber', 'Anna', 99999)");
    spieler(u, 1, 1, "Huber", um(20, 0), true, 17);
    spieler(u, 1, 2, "Max", um(20, 0), true);
    artikel(u, 1, 100, "Cola", 2);
    artikel(u, 1, 50, "Chips", 1);
    // The trigger goes in after the setup, whose own statements would otherwise hit it: player 2,
    // the Chips row and the Aktiv flag of table 1 are written by the same kinds of insert and
    // update.
    u.sql(ausloeser);
    u.dialoge.antworten.enqueue(true);
    QVERIFY_THROWS_EXCEPTION(TDatenbankfehler, umleiten_befehl(1, 2, 0, um(20, 40), {cola, chips}, 0));

    // nobody moved, no rent or play record written, no article moved, target idle
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 2"), 0);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 1 AND Kategorie = 1 AND Stopzeit = 401404"), 2);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Monatsrabatt"), 0);
    QCOMPARE(anzahl(u, "SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 1 AND Artikel = 100"), 2);
    QCOMPARE(anzahl(u, "SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 1 AND Artikel = 50"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 2"), 0);
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 2").toBool());

    // once the fault is gone the same move goes through
    u.sql("DROP TRIGGER gesperrt");
    // Each run of the command asks again and needs its own answer. Only Huber is a member, hence
    // one play record for two moved players.
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(umleiten_befehl(1, 2, 0, um(20, 40), {cola, chips}, 0).ergebnis, TUmleitung::umgeleitet);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 2"), 2);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Monatsrabatt"), 1);
}

void tst_spielerbewegen::ziel_fehlt()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    artikelstamm(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    artikel(u, 1, 100, "Cola", 1);
    u.dialoge.antworten.enqueue(true);
    // Nothing may leave table 1 when the target does not exist: the player stays open and the Cola
    // stays where it was.
    QCOMPARE(umleiten_befehl(1, 8, 0, um(20, 40), {cola}, 0).ergebnis, TUmleitung::ziel_fehlt);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Table not found to activate him !"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 8"), 0);
    QCOMPARE(feld(u, "Kategorie", 1, 1).toInt(), 1);
    QCOMPARE(anzahl(u, "SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 1"), 1);
}

void tst_spielerbewegen::quelle_ohne_tarif()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    // Type 77 has no price row. The move still goes through, with a message, but the 40 minutes
    // add nothing: the carried 2.50 and 25 minutes arrive unchanged, not as 65 minutes.
    u.sql("UPDATE Tische SET TypNr = 77 WHERE Tischnummer = 1");
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    u.sql("UPDATE Tischspieler SET Uebertrag = 2.5, Laufzeituebertrag = 25");
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(umleiten_befehl(1, 2, 0, um(20, 40), {}, 0).ergebnis, TUmleitung::umgeleitet);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Tablerent does not exist !"});
    QCOMPARE(feld(u, "Uebertrag", 2, 1).toDouble(), 2.5);
    QCOMPARE(feld(u, "Laufzeituebertrag", 2, 1).toInt(), 25);
    QCOMPARE(feld(u, "Kategorie", 1, 1).toInt(), 5);
}

void tst_spielerbewegen::einheiten_data()
{
    QTest::addColumn<int>("quelle_menge");
    QTest::addColumn<int>("ziel_menge");     // -1: no row at the target
    QTest::addColumn<int>("einheiten");       // Cola units handed over
    QTest::addColumn<int>("quelle_danach");
    QTest::addColumn<int>("ziel_danach");
    QTest::addColumn<int>("bewegt");
    // The units asked for are limited by what is there: two out of a quantity of 1 move one, and
    // one out of 0 moves none and leaves the target's 3 alone. An emptied source row stays with
    // quantity 0 rather than being deleted.
    QTest::newRow("eine von drei, neue Zeile") << 3 << -1 << 1 << 2 << 1 << 1;
    QTest::newRow("zwei zu vorhandener Zeile") << 3 << 4 << 2 << 1 << 6 << 2;
    QTest::newRow("alle, Zeile bleibt mit 0") << 2 << -1 << 2 << 0 << 2 << 2;
    QTest::newRow("zwei aus Menge 1") << 1 << -1 << 2 << 0 << 1 << 1;
    QTest::newRow("aus Menge 0") << 0 << 3 << 1 << 0 << 3 << 0;
}

void tst_spielerbewegen::einheiten()
{
    QFETCH(int, quelle_menge);
    QFETCH(int, ziel_menge);
    QFETCH(int, einheiten);
    QFETCH(int, quelle_danach);
    QFETCH(int, ziel_danach);
    QFETCH(int, bewegt);
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    artikelstamm(u);
    artikel(u, 1, 100, "Cola", quelle_menge);
    if (ziel_menge >= 0)
        artikel(u, 2, 100, "Cola", ziel_menge);
    u.dialoge.antworten.enqueue(true);
    // Parentheses, not braces, around the count: this builds that many copies of cola, one per
    // unit. No player is seated, so only articles move.
    const TUmleitungsbericht b = umleiten_befehl(1, 2, 0, um(20, 40), std::vector<TArtikeleinheit>(einheiten, cola), 0);
    QCOMPARE(b.ergebnis, TUmleitung::umgeleitet);
    QCOMPARE(b.einheiten, bewegt);
    QVERIFY(b.neue_spieler.empty());
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Tischnummer = 1"), 1);
    QCOMPARE(anzahl(u, "SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 1"), quelle_danach);
    QCOMPARE(anzahl(u, "SELECT COALESCE(SUM(Menge), 0) FROM Artikelpositionen WHERE Tischnummer = 2"), ziel_danach);
    if (ziel_danach > 0)
        QCOMPARE(u.wert("SELECT Bezeichnung FROM Artikelpositionen WHERE Tischnummer = 2").toString(), QString("Cola"));
    // articles alone do not start a table
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 2").toBool());
}

void tst_spielerbewegen::einheitenliste()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    artikelstamm(u);
    artikel(u, 1, 50, "Chips", 1);
    artikel(u, 1, 110, "Bier", 1);
    artikel(u, 1, 100, "Cola", 2);
    artikel(u, 1, 999, "Unbekannt", 1); // not in the article master: not offered
    artikel(u, 2, 100, "Cola", 5);
    artikel(u, 3, 100, "Cola", -1);
    // Order is group first, then article number: Cola 100, Bier 110, Chips 50. A quantity of 2
    // becomes two entries, and the -1 at table 3 gives none.
    const std::vector<TArtikeleinheit> erwartet{cola, cola, {110, "Bier"}, chips};
    QCOMPARE(artikeleinheiten_lesen(1), erwartet);
    QCOMPARE(artikeleinheiten_lesen(3).size(), size_t(0));
}

void tst_spielerbewegen::auswahl()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    spieler(u, 1, 1, "Eva", um(20, 0), false);
    spieler(u, 1, 2, "Ute", um(20, 0), true, -1, um(20, 0) + 0.01); // stopped and chosen for billing
    spieler(u, 2, 1, "Max", um(20, 0), false);
    // Marking the whole table includes stopped rows but leaves other tables alone; moving and
    // stopping skip such stopped rows by themselves.
    auswahl_setzen(1, true);
    QVERIFY(feld(u, "Abrechnen", 1, 1).toBool());
    QVERIFY(feld(u, "Abrechnen", 1, 2).toBool());
    QVERIFY(!feld(u, "Abrechnen", 2, 1).toBool());
    auswahl_setzen(1, false);
    QVERIFY(!feld(u, "Abrechnen", 1, 1).toBool());
    QVERIFY(!feld(u, "Abrechnen", 1, 2).toBool());
    spieler_waehlen(1, 1, true);
    QVERIFY(feld(u, "Abrechnen", 1, 1).toBool());
    QVERIFY(spielende_spielerzeilen(1).front().Abrechnen);
    QCOMPARE(spielende_spielerzeilen(1).size(), size_t(1));
}

void tst_spielerbewegen::stoppen()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    spieler(u, 1, 2, "Max", um(20, 0), false);
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(stoppen_befehl(1, um(20, 40)), TStopp::gestoppt);
    QCOMPARE(u.dialoge.fragen, QStringList{"stop runtime of selected player(s) ?"});
    QCOMPARE(feld(u, "Stopzeit", 1, 1).toDouble(), um(20, 40));
    // Stopping only sets the stop time. Kategorie stays 1, unlike after a move, because the player
    // still has to be billed.
    QCOMPARE(feld(u, "Kategorie", 1, 1).toInt(), 1);
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::spielend);
    QCOMPARE(spielende_spielerzeilen(1).size(), size_t(1));
    QCOMPARE(spielende_spielerzeilen(1).front().Name, QString("Max"));

    spieler_waehlen(1, 2, true);
    u.dialoge.antworten.enqueue(true);
    // Eva is still marked at this second stop. Only playing rows may be changed, or her time would
    // grow by 30 minutes.
    QCOMPARE(stoppen_befehl(1, um(21, 10)), TStopp::gestoppt);
    QCOMPARE(feld(u, "Stopzeit", 1, 1).toDouble(), um(20, 40)); // stopped once, not again
    QCOMPARE(feld(u, "Stopzeit", 1, 2).toDouble(), um(21, 10));
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::gestoppt);
    QVERIFY(spielende_spielerzeilen(1).empty());
    // Everybody has stopped, but the unbilled rows keep the table active; only its colour changes.
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 1").toBool());
}

void tst_spielerbewegen::stoppen_mit_nein_und_ohne_spieler()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    u.dialoge.antworten.enqueue(false);
    QCOMPARE(stoppen_befehl(1, um(20, 40)), TStopp::abgelehnt);
    QCOMPARE(feld(u, "Stopzeit", 1, 1).toDouble(), offene_stoppzeit);
    // Table 2 has no players, so the command returns without asking; the single question counted
    // below is the one from table 1.
    QCOMPARE(stoppen_befehl(2, um(20, 40)), TStopp::keine_spieler);
    QCOMPARE(u.dialoge.fragen.size(), 1);
}

// Moving and stopping take domain values, never ask or show anything, and
// announce each table they changed once, after the commit.
void tst_spielerbewegen::logik_spricht_nicht_und_meldet_einmal()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    spieler(u, 1, 2, "Max", um(20, 0), true);
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    // Collects the tables announced since the last call and empties the spy, so each check sees
    // only its own step. Sorting makes the result independent of the order in which source and
    // target are announced; a table announced twice would still appear twice.
    auto gemeldet = [&] {
        QList<int> r;
        for (const QList<QVariant>& s : std::as_const(spion))
            r << s.at(0).toInt();
        spion.clear();
        std::sort(r.begin(), r.end());
        return r;
    };

    QCOMPARE(spieler_umleiten(1, 1, 0, um(20, 40), {}).ergebnis, TUmleitung::gleicher_tisch);
    QCOMPARE(spieler_umleiten(1, 8, 0, um(20, 40), {}).ergebnis, TUmleitung::ziel_fehlt);
    QCOMPARE(gemeldet(), QList<int>{});
    QCOMPARE(spielende_spielerzeilen(1).size(), size_t(2));

    // Max is unmarked so that a player stays behind: table 1 changes but keeps running.
    spieler_waehlen(1, 2, false);
    const TUmleitungsbericht b = spieler_umleiten(1, 2, 0, um(20, 40), {});
    QCOMPARE(b.ergebnis, TUmleitung::umgeleitet);
    QCOMPARE(b.ohne_tarif, 0);
    QCOMPARE(gemeldet(), (QList<int>{1, 2}));

    QCOMPARE(spieler_stoppen(3, um(20, 50)), TStopp::keine_spieler);
    QCOMPARE(gemeldet(), QList<int>{});
    spieler_waehlen(1, 2, true);
    QCOMPARE(spieler_stoppen(1, um(20, 50)), TStopp::gestoppt);
    QCOMPARE(gemeldet(), QList<int>{1});
    QCOMPARE(feld(u, "Stopzeit", 1, 2).toDouble(), um(20, 50));
    // closing the window: a stopped player still waits for the bill
    QVERIFY(!bewegen_abschliessen(1));
    QCOMPARE(gemeldet(), QList<int>{});

    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY(u.dialoge.fragen.isEmpty());
}

void tst_spielerbewegen::freigeben_data()
{
    QTest::addColumn<bool>("gestoppter_bleibt");
    QTest::addColumn<int>("cola");
    QTest::addColumn<bool>("frei");
    QTest::addColumn<int>("zustand");
    // frei tells whether the rental ended, zustand what the floor shows. Leftover articles do not
    // keep a rental alive, so two Cola give a freed table in state artikel, whereas an unbilled
    // stopped player holds the table.
    QTest::newRow("niemand mehr da") << false << 0 << true << int(TTischzustand::frei);
    QTest::newRow("nur Artikel") << false << 2 << true << int(TTischzustand::artikel);
    QTest::newRow("gestoppter Spieler") << true << 0 << false << int(TTischzustand::gestoppt);
}

void tst_spielerbewegen::freigeben()
{
    QFETCH(bool, gestoppter_bleibt);
    QFETCH(int, cola);
    QFETCH(bool, frei);
    QFETCH(int, zustand);
    TTestumgebung u(jetzt_test);
    typ_und_tische(u);
    artikelstamm(u);
    spieler(u, 1, 1, "Eva", um(20, 0), true);
    if (gestoppter_bleibt)
        spieler(u, 1, 2, "Ute", um(20, 0), false, -1, um(20, 0) + 0.01);
    if (cola)
        artikel(u, 1, 100, "Cola", cola);
    u.dialoge.antworten.enqueue(true);
    const TUmleitungsbericht b = umleiten_befehl(1, 2, 0, um(20, 40), {}, 0);
    // the rental ends in the move's own commit, so a crash before the window
    // closes cannot leave the table running with nobody on it
    QCOMPARE(b.quelle_frei, frei);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 1").toBool(), !frei);
    // closing the window finds the same
    QCOMPARE(tisch_freigeben_wenn_leer(1), frei);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 1").toBool(), !frei);
    // Asking again after the move changes nothing: a freed table keeps start 0, while a held one
    // keeps 20:00.
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 1").toDouble(), frei ? 0.0 : um(20, 0));
    QCOMPARE(int(tischfarbe_ermitteln(1)), zustand);
}

void tst_spielerbewegen::minifeld_position_data()
{
    QTest::addColumn<QSize>("boden");
    QTest::addColumn<QPoint>("tisch");
    QTest::addColumn<QPoint>("erwartet");
    // a floor of 832 x 626 scales by exactly one half
    QTest::newRow("halbe nach unten") << QSize(832, 626) << QPoint(5, 1) << QPoint(2, 0);
    // Halves round to the even neighbour: 7 / 2 = 3.5 becomes 4 and 3 / 2 = 1.5 becomes 2, while
    // in the row above 2.5 becomes 2 and 0.5 becomes 0.
    QTest::newRow("halbe nach oben") << QSize(832, 626) << QPoint(7, 3) << QPoint(4, 2);
    QTest::newRow("Ursprung") << QSize(1100, 720) << QPoint(0, 0) << QPoint(0, 0);
    // The expected points fit x * 391 / (width - 50) and y * 293 / (height - 40): here 1050 and
    // 680 equal those divisors, so the result is 391 and 293.
    QTest::newRow("rechts unten") << QSize(1100, 720) << QPoint(1050, 680) << QPoint(391, 293);
    QTest::newRow("Mitte") << QSize(1100, 720) << QPoint(300, 200) << QPoint(112, 86);
    // A floor of 10 x 10 would make both divisors negative; the expected 3 * 391 and 2 * 293 show
    // that they are held at 1.
    QTest::newRow("winziger Boden") << QSize(10, 10) << QPoint(3, 2) << QPoint(1173, 586);
}

void tst_spielerbewegen::minifeld_position()
{
    QFETCH(QSize, boden);
    QFETCH(QPoint, tisch);
    QFETCH(QPoint, erwartet);
    // The leading :: is needed because the test method of the same name hides the free function.
    QCOMPARE(::minifeld_position(tisch.x(), tisch.y(), boden), erwartet);
}

void tst_spielerbewegen::minifeld()
{
    TTestumgebung u(jetzt_test);
    typ_und_tische(u); // tables 1..3 of type 9, drawn billiard tables
    // An angle of 90 gives the standing form, 30 x 45 instead of 47 x 28. The position lies at
    // half of 1050 and 680.
    u.sql("UPDATE Tische SET Winkel = 90, XPosition = 525, YPosition = 340 WHERE Tischnummer = 2");
    u.sql("UPDATE Tische SET TypNr = 2 WHERE Tischnummer = 3");
    // Picture 4 instead of 1 selects the small form of 30 x 35.
    u.sql("UPDATE Tischfarben SET Tischbild = 4 WHERE TypNr = 2");
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Abrechnungsart) VALUES (4, 9, 1)"); // not a target
    const std::vector<TMinitisch> tische = minifeld_tische(QSize(1100, 720));
    // Table 4 has Abrechnungsart 1 and is left out, so three of four remain.
    QCOMPARE(tische.size(), size_t(3));
    QCOMPARE(tische[0].Tischnummer, 1);
    QCOMPARE(tische[0].form, TMiniform::liegend);
    QCOMPARE(tische[0].platz, QRect(0, 0, 47, 28));
    QCOMPARE(tische[1].form, TMiniform::stehend);
    // 525 * 391 / 1050 = 195.5 -> 196 and 340 * 293 / 680 = 146.5 -> 146: halves go to the even neighbour
    QCOMPARE(tische[1].platz, QRect(196, 146, 30, 45));
    QCOMPARE(tische[2].form, TMiniform::klein);
    QCOMPARE(tische[2].platz.size(), QSize(30, 35));
}

QTEST_GUILESS_MAIN(tst_spielerbewegen)
#include "tst_spielerbewegen.moc"
