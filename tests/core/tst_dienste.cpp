/*
 * Checks free service functions: log entries, article and tax lookups, stock booking, table
 * pictures, picture sizes and files, quote stripping and the stored language. Tests that need data
 * create a TTestumgebung first, prepare rows with u.sql(), call the function and compare its
 * result or what u.wert() reads back. The functions are not handed a database, so the environment
 * must exist before the call. Much of the checking concerns missing rows and odd input, which must
 * give fixed fallback values. Picture sizing and quote stripping are plain calculations and run
 * without an environment.
 */
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTest>

#include "core/dienste.h"
#include "core/programmwerte.h"
#include "testhilfe/testhilfe.h"

class tst_dienste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void protokoll_data();
    void protokoll();
    void protokoll_ohne_tabelle_bleibt_still();
    void artikel();
    void mwst_saetze();
    void lager_buchen_data();
    void lager_buchen();
    void tischbild();
    void artikel_am_tisch();
    void bildgroesse_data();
    void bildgroesse();
    void bilddatei_unter_pictures();
    void anfuehrungszeichen_data();
    void anfuehrungszeichen();
    void sprache();
};

void tst_dienste::protokoll_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<QString>("fenster_gespeichert");
    QTest::addColumn<QString>("aktion_gespeichert");
    QTest::newRow("Zugriffstaste") << "Cuebrix" << "&Statistik löschen" << "Cuebrix" << "Statistik löschen";
    QTest::newRow("alle Und-Zeichen") << "F" << "&a&&b&" << "F" << "ab";
    QTest::newRow("300 Zeichen") << "F" << QString(300, 'x') << "F" << QString(200, 'x');
    QTest::newRow("Fenster 60 Zeichen") << QString(60, 'f') << "a" << QString(50, 'f') << "a";
    // At most 201 ampersands are removed: 205 minus 201 leaves 4. The text has 206 characters, so
    // the "z" survives only if the removal comes before the cut to 200.
    QTest::newRow("mehr als 201 Und-Zeichen") << "F" << QString(205, '&') + "z" << "F" << QString(4, '&') + "z";
}

void tst_dienste::protokoll()
{
    QFETCH(QString, fenster);
    QFETCH(QString, aktion);
    QFETCH(QString, fenster_gespeichert);
    QFETCH(QString, aktion_gespeichert);
    TTestumgebung u;
    protokoll_schreiben(7, "Anna", fenster, 46372.5, aktion);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Protokoll").toInt(), 1);
    QCOMPARE(u.wert("SELECT Fenster FROM Protokoll").toString(), fenster_gespeichert);
    QCOMPARE(u.wert("SELECT Aktion FROM Protokoll").toString(), aktion_gespeichert);
    QCOMPARE(u.wert("SELECT Tisch FROM Protokoll").toInt(), 7);
    QCOMPARE(u.wert("SELECT Angestellter FROM Protokoll").toString(), QString("Anna"));
    QCOMPARE(u.wert("SELECT Zeit FROM Protokoll").toDouble(), 46372.5);
}

void tst_dienste::protokoll_ohne_tabelle_bleibt_still()
{
    TTestumgebung u;
    // Without the table the insert must fail, which leads into the error path.
    u.sql("DROP TABLE Protokoll");
    protokoll_schreiben(0, "A", "F", 1.0, "x"); // must neither throw nor show anything
    QVERIFY(u.dialoge.meldungen.isEmpty());
}

void tst_dienste::artikel()
{
    TTestumgebung u;
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, MWST) "
          "VALUES (20, 'Cola', 10, 2.5, 'B')");
    QCOMPARE(artikelpreis(20), 2.5);
    // A missing article costs 0.0, just like one with a price of zero. To tell them apart, use
    // gefunden from artikeldaten_lesen().
    QCOMPARE(artikelpreis(21), 0.0);
    const TArtikelDaten d = artikeldaten_lesen(20);
    QVERIFY(d.gefunden);
    QCOMPARE(d.Artikelbezeichnung, QString("Cola"));
    QCOMPARE(d.MWST, QString("B"));
    QCOMPARE(d.Artikelgruppe, 10);
    QCOMPARE(d.Artikelnummer, 20);
    const TArtikelDaten fehlt = artikeldaten_lesen(99);
    QVERIFY(!fehlt.gefunden);
    QCOMPARE(fehlt.Artikelnummer, -1);
    QCOMPARE(fehlt.Artikelverkaufpreis, 0.0);
    QVERIFY(fehlt.MWST.isEmpty());
}

void tst_dienste::mwst_saetze()
{
    TTestumgebung u;
    // Three different rates would reveal a mixed-up column. The UPDATE relies on a row the
    // environment already provides; once it is deleted, the rate falls back to 0.0.
    u.sql("UPDATE Kennzahlen SET MWST_A = 20, MWST_B = 10, MWST_C = 5.5");
    QCOMPARE(mwst_satz_a(), 20.0);
    QCOMPARE(mwst_satz_b(), 10.0);
    QCOMPARE(mwst_satz_c(), 5.5);
    u.sql("DELETE FROM Kennzahlen");
    QCOMPARE(mwst_satz_a(), 0.0);
}

void tst_dienste::lager_buchen_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<double>("menge");
    QTest::addColumn<QVariant>("bestand");
    // The tuple holds id, stock and the flag for managed stock. The amount is added with its sign:
    // 5 - 1 = 4, and 0 - 2 = -2 without a stop at zero. With flag 0 the stock stays at 5.
    QTest::newRow("verwaltet") << "(20, 5, 1)" << -1.0 << QVariant(4.0);
    QTest::newRow("unter null") << "(20, 0, 1)" << -2.0 << QVariant(-2.0);
    QTest::newRow("zurueckbuchen") << "(20, 3, 1)" << 2.0 << QVariant(5.0);
    QTest::newRow("nicht verwaltet") << "(20, 5, 0)" << -1.0 << QVariant(5.0);
    QTest::newRow("keine Zeile") << "" << -1.0 << QVariant();
}

// The call needs the leading :: because this slot has the same name and would hide the free
// function.
void tst_dienste::lager_buchen()
{
    QFETCH(QString, zeile);
    QFETCH(double, menge);
    QFETCH(QVariant, bestand);
    TTestumgebung u;
    if (!zeile.isEmpty())
        u.sql("INSERT INTO Inventar (Inventar_id, Lagerbestand, Lagerverwalten) VALUES " + zeile);
    ::lager_buchen(20, menge);
    const QVariant ist = u.wert("SELECT Lagerbestand FROM Inventar WHERE Inventar_id = 20");
    QCOMPARE(ist.isValid(), bestand.isValid());
    if (bestand.isValid())
        QCOMPARE(ist.toDouble(), bestand.toDouble());
    // Booking an article without a stock row must not create one.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Inventar").toInt(), zeile.isEmpty() ? 0 : 1);
}

void tst_dienste::tischbild()
{
    TTestumgebung u;
    // The picture is found in two steps, from the table to its TypNr and from there to
    // Tischfarben. Table 2 breaks the second step, table 3 the first.
    u.sql("UPDATE Tischfarben SET Tischbild = 4 WHERE TypNr = 2");
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (1, 2), (2, 77)");
    QCOMPARE(tischbild_ermitteln(1), 4);
    QCOMPARE(tischbild_ermitteln(2), -1); // type missing
    QCOMPARE(tischbild_ermitteln(3), -1); // table missing
}

void tst_dienste::artikel_am_tisch()
{
    TTestumgebung u;
    QVERIFY(!hat_artikel_am_tisch(1));
    // A position with quantity 0 does not count as an article at the table.
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Menge) VALUES (1, 10, 0)");
    QVERIFY(!hat_artikel_am_tisch(1));
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Menge) VALUES (1, 20, 2)");
    QVERIFY(hat_artikel_am_tisch(1));
    QVERIFY(!hat_artikel_am_tisch(2));
}

void tst_dienste::bildgroesse_data()
{
    QTest::addColumn<QSize>("bild");
    QTest::addColumn<QSize>("kasten");
    QTest::addColumn<QSize>("erwartet");
    // A picture that already fits is not enlarged.
    QTest::newRow("passt") << QSize(100, 50) << QSize(200, 200) << QSize(100, 50);
    QTest::newRow("breit") << QSize(800, 600) << QSize(200, 200) << QSize(200, 150);
    QTest::newRow("hoch") << QSize(600, 800) << QSize(200, 200) << QSize(150, 200);
    // The width limits: 109 / 640 is about 0.170, and 480 times that is 81.75, which must become
    // 82 and not be cut to 81.
    QTest::newRow("Foto") << QSize(640, 480) << QSize(109, 97) << QSize(109, 82);
    QTest::newRow("kein Kasten") << QSize(10, 10) << QSize(0, 10) << QSize(0, 0);
    QTest::newRow("leeres Bild") << QSize(0, 10) << QSize(10, 10) << QSize(0, 0);
}

void tst_dienste::bildgroesse()
{
    QFETCH(QSize, bild);
    QFETCH(QSize, kasten);
    QFETCH(QSize, erwartet);
    QCOMPARE(bildgroesse_einpassen(bild, kasten.width(), kasten.height()), erwartet);
}

void tst_dienste::bilddatei_unter_pictures()
{
    TTestumgebung u;
    QDir(u.ordner()).mkpath("Pictures");
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QVERIFY(bild.save(u.ordner() + "/Pictures/anna.png"));
    // A bare name is looked up in Pictures below the environment's folder, while a full path comes
    // back unchanged.
    QCOMPARE(bilddatei_finden("anna.png"), u.ordner() + "/Pictures/anna.png");
    QCOMPARE(bilddatei_finden(u.ordner() + "/Pictures/anna.png"), u.ordner() + "/Pictures/anna.png");
    QVERIFY(bilddatei_finden("fehlt.png").isEmpty());
    QVERIFY(bilddatei_finden("   ").isEmpty());
}

void tst_dienste::anfuehrungszeichen_data()
{
    QTest::addColumn<QString>("ein");
    QTest::addColumn<QString>("aus");
    QTest::newRow("beide") << "\"abc\"" << "abc";
    QTest::newRow("nur vorn") << "\"abc" << "abc";
    QTest::newRow("nur hinten") << "abc\"" << "abc";
    QTest::newRow("nur eines je Seite") << "\"\"a\"\"" << "\"a\"";
    // The single quote is both first and last character, so it must not be removed twice.
    QTest::newRow("ein Zeichen") << "\"" << "";
    QTest::newRow("leer") << "" << "";
}

void tst_dienste::anfuehrungszeichen()
{
    QFETCH(QString, ein);
    QFETCH(QString, aus);
    QCOMPARE(anfuehrungszeichen_entfernen(ein), aus);
}

void tst_dienste::sprache()
{
    TTestumgebung u;
    // The first read finds no value, returns 99 and also stores it, as the next line checks.
    QCOMPARE(sprache_lesen(), 99);
    QCOMPARE(registry()->value("Sprache").toInt(), 99);
    QCOMPARE(sprache_lesen(), 99);
    // A plain toInt() would turn this text into 0, which is itself a valid setting, as the last
    // step shows. Unreadable text must therefore give 99.
    registry()->setValue("Sprache", "kein Wert");
    QCOMPARE(sprache_lesen(), 99);
    sprache_schreiben(0);
    QCOMPARE(sprache_lesen(), 0);
}

QTEST_MAIN(tst_dienste)
#include "tst_dienste.moc"
