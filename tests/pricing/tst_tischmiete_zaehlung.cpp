/*
 * Checks that two ways of counting the players at a table agree: spieleranzahl, asked of the
 * database for a single moment, and TTischbelegung, read once and then asked for many moments. The
 * tests first pin the count at chosen moments, then compare both ways on pseudo-random rows, and
 * last compare whole rents computed with either way and through a TTischmieteRechner. Each test
 * sets up its own TTestumgebung first and has its table type and players stored before anything is
 * counted or priced.
 */
#include <QTest>
#include <random>

#include "pricing/tischmiete.h"
#include "preisfixture.h"
#include "testhilfe/testhilfe.h"

using namespace preisfixture;

// The player count read once per computation must give exactly what one
// query per sample moment gives.
class tst_tischmiete_zaehlung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spieleranzahl_grenzen_data();
    void spieleranzahl_grenzen();
    void belegung_wie_abfrage();
    void gleiche_mieten_data();
    void gleiche_mieten();
};

namespace {
// 18 December 2026 is a Friday, which the H19_Fr and H20_Fr values set in gleiche_mieten depend
// on.
const QDate tag(2026, 12, 18);
}

// Start and stop moment both count. At 1200 s (20:20) player 2 stops but is still in, giving 3;
// one second later players 1 and 3 remain. At 2401 s player 3, who stopped at 20:40, is gone too
// and the open row of player 1 is left.
void tst_tischmiete_zaehlung::spieleranzahl_grenzen_data()
{
    QTest::addColumn<int>("sekunden"); // moment after 20:00
    QTest::addColumn<int>("anzahl");
    QTest::newRow("vor allen") << -1 << 0;
    QTest::newRow("genau beim Start") << 0 << 2;
    QTest::newRow("mitten") << 600 << 3;
    QTest::newRow("genau beim Stopp zaehlt noch") << 1200 << 3;
    QTest::newRow("nach dem Stopp") << 1201 << 2;
    QTest::newRow("abgerechnete Zeile zaehlt in ihrer Zeit") << 1800 << 2;
    QTest::newRow("nach der abgerechneten Zeile") << 2401 << 1;
}

void tst_tischmiete_zaehlung::spieleranzahl_grenzen()
{
    QFETCH(int, sekunden);
    QFETCH(int, anzahl);
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    const double t0 = tz(tag, 20, 0);
    spieler_anlegen(1, t0);
    spieler_anlegen(2, t0, tz(tag, 20, 20));
    spieler_anlegen(3, tz(tag, 20, 5), tz(tag, 20, 40), -1, 0, 5); // billed, Kategorie 5
    // Starts at 20:00 as well, so a count that ignored the table number would give 3 instead of 2
    // at that moment.
    spieler_anlegen(1, t0, offene_stoppzeit, -1, 0, 1, tischnr + 1); // another table
    // a row without times counts nowhere
    u.sql(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit) VALUES (%1, 9, NULL, NULL)")
              .arg(tischnr));
    const double t = zu_tageszahl(QDateTime(tag, QTime(20, 0)).addSecs(sekunden));
    QCOMPARE(spieleranzahl(u.db(), tischnr, t), anzahl);
    QCOMPARE(TTischbelegung::lesen(u.db(), tischnr).anzahl(t), anzahl);
}

void tst_tischmiete_zaehlung::belegung_wie_abfrage()
{
    // every sample moment of a busy evening, probed both ways
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    // The fixed seed repeats the same rows in each run, so a mismatch can be reproduced. A stop is
    // drawn only for rows that are not open, so an added or removed draw shifts the rows after it.
    std::mt19937 zufall(4711);
    const double t0 = tz(tag, 14, 0);
    for (int s = 1; s <= 12; ++s) {
        // whole minutes, so starts and stops meet sample moments exactly
        const double start = t0 + int(zufall() % 600) * eine_minute;
        const double stopp = (zufall() % 3 == 0) ? offene_stoppzeit : start + int(zufall() % 300) * eine_minute;
        spieler_anlegen(s, start, stopp, -1, 0, zufall() % 2 ? 1 : 5);
    }
    const TTischbelegung b = TTischbelegung::lesen(u.db(), tischnr);
    double t = t0;
    // 900 minutes reach past the last closed row: the latest start is minute 599 and the longest
    // stay 299 minutes, which ends at minute 898.
    for (int i = 0; i < 900; ++i) {
        // 0.000001 day is about 0.09 s, so this probes just after a start or stop, and the next
        // line the minute itself.
        QCOMPARE(b.anzahl(t + 0.000001), spieleranzahl(u.db(), tischnr, t + 0.000001));
        QCOMPARE(b.anzahl(t), spieleranzahl(u.db(), tischnr, t));
        t += eine_minute;
    }
}

void tst_tischmiete_zaehlung::gleiche_mieten_data()
{
    QTest::addColumn<quint32>("saat");
    QTest::addColumn<bool>("ganze_minuten");
    QTest::newRow("ganze Minuten 1") << 1u << true;
    QTest::newRow("ganze Minuten 2") << 2u << true;
    QTest::newRow("Sekunden 3") << 3u << false;
    QTest::newRow("Sekunden 4") << 4u << false;
}

void tst_tischmiete_zaehlung::gleiche_mieten()
{
    QFETCH(quint32, saat);
    QFETCH(bool, ganze_minuten);
    TTestumgebung u;
    typ_anlegen(6.00, 8.40, 10.80, 12.00, 1.20, 2.40, 3.60);
    genauigkeit_setzen(15, 3);
    gewichte_setzen(100, 90, 80, 75);
    profil_setzen("H19_Fr", 1.50);
    profil_setzen("H20_Fr", 0.50);
    mitglied_anlegen(1, "Abo", "Anna", false, true, 5.40);
    std::mt19937 zufall(saat);
    const double t0 = tz(tag, 16, 0);
    std::vector<TSpielerzeile> spieler;
    for (int s = 1; s <= 9; ++s) {
        // Both modes spread the starts over four hours from 16:00, in 240 steps of a minute or
        // 14400 steps of a second (1/86400 day).
        const double schritt = ganze_minuten ? eine_minute : 1.0 / 86400.0;
        const int spanne = ganze_minuten ? 240 : 240 * 60;
        const double start = t0 + int(zufall() % spanne) * schritt;
        const double stopp = (zufall() % 2) ? offene_stoppzeit : start + int(zufall() % spanne) * schritt;
        spieler.push_back(spieler_anlegen(s, start, stopp, s == 1 ? 1 : -1, s * 3.0));
    }
    // Lies off the whole minute and before some of the stops, which can fall as late as 23:58.
    const double bis = tz(tag, 21, 13, 29);
    const TTischmieteRechner rechner(u.db(), tischnr);
    for (bool happyhour : {false, true}) {
        for (int stufe = 0; stufe <= 3; ++stufe) {
            for (const TSpielerzeile& z : spieler) {
                auto o = optionen(false, happyhour, false, 100, false);
                o.zaehlung = TSpielerzaehlung::abfrage_je_probe;
                const TTischmiete je_probe = tischmiete_berechnen(u.db(), z, tischnr, stufe, bis, o);
                // Only the counting mode changes between the two calls, so a differing result can
                // come only from the counting. The calculator below gets o with this mode still
                // set.
                o.zaehlung = TSpielerzaehlung::belegung;
                const TTischmiete belegung = tischmiete_berechnen(u.db(), z, tischnr, stufe, bis, o);
                // bit for bit the same
                QVERIFY(belegung.betrag == je_probe.betrag);
                // QCOMPARE allows doubles a small tolerance, so the exact match needs == inside
                // QVERIFY.
                QVERIFY(belegung.tischminuten == je_probe.tischminuten);
                QVERIFY(belegung.aufschluesselung.betrag_vor_rundung == je_probe.aufschluesselung.betrag_vor_rundung);
                QCOMPARE(belegung.minuten, je_probe.minuten);
                QCOMPARE(belegung.aufschluesselung.segmente.size(), je_probe.aufschluesselung.segmente.size());
                // the tariff read once for the table prices the same
                const TTischmiete einmal = rechner.berechnen(z, stufe, bis, o);
                QVERIFY(einmal.betrag == je_probe.betrag);
                QVERIFY(einmal.tischminuten == je_probe.tischminuten);
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_tischmiete_zaehlung)
#include "tst_tischmiete_zaehlung.moc"
