/*
 * Checks how billiard tables are tied to light connections, with connection numbers running from 1
 * to 40. Each test builds its own TTestumgebung before touching the database, then mixes direct
 * SQL with the functions under test, so that a value written on one side is seen from the other.
 * The remaining tests cover the names of the connections, the light settings and the relay
 * address.
 */
#include <QSignalSpy>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/programmwerte.h"
#include "lights/tischanschluss.h"
#include "testhilfe/testhilfe.h"

// Which table switches which light, the names of the connections and the
// light settings.
class tst_tischanschluss : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void automatisch_45_tische();
    void automatisch_wenige_tische();
    void anschluss_setzen_data();
    void anschluss_setzen();
    void schaltplan();
    void einstellungen_uebernehmen();
    void relaisadresse();
};

void tst_tischanschluss::automatisch_45_tische()
{
    TTestumgebung u;
    // inserted out of order; key order is what counts
    QList<int> nummern;
    // Gives the even numbers 2 to 90, so a table's number never equals the connection it should
    // get.
    for (int i = 0; i < 45; ++i)
        nummern << 2 + i * 2;
    std::reverse(nummern.begin(), nummern.end());
    // Tables 82 to 90 start on connection 33, the rest on NULL. The value goes in as bare SQL
    // text, because a quoted NULL would be a string.
    for (int n : nummern)
        u.sql(QString("INSERT INTO Tische (Tischnummer, TypNr, Anschluss) VALUES (%1, 1, %2)")
                  .arg(n)
                  .arg(n > 80 ? QString::number(33) : QString("NULL")));
    // The spy records only signals emitted after its construction, so it has to exist before the
    // assignment runs.
    QSignalSpy gemeldet(&benachrichtiger(), &TBenachrichtiger::tisch_geaendert);

    // There are 45 tables but only 40 connections; the result counts the tables that were given
    // one.
    QCOMPARE(anschluesse_automatisch_vergeben(), 40);
    const std::vector<TTischanschluss> liste = tischanschluesse_lesen();
    QCOMPARE(int(liste.size()), 45);
    for (int i = 0; i < 40; ++i) {
        // Index 0 is table 2 on connection 1, index 39 is table 80 on connection 40.
        QCOMPARE(liste[size_t(i)].Tischnummer, 2 + i * 2);
        QCOMPARE(liste[size_t(i)].Anschluss, std::optional<int>(i + 1));
    }
    // tables 82..90 keep what they had
    for (int i = 40; i < 45; ++i)
        QCOMPARE(liste[size_t(i)].Anschluss, std::optional<int>(33));
    // One signal per assigned table; the five left over must not be reported.
    QCOMPARE(gemeldet.size(), 40);
}

void tst_tischanschluss::automatisch_wenige_tische()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (5, 1), (1, 1), (9, 1)");
    // Gaps between table numbers leave no gaps in the connections: 1, 5 and 9 get 1, 2 and 3.
    QCOMPARE(anschluesse_automatisch_vergeben(), 3);
    QCOMPARE(tischanschluss_lesen(1), std::optional<int>(1));
    QCOMPARE(tischanschluss_lesen(5), std::optional<int>(2));
    QCOMPARE(tischanschluss_lesen(9), std::optional<int>(3));
    QCOMPARE(tischanschluss_lesen(4), std::nullopt);
}

void tst_tischanschluss::anschluss_setzen_data()
{
    QTest::addColumn<int>("tisch");
    QTest::addColumn<int>("anschluss"); // -1: none
    QTest::addColumn<int>("grund");
    // An invalid QVariant stands for NULL; 7 is the starting value and means that a refused call
    // changed nothing.
    QTest::addColumn<QVariant>("gespeichert");
    QTest::newRow("12") << 3 << 12 << 0 << QVariant(12);
    QTest::newRow("1") << 3 << 1 << 0 << QVariant(1);
    QTest::newRow("40") << 3 << 40 << 0 << QVariant(40);
    QTest::newRow("none") << 3 << -1 << 0 << QVariant();
    QTest::newRow("0") << 3 << 0 << grund_anschluss_bereich << QVariant(7);
    QTest::newRow("41") << 3 << 41 << grund_anschluss_bereich << QVariant(7);
    QTest::newRow("missing table") << 4 << 5 << grund_tisch_fehlt << QVariant(7);
}

void tst_tischanschluss::anschluss_setzen()
{
    QFETCH(int, tisch);
    QFETCH(int, anschluss);
    QFETCH(QVariant, gespeichert);
    TTestumgebung u;
    u.sql("INSERT INTO Tische (Tischnummer, TypNr, Anschluss) VALUES (3, 1, 7)");
    // The leading :: is needed, as the test slot of the same name hides the free function.
    const TErgebnis e = ::anschluss_setzen(tisch, anschluss < 0 ? std::nullopt : std::optional<int>(anschluss));
    QTEST(e.grund, "grund");
    const QVariant wert = u.wert("SELECT Anschluss FROM Tische WHERE Tischnummer = 3");
    // NULL is compared separately because toInt() would turn it into 0.
    QCOMPARE(wert.isNull(), !gespeichert.isValid());
    if (gespeichert.isValid())
        QCOMPARE(wert.toInt(), gespeichert.toInt());
}

void tst_tischanschluss::schaltplan()
{
    TTestumgebung u;
    // 0 and 41 lie just outside the range at either end and must be missing from the result.
    u.sql("INSERT INTO Schaltplan (Anschluss, Bezeichnung) VALUES (0, 'null'), (1, 'Pool 1'), (40, 'Bar'), "
          "(41, 'zu weit')");
    const QHash<int, QString> namen = schaltplan_lesen();
    QCOMPARE(namen.size(), 2);
    QCOMPARE(namen.value(1), QStringLiteral("Pool 1"));
    QCOMPARE(namen.value(40), QStringLiteral("Bar"));
}

void tst_tischanschluss::einstellungen_uebernehmen()
{
    TTestumgebung u;
    u.sql("UPDATE Kennzahlen SET Wartezeit = 250, Lichtschaltung = 0, MWST_A = 20");
    QVERIFY(!lichtschaltung_lesen());
    lichteinstellungen_uebernehmen(true);
    QVERIFY(lichtschaltung_lesen());
    QCOMPARE(programmwerte().schaltwartezeit, 250);
    // Tax rate and row count show that the existing row is updated in place, not replaced by a new
    // one.
    QCOMPARE(u.wert("SELECT MWST_A FROM Kennzahlen").toDouble(), 20.0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
    lichteinstellungen_uebernehmen(false);
    QVERIFY(!lichtschaltung_lesen());
}

void tst_tischanschluss::relaisadresse()
{
    TTestumgebung u;
    QCOMPARE(relaisadresse_lesen(), standard_relaisadresse);
    relaisadresse_schreiben(QStringLiteral("10.0.0.7"));
    QCOMPARE(relaisadresse_lesen(), QStringLiteral("10.0.0.7"));
    // An empty address can be stored too and reads back as empty.
    relaisadresse_schreiben(QString());
    QCOMPARE(relaisadresse_lesen(), QString());
}

QTEST_GUILESS_MAIN(tst_tischanschluss)
#include "tst_tischanschluss.moc"
