/*
 * Exercises the rows that record who plays at a table, from adding and correcting them through
 * stopping, billing and closing to deleting old ones, along with the release of the table itself.
 * Each test builds a TTestumgebung at a fixed time, puts rows in with the raw SQL helpers, calls
 * the functions under test and reads the result back by function or by SQL. Times are day counts
 * held as doubles. A row is open with category 1 and closed with 5, and an open row still plays
 * while its stop time is offene_stoppzeit.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "core/datum.h"
#include "core/tischspieler.h"
#include "core/zeitgrenzen.h"
#include "testhilfe/testhilfe.h"

// Lets the data table of aendern() carry this type, since Qt Test handles its columns by meta
// type.
Q_DECLARE_METATYPE(TSpieleraenderung)

namespace {
const QDateTime jetzt_test(QDate(2026, 12, 16), QTime(18, 0));
// a function: the day count needs the date module's constants, set up after this file's
double jetzt_tage_lesen()
{
    return zu_tageszahl(jetzt_test);
}
// The unit of a day count is one day, so an hour is 1/24 and the 0.5 used further down is twelve
// hours.
const double stunde = 1.0 / 24.0;

// %3 occurs twice, so start fills both Startzeit and LetzteAbrechnung. 17 significant digits bring
// a double back unchanged from its text, which matters where a test compares at an exact boundary.
void tisch(TTestumgebung& u, int nummer, bool aktiv = false, double start = 0)
{
    u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Stopzeit, LetzteAbrechnung) "
                         "VALUES (%1, 1, %2, %3, 0, %3)")
              .arg(nummer)
              .arg(aktiv ? 1 : 0)
              .arg(start, 0, 'g', 17));
}

// Urstartzeit and Startzeit get the same value. The name goes between the quotes as it is, so it
// must not contain an apostrophe, nor a marker such as %5, which a later arg() call would replace.
void zeile(TTestumgebung& u, int tisch, int spieler, double start, double stop, int kategorie = 1,
           bool abrechnen = false, const QString& name = QStringLiteral("Eva"))
{
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Urstartzeit, Startzeit, Stopzeit, "
                         "Kategorie, Abrechnen) VALUES (%1, %2, '%3', %4, %4, %5, %6, %7)")
              .arg(tisch)
              .arg(spieler)
              .arg(name)
              .arg(start, 0, 'g', 17)
              .arg(stop, 0, 'g', 17)
              .arg(kategorie)
              .arg(abrechnen ? 1 : 0));
}

int zahl(TTestumgebung& u, const QString& sql)
{
    return u.wert(sql).toInt();
}
}

class tst_tischspieler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anfuegen_zaehlt_ueber_alle_kategorien();
    void aendern_data();
    void aendern();
    void aendern_geschlossene_zeile();
    void freigeben_data();
    void freigeben();
    void abrechnen_schliesst_nur_gewaehlte();
    void umleiten_und_stoppen_nur_spielende();
    void alte_zeilen_geben_tische_frei();
    void zaehlungen();
};

void tst_tischspieler::anfuegen_zaehlt_ueber_alle_kategorien()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 4);
    // Player 7 is already closed, yet the new row must become 8: the numbering goes on over closed
    // rows too, so a number is not given out twice at this table.
    zeile(u, 4, 7, jetzt_tage_lesen() - stunde, jetzt_tage_lesen(), int(TKategorie::geschlossen));
    TSpielerzeile neu;
    neu.Tisch = 4;
    neu.Name = "Max";
    neu.Mitgliedsnummer = 12;
    neu.Urstartzeit = jetzt_tage_lesen() - 2 * stunde;
    neu.Startzeit = jetzt_tage_lesen();
    neu.Prozente = 10;
    neu.Uebertrag = 4.5;
    neu.Laufzeituebertrag = 40;
    neu.Kategorie = int(TKategorie::geschlossen); // a new row always belongs to the open rental
    neu.Abrechnen = true;
    // The category and Abrechnen set above are overruled: the stored row is open and not chosen.
    // Its stop time is offene_stoppzeit, although neu never set one, while both carry-over values
    // and the earlier Urstartzeit are kept.
    QCOMPARE(spielerzeile_anfuegen(neu), 8);
    const std::optional<TSpielerzeile> z = spielerzeile_lesen(rudovavo(), 4, 8);
    QVERIFY(z);
    QCOMPARE(z->Name, QString("Max"));
    QCOMPARE(z->Mitgliedsnummer, 12);
    QCOMPARE(z->Urstartzeit, jetzt_tage_lesen() - 2 * stunde);
    QCOMPARE(z->Startzeit, jetzt_tage_lesen());
    QCOMPARE(z->Stopzeit, offene_stoppzeit);
    QCOMPARE(z->Prozente, 10.0);
    QCOMPARE(z->Kategorie, int(TKategorie::offen));
    QVERIFY(!z->Abrechnen);
    QCOMPARE(z->Uebertrag, 4.5);
    QCOMPARE(z->Laufzeituebertrag, 40);
    QVERIFY(z->spielt());
    QCOMPARE(hoechster_spieler(4), 8);
    // A table without rows gives 0, not an error.
    QCOMPARE(hoechster_spieler(5), 0);
}

// Row 1 of table 3: Eva, started an hour ago, playing. Member 7 exists.
void tst_tischspieler::aendern_data()
{
    // Each case sets just the fields to be corrected; the others stay unset and must leave the row
    // alone. The further columns hold the expected reason, with 0 for accepted, and the start and
    // stop times the row must have afterwards.
    QTest::addColumn<TSpieleraenderung>("aenderung");
    QTest::addColumn<int>("grund");
    QTest::addColumn<double>("start_danach");
    QTest::addColumn<double>("stop_danach");

    const double start = jetzt_tage_lesen() - stunde;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto a = [] { return TSpieleraenderung{}; };

    TSpieleraenderung t = a();
    // 40 characters are accepted but not kept in full: aendern() expects the first 30 of them.
    t.Name = QString(40, QLatin1Char('x'));
    QTest::newRow("name") << t << 0 << start << offene_stoppzeit;
    t = a();
    t.Startzeit = start - stunde;
    QTest::newRow("start frueher") << t << 0 << start - stunde << offene_stoppzeit;
    t = a();
    t.Stopzeit = jetzt_tage_lesen();
    QTest::newRow("stop nach dem start") << t << 0 << start << jetzt_tage_lesen();
    t = a();
    // A stop equal to the start is allowed, which gives a playing time of zero.
    t.Stopzeit = start;
    QTest::newRow("stop gleich start") << t << 0 << start << start;
    t = a();
    t.Stopzeit = start - 0.01;
    QTest::newRow("stop vor dem start") << t << int(zeitgrenzen::stop_vor_start) << start << offene_stoppzeit;
    t = a();
    // NaN compares as false with every number, so a bare "stop < start" would let it through. It
    // has to be refused like a stop before the start.
    t.Stopzeit = nan;
    QTest::newRow("stop keine zahl") << t << int(zeitgrenzen::stop_vor_start) << start << offene_stoppzeit;
    t = a();
    // Both ends change at once and have to be checked against each other: the start lies half a
    // day ahead, the stop is now.
    t.Startzeit = jetzt_tage_lesen() + 0.5;
    t.Stopzeit = jetzt_tage_lesen();
    QTest::newRow("start nach dem stop") << t << int(zeitgrenzen::stop_vor_start) << start << offene_stoppzeit;
    t = a();
    t.Startzeit = 0;
    QTest::newRow("start null") << t << int(zeitgrenzen::stop_vor_start) << start << offene_stoppzeit;
    t = a();
    t.Startzeit = nan;
    QTest::newRow("start keine zahl") << t << int(zeitgrenzen::stop_vor_start) << start << offene_stoppzeit;
    t = a();
    // Eleven days back is beyond the lower limit, and two days ahead, further down, is beyond the
    // upper one. Each limit has its own reason code, so the two must not be merged.
    t.Startzeit = jetzt_tage_lesen() - 11;
    QTest::newRow("start zu alt") << t << int(zeitgrenzen::zu_frueh) << start << offene_stoppzeit;
    t = a();
    t.Stopzeit = jetzt_tage_lesen() + 2;
    QTest::newRow("stop zu spaet") << t << int(zeitgrenzen::zu_spaet) << start << offene_stoppzeit;
    t = a();
    // The upper bound belongs to the valid range: 100 passes, while 100.5, -1 and infinity are
    // refused.
    t.Prozente = 100;
    QTest::newRow("prozente 100") << t << 0 << start << offene_stoppzeit;
    t = a();
    t.Prozente = 100.5;
    QTest::newRow("prozente zu hoch") << t << int(tischspieler::prozente_ungueltig) << start << offene_stoppzeit;
    t = a();
    t.Prozente = -1;
    QTest::newRow("prozente negativ") << t << int(tischspieler::prozente_ungueltig) << start << offene_stoppzeit;
    t = a();
    t.Prozente = std::numeric_limits<double>::infinity();
    QTest::newRow("prozente unendlich") << t << int(tischspieler::prozente_ungueltig) << start << offene_stoppzeit;
    t = a();
    t.Mitgliedsnummer = 7;
    QTest::newRow("mitglied") << t << 0 << start << offene_stoppzeit;
    t = a();
    // -1 marks a guest and needs no member row. 8 is a possible number without a row, and -2 is no
    // valid number at all, so these two are refused for different reasons.
    t.Mitgliedsnummer = -1;
    QTest::newRow("gast") << t << 0 << start << offene_stoppzeit;
    t = a();
    t.Mitgliedsnummer = 8;
    QTest::newRow("mitglied fehlt") << t << int(tischspieler::mitglied_fehlt) << start << offene_stoppzeit;
    t = a();
    t.Mitgliedsnummer = -2;
    QTest::newRow("mitglied ungueltig") << t << int(tischspieler::mitglied_ungueltig) << start << offene_stoppzeit;
}

void tst_tischspieler::aendern()
{
    QFETCH(TSpieleraenderung, aenderung);
    QFETCH(int, grund);
    QFETCH(double, start_danach);
    QFETCH(double, stop_danach);
    // The environment and its rows are built anew for each data row, so a correction made by one
    // case cannot reach the next.
    TTestumgebung u(jetzt_test);
    tisch(u, 3, true, jetzt_tage_lesen() - stunde);
    zeile(u, 3, 1, jetzt_tage_lesen() - stunde, offene_stoppzeit);
    u.sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname) VALUES (7, 'Huber')");

    const TErgebnis e = spielerzeile_aendern(3, 1, aenderung);
    QCOMPARE(e.grund, grund);
    const TSpielerzeile z = *spielerzeile_lesen(rudovavo(), 3, 1);
    QCOMPARE(z.Startzeit, start_danach);
    QCOMPARE(z.Stopzeit, stop_danach);
    if (grund != 0) {
        // nothing of a refused correction is written
        QCOMPARE(z.Name, QString("Eva"));
        // zeile() writes neither of these two columns, so 0 and -1 are what the row held before
        // the call.
        QCOMPARE(z.Prozente, 0.0);
        QCOMPARE(z.Mitgliedsnummer, -1);
        return;
    }
    // Only fields set in the correction are compared here; left(30) leaves a shorter name as it
    // is.
    if (aenderung.Name)
        QCOMPARE(z.Name, aenderung.Name->left(30));
    if (aenderung.Prozente)
        QCOMPARE(z.Prozente, *aenderung.Prozente);
    if (aenderung.Mitgliedsnummer)
        QCOMPARE(z.Mitgliedsnummer, *aenderung.Mitgliedsnummer);
}

// A closed row and a player number that does not exist, here 9, give the same reason, so a caller
// cannot tell them apart by it.
void tst_tischspieler::aendern_geschlossene_zeile()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 3);
    zeile(u, 3, 2, jetzt_tage_lesen() - stunde, jetzt_tage_lesen(), int(TKategorie::geschlossen));
    TSpieleraenderung a;
    a.Name = "Nein";
    QCOMPARE(spielerzeile_aendern(3, 2, a).grund, int(tischspieler::nicht_offen));
    QCOMPARE(spielerzeile_aendern(3, 9, a).grund, int(tischspieler::nicht_offen));
    QCOMPARE(u.wert("SELECT Name FROM Tischspieler WHERE Spieler = 2").toString(), QString("Eva"));
}

// What blocks a table is an open row, not a running clock: a player who has stopped but still has
// category 1 keeps it occupied, and it becomes free once there are just closed rows.
void tst_tischspieler::freigeben_data()
{
    QTest::addColumn<double>("stop");
    QTest::addColumn<int>("kategorie");
    QTest::addColumn<bool>("frei");
    QTest::newRow("spielt") << offene_stoppzeit << 1 << false;
    QTest::newRow("gestoppt, nicht abgerechnet") << jetzt_tage_lesen() << 1 << false;
    QTest::newRow("nur geschlossene zeilen") << jetzt_tage_lesen() << 5 << true;
}

void tst_tischspieler::freigeben()
{
    QFETCH(double, stop);
    QFETCH(int, kategorie);
    QFETCH(bool, frei);
    TTestumgebung u(jetzt_test);
    tisch(u, 6, true, jetzt_tage_lesen() - stunde);
    zeile(u, 6, 1, jetzt_tage_lesen() - stunde, stop, kategorie);
    QCOMPARE(tisch_freigeben_wenn_leer(6), frei);
    QCOMPARE(u.wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 6").toBool(), !frei);
    // Freeing also sets the start time back to 0; a refused call leaves the old start in place.
    QCOMPARE(u.wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 6").toDouble(), frei ? 0.0 : jetzt_tage_lesen() - stunde);
    QCOMPARE(mietstand_lesen(6).Aktiv, !frei);
    QCOMPARE(zahl(u, "SELECT COUNT(*) FROM Tischspieler"), 1); // rows are never deleted by freeing
}

// The four rows cover playing and chosen, stopped and chosen, playing but not chosen, and already
// closed. Closing must take the first two, stopped or not, and must not count the fourth again
// although it is marked as chosen.
void tst_tischspieler::abrechnen_schliesst_nur_gewaehlte()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 2, true, jetzt_tage_lesen() - stunde);
    zeile(u, 2, 1, jetzt_tage_lesen() - stunde, offene_stoppzeit, 1, true);
    zeile(u, 2, 2, jetzt_tage_lesen() - stunde, jetzt_tage_lesen() - 0.01, 1, true);
    zeile(u, 2, 3, jetzt_tage_lesen() - stunde, offene_stoppzeit, 1, false);
    zeile(u, 2, 4, jetzt_tage_lesen() - 2 * stunde, jetzt_tage_lesen() - stunde, 5, true);
    // Stores the amount and the stop time but leaves the row open, which is why the next call
    // still counts player 1 and returns 2.
    spieler_abgerechnet_schreiben(2, 1, 6.5, jetzt_tage_lesen());
    QCOMPARE(gewaehlte_offene_schliessen(2), 2);
    // Players 1 and 2 plus row 4, which was closed from the start.
    QCOMPARE(zahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5"), 3);
    QCOMPARE(u.wert("SELECT Betrag FROM Tischspieler WHERE Spieler = 1").toDouble(), 6.5);
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 1").toDouble(), jetzt_tage_lesen());
    QVERIFY(!tisch_freigeben_wenn_leer(2)); // player 3 still plays
    // Marks the remaining open row of player 3, so the second closing returns 1 and nothing holds
    // the table any longer.
    offene_abrechnen_setzen(2, true);
    QCOMPARE(gewaehlte_offene_schliessen(2), 1);
    QVERIFY(tisch_freigeben_wenn_leer(2));
    QVERIFY(!mietstand_lesen(2).Aktiv);
}

// Stopping and closing by choice must reach just the players who are still playing. C is chosen as
// well but has stopped before, so its row shows whether a function takes too much.
void tst_tischspieler::umleiten_und_stoppen_nur_spielende()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 1, true, jetzt_tage_lesen() - stunde);
    zeile(u, 1, 1, jetzt_tage_lesen() - stunde, offene_stoppzeit, 1, false, "A");
    zeile(u, 1, 2, jetzt_tage_lesen() - stunde, offene_stoppzeit, 1, false, "B");
    zeile(u, 1, 3, jetzt_tage_lesen() - stunde, jetzt_tage_lesen() - 0.01, 1, true, "C");
    spielende_abrechnen_waehlen(1); // stopped rows are not chosen by "all"
    // A and B are newly chosen and C was chosen by the setup, which makes 3.
    QCOMPARE(zahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Abrechnen"), 3);
    spieler_abrechnen_setzen(1, 2, false);
    QCOMPARE(gewaehlte_spielende_spielerzeilen(1).size(), size_t(1));
    QCOMPARE(gewaehlte_spielende_spielerzeilen(1).front().Name, QString("A"));
    // Only A is both chosen and playing. C keeps its earlier stop time, otherwise its playing time
    // would grow by 0.01 days.
    QCOMPARE(gewaehlte_spieler_stoppen(1, jetzt_tage_lesen()), 1);
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 1").toDouble(), jetzt_tage_lesen());
    QCOMPARE(u.wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 3").toDouble(), jetzt_tage_lesen() - 0.01);
    spieler_abrechnen_setzen(1, 2, true);
    // B is chosen again and still plays, so it is the one row closed. A and C have stopped and
    // stay open, which leaves two open rows and nobody playing.
    QCOMPARE(gewaehlte_spielende_schliessen(1, jetzt_tage_lesen()), 1);
    QCOMPARE(zahl(u, "SELECT Kategorie FROM Tischspieler WHERE Spieler = 2"), 5);
    QCOMPARE(zahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5"), 1);
    QCOMPARE(offene_spielerzeilen(1).size(), size_t(2));
    QVERIFY(spielende_spielerzeilen(1).empty());
    QVERIFY(hat_gestoppte_spieler(1));
    QVERIFY(!hat_aktive_spieler(1));
    offene_abrechnen_setzen(1, false);
    QCOMPARE(zahl(u, "SELECT COUNT(*) FROM Tischspieler WHERE Abrechnen AND Kategorie = 1"), 0);
}

// The limit is ten days back and the old rows start twelve days back. One old row goes from each
// table, three in total, and a table is freed only if no open row is left on it.
void tst_tischspieler::alte_zeilen_geben_tische_frei()
{
    TTestumgebung u(jetzt_test);
    const double alt = jetzt_tage_lesen() - 12;
    tisch(u, 1, true, alt); // only old open rows: freed
    zeile(u, 1, 1, alt, offene_stoppzeit);
    tisch(u, 2, true, alt); // an old and a new open row: keeps running
    zeile(u, 2, 1, alt, offene_stoppzeit);
    zeile(u, 2, 2, jetzt_tage_lesen() - stunde, offene_stoppzeit);
    tisch(u, 3, true, jetzt_tage_lesen() - stunde); // an old closed row only: not touched
    zeile(u, 3, 1, alt, alt + stunde, 5);
    zeile(u, 3, 2, jetzt_tage_lesen() - stunde, offene_stoppzeit);
    const TAltzeilen r = alte_spielerzeilen_loeschen(jetzt_tage_lesen() - 10);
    QCOMPARE(r.geloescht, 3);
    // Lists the tables that lost an open row, including table 2, which keeps running because of
    // its second player. Table 3 lost just a closed row and is missing here.
    QCOMPARE(r.tische, (std::vector<int>{1, 2}));
    QVERIFY(!mietstand_lesen(1).Aktiv);
    QCOMPARE(mietstand_lesen(1).Startzeit, 0.0);
    QVERIFY(mietstand_lesen(2).Aktiv);
    QVERIFY(mietstand_lesen(3).Aktiv);
}

void tst_tischspieler::zaehlungen()
{
    TTestumgebung u(jetzt_test);
    tisch(u, 5, true, jetzt_tage_lesen() - stunde);
    zeile(u, 5, 1, jetzt_tage_lesen() - stunde, offene_stoppzeit);
    zeile(u, 5, 2, jetzt_tage_lesen() - stunde, offene_stoppzeit);
    zeile(u, 5, 3, jetzt_tage_lesen() - 2 * stunde, jetzt_tage_lesen() - stunde, 5);
    // A row without times: it must not count as playing or stopped, and spielzeiten_lesen() leaves
    // it out, giving 3 of the 4 rows.
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit) VALUES (5, 4, NULL, NULL)");
    QCOMPARE(anzahl_aktive_spieler(5), 2);
    QVERIFY(hat_offene_spieler(5));
    QVERIFY(!hat_gestoppte_spieler(5));
    QCOMPARE(spielzeiten_lesen(rudovavo(), 5).size(), size_t(3));
    TSpieleranzahlAbfrage vorbereitet(rudovavo(), 5);
    // The prepared query and the plain function must agree before, at and after the moment when
    // player 3 stops and the two others start.
    for (double t : {jetzt_tage_lesen() - 1.5 * stunde, jetzt_tage_lesen() - stunde, jetzt_tage_lesen()}) {
        QCOMPARE(vorbereitet.anzahl(t), spieleranzahl(rudovavo(), 5, t));
    }
    // Both ends of a playing time count as inside: two players start at this instant and one
    // stops, so the result is 3, and later it is 2.
    QCOMPARE(spieleranzahl(rudovavo(), 5, jetzt_tage_lesen() - stunde), 3); // the closed row counts at its stop
    QCOMPARE(spieleranzahl(rudovavo(), 5, jetzt_tage_lesen()), 2);
    u.sql("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname) VALUES (7, 'Huber')");
    // Row 3 is closed, so the member has rows but is not playing; giving row 1 the same number
    // changes that.
    u.sql("UPDATE Tischspieler SET Mitgliedsnummer = 7 WHERE Spieler = 3");
    QVERIFY(!mitglied_spielt(7));
    QVERIFY(mitglied_hat_spielerzeilen(7));
    u.sql("UPDATE Tischspieler SET Mitgliedsnummer = 7 WHERE Spieler = 1");
    QVERIFY(mitglied_spielt(7));
}

QTEST_GUILESS_MAIN(tst_tischspieler)
#include "tst_tischspieler.moc"
