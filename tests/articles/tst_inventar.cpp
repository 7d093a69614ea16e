/*
 * Checks the stock list from both sides: rows are written by raw SQL or through
 * inventarzeile_einfuegen, then read back through inventar_lesen or a direct query, so an error in
 * one path can't hide in the other. Each test that touches the database makes its own
 * TTestumgebung, and the row counts rely on it starting with an empty Inventar table. Refusals are
 * expected as a TErgebnis with a grund and a text, not as dialogs. The _data slots supply rows to
 * the slot of the same name, which Qt Test runs once per row.
 */
#include <QTest>
#include <cmath>

#include "articles/inventar.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "testhilfe/testhilfe.h"

// The stock list: its orders, editing, and how sales book stock.
class tst_inventar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void ordnungen_data();
    void ordnungen();
    void ordnung_aus_index_data();
    void ordnung_aus_index();
    void anlegen_aendern_loeschen();
    void nummer_vergeben();
    void ohne_datum();
    void verkauf_bucht_lager_data();
    void verkauf_bucht_lager();
    void formate_data();
    void formate();
    void grenzen_data();
    void grenzen();
};

namespace {
// Inserts four rows in the number order 30, 10, 20, 5. That matches none of the expected orders,
// so insertion order alone can't pass a test. Two categories differ just in the case of their
// first letter, to show whether sorting folds case. nummer_vergeben counts on these four rows as
// well.
void drei_zeilen(const TTestumgebung& u)
{
    u.sql("INSERT INTO Inventar (Inventar_id, Name, Kategorie) VALUES "
          "(30, 'Apfelsaft', 'Getränke'), (10, 'queue', 'Zubehör'), (20, 'Kreide', 'Zubehör'), (5, 'Cola', 'getränke')");
}

// Reduces rows to their numbers, so that a failed order check shows a short list of ints instead
// of whole rows.
QList<int> nummern(const QList<TInventarzeile>& zeilen)
{
    QList<int> r;
    for (const TInventarzeile& z : zeilen)
        r << z.Inventar_id;
    return r;
}
}

void tst_inventar::ordnungen_data()
{
    QTest::addColumn<int>("ordnung");
    QTest::addColumn<QList<int>>("erwartet");
    // By name this is Apfelsaft, Cola, Kreide, queue.
    QTest::newRow("si_name") << int(TInventarordnung::si_name) << QList<int>{30, 5, 20, 10};
    // equal categories (regardless of case) keep the order of their numbers
    QTest::newRow("si_kategorie") << int(TInventarordnung::si_kategorie) << QList<int>{5, 30, 10, 20};
    QTest::newRow("si_nummer") << int(TInventarordnung::si_nummer) << QList<int>{5, 10, 20, 30};
}

void tst_inventar::ordnungen()
{
    QFETCH(int, ordnung);
    QFETCH(QList<int>, erwartet);
    TTestumgebung u;
    drei_zeilen(u);
    QCOMPARE(nummern(inventar_lesen(TInventarordnung(ordnung))), erwartet);
    // The row tags double as the expected names, so renaming a tag breaks this comparison.
    QCOMPARE(ordnungsname(TInventarordnung(ordnung)), QString(QTest::currentDataTag()));
}

void tst_inventar::ordnung_aus_index_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ordnung");
    QTest::newRow("0") << 0 << int(TInventarordnung::si_name);
    QTest::newRow("1") << 1 << int(TInventarordnung::si_kategorie);
    QTest::newRow("2") << 2 << int(TInventarordnung::si_nummer);
    // An index outside 0 to 2 falls back to ordering by name. Qt's combo boxes report -1 when
    // nothing is selected, so this case can really occur.
    QTest::newRow("-1") << -1 << int(TInventarordnung::si_name);
    QTest::newRow("9") << 9 << int(TInventarordnung::si_name);
}

void tst_inventar::ordnung_aus_index()
{
    QFETCH(int, index);
    QFETCH(int, ordnung);
    // The leading :: is needed: inside the class the plain name finds the test slot, which takes
    // no argument and hides the free function.
    QCOMPARE(int(::ordnung_aus_index(index)), ordnung);
}

void tst_inventar::anlegen_aendern_loeschen()
{
    TTestumgebung u;
    QVERIFY(inventar_lesen(TInventarordnung::si_name).isEmpty());
    TInventarzeile z;
    z.Inventar_id = 20;
    z.Name = "Cola 0,3";
    z.Kategorie = "Getränke";
    z.Datum = QDate(2026, 12, 1);
    z.Lagerbestand = 10;
    z.Wert = 1.25;
    z.Beschreibung = "Kiste im Keller\nzweite Zeile";
    z.Lagerverwalten = true;
    QVERIFY(inventarzeile_einfuegen(z, 1).ok());
    // Equality here is whatever TInventarzeile's operator== covers. The comma in the name and the
    // line break in the description are there to put the round trip to the test.
    QCOMPARE(inventar_lesen(TInventarordnung::si_name), QList<TInventarzeile>{z});
    // The date is stored as a day number, so the raw column is compared with zu_tageszahl rather
    // than with a date text.
    QCOMPARE(u.wert("SELECT Datum FROM Inventar").toDouble(), zu_tageszahl(QDate(2026, 12, 1)));

    TInventarzeile neu = z;
    neu.Lagerbestand = 24;
    neu.Inventar_id = 21;
    // The old row tells which record is meant and the new one carries its contents, so even the
    // number may change. The count of 1 below shows that the row was moved from 20 to 21, not
    // copied.
    QVERIFY(inventarzeile_aendern(z, neu, 1).ok());
    QCOMPARE(u.wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 21").toDouble(), 24.0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 1);

    // Has to be given the changed row, since number 20 no longer exists.
    inventarzeile_entfernen(neu);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 0);
    QVERIFY(u.dialoge.fragen.isEmpty()); // the window asks before it deletes
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_inventar::nummer_vergeben()
{
    TTestumgebung u;
    drei_zeilen(u);
    TInventarzeile z;
    z.Inventar_id = 10;
    const TErgebnis e = inventarzeile_einfuegen(z, 1);
    QCOMPARE(e.grund, int(grund_artikel_nummer_vergeben));
    QCOMPARE(e.daten, QStringList{"The number 10 is already in use."});
    // The refused insert must leave the row that already holds the number as it was.
    QCOMPARE(u.wert("SELECT Name FROM Inventar WHERE Inventar_id = 10").toString(), QString("queue"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 4);
    // renumbering another row onto it is refused alike
    TInventarzeile kreide = inventar_lesen(TInventarordnung::si_nummer).value(2);
    // In number order the rows are 5, 10, 20, 30, so index 2 is row 20. Checked because value()
    // returns a default row when the index is out of range.
    QCOMPARE(kreide.Inventar_id, 20);
    TInventarzeile neu = kreide;
    neu.Inventar_id = 10;
    QCOMPARE(inventarzeile_aendern(kreide, neu, 1).grund, int(grund_artikel_nummer_vergeben));
    QCOMPARE(u.wert("SELECT Name FROM Inventar WHERE Inventar_id = 20").toString(), QString("Kreide"));
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_inventar::ohne_datum()
{
    TTestumgebung u;
    TInventarzeile z;
    z.Inventar_id = 7;
    QVERIFY(inventarzeile_einfuegen(z, 1).ok());
    // A date that was never set is stored as NULL, not as day 0, and comes back as an invalid
    // QDate.
    QVERIFY(u.wert("SELECT Datum FROM Inventar").isNull());
    QVERIFY(!inventar_lesen(TInventarordnung::si_name).value(0).Datum.isValid());
}

void tst_inventar::verkauf_bucht_lager_data()
{
    QTest::addColumn<bool>("mit_zeile");
    QTest::addColumn<bool>("verwalten");
    QTest::addColumn<double>("verkauft");
    QTest::addColumn<double>("bestand");
    QTest::newRow("verwaltet: 10 - 3") << true << true << 3.0 << 7.0;
    QTest::newRow("nicht verwaltet") << true << false << 3.0 << 10.0;
    // Sales are not capped at the stock: 10 - 12 gives -2. The last row of grenzen_data accepts a
    // negative stock to match.
    QTest::newRow("mehr als da ist") << true << true << 12.0 << -2.0;
    // Without a stock row bestand isn't compared; the test checks instead that booking creates
    // none.
    QTest::newRow("ohne Lagerzeile") << false << true << 3.0 << 0.0;
}

void tst_inventar::verkauf_bucht_lager()
{
    QFETCH(bool, mit_zeile);
    QFETCH(bool, verwalten);
    QFETCH(double, verkauft);
    QFETCH(double, bestand);
    TTestumgebung u;
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe) VALUES (20, 'Cola', 10)");
    if (mit_zeile)
        u.sql(QString("INSERT INTO Inventar (Inventar_id, Name, Lagerbestand, Lagerverwalten) VALUES (20, 'Cola', 10, %1)")
                  .arg(verwalten ? 1 : 0));
    // lager_buchen takes a signed change, so a sale of 3 is passed as -3.
    lager_buchen(20, -verkauft);
    if (mit_zeile) {
        QCOMPARE(u.wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 20").toDouble(), bestand);
    } else {
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), 0); // no stock row is created
    }
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 1);
}

void tst_inventar::formate_data()
{
    QTest::addColumn<double>("zahl");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("bestand");
    QTest::newRow("ganz") << 10.0 << "10.00" << "10";
    QTest::newRow("Bruch") << 7.5 << "7.50" << "7.5";
    QTest::newRow("negativ") << -2.0 << "-2.00" << "-2";
    // The value is rounded to two decimals and grouped, the stock keeps its decimals and has no
    // grouping.
    QTest::newRow("Tausender") << 12345.678 << "12,345.68" << "12345.678";
    // Negative zero equals 0 but carries a sign, which must not show up as "-0".
    QTest::newRow("minus null") << -0.0 << "0.00" << "0";
}

void tst_inventar::formate()
{
    QFETCH(double, zahl);
    QFETCH(QString, wert);
    QFETCH(QString, bestand);
    // Both formats follow the default locale, so it is fixed here for the expected points and
    // commas.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(inventarwert_format(zahl), wert);
    QCOMPARE(lagerbestand_format(zahl), bestand);
    QLocale::setDefault(QLocale::c());
}

void tst_inventar::grenzen_data()
{
    QTest::addColumn<double>("bestand");
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("meldung"); // empty: stored
    // NaN compares false with every limit, so a test of the form "too small or too large" would
    // let it through.
    QTest::newRow("stock nan") << std::nan("") << 1.0 << "'Stock' must lie between";
    QTest::newRow("stock 1e300") << 1e300 << 1.0 << "'Stock' must lie between";
    QTest::newRow("value inf") << 5.0 << HUGE_VAL << "'Value' must lie between";
    // The value may not be negative, while the same -5 as a stock is accepted in the last row.
    QTest::newRow("value -5") << 5.0 << -5.0 << "'Value' must lie between";
    QTest::newRow("value 1e300") << 5.0 << 1e300 << "'Value' must lie between";
    QTest::newRow("stock below 0 after sales") << -5.0 << 1.0 << "";
}

void tst_inventar::grenzen()
{
    QFETCH(double, bestand);
    QFETCH(double, wert);
    QFETCH(QString, meldung);
    TTestumgebung u;
    TInventarzeile z;
    z.Inventar_id = 20;
    z.Lagerbestand = bestand;
    z.Wert = wert;
    const TErgebnis e = inventarzeile_einfuegen(z, 1);
    QCOMPARE(e.ok(), meldung.isEmpty());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), meldung.isEmpty() ? 1 : 0);
    if (!meldung.isEmpty()) {
        QCOMPARE(e.grund, int(grund_artikel_grenze));
        // Looks for the start of the message only, so the limits named after it can change without
        // breaking the test.
        QVERIFY2(e.datum(0).contains(meldung), qPrintable(e.datum(0)));
    }
}

QTEST_GUILESS_MAIN(tst_inventar)
#include "tst_inventar.moc"
