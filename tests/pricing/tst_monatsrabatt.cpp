/*
 * Checks the member discount functions directly against a test database, without any window. Each
 * test builds its own TTestumgebung, fills it through the preisfixture helpers and then calls the
 * function under test with an explicit point in time, so the results do not hang on the real
 * clock. Play time goes in as minutes, is compared with thresholds given in hours, and comes back
 * from the lists in hours.
 */
#include <QTest>

#include "pricing/monatsrabatt.h"
#include "preisfixture.h"
#include "testhilfe/testhilfe.h"

using namespace preisfixture;

// Subscriptions, the monthly discount by minutes played, and the overview lists.
class tst_monatsrabatt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void abo();
    void prozent_data();
    void prozent();
    void ohne_spielsatz();
    void eintragen();
    void uebersicht_data();
    void uebersicht();
    void details();
};

namespace {
const QDate tag(2026, 12, 16);
}

// The hourly price is returned whether or not the subscription is active: Otto has none and still
// gets 4.0. A caller therefore has to ask abo_aktiv() first. Guests (-1) and unknown members give
// false and 0.0 instead of an error.
void tst_monatsrabatt::abo()
{
    TTestumgebung u;
    mitglied_anlegen(1, "Abo", "Anna", false, true, 6.0);
    mitglied_anlegen(2, "Ohne", "Otto", false, false, 4.0);
    QVERIFY(abo_aktiv(u.db(), 1));
    QCOMPARE(abo_stundenpreis(u.db(), 1), 6.0);
    QVERIFY(!abo_aktiv(u.db(), 2));
    QCOMPARE(abo_stundenpreis(u.db(), 2), 4.0);
    // guests and unknown numbers
    QVERIFY(!abo_aktiv(u.db(), -1));
    QCOMPARE(abo_stundenpreis(u.db(), -1), 0.0);
    QVERIFY(!abo_aktiv(u.db(), 77));
    QCOMPARE(abo_stundenpreis(u.db(), 77), 0.0);
}

// The rows sit on both sides of each limit. prozent() sets thresholds of 10, 20 and 30 hours, that
// is 600, 1200 and 1800 minutes, and a limit must be exceeded: 600 minutes earn nothing, 601 earn
// 5 %. The time window includes a record exactly 30 days old and leaves out one of 31 days.
void tst_monatsrabatt::prozent_data()
{
    QTest::addColumn<QString>("janein");
    QTest::addColumn<int>("minuten");
    QTest::addColumn<int>("tage_zurueck"); // age of the play record in whole days
    QTest::addColumn<double>("prozent");
    QTest::newRow("600 Minuten: 0 %") << "Ja" << 600 << 1 << 0.0;
    QTest::newRow("601 Minuten: 5 %") << "Ja" << 601 << 1 << 5.0;
    QTest::newRow("1200 Minuten: 5 %") << "Ja" << 1200 << 1 << 5.0;
    QTest::newRow("1201 Minuten: 10 %") << "Ja" << 1201 << 1 << 10.0;
    QTest::newRow("1800 Minuten: noch 10 %") << "Ja" << 1800 << 1 << 10.0;
    QTest::newRow("1801 Minuten: 15 %") << "Ja" << 1801 << 1 << 15.0;
    QTest::newRow("Nein: 0 % trotz langer Spielzeit") << "Nein" << 5000 << 1 << 0.0;
    QTest::newRow("nur genau Ja") << "ja" << 5000 << 1 << 0.0;
    QTest::newRow("Ja mit Leerzeichen zaehlt nicht") << "Ja " << 5000 << 1 << 0.0;
    QTest::newRow("genau 30 Tage zaehlt noch") << "Ja" << 1801 << 30 << 15.0;
    QTest::newRow("31 Tage zaehlt nicht") << "Ja" << 1801 << 31 << 0.0;
    // An age of -1 puts the record at d + 1, one day after the moment the discount is asked for.
    QTest::newRow("spaeter als d zaehlt nicht") << "Ja" << 1801 << -1 << 0.0;
}

void tst_monatsrabatt::prozent()
{
    QFETCH(QString, janein);
    QFETCH(int, minuten);
    QFETCH(int, tage_zurueck);
    QFETCH(double, prozent);
    TTestumgebung u;
    spielsatz_setzen(10, 20, 30, 5, 10, 15);
    mitglied_anlegen(3, "Rabe", "Rita", true);
    // mitglied_anlegen() can only write "Ja" or "Nein", so the spelling under test is put in
    // afterwards.
    u.sql(QStringLiteral("UPDATE Mitglieder SET Monatsrabattjanein = '%1' WHERE Mitgliedsnummer = 3").arg(janein));
    const double d = tz(tag, 20, 0);
    spielzeit_eintragen(3, minuten, d - tage_zurueck);
    // another member's minutes do not count
    spielzeit_eintragen(4, 5000, d - 1);
    QCOMPARE(monatsrabatt_prozent(u.db(), 3, d), prozent);
}

// Without threshold rows even 5000 minutes give 0 %, and so does a member who does not exist.
void tst_monatsrabatt::ohne_spielsatz()
{
    TTestumgebung u;
    mitglied_anlegen(3, "Rabe", "Rita", true);
    spielzeit_eintragen(3, 5000, tz(tag, 12, 0));
    QCOMPARE(monatsrabatt_prozent(u.db(), 3, tz(tag, 20, 0)), 0.0);
    QCOMPARE(monatsrabatt_prozent(u.db(), 99, tz(tag, 20, 0)), 0.0);
}

void tst_monatsrabatt::eintragen()
{
    TTestumgebung u;
    const double d = tz(tag, 21, 30);
    monatsrabatt_eintragen(u.db(), 12, 95, d);
    monatsrabatt_eintragen(u.db(), 12, 30, d);
    // Two entries with the same member and time stay two rows; they are added up on reading, 95 +
    // 30 = 125. The record at exactly d counts, so the upper end of the time range is inclusive.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt WHERE Mitglied = 12").toInt(), 2);
    QCOMPARE(u.wert("SELECT SUM(Spielzeit) FROM Monatsrabatt").toInt(), 125);
    QCOMPARE(u.wert("SELECT MAX(Spieldatum) FROM Monatsrabatt").toDouble(), d);
    QCOMPARE(monatsrabatt_minuten(u.db(), 12, d), 125);
}

void tst_monatsrabatt::uebersicht_data()
{
    QTest::addColumn<int>("sortierung");
    QTest::addColumn<QList<int>>("reihenfolge");
    QTest::newRow("Mitgliedsnummer") << int(TMonatsrabattSortierung::mitgliedsnummer) << QList<int>{1, 2, 3, 5};
    QTest::newRow("Nachname, Vorname, Nummer") << int(TMonatsrabattSortierung::nachname) << QList<int>{3, 5, 2, 1};
    // Within 60 days member 1 has 700 + 200 = 900 minutes, members 3 and 5 have 240 each and
    // member 2 has 90. The tie between 3 and 5 is listed by member number, as it is for their
    // equal names above.
    QTest::newRow("Spieldauer absteigend") << int(TMonatsrabattSortierung::spieldauer) << QList<int>{1, 3, 5, 2};
}

void tst_monatsrabatt::uebersicht()
{
    QFETCH(int, sortierung);
    QFETCH(QList<int>, reihenfolge);
    TTestumgebung u;
    spielsatz_setzen(10, 20, 30, 5, 10, 15);
    mitglied_anlegen(1, "Zander", "Zoe", true);
    mitglied_anlegen(2, "Meier", "Max", false);
    mitglied_anlegen(3, "Adler", "Ben", true);
    mitglied_anlegen(5, "Adler", "Ben", true);
    // Has no play record and must therefore be missing from the list.
    mitglied_anlegen(6, "Nie", "Gespielt", true);
    const double jetzt = tz(tag, 20, 0);
    spielzeit_eintragen(1, 700, jetzt - 2);
    spielzeit_eintragen(1, 200, jetzt - 45); // outside the 30-day discount, inside a 60-day look-back
    spielzeit_eintragen(2, 90, jetzt - 3);
    spielzeit_eintragen(3, 240, jetzt - 1);
    spielzeit_eintragen(5, 240, jetzt - 1);
    spielzeit_eintragen(8, 999, jetzt - 1); // no such member: not listed

    // The look-back start and the current moment are separate arguments: the first limits the
    // hours shown, the last anchors the 30 days of the discount.
    const auto zeilen =
        monatsrabatt_uebersicht(u.db(), jetzt - 60, TMonatsrabattSortierung(sortierung), jetzt);
    QList<int> nummern;
    for (const auto& z : zeilen)
        nummern << z.Mitgliedsnummer;
    QCOMPARE(nummern, reihenfolge);
    for (const auto& z : zeilen) {
        if (z.Mitgliedsnummer == 1) {
            QCOMPARE(z.Nachname, QStringLiteral("Zander"));
            QCOMPARE(z.Vorname, QStringLiteral("Zoe"));
            // 700 + 200 minutes are 900, shown as 15 hours.
            QCOMPARE(z.Spielzeit, 15.0);
            QCOMPARE(z.Monatsrabatt, 5.0); // only the 700 minutes of the last 30 days
        }
        if (z.Mitgliedsnummer == 2) {
            QCOMPARE(z.Spielzeit, 1.5);
            QCOMPARE(z.Monatsrabatt, 0.0);
        }
    }
    // a shorter look-back leaves out what is older
    const auto kurz = monatsrabatt_uebersicht(u.db(), jetzt - 2.5, TMonatsrabattSortierung(sortierung), jetzt);
    // 2.5 days back keeps members 1, 3 and 5; Meier's only record is 3 days old and drops out.
    QCOMPARE(int(kurz.size()), 3);
}

void tst_monatsrabatt::details()
{
    TTestumgebung u;
    const double jetzt = tz(tag, 20, 0);
    spielzeit_eintragen(1, 90, jetzt - 5);
    spielzeit_eintragen(1, 30, jetzt - 1);
    spielzeit_eintragen(1, 60, jetzt - 40);
    spielzeit_eintragen(2, 60, jetzt - 1);
    const auto d = monatsrabatt_details(u.db(), 1, jetzt - 30);
    // The record 40 days old and the one of member 2 are left out. The size is checked first
    // because the lines below index into the list.
    QCOMPARE(int(d.size()), 2);
    // Newest first: 30 minutes from yesterday are 0.5 hours, then 90 minutes from five days ago
    // are 1.5.
    QCOMPARE(d[0].Spielzeit, 0.5);
    QCOMPARE(d[0].Spieldatum, jetzt - 1);
    QCOMPARE(d[1].Spielzeit, 1.5);
    QVERIFY(monatsrabatt_details(u.db(), 3, jetzt - 30).empty());
}

QTEST_GUILESS_MAIN(tst_monatsrabatt)
#include "tst_monatsrabatt.moc"
