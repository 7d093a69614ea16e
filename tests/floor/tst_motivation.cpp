/*
 * Checks the gauge that rates article sales against table rent: the share calculation with its
 * position and bonus flag, the percent text, and the two database reads that supply turnover and
 * running rentals. The calculation tests pass plain numbers through motivation_berechnen and need
 * no database. The reading tests each build their own TTestumgebung, fill it with SQL and compare
 * what comes back. A German default locale, set once before the first test, is shared by the text
 * checks.
 */
#include <QLocale>
#include <QTest>

#include "floor/motivation.h"
#include "testhilfe/testhilfe.h"

class tst_motivation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected texts use a decimal comma, so the default locale is fixed rather than taken
    // from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void berechnen_data();
    void berechnen();
    void prozent();
    void umsaetze_data();
    void umsaetze();
    void laufende_mieten_zum_jetzigen_preis();
};

void tst_motivation::berechnen_data()
{
    QTest::addColumn<double>("artikel");
    QTest::addColumn<double>("tische");
    QTest::addColumn<double>("bonuslevel");
    QTest::addColumn<double>("spanne");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("bonus");
    QTest::addColumn<QString>("prozent");
    // The expected positions fit 50 + (share - level) / span * 50: 100 of 300 is 33.33 %, which
    // gives 50 - 11.67 / 20 * 50 = 20.8, so 21.
    QTest::newRow("ein Drittel") << 100.0 << 200.0 << 45.0 << 20.0 << 21 << false << "33,3 %";
    QTest::newRow("60 %, 87,5 zur geraden 88") << 300.0 << 200.0 << 45.0 << 20.0 << 88 << true << "60,0 %";
    // Reaching the level exactly already earns the bonus and puts the position in the middle.
    QTest::newRow("genau Bonuslevel") << 45.0 << 55.0 << 45.0 << 20.0 << 50 << true << "45,0 %";
    // A share of 100 % would give 50 + 55 / 20 * 50 = 187.5, so the position is held at 100.
    QTest::newRow("nur Artikel, oben begrenzt") << 10.0 << 0.0 << 45.0 << 20.0 << 100 << true << "100,0 %";
    QTest::newRow("nur Tische, unten begrenzt") << 0.0 << 10.0 << 45.0 << 20.0 << 0 << false << "0,0 %";
    QTest::newRow("kein Umsatz") << 0.0 << 0.0 << 45.0 << 20.0 << 0 << false << "0,0 %";
    // Without a span there is nothing to divide by: the whole result is zero, even the share,
    // although 50 % is above the level.
    QTest::newRow("keine Spanne") << 50.0 << 50.0 << 45.0 << 0.0 << 0 << false << "0,0 %";
    QTest::newRow("halbe zur geraden 62") << 31.0 << 69.0 << 25.0 << 25.0 << 62 << true << "31,0 %";
}

void tst_motivation::berechnen()
{
    QFETCH(double, artikel);
    QFETCH(double, tische);
    QFETCH(double, bonuslevel);
    QFETCH(double, spanne);
    QFETCH(int, position);
    QFETCH(bool, bonus);
    QFETCH(QString, prozent);
    const TMotivation m = motivation_berechnen(artikel, tische, bonuslevel, spanne);
    QCOMPARE(m.position, position);
    QCOMPARE(m.bonus, bonus);
    QCOMPARE(prozent_text(m.anteil), prozent);
}

void tst_motivation::prozent()
{
    QCOMPARE(prozent_text(1234.56), QString("1.234,6 %"));
}

void tst_motivation::umsaetze_data()
{
    QTest::addColumn<bool>("nur_abgerechnete");
    QTest::addColumn<double>("tische");
    QTest::addColumn<double>("artikel");
    // settled rows never count; open bills 100 + 50 rent, 20 + 5 articles;
    // one red tile for 2 hours at 9.00 per hour; open articles 3 x 2.50
    QTest::newRow("mit Laufendem") << false << 150.0 + 18.0 << 25.0 + 7.5;
    QTest::newRow("nur abgerechnete") << true << 150.0 << 25.0;
}

void tst_motivation::umsaetze()
{
    QFETCH(bool, nur_abgerechnete);
    QFETCH(double, tische);
    QFETCH(double, artikel);
    TTestumgebung u;
    u.sql("INSERT INTO Tischabrechnung (Tischnummer, Betrag, DrinksundSnacks, Abgerechnet) VALUES (1, 100, 20, 0)");
    u.sql("INSERT INTO Tischabrechnung (Tischnummer, Betrag, DrinksundSnacks, Abgerechnet) VALUES (2, 50, 5, 0)");
    u.sql("INSERT INTO Tischabrechnung (Tischnummer, Betrag, DrinksundSnacks, Abgerechnet) VALUES (3, 999, 999, 1)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelverkaufpreis) VALUES (10, 'Cola', 2.5)");
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Menge) VALUES (4, 10, 3)");
    const double jetzt = 46372.5;
    const TUmsaetze s = umsaetze_lesen(nur_abgerechnete, {{jetzt - 2.0 / 24.0, 9.0}}, jetzt);
    // The start 46372.5 - 2 / 24 has no exact double, so the sums are compared with a tolerance.
    QVERIFY(qAbs(s.tische - tische) < 1e-9);
    QVERIFY(qAbs(s.artikel - artikel) < 1e-9);
}

// The gauge's running rentals come from the stored rows: the tables where
// someone plays, at their type's price as it is now.
void tst_motivation::laufende_mieten_zum_jetzigen_preis()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tischfarben (TypNr, Tischtyp, EinSpieler) VALUES (9, 'Test', 6)");
    // %1 fills both places, so table 1 starts at 46372.1, table 2 at 46372.2 and table 3 at
    // 46372.3.
    for (int n : {1, 2, 3})
        u.sql(QStringLiteral("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit) VALUES (%1, 9, 1, 46372.%1)").arg(n));
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES (1, 1, 46372.1, 401404, 1)");
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES (1, 2, 46372.1, 401404, 1)");
    // stopped only, and closed only: nobody plays there
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES (2, 1, 46372.2, 46372.3, 1)");
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Startzeit, Stopzeit, Kategorie) VALUES (3, 1, 46372.3, 401404, 5)");
    std::vector<TLaufendeMiete> m = laufende_mieten_lesen();
    // Two players at table 1 still make one rental, priced from EinSpieler.
    QCOMPARE(m.size(), size_t(1));
    QCOMPARE(m[0].startzeit, 46372.1);
    QCOMPARE(m[0].stundenpreis, 6.0);
    u.sql("UPDATE Tischfarben SET EinSpieler = 7.5 WHERE TypNr = 9");
    m = laufende_mieten_lesen();
    QCOMPARE(m[0].stundenpreis, 7.5);
}

QTEST_GUILESS_MAIN(tst_motivation)
#include "tst_motivation.moc"
