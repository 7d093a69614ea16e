/*
 * Tests the cash sale from the first tap to the export and deletion of stored sales. Taps collect
 * lines in a work table; saving turns them into rows of Barverkaeufe, books the stock, assigns the
 * next number and then prints, while the period functions read the stored rows back. init() gives
 * each test a fresh environment, sale connection and set of items, and cleanup() takes them down
 * in reverse order. Faults come from SQL triggers and from a receipt recorder that can be told to
 * fail.
 */
#include <QDir>
#include <QTest>

#include "core/datum.h"
#include "core/programmwerte.h"
#include "sales/barverkauf.h"
#include "sales/kassabon.h"
#include "testhilfe/kurze_sperre.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"
#include "xlsxlesen.h"

using namespace verkaufsfixture;

namespace {
// Stands in for the receipt printer and keeps what it was given, so the tests can check number,
// total and lines of a receipt.
class TKassabonprotokoll : public TKassabondrucker
{
public:
    TErgebnis kassabon_drucken(const TKassabon& bon) override
    {
        // Stored before the failure check, so bons counts attempts and not successful prints.
        bons.push_back(bon);
        if (!fehlschlaege)
            return TErgebnis::erfolg();
        --fehlschlaege;
        // The text comes back to the caller as datum(0) of the result.
        return TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QStringLiteral("Papier leer")});
    }
    std::vector<TKassabon> bons;
    int fehlschlaege = 0; // so many receipts fail before one prints
};

// Gives the day number used in Erfassung, with the time of day as the fraction. Noon is the
// default and also the time the test environment's clock shows.
double am(int jahr, int monat, int tag, int stunde = 12, int minute = 0)
{
    return zu_tageszahl(QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute)));
}

// A stored sale line written straight into the table.
void verkauf_eintragen(int nummer, double erfassung, int kunde, int artikel, double menge, double preis,
                       const QString& gruppe = QStringLiteral("Getränke"), int periode = 20261201, int position = 1)
{
    // Gesamtbetrag is the amount of this one line, whereas a real sale repeats its full total on
    // each row. Tests with several lines per sale therefore set the total afterwards. Neither the
    // stock nor the last number is touched.
    mit("INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, Kundenname, Artikel, "
        "Artikelname, Gruppe, Menge, Preis, Rabatt, Gesamtbetrag) VALUES (?,?,?,?,?,?,?,?,?,?,?,0,?)",
        {periode, nummer, position, erfassung, kunde, QStringLiteral("K %1").arg(kunde), artikel,
         QStringLiteral("Artikel %1").arg(artikel), gruppe, menge, preis, menge * preis});
}
} // namespace

// The cash sale: discount steps, the lines, saving with its stock and
// numbers in one transaction, the lists of a period and deleting old sales.
class tst_barverkauf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void umsatzrabatt_data();
    void umsatzrabatt();
    void umsatz_der_letzten_30_tage();
    void preis_mit_rabatt_data();
    void preis_mit_rabatt();
    void tippen_und_vermindern();
    void artikel_fehlt();
    void speichern_41_wird_42();
    void speichern_vermindert_ohne_zeile();
    void speichern_scheitert_data();
    void speichern_scheitert();
    void nummer_nie_doppelt();
    void bon_scheitert_verkauf_bleibt();
    void gast_ohne_namen();
    void speichern_wartet_auf_sperre();
    void neuer_nummernkreis_beginnt_bei_1();
    void leerer_verkauf_nimmt_nummer();
    void mwst_nach_artikelstamm();
    void zeitraum_grenzen();
    void zeitraum_listen();
    void exporte();
    void loeschen_data();
    void loeschen();
    void loeschen_ungueltiges_datum();
    void loeschen_scheitert_data();
    void loeschen_scheitert();
    void exporte_gerundet();

private:
    // Valid between init() and cleanup() only, since m_verbindung is empty outside them.
    QSqlDatabase cuebrix() const { return m_verbindung->db(); }
    std::unique_ptr<TTestumgebung> u;
    std::unique_ptr<TBarverkaufsverbindung> m_verbindung;
    TKassabonprotokoll m_bons;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// sales, settings or receipts of another.
void tst_barverkauf::init()
{
    u = std::make_unique<TTestumgebung>();
    m_verbindung = std::make_unique<TBarverkaufsverbindung>();
    programmwerte().angemeldeter_benutzer = QStringLiteral("Erika");
    programmwerte().rundungsfaktor = 100;
    // Default settings make the numbering start afresh: the first sale of a test gets number 1
    // unless the test writes another last number.
    barverkauf_einstellungen_schreiben(TBarverkaufseinstellungen{});
    m_bons.bons.clear();
    m_bons.fehlschlaege = 0;
    kassabondrucker_setzen(&m_bons);
    // The three tax letters get different rates, so an amount booked under the wrong letter shows
    // up.
    u->sql("UPDATE Kennzahlen SET MWST_A = 20, MWST_B = 10, MWST_C = 0");
    gruppe_anlegen(10, "Getränke");
    gruppe_anlegen(20, "Snacks", 2);
    artikel_anlegen(100, "Cola", 10, 2.50);
    artikel_anlegen(110, "Bier", 10, 3.20, false, "B");
    artikel_anlegen(200, "Chips", 20, 0.25);
    lager_anlegen(100, 10, true);
    lager_anlegen(110, 10, true);
    lager_anlegen(200, 10, false);
    // Member 7 earns 5 % from a turnover of 100 and 10 % from 300. The leaving date in 2030 lies
    // after the test clock, so the membership is still running.
    mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Austritt, Umsatz1, Rabatt1, Umsatz2, Rabatt2) "
        "VALUES (7, 'Huber', 'Anna', ?, 100, 5, 300, 10)",
        {zu_tageszahl(QDate(2030, 1, 1))});
}

// Runs after a failed test as well. The global printer pointer is released first, and the sale
// connection is closed before the environment that holds the database goes away.
void tst_barverkauf::cleanup()
{
    kassabondrucker_setzen(nullptr);
    m_verbindung.reset();
    u.reset();
}

// The first step is fixed at 100 for 5 % and the second step gives 10 %; the rows vary the
// turnover and the threshold of the second step.
void tst_barverkauf::umsatzrabatt_data()
{
    QTest::addColumn<double>("umsatz");
    QTest::addColumn<double>("umsatz2");
    QTest::addColumn<double>("rabatt");
    QTest::newRow("below the first step") << 99.99 << 300.0 << 0.0;
    QTest::newRow("first step reached") << 100.0 << 300.0 << 5.0;
    QTest::newRow("250 gives 5") << 250.0 << 300.0 << 5.0;
    QTest::newRow("300 gives 10") << 300.0 << 300.0 << 10.0;
    // The second step counts only when its threshold lies above the first. Without that rule 250
    // would pass the threshold of 50 and get 10 %.
    QTest::newRow("Umsatz2 below Umsatz1: 250 stays at 5") << 250.0 << 50.0 << 5.0;
    QTest::newRow("Umsatz2 below Umsatz1: 60 gives nothing") << 60.0 << 50.0 << 0.0;
    QTest::newRow("Umsatz2 equal to Umsatz1 never applies") << 500.0 << 100.0 << 5.0;
}

void tst_barverkauf::umsatzrabatt()
{
    QFETCH(double, umsatz);
    QFETCH(double, umsatz2);
    QFETCH(double, rabatt);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // under test.
    QCOMPARE(::umsatzrabatt(umsatz, 100, 5, umsatz2, 10), rabatt);
}

void tst_barverkauf::umsatz_der_letzten_30_tage()
{
    const QDate heute(2026, 12, 16);
    // from midnight 30 days back: 16 November 00:00 counts, 15 November 23:59 does not
    verkauf_eintragen(1, am(2026, 11, 16, 0, 0), 7, 100, 2, 100);
    verkauf_eintragen(2, am(2026, 11, 15, 23, 59), 7, 100, 1, 1000);
    verkauf_eintragen(3, am(2026, 12, 10), 7, 100, 1, 50);
    verkauf_eintragen(4, am(2026, 12, 10), 8, 100, 1, 999); // someone else
    // 2 x 100 + 50 = 250. The sale of 1000 is one minute too old, and the 999 belong to customer
    // 8.
    QCOMPARE(kundenumsatz(7, heute, rudovavo()), 250.0);
    auto kunde = barkunde_lesen(7);
    QVERIFY(kunde);
    QCOMPARE(kundenrabatt(*kunde, heute), 5.0);
    // Brings the turnover to exactly 300, which already reaches the second step.
    verkauf_eintragen(5, am(2026, 12, 15), 7, 100, 1, 50);
    QCOMPARE(kundenrabatt(*kunde, heute), 10.0);
    u->sql("UPDATE Mitglieder SET Umsatz2 = 50");
    // Read again so that the record carries the changed threshold. With 50 below 100 the second
    // step drops out, and 300 gives 5 % again.
    kunde = barkunde_lesen(7);
    QCOMPARE(kundenrabatt(*kunde, heute), 5.0);
    // no sales at all: 0
    QCOMPARE(kundenumsatz(99, heute), 0.0);
}

void tst_barverkauf::preis_mit_rabatt_data()
{
    QTest::addColumn<int>("artikel");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<double>("betrag");
    // Exactly half a cent goes to the even neighbour: 0.25 x 0.5 = 0.125 becomes 0.12, where
    // ordinary rounding would give 0.13.
    QTest::newRow("50 % of 0.25: 12.5 hundredths to the even 0.12") << 200 << 50.0 << 0.12;
    QTest::newRow("no discount") << 100 << 0.0 << 2.50;
    QTest::newRow("5 % of 3.20") << 110 << 5.0 << 3.04;
    QTest::newRow("10 % of 2.50: 2.25") << 100 << 10.0 << 2.25;
}

void tst_barverkauf::preis_mit_rabatt()
{
    QFETCH(int, artikel);
    QFETCH(double, rabatt);
    QFETCH(double, betrag);
    // The return value tells whether the item was found.
    QVERIFY(barverkauf_tippen(artikel, false, rabatt, "Shop", "", cuebrix()));
    const auto zeilen = barverkauf_zeilen(cuebrix());
    QCOMPARE(zeilen.size(), 1);
    QCOMPARE(zeilen[0].Betrag, betrag);
    QCOMPARE(zeilen[0].Menge, 1);
    // the discount of the line's first tap stays frozen
    QVERIFY(barverkauf_tippen(artikel, false, 0, "Shop", "", cuebrix()));
    // Betrag is the price of one piece after discount. It stays the same on the second tap, while
    // the sum of the sale doubles.
    QCOMPARE(barverkauf_zeilen(cuebrix())[0].Betrag, betrag);
    QCOMPARE(barverkauf_summe(cuebrix()), 2 * betrag);
}

void tst_barverkauf::tippen_und_vermindern()
{
    barverkauf_tippen(110, false, 0, "Shop", "", cuebrix());
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    // Ordinary taps leave no trace in the log; the reductions below write one entry each.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 0);
    // The second argument turns the tap into a reduction, and the text after the workplace
    // describes it. Two Cola reduced three times end at -1, so the line is neither removed at 0
    // nor stopped there.
    barverkauf_tippen(100, true, 0, "Shop", "Vermindern Cola", cuebrix());
    barverkauf_tippen(100, true, 0, "Shop", "Vermindern Cola", cuebrix());
    barverkauf_tippen(100, true, 0, "Shop", "Vermindern Cola", cuebrix());
    const auto zeilen = barverkauf_zeilen(cuebrix());
    QCOMPARE(zeilen.size(), 2);
    QCOMPARE(zeilen[0].Artikel, QString("Bier")); // by name
    QCOMPARE(zeilen[0].Gruppe, QString("Getränke"));
    QCOMPARE(zeilen[1].Menge, -1); // below 0
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 3);
    // A cash sale belongs to no table, which the log expresses as -1.
    QCOMPARE(u->wert("SELECT Tisch FROM Protokoll").toInt(), -1);
    barverkauf_leeren(cuebrix());
    QCOMPARE(barverkauf_zeilen(cuebrix()).size(), 0);
}

void tst_barverkauf::artikel_fehlt()
{
    // An unknown item is refused in both directions and must not leave a line behind.
    QVERIFY(!barverkauf_tippen(999, false, 0, "Shop", "", cuebrix()));
    QVERIFY(!barverkauf_tippen(999, true, 0, "Shop", "x", cuebrix()));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionentemporaer").toInt(), 0);
    // One text holds both languages, so the function takes no language argument.
    QCOMPARE(meldung_artikel_fehlt(), QString("Artikel nicht gefunden!\nItem not found!"));
}

void tst_barverkauf::speichern_41_wird_42()
{
    auto e = barverkauf_einstellungen_lesen();
    // Sets a known starting point, so the number given next has to be 42 and the rows have to
    // carry this period.
    e.letzte_nummer = 41;
    e.periode = QStringLiteral("20261201");
    barverkauf_einstellungen_schreiben(e);
    barverkauf_tippen(100, false, 5, "Shop", "", cuebrix());
    barverkauf_tippen(100, false, 5, "Shop", "", cuebrix());
    barverkauf_tippen(110, false, 5, "Shop", "", cuebrix());
    const auto kunde = barkunde_lesen(7);
    // The arguments after the customer are the discount to record, whether to print a receipt, and
    // the language of messages. The prices are not discounted again here; that happened at the
    // tap.
    const auto r = barverkauf_speichern(*kunde, 5, true, 0, "Shop", cuebrix());
    QVERIFY2(r.gespeichert, qPrintable(r.fehler));
    QCOMPARE(r.nummer, 42);
    QCOMPARE(barverkauf_einstellungen_lesen().letzte_nummer, 42);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe WHERE Barverkauf_nr = 42 AND Periode_bv = 20261201").toInt(), 2);
    // Counted again without the filter to show that no rows landed under another number or period.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 2);
    // lines in name order; header values on every row
    QCOMPARE(u->wert("SELECT Artikelname FROM Barverkaeufe WHERE Position_X = 1").toString(), QString("Bier"));
    QCOMPARE(u->wert("SELECT Menge FROM Barverkaeufe WHERE Position_X = 2").toDouble(), 2.0);
    QCOMPARE(u->wert("SELECT Preis FROM Barverkaeufe WHERE Position_X = 2").toDouble(), 2.38); // 2.375 to even
    // The two blanks between first name and surname are part of the stored value.
    QCOMPARE(u->wert("SELECT Kundenname FROM Barverkaeufe WHERE Position_X = 2").toString(), QString("Anna  Huber"));
    QCOMPARE(u->wert("SELECT Kunde FROM Barverkaeufe WHERE Position_X = 2").toInt(), 7);
    QCOMPARE(u->wert("SELECT Rabatt FROM Barverkaeufe WHERE Position_X = 1").toDouble(), 5.0);
    QCOMPARE(u->wert("SELECT Angestellte FROM Barverkaeufe WHERE Position_X = 1").toString(), QString("Erika"));
    QCOMPARE(u->wert("SELECT Gesamtbetrag FROM Barverkaeufe WHERE Position_X = 1").toDouble(), 7.80); // 3.04 + 2 x 2.38
    // The time of the sale comes from the environment's clock, noon on 16 December 2026.
    QCOMPARE(u->wert("SELECT Erfassung FROM Barverkaeufe WHERE Position_X = 1").toDouble(), am(2026, 12, 16));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe WHERE MWSTDBetrag = 0 AND Tagesabrechnung = 0").toInt(), 2);
    // stock out
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 100").toDouble(), 8.0);
    // Stock falls by the quantity of the line: one Bier from 10 to 9, and two Cola from 10 to 8.
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 110").toDouble(), 9.0);
    // the receipt carries the new number; the sale is cleared for the next one
    QCOMPARE(m_bons.bons.size(), size_t(1));
    QCOMPARE(m_bons.bons[0].nummer, 42);
    QCOMPARE(m_bons.bons[0].gesamt, 7.80);
    QCOMPARE(m_bons.bons[0].zeilen.size(), size_t(2));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Artikelpositionentemporaer").toInt(), 0);
    // without "BON" no receipt
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    // The count of receipts stays at the one from the first sale, while the number moves on
    // regardless of printing.
    QCOMPARE(barverkauf_speichern(*kunde, 0, false, 0, "Shop", cuebrix()).nummer, 43);
    QCOMPARE(m_bons.bons.size(), size_t(1));
}

void tst_barverkauf::speichern_vermindert_ohne_zeile()
{
    // Reducing an item that is not in the sale yet opens a line at -1, which makes the sale a
    // return.
    barverkauf_tippen(100, true, 0, "Shop", "Vermindern Cola", cuebrix());
    const auto r = barverkauf_speichern(TBarkunde{}, 0, false, 0, "Shop", cuebrix());
    QVERIFY(r.gespeichert);
    QCOMPARE(u->wert("SELECT Menge FROM Barverkaeufe").toDouble(), -1.0);
    QCOMPARE(u->wert("SELECT Gesamtbetrag FROM Barverkaeufe").toDouble(), -2.5);
    // The negative quantity is subtracted like any other, so the returned piece goes back into
    // stock: 10 - (-1) = 11.
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 100").toDouble(), 11.0);
}

void tst_barverkauf::speichern_scheitert_data()
{
    QTest::addColumn<QString>("falle");
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("meldung");
    // the second line fails after the first line and its stock booking were written
    QTest::newRow("second line refused, German")
        << "CREATE TRIGGER falle BEFORE INSERT ON Barverkaeufe WHEN NEW.Position_X = 2 "
           "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"
        << 0 << "Ein Fehler ist aufgetreten!\n\nFehler: ";
    // Bier is the first line in name order, so here the fault strikes during the booking of the
    // first line.
    QTest::newRow("stock booking refused, English")
        << "CREATE TRIGGER falle BEFORE UPDATE ON Inventar WHEN NEW.Inventar_id = 110 "
           "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"
        << 1 << "An Error occured!\n\nError: ";
}

void tst_barverkauf::speichern_scheitert()
{
    QFETCH(QString, falle);
    QFETCH(int, sprache);
    QFETCH(QString, meldung);
    auto e = barverkauf_einstellungen_lesen();
    e.letzte_nummer = 41;
    barverkauf_einstellungen_schreiben(e);
    u->sql(falle);
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    barverkauf_tippen(110, false, 0, "Shop", "", cuebrix());
    barverkauf_tippen(200, false, 0, "Shop", "", cuebrix());
    const auto r = barverkauf_speichern(TBarkunde{}, 0, true, sprache, "Shop", cuebrix());
    QVERIFY(!r.gespeichert);
    QVERIFY2(r.fehler.contains("Platte voll"), qPrintable(r.fehler));
    // The number is part of what must be undone; otherwise the next sale would leave a gap at 42.
    QCOMPARE(barverkauf_einstellungen_lesen().letzte_nummer, 41);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 0);
    // Stock levels show whether the rollback also reached the bookings and not just the sale rows.
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 100").toDouble(), 10.0);
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 110").toDouble(), 10.0);
    // the lines stay on screen; the message and the log tell what happened
    QCOMPARE(barverkauf_zeilen(cuebrix()).size(), 3);
    QVERIFY(u->dialoge.meldungen.isEmpty()); // the window tells
    // The window builds its text from the database error in the result; the language decides the
    // opening words.
    const QString gezeigt = meldung_speichern_fehlgeschlagen(r.fehler, sprache);
    QVERIFY(gezeigt.startsWith(meldung));
    QVERIFY(gezeigt.contains("Platte voll"));
    // This entry survives although the sale was rolled back, so it must not be written inside the
    // transaction that is undone.
    QVERIFY(u->wert("SELECT Aktion FROM Protokoll").toString().startsWith("Fehler Barverkaufspeicherung: "));
    // The database text can be long; the log entry is kept to 150 characters.
    QVERIFY(u->wert("SELECT LENGTH(Aktion) FROM Protokoll").toInt() <= 150);
    // no receipt for a sale that was not stored (its number is given again)
    QCOMPARE(m_bons.bons.size(), size_t(0));
    // the connection is usable again: after removing the fault the same number 42 is given
    u->sql("DROP TRIGGER falle");
    QCOMPARE(barverkauf_speichern(TBarkunde{}, 0, false, sprache, "Shop", cuebrix()).nummer, 42);
    // The three lines left in the work table by the failed attempt are what gets stored now,
    // without tapping them again.
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 3);
}

void tst_barverkauf::nummer_nie_doppelt()
{
    // the kept number lags behind the stored sales (a crash after the commit)
    auto e = barverkauf_einstellungen_lesen();
    e.letzte_nummer = 41;
    e.periode = QStringLiteral("20261201");
    barverkauf_einstellungen_schreiben(e);
    // The highest stored number of the period wins over the kept one: max(41, 45) + 1 = 46. The 90
    // below belongs to another period and must not count.
    verkauf_eintragen(45, am(2026, 12, 15), 0, 100, 1, 2.5, "Getränke", 20261201);
    verkauf_eintragen(90, am(2026, 12, 15), 0, 100, 1, 2.5, "Getränke", 20250101); // another period
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    const auto r = barverkauf_speichern(TBarkunde{}, 0, false, 0, "Shop", cuebrix());
    QVERIFY2(r.gespeichert, qPrintable(r.fehler));
    QCOMPARE(r.nummer, 46);
    // The corrected number is written back, so the settings catch up with the stored sales.
    QCOMPARE(barverkauf_einstellungen_lesen().letzte_nummer, 46);
}

void tst_barverkauf::bon_scheitert_verkauf_bleibt()
{
    auto e = barverkauf_einstellungen_lesen();
    e.letzte_nummer = 41;
    barverkauf_einstellungen_schreiben(e);
    // The first receipt fails and the next one prints.
    m_bons.fehlschlaege = 1;
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    const auto r = barverkauf_speichern(TBarkunde{}, 0, true, 1, "Shop", cuebrix());
    // stored with its number and stock; the receipt came after the commit and failed
    QVERIFY2(r.gespeichert, qPrintable(r.fehler));
    QCOMPARE(r.nummer, 42);
    // Saving and printing are reported separately: gespeichert is true while bon_gedruckt() is
    // false. A caller has to look at both.
    QVERIFY(!r.bon_gedruckt());
    QCOMPARE(r.bon.datum(0), QString("Papier leer"));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe WHERE Barverkauf_nr = 42").toInt(), 1);
    QCOMPARE(u->wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 100").toDouble(), 9.0);
    QCOMPARE(barverkauf_einstellungen_lesen().letzte_nummer, 42);
    QVERIFY(u->dialoge.meldungen.isEmpty()); // the window tells; no "rolled back" for a stored sale
    // the same receipt again, and the next sale has the next number
    QVERIFY(barverkauf_bon_drucken(r.kassabon).ok());
    // Two attempts for one sale: the refused receipt and its repeat.
    QCOMPARE(m_bons.bons.size(), size_t(2));
    QCOMPARE(m_bons.bons[1].nummer, 42);
    QCOMPARE(m_bons.bons[1].zeilen.size(), size_t(1));
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    QCOMPARE(barverkauf_speichern(TBarkunde{}, 0, true, 1, "Shop", cuebrix()).nummer, 43);
}

void tst_barverkauf::gast_ohne_namen()
{
    // A guest is a customer record with number 0. The name must come out empty, without the blanks
    // that separate the parts of a member's name.
    TBarkunde gast;
    gast.Mitgliedsnummer = 0;
    QCOMPARE(gast.kundenname(), QString());
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    QVERIFY(barverkauf_speichern(gast, 0, false, 0, "Shop", cuebrix()).gespeichert);
    QCOMPARE(u->wert("SELECT Kundenname FROM Barverkaeufe").toString(), QString());
    QCOMPARE(barkunde_lesen(7)->kundenname(), QString("Anna  Huber"));
}

void tst_barverkauf::speichern_wartet_auf_sperre()
{
    // Another connection writes for a moment: the sale waits for it instead of failing.
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    // The lock is taken on the same database file by a second connection and released after a
    // short time.
    TKurzeSperre sperre(u->db().databaseName(), 400);
    // Makes sure the lock is really held; otherwise the sale would succeed without having waited
    // and the test would show nothing.
    QVERIFY(sperre.gesperrt());
    const auto r = barverkauf_speichern(TBarkunde{}, 0, false, 0, "Shop", cuebrix());
    QVERIFY2(r.gespeichert, qPrintable(r.fehler));
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 1);
}

void tst_barverkauf::neuer_nummernkreis_beginnt_bei_1()
{
    auto e = barverkauf_einstellungen_lesen();
    e.letzte_nummer = 41;
    // Changes the struct alone: the period becomes today's date and the last number 0. It takes
    // effect once the settings are written.
    neuer_nummernkreis(e);
    QCOMPARE(e.periode, QString("20261216"));
    QCOMPARE(e.letzte_nummer, 0);
    barverkauf_einstellungen_schreiben(e);
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    QCOMPARE(barverkauf_speichern(TBarkunde{}, 0, false, 0, "Shop", cuebrix()).nummer, 1);
    QCOMPARE(u->wert("SELECT Periode_bv FROM Barverkaeufe").toInt(), 20261216);
    // a second new range on the same day does not give number 1 again
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix());
    // The period is the same day again and the last number goes back to 0, but sale 1 is already
    // stored under that period, so the next number is 2.
    neuer_nummernkreis(e);
    barverkauf_einstellungen_schreiben(e);
    QCOMPARE(barverkauf_speichern(TBarkunde{}, 0, false, 0, "Shop", cuebrix()).nummer, 2);
    QVERIFY(periode_lesen("20071201"));
    // A period is accepted only as eight digits that form a real date. The three refused values
    // have seven digits, a month 13 and a letter.
    QVERIFY(!periode_lesen("2007120"));
    QVERIFY(!periode_lesen("20071301"));
    QVERIFY(!periode_lesen("2007x201"));
}

void tst_barverkauf::leerer_verkauf_nimmt_nummer()
{
    // A sale without lines still succeeds: it uses up a number and prints an empty receipt, but
    // leaves no row in Barverkaeufe.
    const auto r = barverkauf_speichern(TBarkunde{}, 0, true, 0, "Shop", cuebrix());
    QVERIFY(r.gespeichert);
    QCOMPARE(r.nummer, 1);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 0);
    QCOMPARE(m_bons.bons.size(), size_t(1));
    QVERIFY(m_bons.bons[0].zeilen.empty());
    QCOMPARE(barverkauf_einstellungen_lesen().letzte_nummer, 1);
}

void tst_barverkauf::mwst_nach_artikelstamm()
{
    barverkauf_tippen(100, false, 0, "Shop", "", cuebrix()); // A 20 %: 2.50 -> 0.42 (0.41666)
    barverkauf_tippen(110, false, 0, "Shop", "", cuebrix()); // B 10 %: 3.20 -> 0.29 (0.2909)
    barverkauf_tippen(110, false, 0, "Shop", "", cuebrix()); // 6.40 -> 0.58
    // The prices include the tax, so its share is amount x rate / (100 + rate): 2.50 x 20 / 120 =
    // 0.42 and 6.40 x 10 / 110 = 0.58.
    auto m = barverkauf_mwst(cuebrix());
    QCOMPARE(m.a, 0.42);
    QCOMPARE(m.b, 0.58);
    QCOMPARE(m.c, 0.0);
    // the master decides the letter, not the copy in the line
    u->sql("UPDATE Artikeln SET MWST = 'C' WHERE Artikelnummer = 110");
    // The 6.40 for Bier now fall under letter C with a rate of 0, so both B and C are 0.
    m = barverkauf_mwst(cuebrix());
    QCOMPARE(m.b, 0.0);
    QCOMPARE(m.c, 0.0);
    // A rate of -100 would make the divisor 100 + rate zero; the function answers 0 instead.
    QCOMPARE(mwst_enthalten(100, -100), 0.0);
    const auto r = barverkauf_speichern(TBarkunde{}, 0, false, 0, "Shop", cuebrix());
    QVERIFY(r.gespeichert);
    // Tax and total are header values repeated on each row, so MAX reads them without adding them
    // up twice.
    QCOMPARE(u->wert("SELECT MAX(MWSTABetrag) FROM Barverkaeufe").toDouble(), 0.42);
    QCOMPARE(u->wert("SELECT MAX(Gesamtbetrag) FROM Barverkaeufe").toDouble(), 8.90);
}

void tst_barverkauf::zeitraum_grenzen()
{
    verkauf_eintragen(1, am(2026, 2, 28, 23, 59), 7, 100, 1, 1);
    verkauf_eintragen(2, am(2026, 3, 1, 0, 0), 7, 100, 1, 10);
    verkauf_eintragen(3, am(2026, 3, 31, 23, 59), 8, 110, 1, 100, "Bier");
    verkauf_eintragen(4, am(2026, 4, 1, 0, 0), 7, 100, 1, 1000);
    // First day, last day and an optional customer. Both days count in full: 31 March 23:59 is
    // inside, 1 April 00:00 is outside.
    TBarverkaufsauswahl a{QDate(2026, 3, 1), QDate(2026, 3, 31), std::nullopt};
    const auto liste = barverkaeufe_lesen(a);
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste[0].Barverkauf_nr, 3); // newest first
    QCOMPARE(liste[1].Barverkauf_nr, 2);
    // 10 + 100; the two sales one minute before and right after March stay out.
    QCOMPARE(barverkauf_periodensumme(a), 110.0);
    // The same selection narrowed to one customer works for the list and for the sum.
    a.kunde = 8;
    QCOMPARE(barverkaeufe_lesen(a).size(), 1);
    QCOMPARE(barverkauf_periodensumme(a), 100.0);
    // one day only
    a = TBarverkaufsauswahl{QDate(2026, 4, 1), QDate(2026, 4, 1), std::nullopt};
    QCOMPARE(barverkauf_periodensumme(a), 1000.0);
}

void tst_barverkauf::zeitraum_listen()
{
    verkauf_eintragen(1, am(2026, 12, 1), 7, 100, 2, 2.5, "Getränke", 20261201, 1);
    verkauf_eintragen(1, am(2026, 12, 1), 7, 200, 3, 0.25, "Snacks", 20261201, 2);
    // A return of one Cola, so the sums below have to cope with a negative quantity.
    verkauf_eintragen(2, am(2026, 12, 2), 0, 100, -1, 2.5, "Getränke", 20261201, 1);
    // Both rows of sale 1 get the total of the whole sale, 2 x 2.50 + 3 x 0.25 = 5.75, as a real
    // save would write it.
    u->sql("UPDATE Barverkaeufe SET Gesamtbetrag = 5.75 WHERE Barverkauf_nr = 1");
    const TBarverkaufsauswahl a{QDate(2026, 12, 1), QDate(2026, 12, 16), std::nullopt};
    const auto koepfe = barverkaeufe_lesen(a);
    QCOMPARE(koepfe.size(), 2); // one row per sale
    const auto pos = barverkauf_positionen(20261201, 1);
    QCOMPARE(pos.size(), 2);
    QCOMPARE(pos[1].Artikel, 200);
    QCOMPARE(pos[1].Menge, 3.0);
    const auto artikel = artikelumsaetze(a);
    QCOMPARE(artikel.size(), 2);
    QCOMPARE(artikel[0].Artikel, 100);
    // Sold and returned pieces are set off against each other: 2 - 1 = 1 piece and 5.00 - 2.50 =
    // 2.50 turnover.
    QCOMPARE(artikel[0].Anzahl, 1.0);
    QCOMPARE(artikel[0].UmsatzArtikel, 2.5);
    QCOMPARE(artikel[1].Gruppe, QString("Snacks"));
    const auto gruppen = gruppenumsaetze(a);
    QCOMPARE(gruppen.size(), 2);
    QCOMPARE(gruppen[1].UmsatzGruppe, 0.75);
    // Each sale enters once, 5.75 - 2.50 = 3.25. Adding the total of each row would count sale 1
    // twice and give 9.00.
    QCOMPARE(barverkauf_periodensumme(a), 3.25);
}

void tst_barverkauf::exporte()
{
    verkauf_eintragen(1, am(2026, 12, 1, 18, 0), 7, 100, 2, 2.5, "Getränke", 20261201, 1);
    verkauf_eintragen(1, am(2026, 12, 1, 18, 0), 7, 200, 3, 0.25, "Snacks", 20261201, 2);
    u->sql("UPDATE Barverkaeufe SET Gesamtbetrag = 5.75");
    const TBarverkaufsauswahl a{QDate(2026, 12, 1), QDate(2026, 12, 16), std::nullopt};
    const QString ordner = u->ordner();
    QString fehler;
    // The second argument is the language of the headings, and fehler receives the reason if the
    // file cannot be written.
    QVERIFY2(barverkaeufe_exportieren(barverkaeufe_lesen(a), 0, QDir(ordner).filePath(datei_shopsumme), &fehler),
             qPrintable(fehler));
    QVERIFY(artikelumsaetze_exportieren(artikelumsaetze(a), 1, QDir(ordner).filePath(datei_shopitems), &fehler));
    QVERIFY(gruppenumsaetze_exportieren(gruppenumsaetze(a), 0, QDir(ordner).filePath(datei_shopgroupsum), &fehler));

    // An xlsx file is a zip archive, so the test reads the sheet's XML part directly. Texts are
    // stored in sharedStrings.xml and the cells refer to them, so headings are looked up there.
    const QString summe = xlsx_teil(QDir(ordner).filePath("ShopSumme.xlsx"), "xl/worksheets/sheet1.xml");
    QVERIFY(summe.contains("<c r=\"A2\" s=\"")); // a date-time cell
    // The date is a day number, and the .75 after it stands for 18:00.
    QVERIFY(summe.contains(QString("<v>46357.75</v>")));
    QVERIFY(summe.contains("<c r=\"C2\"><v>1</v></c>"));
    QVERIFY(summe.contains("<c r=\"F2\"><v>5.75</v></c>"));
    // The sale has two lines but exports as one row below the headings, so row 3 must not exist.
    QVERIFY(!summe.contains("r=\"A3\""));
    QVERIFY(xlsx_teil(QDir(ordner).filePath("ShopSumme.xlsx"), "xl/sharedStrings.xml").contains("Gesamtbetrag"));

    const QString items = xlsx_teil(QDir(ordner).filePath("ShopItems.xlsx"), "xl/worksheets/sheet1.xml");
    QVERIFY(items.contains("<c r=\"D2\"><v>2</v></c>"));
    // Column D holds the quantity and E the turnover: 2 x 2.50 = 5 for Cola, 3 x 0.25 = 0.75 for
    // Chips in the row below.
    QVERIFY(items.contains("<c r=\"E2\"><v>5</v></c>"));
    QVERIFY(items.contains("<c r=\"E3\"><v>0.75</v></c>"));
    QVERIFY(xlsx_teil(QDir(ordner).filePath("ShopItems.xlsx"), "xl/sharedStrings.xml").contains("Turnover"));

    const QString gruppen = xlsx_teil(QDir(ordner).filePath("ShopGroupSum.xlsx"), "xl/worksheets/sheet1.xml");
    QVERIFY(gruppen.contains("<c r=\"B3\"><v>3</v></c>"));
    QVERIFY(gruppen.contains("<c r=\"C3\"><v>0.75</v></c>"));
}

void tst_barverkauf::loeschen_data()
{
    // Days are counted back from 16 December 2026, the date of the test clock. A limit within the
    // last year calls for the second question, because recent sales would go.
    QTest::addColumn<int>("tage_zurueck");
    QTest::addColumn<bool>("zweimal");
    QTest::newRow("400 days back: asked once") << 400 << false;
    QTest::newRow("200 days back: asked twice") << 200 << true;
    QTest::newRow("362 days back is within the year: asked twice") << 362 << true;
}

void tst_barverkauf::loeschen()
{
    // the window asks (tst_frm_barverkauf); the logic says whether twice, and deletes
    QFETCH(int, tage_zurueck);
    QFETCH(bool, zweimal);
    // The limit is the first day that is kept: 23:59 on the day before is deleted, midnight of the
    // day itself stays.
    const QDate grenze = QDate(2026, 12, 16).addDays(-tage_zurueck);
    QCOMPARE(loeschen_zweimal_fragen(grenze), zweimal);
    verkauf_eintragen(1, zu_tageszahl(QDateTime(grenze.addDays(-1), QTime(23, 59))), 7, 100, 1, 1);
    verkauf_eintragen(2, zu_tageszahl(grenze), 7, 100, 1, 1); // on the day itself: kept
    QVERIFY(barverkaeufe_loeschen(grenze, "Shop", cuebrix()).ok());
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 1);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 1);
    // The log entry names the limit in the dd.MM.yyyy form.
    QCOMPARE(u->wert("SELECT Aktion FROM Protokoll").toString(),
             QString("Barverkäufe älter als %1 wurden gelöscht").arg(grenze.toString("dd.MM.yyyy")));
    // The deleting function must neither ask nor report by itself, or the user would see
    // everything twice.
    QVERIFY(u->dialoge.meldungen.isEmpty());
    QVERIFY(u->dialoge.fragen.isEmpty());
}

void tst_barverkauf::loeschen_ungueltiges_datum()
{
    // 31 February has the right form but is no real date, so nothing is returned. The caller has
    // to check the optional before deleting.
    QVERIFY(!loeschdatum_lesen("31.02.2025"));
    QVERIFY(!loeschdatum_lesen(""));
    QCOMPARE(loeschdatum_lesen("01.01.2021"), std::optional<QDate>(QDate(2021, 1, 1)));
    QCOMPARE(loeschtext(TLoeschtext::ungueltig, 1), QString("no regular date!"));
    QCOMPARE(loeschtext(TLoeschtext::ungueltig, 0), QString("kein gültiges Datum!"));
}

void tst_barverkauf::loeschen_scheitert_data()
{
    QTest::addColumn<QString>("falle");
    QTest::newRow("the delete is refused") << "CREATE TRIGGER falle BEFORE DELETE ON Barverkaeufe "
                                              "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
    // Here the delete itself would work, so the sale survives only if delete and log entry share
    // one transaction.
    QTest::newRow("the log entry is refused") << "CREATE TRIGGER falle BEFORE INSERT ON Protokoll "
                                                 "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
}

void tst_barverkauf::loeschen_scheitert()
{
    // The log tells of a delete only when it happened, and a delete is never unlogged.
    QFETCH(QString, falle);
    verkauf_eintragen(1, am(2020, 1, 1), 7, 100, 1, 1);
    u->sql(falle);
    const TErgebnis r = barverkaeufe_loeschen(QDate(2021, 1, 1), "Shop", cuebrix());
    // Both faults give the same reason code; the text of the database is carried along as datum(0)
    // and ends up in the message below.
    QCOMPARE(r.grund, grund_datenbank);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Barverkaeufe").toInt(), 1);
    QCOMPARE(u->wert("SELECT COUNT(*) FROM Protokoll").toInt(), 0);
    QVERIFY(u->dialoge.meldungen.isEmpty()); // the window tells
    const QString meldung = loeschtext(TLoeschtext::nicht_geloescht, 1, r.datum(0));
    QVERIFY(meldung.startsWith("The cash sales were not deleted."));
    QVERIFY(meldung.contains("gesperrt"));
}

void tst_barverkauf::exporte_gerundet()
{
    // Sums of money as the database adds them (0.1 + 0.2 is not 0.3 in binary) go out to the cent.
    verkauf_eintragen(1, am(2026, 12, 1, 18, 0), 0, 100, 1, 0.1, "Getränke", 20261201, 1);
    verkauf_eintragen(1, am(2026, 12, 1, 18, 0), 0, 110, 1, 0.2, "Getränke", 20261201, 2);
    // SQLite computes the sums itself, so the columns hold 0.30000000000000004 and not a rounded
    // 0.3.
    u->sql("UPDATE Barverkaeufe SET Gesamtbetrag = 0.1 + 0.2, MWSTABetrag = 0.1 + 0.2");
    const TBarverkaufsauswahl a{QDate(2026, 12, 1), QDate(2026, 12, 16), std::nullopt};
    const QString ordner = u->ordner();
    QVERIFY(barverkaeufe_exportieren(barverkaeufe_lesen(a), 1, QDir(ordner).filePath(datei_shopsumme)));
    QVERIFY(gruppenumsaetze_exportieren(gruppenumsaetze(a), 1, QDir(ordner).filePath(datei_shopgroupsum)));
    QVERIFY(artikelumsaetze_exportieren(artikelumsaetze(a), 1, QDir(ordner).filePath(datei_shopitems)));
    const QString summe = xlsx_teil(QDir(ordner).filePath("ShopSumme.xlsx"), "xl/worksheets/sheet1.xml");
    QVERIFY2(summe.contains("<c r=\"F2\"><v>0.3</v></c>"), qPrintable(summe));
    QVERIFY(summe.contains("<c r=\"G2\"><v>0.3</v></c>"));
    const QString gruppen = xlsx_teil(QDir(ordner).filePath("ShopGroupSum.xlsx"), "xl/worksheets/sheet1.xml");
    // Here the inexact value arises in the query, when the group adds the line amounts 0.1 and
    // 0.2.
    QVERIFY2(gruppen.contains("<c r=\"C2\"><v>0.3</v></c>"), qPrintable(gruppen));
    QVERIFY(!gruppen.contains("0.30000000000000004"));
    // the English columns have names of their own
    const QString texte = xlsx_teil(QDir(ordner).filePath("ShopSumme.xlsx"), "xl/sharedStrings.xml");
    QVERIFY(texte.contains("Customer Nr."));
    QVERIFY(texte.contains("Customer Name"));
}

QTEST_GUILESS_MAIN(tst_barverkauf)
#include "tst_barverkauf.moc"
