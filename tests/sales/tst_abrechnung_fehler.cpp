/*
 * Bills the same table against a database in which a trigger refuses one write, once per data row.
 * The order of steps matters: a preview fills the work tables, the trigger is created, the
 * snapshot is taken, the real run fails, the trigger is dropped and the unchanged order is billed
 * again. Recorders stand in for the receipt printer and the light, so the test can see effects
 * that a database rollback could not take back.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/programmwerte.h"
#include "floor/lichtgeraet.h"
#include "floor/tischdienste.h"
#include "sales/abrechnung.h"
#include "testhilfe/testhilfe.h"
#include "verkaufsfixture.h"

using namespace verkaufsfixture;

// A real run is one transaction: whichever write the database refuses, no
// trace of the run remains, the message names the step, and the same bill
// can be run again once the fault is gone.
class tst_abrechnung_fehler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fehler_mitten_im_lauf_data();
    void fehler_mitten_im_lauf();
};

namespace {
// Both directions share one list, with switching off as the negative number, so a single
// comparison checks connection, direction and order.
class TLichtprotokoll : public TLichtgeraet
{
public:
    void licht_ein(int anschluss) override { schaltungen << anschluss; }
    void licht_aus(int anschluss) override { schaltungen << -anschluss; }
    QList<int> schaltungen;
};

// Flattens the two work tables into strings. The ORDER BY clauses fix the row order, so the
// results of two calls can be compared directly.
QStringList scratch()
{
    QStringList r;
    for (const char* sql : {"SELECT Spieler, Name, Betrag FROM Tischspielertemporaer ORDER BY Spieler",
                            "SELECT ArtikelID, Artikel, Menge FROM Artikelpositionentemporaer ORDER BY ArtikelID"}) {
        QSqlQuery q(rudovavo());
        q.exec(QString::fromLatin1(sql));
        while (q.next())
            r << q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
    }
    return r;
}
}

void tst_abrechnung_fehler::fehler_mitten_im_lauf_data()
{
    // ausloeser is pasted into the CREATE TRIGGER text, and schritt is the table name the error
    // message has to contain.
    QTest::addColumn<QString>("ausloeser");
    QTest::addColumn<QString>("schritt");
    // UPDATE OF fires only when the statement sets Kategorie, so other updates of Tischspieler
    // still pass.
    QTest::newRow("player rows") << "BEFORE UPDATE OF Kategorie ON Tischspieler" << "Tischspieler";
    QTest::newRow("member minutes") << "BEFORE INSERT ON Monatsrabatt" << "Monatsrabatt";
    QTest::newRow("stock") << "BEFORE UPDATE ON Inventar" << "Inventar";
    QTest::newRow("tab rows") << "BEFORE DELETE ON Artikelpositionen" << "Artikelpositionen";
    QTest::newRow("bill") << "BEFORE INSERT ON Tischabrechnung" << "Tischabrechnung";
    QTest::newRow("player details") << "BEFORE INSERT ON Detailsspieler" << "Detailsspieler";
    QTest::newRow("article details") << "BEFORE INSERT ON Detailartikel" << "Detailartikel";
    QTest::newRow("statistics") << "BEFORE INSERT ON Tischstat" << "Tischstat";
    QTest::newRow("table reset") << "BEFORE UPDATE ON Tische" << "Tische";
}

void tst_abrechnung_fehler::fehler_mitten_im_lauf()
{
    QFETCH(QString, ausloeser);
    QFETCH(QString, schritt);
    TTestumgebung u(QDateTime(tag, QTime(21, 0)));
    TBonprotokoll bons;
    bondrucker_setzen(&bons);
    TLichtprotokoll licht;
    lichtgeraet_setzen(&licht);
    lichtautomatik_setzen(true);

    tisch_anlegen(3.00, 6.00, 9.00, 12.00, 5.00);
    u.sql("UPDATE Tische SET Anschluss = 4 WHERE Tischnummer = 5");
    mitglied_anlegen(7, "Meier", true);
    spieler_anlegen(1, "Meier", tz(20, 0), offene_stoppzeit, 7);
    // Ben has a stop time of his own, while Meier stays open and is charged up to a.bis.
    spieler_anlegen(2, "Ben", tz(20, 10), tz(20, 30));
    gruppe_anlegen(10, "Getränke");
    artikel_anlegen(100, "Cola", 10, 2.50, true);
    lager_anlegen(100, 12, true);
    am_tisch(100, "Cola", 3);
    // an earlier preview left its rows in the work tables
    TAbrechnungsauftrag a;
    a.tisch = tischnr;
    a.bis = tz(20, 45);
    a.artikel = artikellinien_lesen(tischnr);
    a.rechnung_drucken = true;
    a.vorschau = true;
    abrechnen(a);
    const QStringList scratch_vorher = scratch();
    // Without this check, two empty lists would compare equal later and prove nothing.
    QVERIFY(!scratch_vorher.isEmpty());

    // RAISE(ABORT) undoes just the refused statement and leaves the transaction open, so an
    // unchanged snapshot shows that the billing rolled back its earlier writes.
    u.sql(QStringLiteral("CREATE TRIGGER kaputt %1 BEGIN SELECT RAISE(ABORT, 'kaputt'); END").arg(ausloeser));
    const QStringList vorher = abbild();
    // Attached after the setup, so the count covers the billing runs from here on.
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);

    a.vorschau = false;
    const TAbrechnung e = abrechnen(a);

    QCOMPARE(e.status, TAbrechnungsstatus::fehler);
    QCOMPARE(abbild(), vorher);
    QCOMPARE(scratch(), scratch_vorher);
    // The billing opens no dialog itself; the failure travels in the result and is turned into
    // text by abrechnung_meldungen().
    QVERIFY(u.dialoge.meldungen.isEmpty());
    const QStringList meldungen = abrechnung_meldungen(e, a.einstellungen.sprache);
    QCOMPARE(meldungen.size(), 1);
    const QString meldung = meldungen.at(0);
    QVERIFY2(meldung.contains(schritt), qPrintable(meldung));
    QVERIFY2(meldung.contains("kaputt"), qPrintable(meldung));
    QVERIFY2(meldung.contains("Nothing was saved"), qPrintable(meldung));
    QCOMPARE(e.betrag, 0.0);
    QVERIFY(e.spieler.empty());
    QVERIFY(bons.rechnungen.empty());
    QVERIFY(licht.schaltungen.isEmpty());
    QCOMPARE(geaendert.count(), 0);

    // the table is as it was: with the fault gone the same bill goes through
    u.sql("DROP TRIGGER kaputt");
    const TAbrechnung zweiter = abrechnen(a);
    QCOMPARE(zweiter.status, TAbrechnungsstatus::fertig);
    // Meier 2.25, Ben 1.00, raised to the minimum; three Cola
    QCOMPARE(zweiter.mietsumme, 3.25);
    QCOMPARE(zweiter.betragtisch, 5.00);
    QCOMPARE(zweiter.drinksundsnacks, 7.50);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Monatsrabatt").toInt(), 1);
    QCOMPARE(u.wert("SELECT Lagerbestand FROM Inventar").toDouble(), 9.0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelpositionen").toInt(), 0);
    // A single entry for both runs: the failed one switched nothing.
    QCOMPARE(licht.schaltungen, QList<int>{-4});
    QCOMPARE(int(bons.rechnungen.size()), 1);

    // The global pointers refer to locals of this function, so they are reset before those go
    // away.
    bondrucker_setzen(nullptr);
    lichtgeraet_setzen(nullptr);
    lichtautomatik_setzen(false);
}

QTEST_GUILESS_MAIN(tst_abrechnung_fehler)
#include "tst_abrechnung_fehler.moc"
