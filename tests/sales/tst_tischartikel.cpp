/*
 * Checks how units go onto and off a table's tab, what a decrease writes to the log, and how an
 * order receipt is worked out from a snapshot. The fixture helpers insert the starting rows, the
 * sales functions change them, and plain SQL reads then look at Artikelpositionen and Protokoll.
 * init() has to run before that, since it sets up the environment, the logged-in name and the
 * articles whose names and prices the checks expect.
 */
#include <QTest>

#include "core/programmwerte.h"
#include "sales/tischartikel.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// The tab of a table: adding and taking away units, the log of every
// decrease, and the order receipt of one visit of the drinks window.
class tst_tischartikel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void drei_mal_tippen();
    void vermindern_data();
    void vermindern();
    void tab_reihenfolge();
    void bestellbon_data();
    void bestellbon();

private:
    // Built in init() and dropped in cleanup(), which Qt Test runs around every data row too, so
    // no row sees the tab or log of another.
    std::unique_ptr<TTestumgebung> u;
};

void tst_tischartikel::init()
{
    u = std::make_unique<TTestumgebung>();
    // vermindern() expects this name in the log's Angestellter column.
    programmwerte().angemeldeter_benutzer = QStringLiteral("Erika");
    gruppe_anlegen(10, "Getränke");
    gruppe_anlegen(20, "Snacks");
    artikel_anlegen(100, "Cola", 10, 2.50);
    artikel_anlegen(110, "Bier", 10, 3.20);
    artikel_anlegen(200, "Chips", 20, 1.50);
}

void tst_tischartikel::cleanup()
{
    u.reset();
}

void tst_tischartikel::drei_mal_tippen()
{
    // The first call makes the row, the next two must raise its Menge: one row with 3, not three
    // rows with 1.
    for (int i = 0; i < 3; ++i)
        artikel_hinzufuegen(7, 100, QStringLiteral("Cola"));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 1);
    QCOMPARE(u->wert("SELECT Menge FROM Artikelpositionen WHERE Tischnummer = 7 AND Artikel = 100").toInt(), 3);
    QCOMPARE(u->wert("SELECT Bezeichnung FROM Artikelpositionen").toString(), QString("Cola"));
    // adding writes no log entry
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 0);
}

void tst_tischartikel::vermindern_data()
{
    QTest::addColumn<int>("vorher"); // -1: no row
    QTest::addColumn<int>("nachher"); // -1: no row
    QTest::addColumn<bool>("weniger");
    QTest::newRow("two to one") << 2 << 1 << true;
    QTest::newRow("one to zero: the row stays") << 1 << 0 << true;
    QTest::newRow("zero stays zero") << 0 << 0 << false;
    QTest::newRow("never booked: no row made") << -1 << -1 << false;
}

void tst_tischartikel::vermindern()
{
    QFETCH(int, vorher);
    QFETCH(int, nachher);
    QFETCH(bool, weniger);
    // With vorher at -1 nothing is inserted, so the decrease meets an article the table never had.
    if (vorher >= 0)
        am_tisch(100, "Cola", vorher, 7);
    QCOMPARE(artikel_vermindern(7, 100, QStringLiteral("Drinks & Snacks"), QStringLiteral("&Vermindern Cola")), weniger);
    if (nachher < 0)
        QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 0);
    else
        QCOMPARE(u->wert("SELECT Menge FROM Artikelpositionen WHERE Artikel = 100").toInt(), nachher);
    // logged in every case, without the access-key marks
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 1);
    QCOMPARE(u->wert("SELECT Aktion FROM Protokoll").toString(), QString("Vermindern Cola"));
    QCOMPARE(u->wert("SELECT Angestellter FROM Protokoll").toString(), QString("Erika"));
    QCOMPARE(u->wert("SELECT Tisch FROM Protokoll").toInt(), 7);
    QCOMPARE(u->wert("SELECT Fenster FROM Protokoll").toString(), QString("Drinks & Snacks"));
    // QCOMPARE allows doubles just a tiny relative difference, so both clock readings must give
    // the same moment.
    QCOMPARE(u->wert("SELECT Zeit FROM Protokoll").toDouble(), jetzt_tageszahl());
}

void tst_tischartikel::tab_reihenfolge()
{
    // The rows go in as 200, 110, 100 and must come out as 100, 110, 200. The four colas of table
    // 8 must not show up in the tab of table 7.
    am_tisch(200, "Chips", 1, 7);
    am_tisch(110, "Bier", 2, 7);
    am_tisch(100, "Cola alt", 1, 7);
    am_tisch(100, "Cola", 4, 8);
    const std::vector<TTabzeile> tab = tab_lesen(7);
    QCOMPARE(int(tab.size()), 3);
    QCOMPARE(tab[0].Artikel, 100);
    QCOMPARE(tab[0].Artikelbezeichnung, QString("Cola")); // the master's name
    QCOMPARE(tab[1].Artikel, 110);
    QCOMPARE(tab[1].Menge, 2);
    QCOMPARE(tab[2].Artikel, 200);
}

void tst_tischartikel::bestellbon_data()
{
    QTest::addColumn<QStringList>("schritte"); // "+100", "-100"
    QTest::addColumn<QStringList>("bon");      // "Artikel Menge Betrag"
    // Cola goes 2, 3, 2 and drops out with a difference of 0; beer goes from 0 to 2. The amount is
    // the price of one unit, so 3.2 and not 6.4.
    QTest::newRow("cola back where it started: beer only")
        << QStringList{"+100", "+110", "+110", "-100"} << QStringList{"Bier 2 3.2"};
    // Cola goes from 2 to 1: the quantity is negative, the amount stays positive.
    QTest::newRow("one cola taken away") << QStringList{"-100"} << QStringList{"Cola -1 2.5"};
    QTest::newRow("nothing changed: empty") << QStringList{"+100", "-100"} << QStringList{};
    QTest::newRow("a new article") << QStringList{"+200"} << QStringList{"Chips 1 1.5"};
}

void tst_tischartikel::bestellbon()
{
    QFETCH(QStringList, schritte);
    QFETCH(QStringList, bon);
    am_tisch(100, "Cola", 2, 7);
    // The snapshot has to come after the two colas and before the steps, because the receipt holds
    // just the difference between it and the tab at the end.
    const TBonstart start = bonstart_nehmen(7);
    for (const QString& s : schritte) {
        const int artikel = s.mid(1).toInt();
        if (s.startsWith('+'))
            artikel_hinzufuegen(7, artikel, QStringLiteral("x"));
        else
            artikel_vermindern(7, artikel, QStringLiteral("Drinks & Snacks"), QStringLiteral("&Vermindern x"));
    }
    QStringList ist;
    // arg() writes a double in its short form, which is why the rows expect 3.2 and not 3.20.
    for (const TBestellbonzeile& z : bestellbon_zeilen(7, start))
        ist << QStringLiteral("%1 %2 %3").arg(z.Artikel).arg(z.Menge).arg(z.Betrag);
    QCOMPARE(ist, bon);
}

QTEST_GUILESS_MAIN(tst_tischartikel)
#include "tst_tischartikel.moc"
