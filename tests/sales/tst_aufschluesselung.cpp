/*
 * Checks the text that explains a player's table rent, line by line. Each test sets precision,
 * table prices and players first, then preview_zeilen() bills the table up to 20:40 and returns
 * the breakdown. One test compares a complete English text, a table of cases looks for the lines
 * typical of one pricing rule, and the last one samples the German wording.
 */
#include <QLocale>
#include <QTest>

#include "core/programmwerte.h"
#include "sales/abrechnung.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// The charge breakdown shown beside a billed player: every step the engine
// took, with the numbers that lead to the amount billed.
class tst_aufschluesselung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void beispiel();
    void faelle_data();
    void faelle();
    void deutsch();
};

namespace {
// spieler is the zero-based position in the result, not the number given to spieler_anlegen().
// Language 1 gives English text and 0 German.
QStringList preview_zeilen(int spieler, int sprache = 1)
{
    TAbrechnungsauftrag a;
    a.tisch = tischnr;
    a.bis = tz(20, 40);
    const TAbrechnung e = abrechnen(a);
    return aufschluesselung_zeilen(e.spieler.at(size_t(spieler)), e, sprache, 100, false);
}
}

void tst_aufschluesselung::initTestCase()
{
    // The default locale holds for the whole process, so it is fixed once and the output does not
    // follow the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_aufschluesselung::beispiel()
{
    TTestumgebung u;
    // Time is charged in steps of 15 min, with a grace time of 5 min.
    genauigkeit_setzen(15, 5);
    tisch_anlegen(6.00, 8.40, 8.40, 8.40);
    spieler_anlegen(1, "Anna", tz(20, 0));
    spieler_anlegen(2, "Ben", tz(20, 7));
    const QStringList z = preview_zeilen(0);
    // The price for two players is split between them: 8.40 / 2 / 60 = 0.07 a minute. Ben sits
    // down at 20:07, yet the second part starts at 20:10. The precision scales the sum, 3.10 x 45
    // / 40 = 3.4875, and does not add 5 min at the last price.
    const QStringList erwartet{
        "Anna: 20:00 – 20:40, 40 min",
        "Parts of the stay:",
        "  20:00–20:10: 10 min, players at the table: 1, 0.1000 per min = 1.0000",
        "  20:10–20:40: 30 min, players at the table: 2, 0.0700 per min = 2.1000",
        "Sum of the minutes: 3.1000",
        "Billing precision: 40 min are charged as 45 min = 3.4875",
        "Rounded: 3.49",
        "Table rent here: 3.49",
    };
    QCOMPARE(z, erwartet);
}

void tst_aufschluesselung::faelle_data()
{
    // fall selects the branch in faelle(), and enthalten lists the texts that must occur in the
    // breakdown.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QStringList>("enthalten");
    // 40 min at 0.05 are 2.00, less 10 % is 1.80.
    QTest::newRow("discount") << "rabatt"
                              << QStringList{"Discount 10 % (player 10 %, monthly 0 %): 1.8000", "Table rent here: 1.80"};
    QTest::newRow("happy hour") << "happyhour"
                                << QStringList{"  19:40–20:00: 20 min, players at the table: 1, 0.0500 per min = 1.0000",
                                               "happy hour −1.20 per hour, 0.0300 per min = 1.2000", "Rounded: 2.20"};
    // 40 min at 3.00 an hour are 2.00, the same as at the table price, so it is the first text
    // that proves the subscription was used.
    QTest::newRow("subscription") << "abo"
                                  << QStringList{"Subscription: 3.00 per hour instead of the table prices; no other discounts.",
                                                 "Table rent here: 2.00"};
    // Anna starts at 20:36 and is billed at 20:40: 4 min, below the limit of 5.
    QTest::newRow("grace time") << "kulanz" << QStringList{"Within the grace time of 5 min: free.", "Table rent here: 0.00"};
    // 40 min here cost 2.00; with the 2.40 brought along that makes 4.40, which is still below the
    // table minimum of 9.00.
    QTest::newRow("carried over and minimum")
        << "uebertrag"
        << QStringList{"  plus 30 min from another table (70 min in all)",
                       "Carried over from another table: 2.40; 4.40 in all",
                       "The whole table is charged the minimum 9.00 (the players come to 4.40)."};
    QTest::newRow("weights") << "gewichte" << QStringList{"Weights by playing time: × 0.8000 = 1.6000"};
}

void tst_aufschluesselung::faelle()
{
    QFETCH(QString, fall);
    QFETCH(QStringList, enthalten);
    TTestumgebung u;
    // Steps of 1 min leave the playing time as it is, so the expected amounts show the effect of
    // the rule under test alone.
    genauigkeit_setzen(1, fall == "kulanz" ? 5 : 0);
    // 3.00 an hour for one player: 0.05 a minute
    tisch_anlegen(3.00, 6.00, 9.00, 12.00, fall == "uebertrag" ? 9.00 : 0);
    // Each value of fall needs a branch here that creates the player, because preview_zeilen(0)
    // reads the first one.
    if (fall == "rabatt") {
        spieler_anlegen(1, "Anna", tz(20, 0), offene_stoppzeit, -1, 10);
    } else if (fall == "happyhour") {
        // Wednesday 20:00-20:59 lowers the hour by 1.20: 0.03 a minute
        u.sql("UPDATE Tischfarben SET H21_Mi = 1.20 WHERE TypNr = 10");
        // Starting at 19:40 puts 20 min before the happy hour and 40 min into it: 1.00 + 1.20 =
        // 2.20.
        spieler_anlegen(1, "Anna", tz(19, 40));
    } else if (fall == "abo") {
        mitglied_anlegen(8, "Abo", false, true, 3.00);
        spieler_anlegen(1, "Abo", tz(20, 0), offene_stoppzeit, 8);
    } else if (fall == "kulanz") {
        spieler_anlegen(1, "Anna", tz(20, 36));
    } else if (fall == "uebertrag") {
        spieler_anlegen(1, "Moved", tz(20, 0), offene_stoppzeit, -1, 0, 2.40, 30);
    } else if (fall == "gewichte") {
        u.sql("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (80, 80, 80, 80)");
        spieler_anlegen(1, "Anna", tz(20, 0));
    }
    const QStringList z = preview_zeilen(0);
    // An expected text may be a whole line or a part of one; on failure the complete breakdown is
    // printed.
    for (const QString& zeile : enthalten)
        QVERIFY2(z.contains(zeile) || z.join('\n').contains(zeile), qPrintable(z.join('\n')));
}

void tst_aufschluesselung::deutsch()
{
    TTestumgebung u;
    genauigkeit_setzen(15, 0);
    tisch_anlegen(6.00, 8.40, 8.40, 8.40);
    spieler_anlegen(1, "Anna", tz(20, 0));
    const QStringList z = preview_zeilen(0, 0);
    QCOMPARE(z.first(), QString("Anna: 20:00 – 20:40, 40 Min"));
    // 40 min at 0.10 are 4.00, and 4.00 x 45 / 40 = 4.50. The German text keeps the decimal point
    // too.
    QVERIFY(z.contains("Abrechnungsgenauigkeit: 40 Min werden als 45 Min berechnet = 4.5000"));
    QCOMPARE(z.last(), QString("Tischmiete hier: 4.50"));
}

QTEST_GUILESS_MAIN(tst_aufschluesselung)
#include "tst_aufschluesselung.moc"
