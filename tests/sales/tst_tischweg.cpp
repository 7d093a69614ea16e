#include <QTest>

#include "core/datum.h"
#include "core/dienste.h"
#include "floor/bodentexte.h"
#include "floor/spielerbewegen.h"
#include "floor/tischdienste.h"
#include "floor/vermietung.h"
#include "sales/abrechnung.h"
#include "sales/tischartikel.h"
#include "testhilfe/testhilfe.h"

// The whole road of a rental across the subsystems: quick start, drinks,
// a player moved with his rent, both tables billed. Every minute and every
// cent must end up in exactly one bill, and both tables must be free again.
class tst_tischweg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vom_start_bis_zur_rechnung();
};

namespace {
const QDateTime beginn(QDate(2026, 12, 16), QTime(12, 0));

double summe(const TTestumgebung& u, const QString& sql)
{
    return u.wert(sql).toDouble();
}
}

void tst_tischweg::vom_start_bis_zur_rechnung()
{
    TTestumgebung u(beginn);
    sprache_schreiben(0);
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Abrechnungsart) VALUES (1, 1, 2), (2, 1, 2)");
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Getränke')");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, MWST) "
          "VALUES (20, 'Cola', 10, 2.5, 'A')");

    // 12:00 two guests on table 1, two colas served
    QCOMPARE(tisch_schnellstarten(1, 2), TSchnellstart::gestartet);
    artikel_hinzufuegen(1, 20, "Cola");
    artikel_hinzufuegen(1, 20, "Cola");
    QCOMPARE(tischfarbe_ermitteln(1), TTischzustand::spielend);

    // 12:30 the second guest moves to table 2 and takes one cola along
    u.uhr.setzen(beginn.addSecs(30 * 60));
    alle_abrechnen_setzen(1, false);
    spieler_waehlen(1, 2, true);
    u.dialoge.antworten.enqueue(true);
    const TUmleitungsbericht umzug =
        spieler_umleiten(1, 2, 0, jetzt_tageszahl(), {TArtikeleinheit{20, "Cola"}}, 0);
    QCOMPARE(umzug.ergebnis, TUmleitung::umgeleitet);
    QCOMPARE(tischfarbe_ermitteln(2), TTischzustand::spielend);
    const double mitgenommen = summe(u, "SELECT Uebertrag FROM Tischspieler WHERE Tisch = 2 AND Kategorie = 1");
    QVERIFY(mitgenommen > 0);
    QCOMPARE(u.wert("SELECT Laufzeituebertrag FROM Tischspieler WHERE Tisch = 2 AND Kategorie = 1").toInt(), 30);

    // 13:00 both tables are billed in full
    u.uhr.setzen(beginn.addSecs(60 * 60));
    for (int tisch : {1, 2}) {
        alle_abrechnen_setzen(tisch, true);
        TAbrechnungsauftrag auftrag;
        auftrag.tisch = tisch;
        auftrag.bis = jetzt_tageszahl();
        auftrag.vorschau = false;
        auftrag.artikel = artikellinien_lesen(tisch);
        const TAbrechnung r = abrechnen(auftrag);
        QCOMPARE(r.status, TAbrechnungsstatus::fertig);
        QCOMPARE(r.drinksundsnacks, 2.5); // one cola on each table
        QCOMPARE(tischfarbe_ermitteln(tisch), TTischzustand::frei);
    }

    // every bill adds up to its details, the carried rent is billed once, on table 2
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 2);
    for (int tisch : {1, 2}) {
        const QString folge = QString("(SELECT Detailfolge FROM Tischabrechnung WHERE Tischnummer = %1)").arg(tisch);
        QCOMPARE(summe(u, QString("SELECT Betrag FROM Tischabrechnung WHERE Tischnummer = %1").arg(tisch)),
                 summe(u, "SELECT ROUND(SUM(Betrag + Uebertrag), 2) FROM Detailsspieler WHERE Detailfolge = " + folge));
        QCOMPARE(u.wert("SELECT SUM(Menge) FROM Detailartikel WHERE Detailfolge = " + folge).toInt(), 1);
    }
    QCOMPARE(summe(u, "SELECT SUM(Uebertrag) FROM Detailsspieler"), mitgenommen);
    QCOMPARE(u.wert("SELECT Laufzeit FROM Detailsspieler WHERE Detailfolge = "
                    "(SELECT Detailfolge FROM Tischabrechnung WHERE Tischnummer = 2)")
                 .toInt(),
             60);
    QCOMPARE(summe(u, "SELECT SUM(DrinksundSnacks) FROM Tischabrechnung"), 5.0);

    // nothing stays open: no current players, no drinks, both rentals ended, statistics written
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischspieler WHERE Kategorie = 1").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelpositionen WHERE Menge > 0").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische WHERE Aktiv").toInt(), 0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischstat").toInt(), 2);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet").toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_tischweg)
#include "tst_tischweg.moc"
