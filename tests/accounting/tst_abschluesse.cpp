/*
 * Checks how settled closings are read and deleted, on a test database filled through
 * abschlussfixture. The reading tests write rows out of order and add rows that do not belong,
 * then compare order, selection and sums. The deleting tests keep neighbours beside the rows to be
 * deleted and count both afterwards, details and group sums included. Rights are global state, so
 * init resets them before each test function and data row.
 */
#include <QSignalSpy>
#include <QTest>

#include "abschlussfixture.h"
#include "accounting/abschluesse.h"
#include "accounting/abschlussberichte.h"
#include "core/benachrichtiger.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// Settled closings: the list, a closing's bills and sums, the overview and
// its date range, the details of a bill, and deleting old closings and bills.
class tst_abschluesse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    // aelter_als_ohne_recht withdraws a right in the global object; without this reset the tests
    // after it would run without that right.
    void init() { aktuelle_rechte() = TBenutzerrechte{}; }
    void liste_und_rechnungen();
    void bereich_ein_tag_data();
    void bereich_ein_tag();
    void uebersicht_mit_summen();
    void details_geordnet();
    void aelter_als_loeschen();
    void offene_gruppensummen_ueberleben_jedes_loeschen();
    void aelter_als_ohne_recht();
    void eine_rechnung_loeschen();
    void fremde_rechnung_nicht_loeschen();
};

void tst_abschluesse::liste_und_rechnungen()
{
    TTestumgebung u;
    // Three bills of one closing, written neither by table nor by time, so that the order checked
    // below has to come from the reader.
    abgerechnet(1, tz(2026, 3, 1, 23), 5, 10, 1, tz(2026, 3, 1, 20));
    abgerechnet(1, tz(2026, 3, 1, 23), 2, 20, 2, tz(2026, 3, 1, 21));
    abgerechnet(1, tz(2026, 3, 1, 23), 2, 30, 3, tz(2026, 3, 1, 19));
    abgerechnet(2, tz(2026, 3, 2, 23), 1, 7, 0);
    rechnung(4, 99, 0, tz(2026, 3, 3, 10)); // open: not a closing yet

    // The four settled bills make two entries, one per closing, with the newest first.
    const QList<TAbschluss> liste = abschluesse_lesen();
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste[0], (TAbschluss{2, tz(2026, 3, 2, 23)}));
    QCOMPARE(liste[1], (TAbschluss{1, tz(2026, 3, 1, 23)}));

    // Bills are sorted by table and, within a table, by time of entry.
    const QList<TAbrechnungszeile> r = abschluss_zeilen(1);
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].Betrag, 30.0); // table 2 at 19:00
    QCOMPARE(r[1].Betrag, 20.0); // table 2 at 21:00
    QCOMPARE(r[2].Tischnummer, 5);
    // 10 + 20 + 30 = 60 for the tables and 1 + 2 + 3 = 6 for drinks and snacks, together 66.
    const TSummen s = summen_bilden(r);
    QCOMPARE(s.tischbetrag, 60.0);
    QCOMPARE(s.drinksundsnacks, 6.0);
    QCOMPARE(s.summe(), 66.0);
}

void tst_abschluesse::bereich_ein_tag_data()
{
    QTest::addColumn<double>("moment");
    QTest::addColumn<bool>("drin");
    // The range includes its first midnight and excludes the one after its last day.
    QTest::newRow("1 March 00:00") << tz(2026, 3, 1, 0, 0) << true;
    QTest::newRow("1 March 23:59") << tz(2026, 3, 1, 23, 59) << true;
    QTest::newRow("2 March 00:00") << tz(2026, 3, 2, 0, 0) << false;
    QTest::newRow("28 February 23:59") << tz(2026, 2, 28, 23, 59) << false;
}

void tst_abschluesse::bereich_ein_tag()
{
    QFETCH(double, moment);
    QFETCH(bool, drin);
    TTestumgebung u;
    // The moment is the time of closing, and the fixture dates the bill 2 hours 24 minutes
    // earlier. For 1 March 00:00 the entry falls on 28 February at 21:36, yet the row must be
    // found: the closing date decides, not the entry date.
    abgerechnet(1, moment, 3, 10, 2);
    const TDatumsbereich maerz{QDate(2026, 3, 1), QDate(2026, 3, 1)};
    // The overview and the closings report have to agree on the limits, so both are asked with the
    // same range.
    QCOMPARE(uebersicht_lesen(maerz).size(), drin ? 1 : 0);
    QCOMPARE(abschlussbericht_zeilen(maerz.anfang(), maerz.ende()).size(), drin ? 1 : 0);
}

void tst_abschluesse::uebersicht_mit_summen()
{
    TTestumgebung u;
    abgerechnet(1, tz(2026, 3, 1, 23), 1, 10, 1);
    // A negative amount lowers the closing's table sum: 10 - 2.5 = 7.5.
    abgerechnet(1, tz(2026, 3, 1, 23), 31001, -2.5, 0);
    abgerechnet(2, tz(2026, 3, 3, 22), 1, 5, 5);
    abgerechnet(3, tz(2026, 4, 1, 22), 1, 100, 0); // outside
    const QList<TUebersichtszeile> r = uebersicht_lesen({QDate(2026, 3, 1), QDate(2026, 3, 31)});
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].Abrechnungsfolge, 2); // newest first
    QCOMPARE(r[0].Gesamt(), 10.0);
    QCOMPARE(r[1].Tischbetrag, 7.5);
    QCOMPARE(r[1].Essensbetrag, 1.0);
    // Totals over both closings: 5 + 7.5 = 12.5 for the tables, 5 + 1 = 6 for drinks and snacks,
    // 18.5 in all.
    const TSummen s = uebersicht_summen(r);
    QCOMPARE(s.tischbetrag, 12.5);
    QCOMPARE(s.drinksundsnacks, 6.0);
    QCOMPARE(s.summe(), 18.5);
}

void tst_abschluesse::details_geordnet()
{
    TTestumgebung u;
    const int d = abgerechnet(1, tz(2026, 3, 1, 23), 1, 10, 1);
    // A second bill in the same closing; its player must not show up among the details of the
    // first.
    const int andere = abgerechnet(1, tz(2026, 3, 1, 23), 2, 10, 1);
    // Players and articles are both written in the reverse of the order expected below.
    spielerdetail(d, 2, "Ben", 4.0);
    spielerdetail(d, 1, "Anna", 6.0, 90);
    spielerdetail(andere, 1, "Fremd", 1.0);
    artikeldetail(d, "Wasser", "Getränke", 2, 2.0);
    artikeldetail(d, "Cola", "Getränke", 1, 2.5);
    const TBilldetails b = details_lesen(d);
    QCOMPARE(b.spieler.size(), 2);
    QCOMPARE(b.spieler[0].Name, QString("Anna"));
    QCOMPARE(b.spieler[0].Laufzeit, 90);
    QCOMPARE(b.spieler[1].Name, QString("Ben"));
    QCOMPARE(b.artikel.size(), 2);
    QCOMPARE(b.artikel[0].Artikel, QString("Cola"));
    QCOMPARE(b.artikel[1].Menge, 2);
}

void tst_abschluesse::aelter_als_loeschen()
{
    TTestumgebung u;
    programmwerte().angemeldeter_benutzer = "Chef";
    // The limit used below is 10 May: a closing at 23:59 on the day before goes, one at 08:00 on
    // the day itself stays.
    const int alt = abgerechnet(1, tz(2026, 5, 9, 23, 59), 1, 10, 1);
    const int neu = abgerechnet(2, tz(2026, 5, 10, 8, 0), 1, 20, 2);
    const int offen = rechnung(3, 5, 0, tz(2026, 5, 1, 12)); // open rows stay, however old
    for (int d : {alt, neu, offen}) {
        spielerdetail(d, 1, "Anna", 1);
        artikeldetail(d, "Cola", "Getränke", 1, 2.5);
    }
    gruppensumme(10, 3.0, 1, tz(2026, 5, 9, 23, 59));
    gruppensumme(10, 4.0, 2, tz(2026, 5, 10, 8, 0));
    // The spy has to exist before the deletion, as it records only signals sent while it is
    // connected.
    QSignalSpy meldung(&benachrichtiger(), &TBenachrichtiger::abrechnungen_geaendert);

    TLoeschergebnis e;
    QVERIFY(abschluesse_loeschen_vor(QDate(2026, 5, 10), "Tagesabschlüsse", "älter als löschen", &e).ok());
    QCOMPARE(e.abrechnungen, 1);
    // Group sums follow the same limit as bills: the sum of closing 1 goes and that of closing 2
    // stays.
    QCOMPARE(e.gruppensummen, 1);
    QCOMPARE(e.detailspieler, 1);
    QCOMPARE(e.detailartikel, 1);
    // One signal for the whole deletion, though rows leave four tables.
    QCOMPARE(meldung.count(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Detailfolge = " + QString::number(alt)).toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailsspieler WHERE Detailfolge = " + QString::number(alt)).toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailartikel WHERE Detailfolge = " + QString::number(alt)).toInt(), 0);
    // The newer bill and the open one must keep their details too, so a deletion that reached too
    // far in any of the three tables would show here.
    for (int d : {neu, offen}) {
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Detailfolge = " + QString::number(d)).toInt(), 1);
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailsspieler WHERE Detailfolge = " + QString::number(d)).toInt(), 1);
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailartikel WHERE Detailfolge = " + QString::number(d)).toInt(), 1);
    }
    QCOMPARE(u.wert("SELECT Abrechnungsfolge FROM Artikelgruppensumme").toInt(), 2);
    // the activity log names the user, the window and the action
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Protokoll WHERE Angestellter = 'Chef'").toInt(), 1);
}

void tst_abschluesse::offene_gruppensummen_ueberleben_jedes_loeschen()
{
    TTestumgebung u;
    abgerechnet(1, tz(2020, 1, 1, 23), 1, 10, 1);
    // Both sums are dated long before the limit, so by date alone they would be deleted; their
    // number -17 is what keeps them.
    gruppensumme(10, 3.0, -17, tz(2019, 1, 1));
    gruppensumme(20, 4.0, -17, 0);
    QVERIFY(abschluesse_loeschen_vor(QDate(2099, 1, 1), "x", "y").ok());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppensumme WHERE Abrechnungsfolge = -17").toInt(), 2);
    // The settled bill is gone, which proves that the deletion ran and did not simply leave
    // everything alone.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 0);
}

void tst_abschluesse::aelter_als_ohne_recht()
{
    TTestumgebung u;
    abgerechnet(1, tz(2020, 1, 1, 23), 1, 10, 1);
    aktuelle_rechte().administrator = false;
    // All rights are granted and then just this one is withdrawn, so a refusal can be traced to
    // it. Both ways of deleting must give the same reason and leave the bill in place.
    aktuelle_rechte().recht.fill(true);
    aktuelle_rechte().recht[size_t(TRecht::Abschluesse)] = false;
    QCOMPARE(abschluesse_loeschen_vor(QDate(2099, 1, 1), "x", "y").grund, grund_kein_recht_abschluesse);
    QCOMPARE(abrechnung_loeschen(1, 1).grund, grund_kein_recht_abschluesse);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
}

void tst_abschluesse::eine_rechnung_loeschen()
{
    TTestumgebung u;
    const int weg = abgerechnet(4, tz(2026, 5, 9, 23), 1, 10, 1);
    const int bleibt = abgerechnet(4, tz(2026, 5, 9, 23), 2, 20, 2);
    for (int d : {weg, bleibt}) {
        spielerdetail(d, 1, "Anna", 1);
        artikeldetail(d, "Cola", "Getränke", 1, 2.5);
    }
    // The details have to go with their bill, or rows would remain that point to no bill. The
    // second bill of the same closing keeps its own, and the closing's sum falls to 20 + 2 = 22.
    QVERIFY(abrechnung_loeschen(4, weg).ok());
    const QList<TAbrechnungszeile> r = abschluss_zeilen(4);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].Detailfolge, bleibt);
    QCOMPARE(summen_bilden(r).summe(), 22.0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailsspieler").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailartikel WHERE Detailfolge = " + QString::number(bleibt)).toInt(), 1);
}

void tst_abschluesse::fremde_rechnung_nicht_loeschen()
{
    TTestumgebung u;
    const int offen = rechnung(1, 10, 1, tz(2026, 5, 9, 12));
    const int anderer_abschluss = abgerechnet(3, tz(2026, 5, 8, 23), 1, 10, 1);
    // Details are written for both bills so that a refused deletion which had already cleared them
    // would be noticed in the last count.
    spielerdetail(offen, 1, "Anna", 1);
    spielerdetail(anderer_abschluss, 1, "Ben", 1);
    // an open bill is no closing's bill, and a bill of closing 3 is not one of closing 4
    QCOMPARE(abrechnung_loeschen(0, offen).grund, grund_abrechnung_fehlt);
    QCOMPARE(abrechnung_loeschen(4, anderer_abschluss).grund, grund_abrechnung_fehlt);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 2);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Detailsspieler").toInt(), 2);
}

// No GUI application is needed, as these tests read and write data without laying out a document.
QTEST_GUILESS_MAIN(tst_abschluesse)
#include "tst_abschluesse.moc"
