/*
 * Exercises seating, removing and correcting players at a table against a test database, together
 * with the member list, the table header and the waiting-list handover. Each database test builds
 * a TTestumgebung, inserts rows through the small helpers, calls one or more floor functions and
 * then checks the returned results and the stored rows. Functions ending in _befehl go through the
 * dialogs, where queued answers stand in for the user and questions and messages are recorded; the
 * others must work silently. Process-wide values such as the waiting-list handover outlive a test,
 * so init resets them first.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/zeitgrenzen.h"
#include "core/programmwerte.h"
#include "core/texte.h"
#include "core/uhr.h"
#include "floor/bodenbefehle.h"
#include "floor/bodentexte.h"
#include "floor/spieler.h"
#include "floor/tischdienste.h"
#include "testhilfe/testhilfe.h"

namespace {
// Day number 46372 is 16 December 2026, so the literals 46372.x below are times on this same day:
// 46372.5 is noon and this moment is about 46372.7708.
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 30));
// a function: the day-count base of another unit is not yet built during static initialisation
double jetzt_tage()
{
    return zu_tageszahl(jetzt_test);
}

void tisch(const TTestumgebung& u, int n, bool aktiv = false, double start = 0.0)
{
    // %3 goes into both Startzeit and LetzteAbrechnung. Eight decimals matter: QCOMPARE lets
    // doubles differ by about one part in 10^12, roughly 4.6e-8 at this size, and rounding to
    // eight places moves a time by at most 5e-9, so a computed start still compares equal after it
    // was stored as text.
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, LetzteAbrechnung) "
                         "VALUES (%1, 1, %2, %3, %3)")
              .arg(n)
              .arg(aktiv ? 1 : 0)
              .arg(start, 0, 'f', 8));
}

void spieler(const TTestumgebung& u, int tisch, int nr, double stopp, int kategorie = 1)
{
    // Start and first start are fixed at noon and the name at 'X'. Six decimals suffice because
    // the stop times passed here are short literals or the whole-day value offene_stoppzeit.
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Startzeit, Urstartzeit, Stopzeit, Kategorie) "
                         "VALUES (%1, %2, 'X', 46372.5, 46372.5, %3, %4)")
              .arg(tisch)
              .arg(nr)
              .arg(stopp, 0, 'f', 6)
              .arg(kategorie));
}

void mitglied(const TTestumgebung& u, int nr, const QString& nachname, const QString& vorname, double austritt,
              double rabatt = 0)
{
    // %1 appears twice, so member 10 gets the picture path 'bild10.png', which mitgliederliste
    // reads back. One decimal is enough for Austritt since the tests pass whole days.
    u.sql(QStringLiteral("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Rabatt, Bildpfad) "
                         "VALUES (%1, '%2', '%3', %4, %5, 'bild%1.png')")
              .arg(nr)
              .arg(nachname, vorname)
              .arg(austritt, 0, 'f', 1)
              .arg(rabatt));
}

void wartend(const TTestumgebung& u, const QString& typ, int mitglied, const QString& name, double zeit)
{
    u.sql(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('%1', %2, '%3', %4)")
              .arg(typ)
              .arg(mitglied)
              .arg(name)
              .arg(zeit, 0, 'f', 6));
}

int anzahl(const TTestumgebung& u, const QString& sql)
{
    return u.wert(sql).toInt();
}
}

class tst_spieler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // init runs before each test function and before each data row. Without the reset, a
        // handover left in place by a mode that does not delete it would reach the next row, and
        // the user name set in one test would show up in another's log.
        programmwerte() = TProgrammwerte{};
        wartelisten_uebergabe().reset();
        gemeinsame_woerter() = TGemeinsameWoerter{};
    }
    void erster_gast_startet_tisch();
    void weiterer_spieler_laesst_start();
    void nummer_nach_hoechstem_data();
    void nummer_nach_hoechstem();
    void ohne_tisch_bleibt_nichts();
    void mitglied_mit_rabatt_auch_doppelt();
    void gast_prozente_begrenzt();
    void mitgliederliste_data();
    void mitgliederliste();
    void tischkopf();
    void moment_aus_pickern();
    void warteliste_nach_modus_data();
    void warteliste_nach_modus();
    void warteliste_nur_einmal();
    void warteliste_fehler_stoert_nicht();
    void entfernen_letzter_spieler_macht_frei_data();
    void entfernen_letzter_spieler_macht_frei();
    void entfernen_gestoppter_laesst_tisch_aktiv();
    void entfernen_mit_nein();
    void entfernen_fehler_laesst_alles();
    void logik_spricht_nicht_und_meldet_einmal();
    void korrigieren();
};

void tst_spieler::erster_gast_startet_tisch()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    // The first player turns an idle table into a running one: the row gets number 1, and table
    // start, LetzteAbrechnung and player start all take the one moment passed in.
    const TSpielerHinzugefuegt r = gast_hinzufuegen(3, "Eva", 10, jetzt_tage(), aufrufmodus::boden);
    QVERIFY(r.hinzugefuegt);
    QCOMPARE(r.Spieler, 1);
    QCOMPARE(r.aktivierung, TAktivierung::aktiviert);
    const std::vector<TSpielerzeile> zeilen = offene_spielerzeilen(3);
    QCOMPARE(zeilen.size(), size_t(1));
    const TSpielerzeile& z = zeilen.front();
    QCOMPARE(z.Name, QString("Eva"));
    QCOMPARE(z.Mitgliedsnummer, -1);
    QCOMPARE(z.Prozente, 10.0);
    QCOMPARE(z.Kategorie, 1);
    // A playing row has no empty stop time; it carries a far future date instead, so Stopzeit can
    // be compared as a plain number.
    QCOMPARE(z.Stopzeit, offene_stoppzeit);
    QCOMPARE(aus_tageszahl(z.Stopzeit), QDateTime(QDate(2999, 1, 1), QTime(0, 0)));
    QCOMPARE(z.Startzeit, jetzt_tage());
    QCOMPARE(z.Urstartzeit, jetzt_tage());
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 3").toDouble(), jetzt_tage());
    QCOMPARE(u.wert("SELECT LetzteAbrechnung FROM Tische WHERE Tischnummer = 3").toDouble(), jetzt_tage());
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 0.0);
    QCOMPARE(tischfarbe_ermitteln(3), TTischzustand::spielend);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_spieler::weiterer_spieler_laesst_start()
{
    TTestumgebung u(jetzt_test);
    // Half an hour earlier, 18:00. The second guest must get number 2 without moving this start,
    // or the rental time already running would be cut short.
    const double frueher = jetzt_tage() - 0.5 / 24;
    tisch(u, 4, true, frueher);
    spieler(u, 4, 1, offene_stoppzeit);
    const TSpielerHinzugefuegt r = gast_hinzufuegen(4, "Gast", 0, jetzt_tage(), aufrufmodus::boden);
    QCOMPARE(r.Spieler, 2);
    QCOMPARE(r.aktivierung, TAktivierung::war_aktiv);
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 4").toDouble(), frueher);
    QCOMPARE(anzahl_aktive_spieler(4), 2);
}

void tst_spieler::nummer_nach_hoechstem_data()
{
    QTest::addColumn<double>("stopp");
    QTest::addColumn<int>("kategorie");
    // In each case seven players exist and the next number is 8. Counting only playing rows would
    // give 1 in the first two cases and so reuse a number that a stopped or closed row still
    // holds.
    QTest::newRow("gestoppt") << 46372.6 << 1;
    QTest::newRow("abgerechnet") << 46372.6 << 5;
    QTest::newRow("spielend") << offene_stoppzeit << 1;
}

void tst_spieler::nummer_nach_hoechstem()
{
    QFETCH(double, stopp);
    QFETCH(int, kategorie);
    TTestumgebung u(jetzt_test);
    tisch(u, 5, kategorie == 1, 46372.5);
    for (int nr = 1; nr <= 7; ++nr)
        spieler(u, 5, nr, stopp, kategorie);
    spieler(u, 6, 12, offene_stoppzeit); // another table's numbers do not count
    QCOMPARE(gast_hinzufuegen(5, "", 0, jetzt_tage(), aufrufmodus::boden).Spieler, 8);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 5 AND Spieler = 8 AND Name = ''"), 1);
}

void tst_spieler::ohne_tisch_bleibt_nichts()
{
    TTestumgebung u(jetzt_test);
    // Table 9 was never inserted. The command reports this with one message, and no player row may
    // stay behind for a table that does not exist.
    const TSpielerHinzugefuegt r = gast_befehl(9, "Eva", 0, jetzt_tage(), aufrufmodus::boden);
    QVERIFY(!r.hinzugefuegt);
    QCOMPARE(r.aktivierung, TAktivierung::tisch_fehlt);
    QCOMPARE(u.dialoge.meldungen, QStringList{"Table not found to activate him !"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 0);
}

void tst_spieler::mitglied_mit_rabatt_auch_doppelt()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2);
    TMitglied m;
    m.Mitgliedsnummer = 17;
    m.Nachname = "Huber";
    m.Vorname = "Anna";
    m.Rabatt = 12.5;
    // The member is taken from the struct alone; the test puts no row into Mitglieder. Only the
    // surname becomes the player's name, and Rabatt becomes Prozente. The same member may hold two
    // seats, so the second call adds row 2.
    QCOMPARE(mitglied_hinzufuegen(2, m, jetzt_tage(), aufrufmodus::boden).Spieler, 1);
    QCOMPARE(mitglied_hinzufuegen(2, m, jetzt_tage(), aufrufmodus::boden).Spieler, 2);
    const std::vector<TSpielerzeile> zeilen = offene_spielerzeilen(2);
    QCOMPARE(zeilen.size(), size_t(2));
    for (const TSpielerzeile& z : zeilen) {
        QCOMPARE(z.Name, QString("Huber"));
        QCOMPARE(z.Mitgliedsnummer, 17);
        QCOMPARE(z.Prozente, 12.5);
    }
}

void tst_spieler::gast_prozente_begrenzt()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2);
    // Percentages are limited to 0 to 100 before they are stored: 140 becomes 100 and -5 becomes
    // 0.
    gast_hinzufuegen(2, "A", 140, jetzt_tage(), aufrufmodus::boden);
    gast_hinzufuegen(2, "B", -5, jetzt_tage(), aufrufmodus::boden);
    QCOMPARE(u.wert("SELECT Prozente FROM Tischspieler WHERE Name = 'A'").toDouble(), 100.0);
    QCOMPARE(u.wert("SELECT Prozente FROM Tischspieler WHERE Name = 'B'").toDouble(), 0.0);
}

void tst_spieler::mitgliederliste_data()
{
    QTest::addColumn<int>("ordnung");
    QTest::addColumn<QList<int>>("nummern");
    // Only 30 and 10 are still members: Adler comes before Zeller by name, while 10 comes before
    // 30 by number.
    QTest::newRow("nach Nachname") << int(TMitgliederordnung::nachname) << QList<int>{30, 10};
    QTest::newRow("nach Nummer") << int(TMitgliederordnung::mitgliedsnummer) << QList<int>{10, 30};
}

void tst_spieler::mitgliederliste()
{
    QFETCH(int, ordnung);
    QFETCH(QList<int>, nummern);
    TTestumgebung u(jetzt_test);
    const double heute = zu_tageszahl(jetzt_test.date());
    // Austritt is the first day without membership. At 18:30 today the value heute + 1 is still
    // ahead, whereas heute, midnight of this day, has passed.
    mitglied(u, 10, "Zeller", "Udo", heute + 1);
    mitglied(u, 20, "Berger", "Tom", heute);      // leaves today: no longer a member
    mitglied(u, 30, "Adler", "Eva", heute + 36500);
    mitglied(u, 40, "Abel", "Kai", heute - 3);
    QList<int> gelesen;
    for (const TMitglied& m : aktuelle_mitglieder(jetzt_tage(), TMitgliederordnung(ordnung)))
        gelesen << m.Mitgliedsnummer;
    QCOMPARE(gelesen, nummern);
    // The single lookup must follow the same rule as the list, so a member who left and a number
    // that was never stored both give no value.
    QVERIFY(aktuelles_mitglied(10, jetzt_tage()).has_value());
    QCOMPARE(aktuelles_mitglied(10, jetzt_tage())->Bildpfad, QString("bild10.png"));
    QVERIFY(!aktuelles_mitglied(20, jetzt_tage()).has_value());
    QVERIFY(!aktuelles_mitglied(99, jetzt_tage()).has_value());
}

void tst_spieler::tischkopf()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, 46372.75);
    // The header needs both the table and its type: a missing table and a type number without a
    // row each give no value.
    const std::optional<TTischkopf> k = tischkopf_lesen(3);
    QVERIFY(k.has_value());
    QCOMPARE(k->Tischtyp, QString("Pool"));
    QCOMPARE(k->Startzeit, 46372.75);
    QVERIFY(!tischkopf_lesen(4).has_value());
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (5, 77)"); // a type that does not exist
    QVERIFY(!tischkopf_lesen(5).has_value());
}

void tst_spieler::moment_aus_pickern()
{
    // yesterday 22:00: the date of one picker, the time of day of the other
    const double gestern = zu_tageszahl(QDate(2026, 12, 15));
    const double zweiundzwanzig = zu_tageszahl(QDateTime(QDate(2026, 12, 16), QTime(22, 0)));
    // 0.3 of a day is 07:12 and must be dropped from the first picker, just as the 16th must be
    // dropped from the second: 46371 plus 22 / 24 remains.
    QCOMPARE(aus_tageszahl(moment_aus(gestern + 0.3, zweiundzwanzig)), QDateTime(QDate(2026, 12, 15), QTime(22, 0)));
}

void tst_spieler::warteliste_nach_modus_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<bool>("als_mitglied");
    QTest::addColumn<bool>("geloescht");
    // An entry is deleted only when mode and person agree: mode 0 for a guest, mode 1 for a
    // member. Modes 2 and 3 leave the list alone with the persons given here.
    QTest::newRow("Gast in Modus 0") << 0 << false << true;
    QTest::newRow("Mitglied in Modus 0") << 0 << true << false;
    QTest::newRow("Mitglied in Modus 1") << 1 << true << true;
    QTest::newRow("Gast in Modus 1") << 1 << false << false;
    QTest::newRow("Gast vom Boden") << 2 << false << false;
    QTest::newRow("Mitglied ohne Modus") << 3 << true << false;
}

void tst_spieler::warteliste_nach_modus()
{
    QFETCH(int, modus);
    QFETCH(bool, als_mitglied);
    QFETCH(bool, geloescht);
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    wartend(u, "Pool", -1, "Eva", 46372.3);
    wartend(u, "Pool", 17, "Huber", 46372.4);
    wartelisten_uebergabe() = als_mitglied ? TWartelistenplatz{"Pool", 17, "Huber", 46372.4}
                                           : TWartelistenplatz{"Pool", -1, "Eva", 46372.3};
    TMitglied m;
    m.Mitgliedsnummer = 17;
    m.Nachname = "Huber";
    if (als_mitglied)
        mitglied_hinzufuegen(3, m, jetzt_tage(), modus);
    else
        gast_hinzufuegen(3, "Eva", 0, jetzt_tage(), modus);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Warteliste"), geloescht ? 1 : 2);
    const QString wer = als_mitglied ? "Huber" : "Eva";
    QCOMPARE(anzahl(u, QStringLiteral("SELECT COUNT(*) FROM Warteliste WHERE Name = '%1'").arg(wer)), geloescht ? 0 : 1);
    // The handover is used up together with the entry; when nothing was deleted it stays set.
    QCOMPARE(wartelisten_uebergabe().has_value(), !geloescht);
}

void tst_spieler::warteliste_nur_einmal()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    // two equal entries and a third person: each add in mode 0 may take only the handed-over row
    wartend(u, "Pool", -1, "Eva", 46372.3);
    wartend(u, "Pool", -1, "Eva", 46372.3);
    wartend(u, "Pool", -1, "Max", 46372.5);
    wartelisten_uebergabe() = TWartelistenplatz{"Pool", -1, "Eva", 46372.3};
    // The first call uses up the handover, so the second has none to act on. A delete by matching
    // fields alone would take both equal rows, which is why exactly one must remain.
    gast_hinzufuegen(3, "Eva", 0, jetzt_tage(), aufrufmodus::wartender_gast);
    gast_hinzufuegen(3, "Eva", 0, jetzt_tage(), aufrufmodus::wartender_gast);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Warteliste WHERE Name = 'Eva'"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Warteliste WHERE Name = 'Max'"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 3"), 2);
}

void tst_spieler::warteliste_fehler_stoert_nicht()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    wartend(u, "Pool", -1, "Eva", 46372.3);
    // The trigger makes each delete from the waiting list fail. That failure must neither undo the
    // new player row nor show a message; the entry simply stays in the list.
    u.sql("CREATE TRIGGER gesperrt BEFORE DELETE ON Warteliste BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    wartelisten_uebergabe() = TWartelistenplatz{"Pool", -1, "Eva", 46372.3};
    const TSpielerHinzugefuegt r = gast_hinzufuegen(3, "Eva", 0, jetzt_tage(), aufrufmodus::wartender_gast);
    QVERIFY(r.hinzugefuegt);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Warteliste"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 3"), 1);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_spieler::entfernen_letzter_spieler_macht_frei_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("aktion");
    // Only language 0 writes the German text; the other two cases use the English one. The
    // question text stays "delete" in all three.
    QTest::newRow("deutsch") << 0 << "Spieler wurde entfernt";
    QTest::newRow("englisch") << 1 << "cancel player";
    QTest::newRow("eigene Sprache") << 2 << "cancel player";
}

void tst_spieler::entfernen_letzter_spieler_macht_frei()
{
    QFETCH(int, sprache);
    QFETCH(QString, aktion);
    TTestumgebung u(jetzt_test);
    programmwerte().angemeldeter_benutzer = "Lena";
    tisch(u, 3);
    gast_hinzufuegen(3, "Eva", 0, jetzt_tage() - 0.01, aufrufmodus::boden);
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(entfernen_befehl(3, 1, "Spieler hinzufügen / entfernen", sprache), TEntfernen::entfernt_tisch_frei);
    QCOMPARE(u.dialoge.fragen, QStringList{"delete"});
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 0);
    QVERIFY(!u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
    // Freeing a table sets start and stop back to 0. QCOMPARE accepts only an exact zero here,
    // because its tolerance is relative to the value.
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 0.0);
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 0.0);
    QCOMPARE(tischfarbe_ermitteln(3), TTischzustand::frei);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 1);
    QCOMPARE(u.wert("SELECT Angestellter FROM Protokoll").toString(), QString("Lena"));
    QCOMPARE(u.wert("SELECT Tisch FROM Protokoll").toInt(), 3);
    QCOMPARE(u.wert("SELECT Fenster FROM Protokoll").toString(), QString("Spieler hinzufügen / entfernen"));
    QCOMPARE(u.wert("SELECT Aktion FROM Protokoll").toString(), aktion);
    // entfernen_befehl receives no time, so the log time comes from the clock that TTestumgebung
    // set to jetzt_test.
    QCOMPARE(u.wert("SELECT Zeit FROM Protokoll").toDouble(), jetzt_tage());
}

void tst_spieler::entfernen_gestoppter_laesst_tisch_aktiv()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, 46372.5);
    spieler(u, 3, 1, offene_stoppzeit);
    spieler(u, 3, 2, 46372.6);
    spieler(u, 3, 3, 46372.6, 5); // a closed row does not keep the table running
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(entfernen_befehl(3, 2, "F", 0), TEntfernen::entfernt);
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 3").toDouble(), 46372.5);
    QCOMPARE(tischfarbe_ermitteln(3), TTischzustand::spielend);
    // the last open row, even a playing one, ends the rental; the closed row stays
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(entfernen_befehl(3, 1, "F", 0), TEntfernen::entfernt_tisch_frei);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 3 AND Kategorie = 5"), 1);
    // a closed row cannot be removed here
    u.dialoge.antworten.enqueue(true);
    QCOMPARE(entfernen_befehl(3, 3, "F", 0), TEntfernen::nicht_gefunden);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 2);
}

void tst_spieler::entfernen_mit_nein()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, 46372.5);
    spieler(u, 3, 1, offene_stoppzeit);
    u.dialoge.antworten.enqueue(false);
    QCOMPARE(entfernen_befehl(3, 1, "F", 0), TEntfernen::abgelehnt);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 0);
    QVERIFY(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 3").toBool());
}

void tst_spieler::entfernen_fehler_laesst_alles()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, 46372.5);
    spieler(u, 3, 1, offene_stoppzeit);
    // Removing the last player deletes his row and also updates the table. The trigger blocks that
    // update, so the deletion and the log row must be rolled back with it; otherwise the table
    // would run on without a player.
    u.sql("CREATE TRIGGER gesperrt BEFORE UPDATE ON Tische BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    u.dialoge.antworten.enqueue(true);
    QVERIFY_THROWS_EXCEPTION(TDatenbankfehler, entfernen_befehl(3, 1, "F", 0));
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Tischspieler"), 1);
    QCOMPARE(anzahl(u, "SELECT COUNT(*) FROM Protokoll"), 0);
}

// Seating, removing and correcting never ask or show anything; each change
// of a table is announced once, a refused one not at all.
void tst_spieler::logik_spricht_nicht_und_meldet_einmal()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    const TSpielerHinzugefuegt fehlt = gast_hinzufuegen(9, "Eva", 0, jetzt_tage(), aufrufmodus::boden);
    QCOMPARE(fehlt.aktivierung, TAktivierung::tisch_fehlt);
    QVERIFY(spion.isEmpty());
    QVERIFY(gast_hinzufuegen(3, "Eva", 0, jetzt_tage() - 0.01, aufrufmodus::boden).hinzugefuegt);
    QCOMPARE(spion.size(), 1);
    // takeFirst also empties the spy, so the following isEmpty check concerns only the refused
    // correction.
    QCOMPARE(spion.takeFirst().at(0).toInt(), 3);

    // a stop before the start is refused with the moment limits' reason, and nothing changes
    const TErgebnis e = spielerzeile_korrigieren(3, 1, {"Eva", jetzt_tage() - 0.01, 0.0, jetzt_tage() - 0.02});
    // The values are name, start, percent and stop; the stop lies 14.4 minutes before the start.
    // The first detail in the result is the player's name.
    QCOMPARE(e.grund, int(zeitgrenzen::stop_vor_start));
    QCOMPARE(e.datum(0), QString("Eva"));
    QVERIFY(spion.isEmpty());
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 1").toDouble(), offene_stoppzeit);
    QVERIFY(spielerzeile_korrigieren(3, 1, {"Eva", jetzt_tage() - 0.01, 5.0, offene_stoppzeit}).ok());
    QCOMPARE(spion.size(), 1);
    spion.clear();

    // spieler_entfernen is the silent counterpart of entfernen_befehl: no answer is queued, and no
    // question may be recorded.
    QCOMPARE(spieler_entfernen(3, 1, "F", 0), TEntfernen::entfernt_tisch_frei);
    QCOMPARE(spion.size(), 1);
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QVERIFY(u.dialoge.fragen.isEmpty());
}

void tst_spieler::korrigieren()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, 46372.5);
    spieler(u, 3, 1, offene_stoppzeit);
    spieler(u, 3, 2, 46372.6, 5);
    // Name, start, percent and stop are replaced, but Urstartzeit keeps noon, the time the player
    // first sat down.
    spielerzeile_korrigieren(3, 1, {"Marta", 46372.45, 25.0, 46372.7});
    spielerzeile_korrigieren(3, 2, {"Nein", 1, 1, 1}); // closed rows are not the player window's
    const std::vector<TSpielerzeile> zeilen = offene_spielerzeilen(3);
    QCOMPARE(zeilen.size(), size_t(1));
    QCOMPARE(zeilen[0].Name, QString("Marta"));
    QCOMPARE(zeilen[0].Startzeit, 46372.45);
    QCOMPARE(zeilen[0].Prozente, 25.0);
    QCOMPARE(zeilen[0].Stopzeit, 46372.7);
    QCOMPARE(zeilen[0].Urstartzeit, 46372.5);
    QCOMPARE(u.wert("SELECT Name FROM Tischspieler WHERE Spieler = 2").toString(), QString("X"));
}

QTEST_GUILESS_MAIN(tst_spieler)
#include "tst_spieler.moc"
