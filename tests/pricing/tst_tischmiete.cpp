/*
 * Checks what tischmiete_berechnen charges for one player's stay at a table, along with the
 * breakdown, the row it records in Monatsrabatt and the progress it reports. Each test opens its
 * own TTestumgebung, fills tariff, members and players through the fixture helpers and then
 * computes. That order matters, because the call is handed one player row and takes tariff and
 * fellow players from the database. Two things outlast a call: the Monatsrabatt rows, which raise
 * the discount of a member's later stays, and the last computed minutes. Calls inside a test can
 * therefore not be reordered freely. Times are day numbers, so 1 is one day.
 */
#include <QTest>
#include <array>
#include <optional>
#include <vector>

#include "core/dienste.h"
#include "pricing/tischmiete.h"
#include "preisfixture.h"
#include "testhilfe/testhilfe.h"

using namespace preisfixture;

// The rent of one stay: the worked example of two players, then a table of
// the cases where the arithmetic has a rule of its own.
class tst_tischmiete : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void beispiel_zwei_spieler();
    // Qt Test pairs the slots by name: faelle_data fills the rows, then faelle runs once for each
    // of them. Renaming one without the other breaks the pair.
    void faelle_data();
    void faelle();
    void ohne_tischtyp();
    void monatsrabatt_zeile();
    void eigenes_spiel_zaehlt_nicht();
    void aufschluesselung_beispiel();
    void aufschluesselung_summe_data();
    void aufschluesselung_summe();
    void fortschritt();
};

namespace {
// The weekday matters, not just the date: profile columns are named by hour and weekday, so H21_Mi
// meets a stay on this day from 20:00 to 21:00.
const QDate mittwoch(2026, 12, 16);
const QDate freitag(2026, 12, 18);
constexpr int mitgliedsnr = 42;

struct TFall
{
    // Charged minutes are rounded up to a multiple of this: with 60, a stay of 61 minutes is
    // charged as 120, while 60 stays 60.
    int G = 1;
    // Grace in minutes, an all-or-nothing limit: with 5, five minutes are free, but six cost all
    // six, 0.60. It is compared with the minutes before rounding to G, so 4 minutes at G = 15 are
    // still free.
    int N0 = 0;
    // Table price per hour with one, two, three, and four or more players; each player pays an
    // equal part. With 12 in the last place, four players pay 12 / 4 = 3.00 and five pay 12 / 5 =
    // 2.40.
    std::array<double, 4> preise{6, 6, 6, 6};
    // Amounts taken off the hourly price for stufe 1 to 3; stufe 0 takes nothing off. A reduction
    // above the price gives 0, not a negative rent.
    std::array<double, 3> reduktion{0, 0, 0};
    int stufe = 0;
    // Column and amount off the hourly price in that hour. H19_Fr is Friday 18:00 to 19:00, so
    // 17:30 to 19:30 costs 3 + 4 + 3 = 10.00. It comes off before the price is shared: (8.40 -
    // 2.00) / 2 = 3.20.
    std::vector<std::pair<const char*, double>> profil{};
    // Percent for the first, second, third, and fourth and later hours of the stay. With 100/80,
    // 90 minutes cost 6.00 + 3.00 * 0.8 = 8.40. Without a value the fixture's setting is left as
    // it is.
    std::optional<std::array<int, 4>> gewichte{};
    QDate tag = mittwoch;
    QTime beginn = QTime(20, 0);
    int dauer_s = 3600;   // bis - start
    int stopp_s = -1;     // stopped this long after the start; -1 still playing
    int mitspieler = 0;   // further players at the table for the whole stay
    bool mitglied = false;
    // Goes into the player's row and not the member's, which is why a guest can have a discount
    // too.
    double prozente = 0;
    bool monatsrabatt = false; // the member has the monthly discount, thresholds 10/20/30 h give 5/10/15 %
    // The threshold must be exceeded: 10 h are 600 minutes, so 600 gives nothing and 601 gives 5
    // %.
    int vorminuten = 0;        // minutes the member played yesterday
    // Replaces the tariff altogether: reduction, profile, weights and percentages have no effect.
    // Sharing and G still apply, so 50 minutes at G = 15 are charged as 60.
    double abo = -1;           // subscription price per hour when >= 0
    // Rounds the amount up to the next full 10, so 40.01 becomes 50 while 40.00 stays.
    // Floating-point noise must not count as an excess: 500 minutes at 10.80 / 3 per hour are 30
    // and have to stay 30.
    bool zehn = false;
    // When set, minutes in profile hours get no percentage discount. From 18:30 with 2.00 off
    // until 19:00 and 10 %: 2.00 + 3.00 * 0.9 = 4.70; when not set, 5.00 * 0.9 = 4.50.
    bool happyhour = false;
    // A subscriber then pays the full subscription price although others are at the table: 6.00
    // instead of 3.00 with two players.
    bool nichtteilen = false;
    // Steps per currency unit the amount is rounded to. With 10, 45 charged minutes at 6.70 are
    // 5.025 and become 5.0; with 1, 7.70 becomes 8. An invalid value such as 7 works like 100.
    int faktor = 100;
    double erwartet = 0;
    // Expected length of the stay in whole minutes, before rounding up to G. Grace does not change
    // it: a free stay of 5 minutes still reports 5.
    int minuten = 0;
};

// The list is built once and handed out by reference, so an index taken in faelle_data means the
// same case in faelle.
const std::vector<std::pair<const char*, TFall>>& faelle_liste()
{
    // Some amounts are not obvious. Half minutes round to the even neighbour, so 30 s give 0 and
    // 90 s give 2. Weights act on the average price: with the first hour free and the second at
    // 6.00, the average is 0.05 a minute, and weights 100/50 give 0.05 * (60 + 30) = 4.50, not the
    // 3.00 that weighting each hour's own price would give. Percentages add up and stop at 100: 90
    // + 15 costs 0.
    static const std::vector<std::pair<const char*, TFall>> f{
        {"Kulanz: genau N0 Minuten kosten nichts", {.N0 = 5, .dauer_s = 5 * 60, .erwartet = 0, .minuten = 5}},
        {"Kulanz: N0 + 1 Minuten kosten voll", {.N0 = 5, .dauer_s = 6 * 60, .erwartet = 0.60, .minuten = 6}},
        {"Kulanz: N0 = 0 ist keine Kulanz", {.N0 = 0, .dauer_s = 2 * 60, .erwartet = 0.20, .minuten = 2}},
        {"Kulanz 5, Genauigkeit 15: 4 Minuten 0", {.G = 15, .N0 = 5, .dauer_s = 4 * 60, .erwartet = 0, .minuten = 4}},
        {"Kulanz 5, Genauigkeit 15: 6 Minuten wie 15", {.G = 15, .N0 = 5, .dauer_s = 6 * 60, .erwartet = 1.50, .minuten = 6}},
        {"M = 0: 20 Sekunden", {.dauer_s = 20, .erwartet = 0, .minuten = 0}},
        {"halbe Minute geht zur geraden 0", {.dauer_s = 30, .erwartet = 0, .minuten = 0}},
        {"anderthalb Minuten gehen zur geraden 2", {.dauer_s = 90, .erwartet = 0.20, .minuten = 2}},
        {"negativer Aufenthalt kostet nichts", {.dauer_s = -600, .erwartet = 0, .minuten = 0}},
        {"Genauigkeit 1: die gerundete Summe", {.G = 1, .dauer_s = 7 * 60, .erwartet = 0.70, .minuten = 7}},
        {"Genauigkeit 60: 61 Minuten wie 120", {.G = 60, .dauer_s = 61 * 60, .erwartet = 12.00, .minuten = 61}},
        {"Genauigkeit 60: 60 Minuten bleiben", {.G = 60, .dauer_s = 60 * 60, .erwartet = 6.00, .minuten = 60}},
        {"vier Spieler je 0.05", {.preise = {6, 6, 6, 12}, .mitspieler = 3, .erwartet = 3.00, .minuten = 60}},
        {"fuenf Spieler je 0.04", {.preise = {6, 6, 6, 12}, .mitspieler = 4, .erwartet = 2.40, .minuten = 60}},
        {"drei Spieler", {.preise = {6, 6, 9, 12}, .mitspieler = 2, .erwartet = 3.00, .minuten = 60}},
        {"Profil Freitag 18-19 Uhr", {.profil = {{"H19_Fr", 2.00}}, .tag = freitag, .beginn = QTime(17, 30),
                                      .dauer_s = 2 * 3600, .erwartet = 10.00, .minuten = 120}},
        {"Profil gilt nicht am Donnerstag", {.profil = {{"H19_Fr", 2.00}}, .tag = freitag.addDays(-1),
                                             .beginn = QTime(17, 30), .dauer_s = 2 * 3600, .erwartet = 12.00,
                                             .minuten = 120}},
        {"Profil bei zwei Spielern", {.preise = {6, 8.40, 6, 6}, .profil = {{"H19_Fr", 2.00}}, .tag = freitag,
                                      .beginn = QTime(18, 0), .dauer_s = 3600, .mitspieler = 1,
                                      .erwartet = 3.20, .minuten = 60}},
        {"Profil groesser als Preis kostet 0", {.profil = {{"H19_Fr", 9.00}}, .tag = freitag, .beginn = QTime(18, 0),
                                                .dauer_s = 3600, .erwartet = 0, .minuten = 60}},
        {"Profil Sonntag 23 Uhr", {.profil = {{"H24_So", 3.00}}, .tag = QDate(2026, 12, 20), .beginn = QTime(23, 0),
                                   .dauer_s = 3600, .erwartet = 3.00, .minuten = 60}},
        {"Profil Montag 0 Uhr", {.profil = {{"H1_Mo", 3.00}}, .tag = QDate(2026, 12, 20), .beginn = QTime(23, 0),
                                 .dauer_s = 2 * 3600, .erwartet = 9.00, .minuten = 120}},
        {"Reduktionsstufe 1", {.reduktion = {1.20, 2.40, 3.60}, .stufe = 1, .erwartet = 4.80, .minuten = 60}},
        {"Reduktionsstufe 3", {.reduktion = {1.20, 2.40, 3.60}, .stufe = 3, .erwartet = 2.40, .minuten = 60}},
        {"Stufe 0 ohne Reduktion", {.reduktion = {1.20, 2.40, 3.60}, .stufe = 0, .erwartet = 6.00, .minuten = 60}},
        {"Reduktion groesser als Preis kostet 0", {.reduktion = {7, 0, 0}, .stufe = 1, .erwartet = 0, .minuten = 60}},
        {"Prozente 10", {.mitglied = true, .prozente = 10, .erwartet = 5.40, .minuten = 60}},
        {"Gast mit Prozenten", {.prozente = 25, .erwartet = 4.50, .minuten = 60}},
        {"Happy-Hour: kein Rabatt in Profilstunden",
         {.profil = {{"H19_Fr", 2.00}}, .tag = freitag, .beginn = QTime(18, 30), .dauer_s = 3600, .mitglied = true,
          .prozente = 10, .happyhour = true, .erwartet = 4.70, .minuten = 60}},
        {"Happy-Hour-Schalter aus: Rabatt ueberall",
         {.profil = {{"H19_Fr", 2.00}}, .tag = freitag, .beginn = QTime(18, 30), .dauer_s = 3600, .mitglied = true,
          .prozente = 10, .happyhour = false, .erwartet = 4.50, .minuten = 60}},
        {"Prozente 90 und Monatsrabatt 15: gedeckelt auf 100",
         {.mitglied = true, .prozente = 90, .monatsrabatt = true, .vorminuten = 1801, .erwartet = 0, .minuten = 60}},
        {"Monatsrabatt 5 % ab 601 Minuten",
         {.mitglied = true, .monatsrabatt = true, .vorminuten = 601, .erwartet = 5.70, .minuten = 60}},
        {"Monatsrabatt nicht bei genau 600 Minuten",
         {.mitglied = true, .monatsrabatt = true, .vorminuten = 600, .erwartet = 6.00, .minuten = 60}},
        {"Monatsrabatt mit Happy-Hour-Schalter",
         {.mitglied = true, .monatsrabatt = true, .vorminuten = 601, .happyhour = true, .erwartet = 5.70,
          .minuten = 60}},
        {"Gewichte 100/80: 90 Minuten", {.gewichte = std::array<int, 4>{100, 80, 100, 100}, .dauer_s = 90 * 60,
                                         .erwartet = 8.40, .minuten = 90}},
        {"Gewichte: vierte und spaetere Stunden", {.gewichte = std::array<int, 4>{100, 90, 80, 50},
                                                   .dauer_s = 5 * 3600, .erwartet = 22.20, .minuten = 300}},
        {"Gewichte wirken auf den Durchschnittspreis",
         {.profil = {{"H21_Mi", 6.00}}, .gewichte = std::array<int, 4>{100, 50, 100, 100}, .dauer_s = 2 * 3600,
          .erwartet = 4.50, .minuten = 120}},
        {"gestoppt um 21, abgerechnet um 22", {.dauer_s = 2 * 3600, .stopp_s = 3600, .erwartet = 6.00, .minuten = 60}},
        {"gestoppt nach der Abrechnung zaehlt nicht", {.dauer_s = 3600, .stopp_s = 2 * 3600, .erwartet = 6.00,
                                                       .minuten = 60}},
        {"ABO 6.00 mit zwei Spielern", {.preise = {20, 20, 20, 20}, .mitspieler = 1, .mitglied = true, .abo = 6.00,
                                        .erwartet = 3.00, .minuten = 60}},
        {"ABO 6.00 nicht teilen", {.preise = {20, 20, 20, 20}, .mitspieler = 1, .mitglied = true, .abo = 6.00,
                                   .nichtteilen = true, .erwartet = 6.00, .minuten = 60}},
        {"ABO 6.00 mit drei Spielern", {.mitspieler = 2, .mitglied = true, .abo = 6.00, .erwartet = 2.00,
                                        .minuten = 60}},
        {"ABO: keine Prozente, kein Profil, keine Gewichte",
         {.reduktion = {3, 0, 0}, .stufe = 1, .profil = {{"H21_Mi", 6.00}},
          .gewichte = std::array<int, 4>{50, 50, 50, 50}, .mitglied = true, .prozente = 50, .abo = 6.00,
          .erwartet = 6.00, .minuten = 60}},
        {"ABO mit Genauigkeit 15", {.G = 15, .dauer_s = 50 * 60, .mitglied = true, .abo = 6.00, .erwartet = 6.00,
                                    .minuten = 50}},
        {"auf 10 runden: 35.20 wird 40", {.preise = {35.20, 0, 0, 0}, .zehn = true, .erwartet = 40, .minuten = 60}},
        {"auf 10 runden: 40.00 bleibt 40", {.preise = {40, 0, 0, 0}, .zehn = true, .erwartet = 40, .minuten = 60}},
        {"auf 10 runden: 4 Stunden zu 10.00 bleiben 40", {.preise = {10, 0, 0, 0}, .dauer_s = 4 * 3600, .zehn = true,
                                                          .erwartet = 40, .minuten = 240}},
        {"auf 10 runden: Rechenrauschen ueber 30 kostet keine 10 mehr",
         {.preise = {0, 0, 10.80, 0}, .dauer_s = 500 * 60, .mitspieler = 2, .zehn = true, .erwartet = 30,
          .minuten = 500}},
        {"auf 10 runden: 40.01 wird 50", {.preise = {40.01, 0, 0, 0}, .zehn = true, .erwartet = 50, .minuten = 60}},
        {"Rundungsfaktor 10", {.G = 15, .preise = {6.70, 0, 0, 0}, .dauer_s = 40 * 60, .faktor = 10, .erwartet = 5.0,
                               .minuten = 40}},
        {"Rundungsfaktor 1", {.preise = {6.60, 0, 0, 0}, .dauer_s = 70 * 60, .faktor = 1, .erwartet = 8, .minuten = 70}},
        {"ungueltiger Rundungsfaktor gilt als 100", {.dauer_s = 7 * 60, .faktor = 7, .erwartet = 0.70, .minuten = 7}},
    };
    return f;
}
}

// Player b arrives at 20:07 but counts for a from 20:10, because the table is sampled at minutes
// 1, 6, 11 and so on. So a pays 10 * 0.10 + 30 * 0.07 = 3.10 for 40 minutes, scaled to the 45
// charged ones: 3.10 * 45 / 40 = 3.4875.
void tst_tischmiete::beispiel_zwei_spieler()
{
    TTestumgebung u;
    typ_anlegen(6.00, 8.40, 0, 0);
    genauigkeit_setzen(15, 5);
    const TSpielerzeile a = spieler_anlegen(1, tz(mittwoch, 20, 0));
    const TSpielerzeile b = spieler_anlegen(2, tz(mittwoch, 20, 7));
    const double bis = tz(mittwoch, 20, 40);

    const TTischmiete ma = tischmiete_berechnen(u.db(), a, tischnr, 0, bis, optionen());
    QVERIFY(ma.typ_vorhanden);
    QCOMPARE(ma.minuten, 40);
    QCOMPARE(ma.betrag, 3.49);
    QCOMPARE(ma.aufschluesselung.betrag_vor_rundung, 3.4875);
    // Shared state that the next computation overwrites, so it is checked before b is computed.
    QCOMPARE(zuletzt_berechnete_minuten(), 40);
    // 10 minutes alone, 30 minutes shared by two
    QCOMPARE(ma.tischminuten, 10 + 30 * 0.5);

    // b is never alone: 33 minutes are charged as 45, and 45 * 0.07 = 3.15. Half of each minute
    // counts as table time, 33 * 0.5 = 16.5.
    const TTischmiete mb = tischmiete_berechnen(u.db(), b, tischnr, 0, bis, optionen());
    QCOMPARE(mb.minuten, 33);
    QCOMPARE(mb.betrag, 3.15);
    QCOMPARE(zuletzt_berechnete_minuten(), 33);
    QCOMPARE(mb.tischminuten, 16.5);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_tischmiete::faelle_data()
{
    // Just the index travels through Qt's test data; a TFall column would need the type to be
    // registered with the meta-type system.
    QTest::addColumn<int>("index");
    const auto& f = faelle_liste();
    for (size_t i = 0; i < f.size(); ++i)
        QTest::newRow(f[i].first) << int(i);
}

void tst_tischmiete::faelle()
{
    QFETCH(int, index);
    const TFall& f = faelle_liste()[size_t(index)].second;
    TTestumgebung u;
    typ_anlegen(f.preise[0], f.preise[1], f.preise[2], f.preise[3], f.reduktion[0], f.reduktion[1], f.reduktion[2]);
    genauigkeit_setzen(f.G, f.N0);
    for (const auto& [feld, wert] : f.profil)
        profil_setzen(QString::fromLatin1(feld), wert);
    if (f.gewichte)
        gewichte_setzen((*f.gewichte)[0], (*f.gewichte)[1], (*f.gewichte)[2], (*f.gewichte)[3]);
    // Set for all cases; it has an effect where the member is created with the monthly discount.
    spielsatz_setzen(10, 20, 30, 5, 10, 15);

    const QDateTime beginn(f.tag, f.beginn);
    const double start = zu_tageszahl(beginn);
    // Seconds are added to the date and time before conversion, so a stay may run past midnight,
    // and a negative duration puts the bill before the start.
    const double bis = zu_tageszahl(beginn.addSecs(f.dauer_s));
    // A stop later than the bill is allowed; the stay then ends at the bill.
    const double stopp = f.stopp_s < 0 ? offene_stoppzeit : zu_tageszahl(beginn.addSecs(f.stopp_s));
    int mitglied = -1;
    if (f.mitglied) {
        mitglied = mitgliedsnr;
        // The -1 that means no subscription must not reach the database as a price, so it becomes
        // 0 with the flag off.
        mitglied_anlegen(mitglied, "Berger", "Eva", f.monatsrabatt, f.abo >= 0, f.abo >= 0 ? f.abo : 0);
        // One day before the start, so the minutes are already on record and not part of this
        // stay.
        if (f.vorminuten > 0)
            spielzeit_eintragen(mitglied, f.vorminuten, start - 1);
    }
    const TSpielerzeile z = spieler_anlegen(1, start, stopp, mitglied, f.prozente);
    // Number 1 is the player being billed. The others start with it and have no stop, so the share
    // stays the same for the whole stay.
    for (int i = 0; i < f.mitspieler; ++i)
        spieler_anlegen(2 + i, start);

    const TTischmiete m = tischmiete_berechnen(u.db(), z, tischnr, f.stufe, bis,
                                               optionen(f.zehn, f.happyhour, f.nichtteilen, f.faktor));
    QCOMPARE(m.minuten, f.minuten);
    QCOMPARE(m.betrag, f.erwartet);
    // A subscriber's stay of zero minutes would not be expected to carry the flag.
    QCOMPARE(m.abo, f.abo >= 0 && f.minuten > 0);
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

// A missing type, or a missing table, gives an amount of 0 and typ_vorhanden false, with no
// message and no trace in the last computed minutes.
void tst_tischmiete::ohne_tischtyp()
{
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    const TSpielerzeile z = spieler_anlegen(1, tz(mittwoch, 20, 0));
    // Leaves a known 25 behind, so that the failing call below would show if it overwrote the
    // value.
    QCOMPARE(tischmiete_berechnen(u.db(), z, tischnr, 0, tz(mittwoch, 20, 25), optionen()).minuten, 25);

    // a table whose type was deleted
    u.sql("DELETE FROM Tischfarben WHERE TypNr = 10");
    const TTischmiete m = tischmiete_berechnen(u.db(), z, tischnr, 0, tz(mittwoch, 21, 0), optionen());
    QVERIFY(!m.typ_vorhanden);
    QCOMPARE(m.betrag, 0.0);
    // the engine tells nothing itself; its callers show "Tablerent does not exist !"
    QVERIFY(u.dialoge.meldungen.isEmpty());
    // the last computed minutes are left alone
    QCOMPARE(zuletzt_berechnete_minuten(), 25);
    // a table that does not exist at all
    const TTischmiete ohne_tisch = tischmiete_berechnen(u.db(), z, 99, 0, tz(mittwoch, 21, 0), optionen());
    QCOMPARE(ohne_tisch.betrag, 0.0);
    QVERIFY(!ohne_tisch.typ_vorhanden);
    QVERIFY(u.dialoge.meldungen.isEmpty());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 0);
}

// Walks through who gets a Monatsrabatt row. Subscribers and guests get none; a member without the
// monthly discount does. The counts build on each other, so the order of the calls is part of the
// test.
void tst_tischmiete::monatsrabatt_zeile()
{
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    mitglied_anlegen(1, "Abo", "Anna", false, true, 6.0);
    mitglied_anlegen(2, "Normal", "Nora", false);
    const double start = tz(mittwoch, 20, 0);
    const double stopp = tz(mittwoch, 20, 45);
    const TSpielerzeile abo = spieler_anlegen(1, start, offene_stoppzeit, 1);
    const TSpielerzeile normal = spieler_anlegen(2, start, stopp, 2);
    const TSpielerzeile gast = spieler_anlegen(3, start);
    const double bis = tz(mittwoch, 21, 0);

    tischmiete_berechnen(u.db(), abo, tischnr, 0, bis, optionen());
    tischmiete_berechnen(u.db(), gast, tischnr, 0, bis, optionen());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 0);

    // the billing preview computes without recording
    auto o = optionen();
    o.monatsrabatt_schreiben = false;
    QVERIFY(!tischmiete_berechnen(u.db(), normal, tischnr, 0, bis, o).monatsrabatt_eingetragen);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 0);

    // written with the minutes before precision rounding, dated at the end of the charged stay
    genauigkeit_setzen(60, 0);
    // The stay ends at the stop, 20:45, not at the bill. Its 45 minutes are charged as 60 but
    // recorded as 45.
    const TTischmiete m = tischmiete_berechnen(u.db(), normal, tischnr, 0, bis, optionen());
    QVERIFY(m.monatsrabatt_eingetragen);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 1);
    QCOMPARE(u.wert("SELECT Mitglied FROM Monatsrabatt").toInt(), 2);
    QCOMPARE(u.wert("SELECT Spielzeit FROM Monatsrabatt").toInt(), 45);
    QCOMPARE(u.wert("SELECT Spieldatum FROM Monatsrabatt").toDouble(), stopp);

    // a member whose discount reaches 100 % is still recorded
    mitglied_anlegen(3, "Voll", "Vera", false, false, 0, 100);
    const TSpielerzeile voll = spieler_anlegen(4, start, offene_stoppzeit, 3, 100);
    QCOMPARE(tischmiete_berechnen(u.db(), voll, tischnr, 0, bis, optionen()).betrag, 0.0);
    // Filtered by member, since the row of member 2 is still in the table.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = 3").toInt(), 1);
}

// The discount is looked up before the stay itself is recorded. Otherwise 590 + 60 = 650 minutes
// would pass the 600 and the first stay would discount itself.
void tst_tischmiete::eigenes_spiel_zaehlt_nicht()
{
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    spielsatz_setzen(10, 20, 30, 5, 10, 15);
    mitglied_anlegen(5, "Lang", "Lea", true);
    const double start = tz(mittwoch, 20, 0);
    spielzeit_eintragen(5, 590, start - 2);
    // Stopped at 21:00, when the next stay begins; left open, this row would share the table with
    // it and halve its price.
    const TSpielerzeile z = spieler_anlegen(1, start, tz(mittwoch, 21, 0), 5);
    // 590 minutes before this stay: no discount yet, even though the stay takes it past 600
    const TTischmiete m = tischmiete_berechnen(u.db(), z, tischnr, 0, tz(mittwoch, 21, 0), optionen());
    QCOMPARE(m.betrag, 6.00);
    QCOMPARE(m.monatsrabatt, 0.0);
    QCOMPARE(u.wert("SELECT SUM(Spielzeit) FROM Monatsrabatt").toInt(), 650);
    // the next stay gets it
    const TSpielerzeile z2 = spieler_anlegen(2, tz(mittwoch, 21, 0), offene_stoppzeit, 5);
    const TTischmiete m2 = tischmiete_berechnen(u.db(), z2, tischnr, 0, tz(mittwoch, 22, 0), optionen());
    // 650 recorded minutes are now above 600, so 6.00 less 5 % is 5.70.
    QCOMPARE(m2.monatsrabatt, 5.0);
    QCOMPARE(m2.betrag, 5.70);
}

// The same stay as in beispiel_zwei_spieler, seen as segments. A segment's subtotal is minutes
// times minute price; precision rounding enters through the shares, which add up to 3.4875 while
// the subtotals add up to 3.10.
void tst_tischmiete::aufschluesselung_beispiel()
{
    TTestumgebung u;
    typ_anlegen(6.00, 8.40, 0, 0);
    genauigkeit_setzen(15, 5);
    const TSpielerzeile a = spieler_anlegen(1, tz(mittwoch, 20, 0));
    spieler_anlegen(2, tz(mittwoch, 20, 7));
    const TTischmiete m = tischmiete_berechnen(u.db(), a, tischnr, 0, tz(mittwoch, 20, 40), optionen());
    // Refers into m, which has to outlive it, as do the segment references taken below.
    const TMietaufschluesselung& a_ = m.aufschluesselung;
    QCOMPARE(a_.segmente.size(), size_t(2));
    const TMietsegment& s1 = a_.segmente[0];
    QCOMPARE(s1.minuten, 10);
    QCOMPARE(s1.spieler, 1);
    QCOMPARE(s1.minutenpreis, 0.10);
    QCOMPARE(s1.zwischensumme, 1.00);
    QCOMPARE(aus_tageszahl(s1.von).time(), QTime(20, 0));
    QCOMPARE(aus_tageszahl(s1.bis).time(), QTime(20, 10));
    const TMietsegment& s2 = a_.segmente[1];
    QCOMPARE(s2.minuten, 30);
    QCOMPARE(s2.spieler, 2);
    QCOMPARE(s2.minutenpreis, 0.07);
    QCOMPARE(s2.zwischensumme, 2.10);
    QCOMPARE(aus_tageszahl(s2.bis).time(), QTime(20, 40));
    QCOMPARE(a_.summe, 3.10);
    QCOMPARE(a_.minuten, 40);
    QCOMPARE(a_.abgerechnete_minuten, 45);
    QCOMPARE(a_.betrag_vor_rundung, 3.4875);
    QCOMPARE(a_.betrag_gerundet, 3.49);
    QCOMPARE(s1.anteil + s2.anteil, 3.4875);
    QVERIFY(!a_.kulanz);
}

void tst_tischmiete::aufschluesselung_summe_data()
{
    QTest::addColumn<bool>("happyhour");
    QTest::addColumn<bool>("abo");
    QTest::addColumn<int>("genauigkeit");
    // The stay comes to 275 minutes, which none of the three precisions divides: they charge 285,
    // 280 and 300. So the shares have to absorb the rounding in each row.
    QTest::newRow("Rabatt am Ende, Gewichte, Genauigkeit") << false << false << 15;
    QTest::newRow("Rabatt je Minute ausser Happy-Hour") << true << false << 10;
    QTest::newRow("ABO") << false << true << 30;
}

// Whatever rules apply, the segments must add up to the bill. The stay mixes reduction, weights,
// profile hours and discounts, and the number of players goes from one up to five and back to
// three.
void tst_tischmiete::aufschluesselung_summe()
{
    QFETCH(bool, happyhour);
    QFETCH(bool, abo);
    QFETCH(int, genauigkeit);
    TTestumgebung u;
    typ_anlegen(6.00, 8.40, 10.80, 12.00, 1.00);
    genauigkeit_setzen(genauigkeit, 3);
    gewichte_setzen(100, 90, 80, 70);
    spielsatz_setzen(1, 2, 3, 5, 10, 15);
    profil_setzen("H19_Fr", 1.50);
    profil_setzen("H20_Fr", 0.75);
    mitglied_anlegen(9, "Zeig", "Zora", true, abo, 7.20);
    // 130 minutes are above the second threshold of 2 h but not the third, so the monthly discount
    // is 10 % on top of the player's 12.5 %.
    spielzeit_eintragen(9, 130, tz(freitag, 10, 0));
    const TSpielerzeile z = spieler_anlegen(1, tz(freitag, 17, 13), offene_stoppzeit, 9, 12.5);
    spieler_anlegen(2, tz(freitag, 17, 58), tz(freitag, 19, 31), -1, 0, 5);
    spieler_anlegen(3, tz(freitag, 18, 22));
    spieler_anlegen(4, tz(freitag, 18, 40), tz(freitag, 21, 3));
    spieler_anlegen(5, tz(freitag, 19, 2));
    const TTischmiete m =
        tischmiete_berechnen(u.db(), z, tischnr, 1, tz(freitag, 21, 47, 31), optionen(false, happyhour));
    const TMietaufschluesselung& a = m.aufschluesselung;
    QCOMPARE(a.abo, abo);
    // With few segments the sum below would prove little.
    QVERIFY(a.segmente.size() > 3);
    long double summe = 0;
    int minuten = 0;
    for (const TMietsegment& s : a.segmente) {
        summe += s.anteil;
        minuten += s.minuten;
        QCOMPARE(s.zwischensumme, s.minutenpreis * s.minuten);
    }
    QCOMPARE(minuten, a.minuten);
    // Compared with the amount before rounding, as the shares are not rounded to the currency
    // step. The tolerance leaves room for floating-point error.
    QVERIFY2(std::abs(double(summe) - a.betrag_vor_rundung) < 1e-9,
             qPrintable(QString("%1 != %2").arg(double(summe), 0, 'g', 17).arg(a.betrag_vor_rundung, 0, 'g', 17)));
    QCOMPARE(a.betrag_gerundet, m.betrag);
    // Segments follow each other without gap or overlap.
    for (size_t i = 1; i < a.segmente.size(); ++i)
        QCOMPARE(a.segmente[i].von, a.segmente[i - 1].bis);
}

void tst_tischmiete::fortschritt()
{
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    const TSpielerzeile z = spieler_anlegen(1, tz(mittwoch, 20, 0));
    QList<int> stellungen;
    QStringList texte;
    auto melden = [&](int prozent, const QString& text) {
        stellungen << prozent;
        texte << text;
    };
    tischmiete_berechnen(u.db(), z, tischnr, 0, tz(mittwoch, 20, 12), optionen(), melden);
    // shown at 0, moved at the sampled minutes 1, 6, 11, closed at 100
    QCOMPARE(stellungen, (QList<int>{0, 8, 50, 91, 100}));
    QCOMPARE(texte.first(), QStringLiteral("move player and bill"));

    // The text follows the language setting at the time of the call, so the same computation now
    // reports in German.
    sprache_schreiben(0);
    stellungen.clear();
    texte.clear();
    tischmiete_berechnen(u.db(), z, tischnr, 0, tz(mittwoch, 20, 12), optionen(), melden);
    QCOMPARE(texte.first(), QStringLiteral("Spieler und Betrag wird übergeben"));

    // nothing to walk, nothing shown
    stellungen.clear();
    // The bill falls on the start, so the stay has no minutes and even the opening 0 and closing
    // 100 are left out.
    tischmiete_berechnen(u.db(), z, tischnr, 0, tz(mittwoch, 20, 0), optionen(), melden);
    QVERIFY(stellungen.isEmpty());
}

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(tst_tischmiete)
#include "tst_tischmiete.moc"
