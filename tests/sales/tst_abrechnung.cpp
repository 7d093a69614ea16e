/*
 * Bills players and articles of one table through abrechnen() and checks the returned TAbrechnung
 * against the rows left in the test database. A test sets precision and tariff, adds players and
 * articles, builds a request with auftrag() and runs it, so the setup must come first. Receipts
 * land in bons, dialogs in u->dialoge and light switching in a TLichtprotokoll, which lets the
 * tests also prove that something did not happen. init() and cleanup() give each test and each
 * data row its own environment and unhook the recorders afterwards. Previews and refused requests
 * are checked by comparing abbild() before and after the run.
 */
#include <limits>
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "floor/lichtgeraet.h"
#include "floor/spielerbewegen.h"
#include "floor/tischdienste.h"
#include "sales/abrechnung.h"
#include "testhilfe/kurze_sperre.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// The billing run against a real database: the amounts, every record a real
// run writes, and what a preview, a partial bill and the options change.
class tst_abrechnung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void beispiel_ganzer_tisch();
    void vorschau_schreibt_nichts();
    void teilabrechnung();
    // Qt Test calls the _data slot first and then runs the slot of the same name once per row,
    // with init() and cleanup() around each row. A row therefore sees nothing that an earlier row
    // wrote.
    void mindestbetrag_data();
    void mindestbetrag();
    void uebertrag();
    void gleiche_artikel_eine_zeile_data();
    void gleiche_artikel_eine_zeile();
    void artikelrabatt_nur_rabattfaehig();
    void essen_nicht_archivieren();
    void nichts_gewaehlt();
    void ohne_drinks();
    void gestoppter_spieler();
    void licht_data();
    void licht();
    void kein_tarif();
    void artikel_fehlt();
    void mitglieder_minuten();
    void rechnung_an_den_drucker();
    void mindestbetrag_ueber_teile_data();
    void mindestbetrag_ueber_teile();
    void nur_artikel_ohne_mindestbetrag();
    void rabatt_je_einheit_gerundet();
    void zeitpunkt_abgelehnt_data();
    void zeitpunkt_abgelehnt();
    void spielerfeld_abgelehnt_data();
    void spielerfeld_abgelehnt();
    void monatsrabatt_ab_abrechnungszeitpunkt();
    void umgeleitet_mit_prozenten();
    void umleiten_und_abrechnen_warten_auf_sperre();
    void einstellungen_aus_dem_auftrag();
    void einmal_gemeldet_data();
    void einmal_gemeldet();
    void bon_nicht_gedruckt();

private:
    // Rebuilt by init() and dropped by cleanup(). The test clock, the database and the recorded
    // dialogs are reached through it, so nothing may use it outside a running test.
    std::unique_ptr<TTestumgebung> u;
    // Its address is handed to bondrucker_setzen(), so init() resets it by assignment in place.
    // Moving it into a shorter-lived object would leave the registered pointer dangling.
    TBonprotokoll bons;
};

namespace {
// Builds the usual request for the fixture's table, with bis as the bill moment. Articles and
// settings are read right here, so am_tisch() and changes to programmwerte() must come before the
// call or the request misses them.
TAbrechnungsauftrag auftrag(double bis, bool vorschau = false, bool mit_artikeln = true)
{
    TAbrechnungsauftrag a;
    a.tisch = tischnr;
    a.bis = bis;
    a.vorschau = vorschau;
    // Without this step the article list stays empty and the run bills no articles, even if some
    // are booked on the table.
    if (mit_artikeln)
        a.artikel = artikellinien_lesen(tischnr);
    a.einstellungen = TAbrechnungseinstellungen::aus_programmwerten(sprache_lesen());
    return a;
}

// QVariant::toInt() gives 0 for a null or unreadable value, so an expected 0 is best asked for
// with COUNT(*).
int zahl(TTestumgebung& u, const QString& sql)
{
    return u.wert(sql).toInt();
}

// Every minute costs 0.05 per player, whatever the number of players.
void fuenf_cent_tisch(double mindestkosten = 0)
{
    // The four hourly rates are for one to four players, shared among them: 3.00 / 60, 6.00 / 2 /
    // 60, 9.00 / 3 / 60 and 12.00 / 4 / 60 are all 0.05. Amounts in the tests then follow from the
    // minutes alone.
    tisch_anlegen(3.00, 6.00, 9.00, 12.00, mindestkosten);
}

// Stands in for the light hardware and keeps each switch as text in call order, for example "ein
// 3" for connection 3 switched on. A test can compare the whole list, which also catches an extra
// or repeated switch.
class TLichtprotokoll : public TLichtgeraet
{
public:
    void licht_ein(int anschluss) override { schaltungen << QStringLiteral("ein %1").arg(anschluss); }
    void licht_aus(int anschluss) override { schaltungen << QStringLiteral("aus %1").arg(anschluss); }
    QStringList schaltungen;
};
}

// The clock stands at 21:00 on the fixture's day. Entry dates written by a run come out as 21:00,
// while the bill moment comes from the request, so the two can be told apart whenever a test bills
// at another time.
void tst_abrechnung::init()
{
    u = std::make_unique<TTestumgebung>(QDateTime(tag, QTime(21, 0)));
    bons = TBonprotokoll{};
    // Registered after bons is reset, so receipts and a prepared answer from the test before
    // cannot leak into this one.
    bondrucker_setzen(&bons);
    // Off by default; licht() is the test that turns it on, after registering its own recorder.
    lichtautomatik_setzen(false);
}

// Qt Test runs this even when a check failed and left the test early. The pointers have to be
// cleared here because licht() registers a local object that is gone once the test returns.
void tst_abrechnung::cleanup()
{
    bondrucker_setzen(nullptr);
    lichtgeraet_setzen(nullptr);
    u.reset();
}

// One full run checked record by record: the result, the bill, its player details, the closed
// player rows, the statistics, the freed table and the scratch tables.
void tst_abrechnung::beispiel_ganzer_tisch()
{
    // precision 15, grace 5; A alone from 20:00, B joins at 20:07, both billed at 20:40
    genauigkeit_setzen(15, 5);
    // One player pays 6.00 an hour, which is 0.10 a minute; two share 8.40, which is 0.07 a minute
    // each.
    tisch_anlegen(6.00, 8.40, 8.40, 8.40);
    spieler_anlegen(1, "Anna", tz(20, 0));
    spieler_anlegen(2, "Ben", tz(20, 7));
    // Created after the setup and just before the run, so the count at the end holds only signals
    // sent from here on.
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);

    const TAbrechnung e = abrechnen(auftrag(tz(20, 40)));

    QCOMPARE(e.status, TAbrechnungsstatus::fertig);
    QVERIFY(e.alle_gewaehlt);
    QCOMPARE(int(e.spieler.size()), 2);
    // The amount fits 10 minutes at 0.10 plus 30 at 0.07, which is 3.10 for 40 minutes or 0.0775
    // on average; 45 charged minutes at that average are 3.4875, rounded to 3.49.
    QCOMPARE(e.spieler[0].Betrag, 3.49);
    // 45 minutes at 0.07. The stay was 33 minutes, so the charged time is longer than Laufzeit,
    // which keeps the real minutes.
    QCOMPARE(e.spieler[1].Betrag, 3.15);
    QCOMPARE(e.spieler[0].Laufzeit, 40);
    QCOMPARE(e.spieler[1].Laufzeit, 33);
    QCOMPARE(e.betragtisch, 6.64);
    QCOMPARE(e.betrag, 6.64);
    // 10 + 30 / 2 + 33 / 2 = 41.5: shared minutes are divided by the number of players, so the
    // table is not counted twice.
    QCOMPARE(e.tischminuten, 41.5);
    QVERIFY(e.tisch_frei);
    QVERIFY(e.Detailfolge > 0);

    // the bill
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischabrechnung"), 1);
    QCOMPARE(u->wert("SELECT Tischnummer FROM Tischabrechnung").toInt(), tischnr);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 6.64);
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 0.0);
    QCOMPARE(u->wert("SELECT Abgerechnet FROM Tischabrechnung").toInt(), 0);
    QCOMPARE(u->wert("SELECT Startzeit FROM Tischabrechnung").toDouble(), tz(20, 0));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischabrechnung").toDouble(), tz(20, 40));
    // The entry date is the test clock, 21:00, not the bill moment 20:40 that the line above
    // expects as Stopzeit.
    QCOMPARE(u->wert("SELECT Einschreibdatum FROM Tischabrechnung").toDouble(), tz(21, 0));
    // Detailfolge ties the bill to its rows in Detailsspieler, so the stored number must be the
    // one the run returned.
    QCOMPARE(u->wert("SELECT Detailfolge FROM Tischabrechnung").toInt(), e.Detailfolge);
    // its players
    QCOMPARE(zahl(*u, QStringLiteral("SELECT COUNT(*) FROM Detailsspieler WHERE Detailfolge = %1").arg(e.Detailfolge)), 2);
    QCOMPARE(u->wert("SELECT Betrag FROM Detailsspieler WHERE Spieler = 2").toDouble(), 3.15);
    QCOMPARE(u->wert("SELECT Laufzeit FROM Detailsspieler WHERE Spieler = 2").toInt(), 33);
    QCOMPARE(u->wert("SELECT Startzeit FROM Detailsspieler WHERE Spieler = 2").toDouble(), tz(20, 7));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Detailsspieler WHERE Spieler = 2").toDouble(), tz(20, 40));
    QCOMPARE(u->wert("SELECT Abrechnungsdatum FROM Detailsspieler WHERE Spieler = 2").toDouble(), tz(21, 0));
    // the player rows are closed with their rent and charged end
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 5"), 2);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischspieler WHERE Spieler = 1").toDouble(), 3.49);
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 1").toDouble(), tz(20, 40));
    // statistics: 10 minutes alone, 30 shared by two, 33 shared by two: 41.5, rounded to the even 42
    QCOMPARE(u->wert("SELECT Laufzeitmin FROM Tischstat WHERE Tischnummer = 5").toInt(), 42);
    // the table is free again
    QCOMPARE(u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 5").toInt(), 0);
    QCOMPARE(u->wert("SELECT Startzeit FROM Tische WHERE Tischnummer = 5").toDouble(), 0.0);
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tische WHERE Tischnummer = 5").toDouble(), 0.0);
    // the scratch tables hold what the receipt prints
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischspielertemporaer"), 2);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischspielertemporaer WHERE Spieler = 1").toDouble(), 3.49);
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(geaendert.at(0).at(0).toInt(), tischnr);
    QVERIFY(u->dialoge.meldungen.isEmpty());
}

// A preview calculates the same figures as a real run and fills the scratch tables, but leaves the
// records in abbild() as they were.
void tst_abrechnung::vorschau_schreibt_nichts()
{
    // Must be set before auftrag(), which passes it on in the request's settings; it is what makes
    // the end receipt appear in bons.endbons below.
    programmwerte().optionen.cb_printendcard = true;
    genauigkeit_setzen(1, 0);
    fuenf_cent_tisch(5.00);
    mitglied_anlegen(7, "Meier", true);
    spieler_anlegen(1, "Anna", tz(20, 0));
    // After the stop time come the member number and the percentage: member 7 with 10 % off.
    spieler_anlegen(2, "Meier", tz(20, 0), offene_stoppzeit, 7, 10);
    spieler_anlegen(3, "Carl", tz(20, 0), tz(20, 30));
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50, true);
    lager_anlegen(100, 20, true);
    am_tisch(100, "Cola", 2);
    // Taken after all the setup, so a difference later can only come from the run.
    const QStringList vorher = abbild();

    TAbrechnungsauftrag a = auftrag(tz(20, 40), true);
    a.rechnung_drucken = true;
    const TAbrechnung e = abrechnen(a);

    QCOMPARE(e.status, TAbrechnungsstatus::fertig);
    // Anna 2.00, Meier 2.00 less 10 % = 1.80, Carl 1.50: 5.30, above the minimum
    QCOMPARE(e.betragtisch, 5.30);
    QCOMPARE(e.drinksundsnacks, 5.00);
    QCOMPARE(e.betrag, 10.30);
    QCOMPARE(abbild(), vorher);
    // The scratch tables are checked apart from the snapshot because a preview does write them:
    // three players and one article line.
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischspielertemporaer"), 3);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Artikelpositionentemporaer"), 1);
    // A preview prints no bill although rechnung_drucken is set, yet the end receipt does go out.
    QVERIFY(bons.rechnungen.empty());
    QCOMPARE(bons.endbons, std::vector<int>{tischnr});
}

// Bills two of three players first and the last one later, to show when the minimum charge applies
// and when the table becomes free.
void tst_abrechnung::teilabrechnung()
{
    genauigkeit_setzen(1, 0);
    fuenf_cent_tisch(5.00);
    spieler_anlegen(1, "Anna", tz(20, 0));
    spieler_anlegen(2, "Ben", tz(20, 0));
    // The trailing false leaves Carl unselected for billing. The -1 before it means no member, and
    // the zeros stand for percentage, carried amount and carried minutes.
    spieler_anlegen(3, "Carl", tz(20, 0), offene_stoppzeit, -1, 0, 0, 0, false);

    const TAbrechnung erste = abrechnen(auftrag(tz(20, 24)));
    QVERIFY(!erste.alle_gewaehlt);
    QVERIFY(!erste.mindestkosten_angewendet);
    // Two players for 24 minutes at 0.05 make 2.40. That is under the minimum of 5.00 and still
    // not raised, because Carl is not on this bill.
    QCOMPARE(erste.betragtisch, 2.40);
    QVERIFY(!erste.tisch_frei);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 2.40);
    QCOMPARE(u->wert("SELECT Kategorie FROM Tischspieler WHERE Spieler = 3").toInt(), 1);
    // A player who is not billed keeps his open stop time and his Kategorie, so his time goes on
    // running for the next bill.
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischspieler WHERE Spieler = 3").toDouble(), offene_stoppzeit);
    QCOMPARE(u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 5").toInt(), 1);
    QCOMPARE(tischfarbe_ermitteln(tischnr), TTischzustand::spielend);
    // no statistics row yet for the third player, but for the two billed
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischstat"), 1);

    // the third alone later: now he is the whole table, so the minimum applies
    // to the rental: 2.40 were billed before, 2.60 make it up to 5.00
    alle_abrechnen_setzen(tischnr, true);
    const TAbrechnung zweite = abrechnen(auftrag(tz(20, 30)));
    QVERIFY(zweite.alle_gewaehlt);
    // mietsumme holds only this part's own rent, 30 minutes at 0.05. The top-up to the minimum
    // shows in betragtisch alone.
    QCOMPARE(zweite.mietsumme, 1.50);
    QCOMPARE(zweite.frueher_abgerechnet, 2.40);
    QCOMPARE(zweite.betragtisch, 2.60);
    QVERIFY(zweite.tisch_frei);
    // Each bill gets its own Detailfolge. With a shared number the count of one detail row below
    // would also take in the first two players.
    QVERIFY(zweite.Detailfolge != erste.Detailfolge);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischabrechnung"), 2);
    QCOMPARE(zahl(*u, QStringLiteral("SELECT COUNT(*) FROM Detailsspieler WHERE Detailfolge = %1").arg(zweite.Detailfolge)), 1);
    QCOMPARE(u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 5").toInt(), 0);
}

// The rows differ in grace time, in minutes played and in whether both players are on the bill.
// The minimum is 5.00 in each of them.
void tst_abrechnung::mindestbetrag_data()
{
    QTest::addColumn<int>("nichtigkeit");
    QTest::addColumn<int>("minuten_a");
    QTest::addColumn<int>("minuten_b");
    QTest::addColumn<bool>("beide");
    QTest::addColumn<double>("miete");
    QTest::addColumn<double>("tisch");
    // 1.20 + 1.30 at 0.05 per minute
    QTest::newRow("raised to the minimum") << 0 << 24 << 26 << true << 2.50 << 5.00;
    QTest::newRow("raised with a grace time") << 5 << 24 << 26 << true << 2.50 << 5.00;
    // With a grace time of 5, stays of 3 and 4 minutes cost nothing and the minimum must not turn
    // that into 5.00. The next row has no grace time, and there a rent of 0 is raised.
    QTest::newRow("all within the grace time stay 0") << 5 << 3 << 4 << true << 0.0 << 0.0;
    QTest::newRow("no grace time: 0 is raised too") << 0 << 0 << 0 << true << 0.0 << 5.00;
    QTest::newRow("partial bill: no minimum") << 0 << 24 << 26 << false << 1.20 << 1.20;
}

void tst_abrechnung::mindestbetrag()
{
    QFETCH(int, nichtigkeit);
    QFETCH(int, minuten_a);
    QFETCH(int, minuten_b);
    QFETCH(bool, beide);
    QFETCH(double, miete);
    QFETCH(double, tisch);
    genauigkeit_setzen(1, nichtigkeit);
    fuenf_cent_tisch(5.00);
    const double bis = tz(20, 30);
    // Starts are counted back from the bill moment, so 24 and 26 minutes end together at 20:30 and
    // cost 1.20 and 1.30.
    spieler_anlegen(1, "Anna", bis - minuten_a * eine_minute, bis);
    spieler_anlegen(2, "Ben", bis - minuten_b * eine_minute, offene_stoppzeit, -1, 0, 0, 0, beide);

    const TAbrechnung e = abrechnen(auftrag(bis));
    QCOMPARE(e.mietsumme, miete);
    QCOMPARE(e.betragtisch, tisch);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), tisch);
    // The flag must be set exactly when the table total differs from the rent, so it stays false
    // for the row that ends at 0.00 and for the partial bill.
    QCOMPARE(e.mindestkosten_angewendet, tisch != miete);
}

// A player who moved brings an amount and minutes from the old table. Both are added to totals but
// kept apart from the rent earned here.
void tst_abrechnung::uebertrag()
{
    genauigkeit_setzen(1, 0);
    fuenf_cent_tisch();
    spieler_anlegen(1, "Moved", tz(20, 0), offene_stoppzeit, -1, 0, 2.40, 30);

    const TAbrechnung e = abrechnen(auftrag(tz(20, 22)));
    // 22 minutes at 0.05 are 1.10, and the carried 2.40 makes 3.50.
    QCOMPARE(e.betragtisch, 3.50);
    const TAbgerechneterSpieler& s = e.spieler.at(0);
    QCOMPARE(s.Uebertrag, 2.40);
    QCOMPARE(s.Betrag, 1.10);
    // 30 carried minutes plus 22 played here. Unlike Betrag, Laufzeit does include the carried
    // part.
    QCOMPARE(s.Laufzeit, 52);
    QCOMPARE(u->wert("SELECT Uebertrag FROM Detailsspieler").toDouble(), 2.40);
    QCOMPARE(u->wert("SELECT Betrag FROM Detailsspieler").toDouble(), 1.10);
    QCOMPARE(u->wert("SELECT Laufzeit FROM Detailsspieler").toInt(), 52);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischspieler").toDouble(), 1.10);

    // whole cents stored, not the binary sum 0.30000000000000004
    u->sql("DELETE FROM Tischabrechnung");
    spieler_anlegen(2, "Short", tz(21, 0), offene_stoppzeit, -1, 0, 0.10);
    abrechnen(auftrag(tz(21, 4)));
    // Compared inside SQL on purpose: QCOMPARE on doubles allows a tiny difference and would
    // accept 0.30000000000000004 as well. The amount is 4 minutes at 0.05 plus 0.10 carried.
    QCOMPARE(u->wert("SELECT Betrag = 0.3 FROM Tischabrechnung").toInt(), 1);
}

void tst_abrechnung::gleiche_artikel_eine_zeile_data()
{
    QTest::addColumn<int>("vorher");
    QTest::addColumn<int>("rest"); // -1: row deleted
    QTest::newRow("all three billed: row deleted") << 3 << -1;
    QTest::newRow("three of five billed") << 5 << 2;
}

// Repeated article lines in a request are merged into one bill line with a quantity, and the same
// quantity is taken off the table's position and the stock.
void tst_abrechnung::gleiche_artikel_eine_zeile()
{
    QFETCH(int, vorher);
    QFETCH(int, rest);
    fuenf_cent_tisch();
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50, false, "B");
    artikel_anlegen(200, "Wasser", 10, 1.80);
    lager_anlegen(100, 10, true);
    lager_anlegen(200, 10, false);
    am_tisch(100, "Cola", vorher);
    am_tisch(200, "Wasser", 1);

    TAbrechnungsauftrag a = auftrag(tz(20, 10), false, false);
    // Cola is listed three times with Wasser in between, so merging must not rely on equal lines
    // standing next to each other.
    a.artikel = {{100, "Cola"}, {200, "Wasser"}, {100, "Cola"}, {100, "Cola"}};
    const TAbrechnung e = abrechnen(a);

    // 3 x 2.50 + 1.80 = 9.30.
    QCOMPARE(e.drinksundsnacks, 9.30);
    QCOMPARE(int(e.artikel.size()), 2);
    QCOMPARE(e.artikel[0].Artikel, QString("Cola"));
    QCOMPARE(e.artikel[0].Menge, 3);
    // Betrag of an article line is the price of one unit; the quantity stands in Menge.
    QCOMPARE(e.artikel[0].Betrag, 2.50);
    QCOMPARE(e.artikel[0].MWST, QString("B"));
    QCOMPARE(e.artikel[0].Gruppe, QString("Getränke"));
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Detailartikel WHERE Artikel = 'Cola'"), 1);
    QCOMPARE(zahl(*u, "SELECT Menge FROM Detailartikel WHERE Artikel = 'Cola'"), 3);
    QCOMPARE(u->wert("SELECT Gruppe FROM Detailartikel WHERE Artikel = 'Cola'").toString(), QString("Getränke"));
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 9.30);
    // A position that reaches 0 is deleted rather than kept with quantity 0; with five booked and
    // three billed, two remain.
    if (rest < 0)
        QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Artikel = 100"), 0);
    else
        QCOMPARE(zahl(*u, "SELECT Menge FROM Artikelpositionen WHERE Artikel = 100"), rest);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Artikelpositionen WHERE Artikel = 200"), 0);
    // stock only where it is managed
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 100").toDouble(), 7.0);
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 200").toDouble(), 10.0);
}

void tst_abrechnung::artikelrabatt_nur_rabattfaehig()
{
    fuenf_cent_tisch();
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50, true);
    artikel_anlegen(200, "Bier", 10, 3.65, false);
    am_tisch(100, "Cola", 2);
    am_tisch(200, "Bier", 1);

    TAbrechnungsauftrag a = auftrag(tz(20, 10));
    // The discount is given for the whole request, but only Cola was set up as open to discounts.
    a.artikelrabatt = 10;
    const TAbrechnung e = abrechnen(a);

    // 2 x 2.25 + 3.65
    QCOMPARE(e.drinksundsnacks, 8.15);
    QCOMPARE(int(e.artikel.size()), 2);
    // ordered by discount, then name
    QCOMPARE(e.artikel[0].Artikel, QString("Bier"));
    QCOMPARE(e.artikel[0].Rabatt, 0.0);
    QCOMPARE(e.artikel[0].Betrag, 3.65);
    QCOMPARE(e.artikel[1].Artikel, QString("Cola"));
    QCOMPARE(e.artikel[1].Rabatt, 10.0);
    QCOMPARE(e.artikel[1].Betrag, 2.25);
    QCOMPARE(u->wert("SELECT Rabatt FROM Detailartikel WHERE Artikel = 'Cola'").toDouble(), 10.0);
    QCOMPARE(u->wert("SELECT Betrag FROM Detailartikel WHERE Artikel = 'Cola'").toDouble(), 2.25);
}

// With this setting the article sum is kept out of the stored bill, while the customer still pays
// it and sees it on the receipt.
void tst_abrechnung::essen_nicht_archivieren()
{
    u->sql("UPDATE Kennzahlen SET Essennichtarchivieren = 1");
    fuenf_cent_tisch();
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50);
    am_tisch(100, "Cola", 2);
    spieler_anlegen(1, "Anna", tz(20, 0));

    TAbrechnungsauftrag a = auftrag(tz(20, 10));
    a.rechnung_drucken = true;
    const TAbrechnung e = abrechnen(a);
    QCOMPARE(e.drinksundsnacks, 5.00);
    // 10 minutes at 0.05 plus 5.00 for the articles: betrag is what is due now, not what is
    // stored.
    QCOMPARE(e.betrag, 5.50);
    // The field for the stored sum is separate from drinksundsnacks, so the receipt can show 5.00
    // while the bill row holds 0.00.
    QCOMPARE(e.drinksundsnacks_gespeichert, 0.0);
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 0.0);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 0.50);
    // the details and the printed bill keep the real articles
    QCOMPARE(zahl(*u, "SELECT Menge FROM Detailartikel"), 2);
    QCOMPARE(int(bons.rechnungen.size()), 1);
    QCOMPARE(bons.rechnungen[0].drinksundsnacks, 5.00);
}

void tst_abrechnung::nichts_gewaehlt()
{
    fuenf_cent_tisch(5.00);
    spieler_anlegen(1, "Anna", tz(20, 0), offene_stoppzeit, -1, 0, 0, 0, false);
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50);
    am_tisch(100, "Cola", 2);

    // The second false leaves the articles out of the request. An empty selection is no error: the
    // run ends as fertig and writes a bill of 0.00, without the minimum of 5.00.
    const TAbrechnung e = abrechnen(auftrag(tz(20, 30), false, false));
    QCOMPARE(e.status, TAbrechnungsstatus::fertig);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischabrechnung"), 1);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 0.0);
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 0.0);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Detailsspieler"), 0);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Detailartikel"), 0);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischstat"), 0);
    QCOMPARE(zahl(*u, "SELECT Kategorie FROM Tischspieler"), 1);
    QCOMPARE(zahl(*u, "SELECT Menge FROM Artikelpositionen"), 2);
    QCOMPARE(u->wert("SELECT Aktiv FROM Tische WHERE Tischnummer = 5").toInt(), 1);
}

void tst_abrechnung::ohne_drinks()
{
    fuenf_cent_tisch();
    spieler_anlegen(1, "Anna", tz(20, 0));
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50);
    lager_anlegen(100, 10, true);
    am_tisch(100, "Cola", 2);

    TAbrechnungsauftrag a = auftrag(tz(20, 10));
    // auftrag() has already put the Cola in the request; this flag must override that list,
    // leaving position and stock untouched.
    a.ohne_drinks = true;
    const TAbrechnung e = abrechnen(a);
    QCOMPARE(e.drinksundsnacks, 0.0);
    QCOMPARE(e.betrag, 0.50);
    QVERIFY(e.artikel.empty());
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 0.0);
    QCOMPARE(zahl(*u, "SELECT Menge FROM Artikelpositionen"), 2);
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar").toDouble(), 10.0);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Detailartikel"), 0);
    // the table keeps its articles: aqua
    QCOMPARE(tischfarbe_ermitteln(tischnr), TTischzustand::artikel);
}

// A player stopped earlier pays up to his own stop, while the bill as a whole carries the bill
// moment.
void tst_abrechnung::gestoppter_spieler()
{
    fuenf_cent_tisch();
    spieler_anlegen(1, "Anna", tz(21, 0), tz(21, 30));
    u->uhr.setzen(QDateTime(tag, QTime(22, 5)));

    const TAbrechnung e = abrechnen(auftrag(tz(22, 0)));
    QCOMPARE(e.spieler.at(0).Stopzeit, tz(21, 30));
    // 21:00 to 21:30 at 0.05. Counting up to the bill moment at 22:00 would give 3.00.
    QCOMPARE(e.spieler.at(0).Betrag, 1.50);
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischspieler").toDouble(), tz(21, 30));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Detailsspieler").toDouble(), tz(21, 30));
    QCOMPARE(u->wert("SELECT Stopzeit FROM Tischabrechnung").toDouble(), tz(22, 0));
}

// "3" in the expected texts is the Anschluss that licht() writes to the table, not a table number.
void tst_abrechnung::licht_data()
{
    QTest::addColumn<bool>("automatik");
    QTest::addColumn<bool>("zweiter_spielt_weiter");
    QTest::addColumn<QStringList>("schaltungen");
    QTest::newRow("last player billed: off") << true << false << QStringList{"aus 3"};
    QTest::newRow("one still playing: on") << true << true << QStringList{"ein 3"};
    QTest::newRow("no automatic light") << false << false << QStringList{};
}

void tst_abrechnung::licht()
{
    QFETCH(bool, automatik);
    QFETCH(bool, zweiter_spielt_weiter);
    QFETCH(QStringList, schaltungen);
    TLichtprotokoll licht;
    lichtgeraet_setzen(&licht);
    lichtautomatik_setzen(automatik);
    fuenf_cent_tisch();
    u->sql("UPDATE Tische SET Anschluss = 3 WHERE Tischnummer = 5");
    spieler_anlegen(1, "Anna", tz(20, 0));
    // Negated because the last argument selects the player for billing: one who plays on is not
    // selected.
    spieler_anlegen(2, "Ben", tz(20, 0), offene_stoppzeit, -1, 0, 0, 0, !zweiter_spielt_weiter);

    abrechnen(auftrag(tz(20, 30)));
    QCOMPARE(licht.schaltungen, schaltungen);
    // a preview switches nothing
    licht.schaltungen.clear();
    // In the row where Ben played on, he is now selected too, so a real run would leave nobody
    // playing. The preview must still switch nothing.
    alle_abrechnen_setzen(tischnr, true);
    abrechnen(auftrag(tz(20, 30), true));
    QVERIFY(licht.schaltungen.isEmpty());
}

// Type 99 has no tariff here, so the run must stop before it writes anything and report the reason
// in its result.
void tst_abrechnung::kein_tarif()
{
    u->sql("INSERT INTO Tische (Tischnummer, TypNr, Aktiv) VALUES (5, 99, 1)");
    spieler_anlegen(1, "Anna", tz(20, 0));
    const QStringList vorher = abbild();
    const TAbrechnung e = abrechnen(auftrag(tz(20, 30)));
    QCOMPARE(e.status, TAbrechnungsstatus::kein_tarif);
    // Messages are turned into text by the caller in a chosen language, here 1 for English. The
    // run itself opens no dialog, as the next check shows.
    QCOMPARE(abrechnung_meldungen(e, 1), QStringList{"Tablerent does not exist !"});
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QCOMPARE(abbild(), vorher);
}

// An article without a record does not stop the bill: the line stays with the name from the
// request, a price of 0.00 and tax code "A", and a message tells the number.
void tst_abrechnung::artikel_fehlt()
{
    fuenf_cent_tisch();
    TAbrechnungsauftrag a = auftrag(tz(20, 10));
    a.artikel = {{555, "Alt"}};
    const TAbrechnung e = abrechnen(a);
    QCOMPARE(abrechnung_meldungen(e, 1), QStringList{"article nr. :555 not found !"});
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QCOMPARE(e.drinksundsnacks, 0.0);
    QCOMPARE(int(e.artikel.size()), 1);
    QCOMPARE(e.artikel[0].Artikel, QString("Alt"));
    QCOMPARE(e.artikel[0].MWST, QString("A"));
    QCOMPARE(e.artikel[0].Betrag, 0.0);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Detailartikel WHERE Artikel = 'Alt'"), 1);
}

void tst_abrechnung::mitglieder_minuten()
{
    fuenf_cent_tisch();
    mitglied_anlegen(7, "Meier", true);
    // Member 8 has a subscription at 6.00 an hour instead of the discount of member 7.
    mitglied_anlegen(8, "Abo", false, true, 6.00);
    spieler_anlegen(1, "Meier", tz(20, 0), offene_stoppzeit, 7);
    spieler_anlegen(2, "Abo", tz(20, 0), offene_stoppzeit, 8);
    spieler_anlegen(3, "Gast", tz(20, 0));

    const TAbrechnung vorschau = abrechnen(auftrag(tz(21, 0), true));
    // The preview already knows the subscription but must not record minutes, or the real run
    // after it would count them twice.
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Monatsrabatt"), 0);
    QCOMPARE(vorschau.spieler.at(1).ABO, QString("A"));

    const TAbrechnung e = abrechnen(auftrag(tz(21, 0)));
    // only the member without subscription records his minutes
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Monatsrabatt"), 1);
    QCOMPARE(zahl(*u, "SELECT Mitglied FROM Monatsrabatt"), 7);
    // The 60 minutes from 20:00 to 21:00 are recorded for member 7 alone; the guest and the
    // subscriber leave no row.
    QCOMPARE(zahl(*u, "SELECT Spielzeit FROM Monatsrabatt"), 60);
    QCOMPARE(u->wert("SELECT Spieldatum FROM Monatsrabatt").toDouble(), tz(21, 0));
    QCOMPARE(e.spieler.at(0).ABO, QString());
    QCOMPARE(e.spieler.at(1).ABO, QString("A"));
    // 6.00 per hour shared by three players
    QCOMPARE(e.spieler.at(1).Betrag, 2.00);
    QCOMPARE(e.spieler.at(1).Monatsrabatt, 0.0);
    QCOMPARE(u->wert("SELECT ABO FROM Tischspielertemporaer WHERE Spieler = 2").toString(), QString("A"));
}

void tst_abrechnung::rechnung_an_den_drucker()
{
    // Set before auftrag() so that the currency reaches the receipt through the request's
    // settings.
    programmwerte().waehrung = QStringLiteral("EUR");
    fuenf_cent_tisch();
    spieler_anlegen(1, "Moved", tz(20, 0), offene_stoppzeit, -1, 0, 2.40, 30);
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50);
    am_tisch(100, "Cola", 1);

    TAbrechnungsauftrag a = auftrag(tz(20, 22));
    a.rechnung_drucken = true;
    a.rechnung_auf_bildschirm = true;
    a.tischlabel = QStringLiteral("Tisch Nr.");
    a.uebertrag_titel = QStringLiteral("Uebertrag");
    abrechnen(a);

    QCOMPARE(int(bons.rechnungen.size()), 1);
    const TRechnungsbon& b = bons.rechnungen[0];
    QCOMPARE(b.tisch, tischnr);
    QCOMPARE(b.tischlabel, QString("Tisch Nr."));
    QCOMPARE(b.waehrung, QString("EUR"));
    QCOMPARE(b.betragtisch, 3.50);
    QCOMPARE(b.drinksundsnacks, 2.50);
    // 2.40 carried plus 1.10 for 22 minutes makes 3.50 for the table, and one Cola adds 2.50.
    QCOMPARE(b.betrag, 6.00);
    // The receipt shows the bill moment 20:22, not the test clock at 21:00.
    QCOMPARE(b.moment, tz(20, 22));
    QVERIFY(b.bildschirm);
    QCOMPARE(int(b.spieler.size()), 1);
    QCOMPARE(b.spieler[0].Uebertrag, 2.40);
    QCOMPARE(int(b.artikel.size()), 1);
    // no end receipt unless the option asks for it
    QVERIFY(bons.endbons.empty());
}

// The minimum counts for the whole rental, so the last part adds only what earlier parts and its
// own rent leave missing: 5.00 - 2.00 = 3.00 in the second row.
void tst_abrechnung::mindestbetrag_ueber_teile_data()
{
    QTest::addColumn<int>("minuten_erst");
    QTest::addColumn<int>("minuten_rest");
    QTest::addColumn<double>("erst");
    QTest::addColumn<double>("rest"); // the last part's table total
    // at 0.05 a minute against a minimum of 5.00
    QTest::newRow("4.50 then 3.40: the rental earned more than the minimum") << 90 << 68 << 4.50 << 3.40;
    QTest::newRow("2.00 then 1.00: 2.00 are missing") << 40 << 20 << 2.00 << 3.00;
    QTest::newRow("5.00 then 0.00: nothing is missing") << 100 << 0 << 5.00 << 0.00;
}

void tst_abrechnung::mindestbetrag_ueber_teile()
{
    QFETCH(int, minuten_erst);
    QFETCH(int, minuten_rest);
    QFETCH(double, erst);
    QFETCH(double, rest);
    genauigkeit_setzen(1, 0);
    const double start = tz(18, 0);
    // The start is passed on because it marks the rental: the sum at the end finds the bills
    // belonging together by their Startzeit.
    tisch_anlegen(3.00, 6.00, 9.00, 12.00, 5.00, start);
    spieler_anlegen(1, "Anna", start, start + minuten_erst * eine_minute);
    spieler_anlegen(2, "Ben", start, start + minuten_rest * eine_minute, -1, 0, 0, 0, false);
    // a bill of an earlier rental of the same table does not count
    mit("INSERT INTO Tischabrechnung (Tischnummer, Betrag, DrinksundSnacks, Abgerechnet, Startzeit, Stopzeit) "
        "VALUES (?, 4.0, 0, 0, ?, ?)",
        {tischnr, tz(12, 0), tz(13, 0)});
    // Ben is not selected yet, so this part carries only the first player's rent and no minimum.
    const TAbrechnung a = abrechnen(auftrag(tz(20, 0)));
    QCOMPARE(a.betragtisch, erst);
    alle_abrechnen_setzen(tischnr, true);
    const TAbrechnung b = abrechnen(auftrag(tz(20, 0)));
    QVERIFY(b.alle_gewaehlt);
    QCOMPARE(b.betragtisch, rest);
    // 17 significant digits bring the double back unchanged from the SQL text; fewer could miss
    // the equal comparison. The expected sums are 7.90, 5.00 and 5.00 for the three rows.
    QCOMPARE(u->wert(QStringLiteral("SELECT SUM(Betrag) FROM Tischabrechnung WHERE Startzeit = %1").arg(start, 0, 'g', 17))
                 .toDouble(),
             std::max(5.0, erst + b.mietsumme));
}

void tst_abrechnung::nur_artikel_ohne_mindestbetrag()
{
    // drinks only, nobody at the table: no minimum charge is added
    genauigkeit_setzen(1, 0);
    fuenf_cent_tisch(5.00);
    // Turns the table into an idle one with no start time. Billing its articles must still work.
    u->sql("UPDATE Tische SET Aktiv = 0, Startzeit = 0");
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50);
    am_tisch(100, "Cola", 1);
    const TAbrechnung e = abrechnen(auftrag(tz(20, 30)));
    QCOMPARE(e.status, TAbrechnungsstatus::fertig);
    QVERIFY(!e.mindestkosten_angewendet);
    QCOMPARE(e.betragtisch, 0.0);
    QCOMPARE(e.betrag, 2.50);
    QCOMPARE(u->wert("SELECT Betrag FROM Tischabrechnung").toDouble(), 0.0);
}

void tst_abrechnung::rabatt_je_einheit_gerundet()
{
    // 3 x 0.25 at 50 %: each unit 0.125 rounds to the even 0.12, so 0.36 (not 0.38 from 0.375)
    fuenf_cent_tisch();
    gruppe_anlegen(10, "Snacks");
    artikel_anlegen(100, "Bonbon", 10, 0.25, true);
    am_tisch(100, "Bonbon", 3);
    TAbrechnungsauftrag a = auftrag(tz(20, 10));
    // 0.125 has an exact binary form, so this is a true tie and shows the rounding rule rather
    // than a representation error.
    a.artikelrabatt = 50;
    const TAbrechnung e = abrechnen(a);
    QCOMPARE(e.drinksundsnacks, 0.36);
    QCOMPARE(u->wert("SELECT DrinksundSnacks FROM Tischabrechnung").toDouble(), 0.36);
}

// The limits are measured against the start of the player at 20:00 and the test clock at 21:00,
// and they hold for previews too.
void tst_abrechnung::zeitpunkt_abgelehnt_data()
{
    QTest::addColumn<double>("bis");
    QTest::addColumn<bool>("vorschau");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("before the start") << tz(19, 59) << false << "before the start of Anna";
    QTest::newRow("before the start, preview") << tz(19, 0) << true << "before the start of Anna";
    QTest::newRow("31.12.9999") << zu_tageszahl(QDateTime(QDate(9999, 12, 31), QTime(23, 0))) << false
                                << "too far ahead";
    QTest::newRow("two days ahead, preview") << tz(20, 0) + 2 << true << "too far ahead";
    // Not-a-number compares false with any limit, so a plain "greater than" check would let it
    // pass; the row pins that it is refused.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << "too far ahead";
}

// A refused moment leaves the database as it was, returns no players and gives exactly one
// message.
void tst_abrechnung::zeitpunkt_abgelehnt()
{
    QFETCH(double, bis);
    QFETCH(bool, vorschau);
    QFETCH(QString, meldung);
    sprache_schreiben(1);
    fuenf_cent_tisch();
    spieler_anlegen(1, "Anna", tz(20, 0));
    const QStringList vorher = abbild();
    const TAbrechnung e = abrechnen(auftrag(bis, vorschau));
    QCOMPARE(e.status, TAbrechnungsstatus::zeit_ungueltig);
    const QStringList meldungen = abrechnung_meldungen(e, 1);
    QCOMPARE(meldungen.size(), 1);
    QVERIFY2(meldungen[0].contains(meldung), qPrintable(meldungen[0]));
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QCOMPARE(abbild(), vorher);
    QVERIFY(e.spieler.empty());
    // a moment just inside the limits is billed
    QCOMPARE(abrechnen(auftrag(tz(20, 0) + 0.9)).status, TAbrechnungsstatus::fertig);
}

void tst_abrechnung::monatsrabatt_ab_abrechnungszeitpunkt()
{
    // The 30 days are counted back from the bill moment, not from the
    // player's start: a record 30 days before the middle of the stay is out.
    genauigkeit_setzen(1, 0);
    fuenf_cent_tisch();
    mit("INSERT INTO Spielsatz (Stundensatz1, Stundensatz2, Stundensatz3, Rabatt1, Rabatt2, Rabatt3) "
        "VALUES (10, 20, 30, 5, 10, 15)");
    mitglied_anlegen(7, "Meier", true);
    // The record lies 30 days before 21:00. Counted back from the bill moment 22:00 it is an hour
    // too old; counted from the start at 20:00 it would fall inside. Its 1801 minutes are just
    // over the 30 hours of the highest step.
    mit("INSERT INTO Monatsrabatt (Spielzeit, Mitglied, Spieldatum) VALUES (1801, 7, ?)", {tz(21, 0) - 30});
    spieler_anlegen(1, "Meier", tz(20, 0), offene_stoppzeit, 7);
    const TAbrechnung e = abrechnen(auftrag(tz(22, 0), true));
    QCOMPARE(e.spieler.at(0).Monatsrabatt, 0.0);
    QCOMPARE(e.betragtisch, 6.00); // 120 minutes at 0.05, nothing off
}

void tst_abrechnung::umgeleitet_mit_prozenten()
{
    // A guest with 10 % moved after 40 minutes at 6.00 an hour keeps the 10 %
    // at the new table and carries 3.60; the next 20 minutes cost 1.80.
    genauigkeit_setzen(1, 0);
    tisch_anlegen(6.00, 6.00, 6.00, 6.00, 0, tz(20, 0));
    mit("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Abrechnungsart) VALUES (6, ?, 0, 0, 2)", {typnr});
    spieler_anlegen(1, "Gast", tz(20, 0), offene_stoppzeit, -1, 10);
    // The move asks a question, so the answer must be queued before the call.
    u->dialoge.antworten.enqueue(true);
    const TUmleitungsbericht b = spieler_umleiten(tischnr, 6, 0, tz(20, 40), {}, 1);
    QVERIFY(b.ergebnis == TUmleitung::umgeleitet);
    QCOMPARE(u->wert("SELECT Prozente FROM Tischspieler WHERE Tisch = 6").toDouble(), 10.0);
    // 40 minutes at 0.10 are 4.00, less 10 % is 3.60. The discount is already in the carried
    // amount and must not be taken off again at the next bill.
    QCOMPARE(u->wert("SELECT Uebertrag FROM Tischspieler WHERE Tisch = 6").toDouble(), 3.60);
    TAbrechnungsauftrag a = auftrag(tz(21, 0));
    // auftrag() is made for the fixture's table, so the table is replaced and the article list
    // read from there is emptied.
    a.tisch = 6;
    a.artikel.clear();
    alle_abrechnen_setzen(6, true);
    const TAbrechnung e = abrechnen(a);
    QCOMPARE(e.spieler.size(), size_t(1));
    QCOMPARE(e.spieler[0].Betrag, 1.80);
    QCOMPARE(e.spieler[0].Uebertrag, 3.60);
    // 3.60 carried plus 20 minutes at 0.10 less 10 %, which is 1.80.
    QCOMPARE(e.betragtisch, 5.40);
}

void tst_abrechnung::umleiten_und_abrechnen_warten_auf_sperre()
{
    // Another connection writes for a moment: a move and a bill wait for it instead of failing.
    genauigkeit_setzen(1, 0);
    tisch_anlegen(6.00, 6.00, 6.00, 6.00, 0, tz(20, 0));
    mit("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, Abrechnungsart) VALUES (6, ?, 0, 0, 2)", {typnr});
    spieler_anlegen(1, "Anna", tz(20, 0));
    spieler_anlegen(2, "Ben", tz(20, 0), offene_stoppzeit, -1, 0, 0, 0, false);
    u->dialoge.antworten.enqueue(true);
    {
        TKurzeSperre sperre(u->db().databaseName(), 400);
        // Confirms that the other connection really holds the lock; otherwise the move would
        // succeed without having had to wait.
        QVERIFY(sperre.gesperrt());
        QVERIFY(spieler_umleiten(tischnr, 6, 0, tz(20, 40), {}, 1).ergebnis == TUmleitung::umgeleitet);
    }
    // Only Anna was selected, so she alone moves and Ben is left for the second bill. The lock
    // object has gone out of scope by now.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = 6").toInt(), 1);
    {
        TKurzeSperre sperre(u->db().databaseName(), 400);
        QVERIFY(sperre.gesperrt());
        alle_abrechnen_setzen(tischnr, true);
        QCOMPARE(abrechnen(auftrag(tz(20, 50))).status, TAbrechnungsstatus::fertig);
    }
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
    QVERIFY(u->dialoge.meldungen.isEmpty());
}

// Each row expects its own message, so a value refused for another reason than the intended one
// fails the test. The field travels as an int and is cast back to TSpielerfeld.
void tst_abrechnung::spielerfeld_abgelehnt_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("start in 1899") << int(TSpielerfeld::Startzeit) << QVariant(0.5) << "too far back";
    QTest::newRow("start eleven days back") << int(TSpielerfeld::Startzeit) << QVariant(tz(20, 0) - 11)
                                            << "too far back";
    QTest::newRow("stop in 9999") << int(TSpielerfeld::Stopzeit)
                                  << QVariant(zu_tageszahl(QDateTime(QDate(9999, 1, 1), QTime(0, 0))))
                                  << "too far ahead";
    QTest::newRow("no such member") << int(TSpielerfeld::Mitgliedsnummer) << QVariant(999) << "no member";
    QTest::newRow("member number below -1") << int(TSpielerfeld::Mitgliedsnummer) << QVariant(-5) << "not valid";
    QTest::newRow("stop before the start") << int(TSpielerfeld::Stopzeit) << QVariant(tz(19, 0))
                                           << "The stop must not lie before the start.";
    QTest::newRow("start not a moment") << int(TSpielerfeld::Startzeit) << QVariant(QString("abc"))
                                        << "The start must lie before the stop.";
}

// A refused value must leave all records in abbild() unchanged; after that a valid one is accepted
// on the same row.
void tst_abrechnung::spielerfeld_abgelehnt()
{
    QFETCH(int, feld);
    QFETCH(QVariant, wert);
    QFETCH(QString, meldung);
    fuenf_cent_tisch();
    spieler_anlegen(1, "Anna", tz(20, 0));
    mitglied_anlegen(7, "Meier", false);
    const QStringList vorher = abbild();
    const TErgebnis e = spielerfeld_setzen(tischnr, 1, TSpielerfeld(feld), wert);
    QVERIFY(!e);
    const QString grund = spielerfeld_text(e, TSpielerfeld(feld), 1);
    QVERIFY2(grund.contains(meldung), qPrintable(grund));
    QCOMPARE(abbild(), vorher);
    // a member that exists is taken
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QVERIFY(spielerfeld_setzen(tischnr, 1, TSpielerfeld::Mitgliedsnummer, 7).ok());
    QCOMPARE(u->wert("SELECT Mitgliedsnummer FROM Tischspieler").toInt(), 7);
    // the floor hears of the corrected row once
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(geaendert.at(0).at(0).toInt(), tischnr);
}

void tst_abrechnung::einstellungen_aus_dem_auftrag()
{
    // Language, currency and the end receipt come with the request; a run
    // neither reads nor writes the per-user store.
    registry()->remove(reg_sprache);
    // The program values are the opposite of what the request carries, EUR against CHF and no end
    // receipt against one, so the results show which source was used.
    programmwerte().waehrung = QStringLiteral("EUR");
    programmwerte().optionen.cb_printendcard = false;
    fuenf_cent_tisch();
    spieler_anlegen(1, "Anna", tz(20, 0));
    // Built by hand because auftrag() reads the stored language and the program values, the very
    // sources this test has to keep out.
    TAbrechnungsauftrag a;
    a.tisch = tischnr;
    a.bis = tz(20, 30);
    a.vorschau = false;
    a.rechnung_drucken = true;
    a.einstellungen.sprache = 0;
    a.einstellungen.waehrung = QStringLiteral("CHF");
    a.einstellungen.endbon_drucken = true;
    QStringList texte;
    // The first callback collects the progress texts and the second does nothing. texte is
    // captured by reference and has to outlive the call.
    const TAbrechnung e = abrechnen(a, rudovavo(), {[&texte](int, const QString& t) { texte << t; }, [] {}});
    QCOMPARE(e.status, TAbrechnungsstatus::fertig);
    QVERIFY(!texte.isEmpty());
    // Language 0 in the request gives German texts although no language is stored.
    QCOMPARE(texte.last(), QString("Spieler werden abgerechnet"));
    QCOMPARE(int(bons.rechnungen.size()), 1);
    QCOMPARE(bons.rechnungen[0].waehrung, QString("CHF"));
    QCOMPARE(bons.endbons, std::vector<int>{tischnr});
    QVERIFY(!registry()->contains(reg_sprache));
}

void tst_abrechnung::einmal_gemeldet_data()
{
    QTest::addColumn<bool>("vorschau");
    QTest::addColumn<bool>("mit_tarif");
    QTest::addColumn<int>("tischmeldungen");
    QTest::addColumn<int>("abrechnungsmeldungen");
    QTest::newRow("real run") << false << true << 1 << 1;
    QTest::newRow("preview") << true << true << 0 << 0;
    QTest::newRow("no tariff") << false << false << 0 << 0;
}

// Two players are billed together, yet each of the two signals may come once per run, not once per
// player. A preview or a refused run sends none.
void tst_abrechnung::einmal_gemeldet()
{
    // The floor and the open day's list learn of a written bill once, from the run itself.
    QFETCH(bool, vorschau);
    QFETCH(bool, mit_tarif);
    QFETCH(int, tischmeldungen);
    QFETCH(int, abrechnungsmeldungen);
    if (mit_tarif)
        fuenf_cent_tisch();
    else
        u->sql("INSERT INTO Tische (Tischnummer, TypNr, Aktiv) VALUES (5, 99, 1)");
    spieler_anlegen(1, "Anna", tz(20, 0));
    spieler_anlegen(2, "Ben", tz(20, 0));
    QSignalSpy tisch(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);
    QSignalSpy abrechnungen(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);
    abrechnen(auftrag(tz(20, 30), vorschau));
    QCOMPARE(tisch.count(), tischmeldungen);
    // The signal's argument is read only if one was expected, since at(0) on an empty list is not
    // allowed.
    if (tischmeldungen > 0)
        QCOMPARE(tisch.at(0).at(0).toInt(), tischnr);
    QCOMPARE(abrechnungen.count(), abrechnungsmeldungen);
}

void tst_abrechnung::bon_nicht_gedruckt()
{
    // A receipt that did not come out is told, and the bill stays written.
    fuenf_cent_tisch();
    spieler_anlegen(1, "Anna", tz(20, 0));
    // Set in the test itself, after init() has reset bons. Both receipts of this run get the
    // failure as their answer.
    bons.antwort = TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QStringLiteral("Papier leer")});
    TAbrechnungsauftrag a = auftrag(tz(20, 30));
    a.rechnung_drucken = true;
    a.einstellungen.endbon_drucken = true;
    const TAbrechnung e = abrechnen(a);
    QCOMPARE(e.status, TAbrechnungsstatus::fertig);
    QCOMPARE(zahl(*u, "SELECT COUNT(*) FROM Tischabrechnung"), 1);
    QCOMPARE(int(bons.rechnungen.size()), 1);
    // The failed bill receipt does not keep the end receipt from being tried.
    QCOMPARE(bons.endbons, std::vector<int>{tischnr});
    const QString text = QStringLiteral("The receipt was not printed.\nPapier leer");
    // One message for each of the two receipts. The extra parentheses keep the preprocessor from
    // reading the comma in the list as a further macro argument.
    QCOMPARE(abrechnung_meldungen(e, 1), (QStringList{text, text}));
    // The same result can be put into German afterwards, because it holds the reason and its
    // detail rather than finished text.
    QCOMPARE(abrechnung_meldungen(e, 0).at(0), QString("Der Bon wurde nicht gedruckt.\nPapier leer"));
    QVERIFY(u->dialoge.meldungen.isEmpty());
}

// Creates only a QCoreApplication, so the tests run without a display. The .moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_abrechnung)
#include "tst_abrechnung.moc"
