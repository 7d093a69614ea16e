/*
 * Checks how tariff rows are read from and written to the database, with no window involved. Most
 * tests create an empty environment, write through the tariff functions or the preisfixture
 * helpers and compare what comes back, partly with plain SQL. The hourly profile gets two tests
 * that complete each other: one finds the slot for a moment, the other ties each slot to its
 * database field. The remaining tests settle defaults for missing rows, the numbering of types and
 * that writing twice leaves a single row.
 */
#include <QTest>

#include "core/schema.h"
#include "pricing/tarife.h"
#include "preisfixture.h"
#include "testhilfe/testhilfe.h"

using namespace preisfixture;

// Tariff rows as the price engine and the tariff windows read and write them.
class tst_tarife : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void profilwert_data();
    void profilwert();
    void jeder_slot_sein_feld();
    void typ_lesen();
    void typnummern();
    void stundensatz();
    void spielsatz();
    void genauigkeit();
};

// Field names count hours from 1, so the hour starting at 18:00 is H19. The rows test the first
// and last moments of an hour, both ends of the week and dates around the zero point of the day
// numbers.
void tst_tarife::profilwert_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("feld");
    QTest::newRow("Montag 00:00") << QDateTime(QDate(2026, 12, 14), QTime(0, 0)) << "H1_Mo";
    QTest::newRow("Montag 00:59:59") << QDateTime(QDate(2026, 12, 14), QTime(0, 59, 59)) << "H1_Mo";
    QTest::newRow("Freitag 18:00") << QDateTime(QDate(2026, 12, 18), QTime(18, 0)) << "H19_Fr";
    QTest::newRow("Freitag 18:59") << QDateTime(QDate(2026, 12, 18), QTime(18, 59)) << "H19_Fr";
    QTest::newRow("Samstag 12:30") << QDateTime(QDate(2026, 12, 19), QTime(12, 30)) << "H13_Sa";
    QTest::newRow("Sonntag 23:59") << QDateTime(QDate(2026, 12, 20), QTime(23, 59)) << "H24_So";
    QTest::newRow("Dienstag 1899") << QDateTime(QDate(1900, 1, 2), QTime(7, 15)) << "H8_Di";
    QTest::newRow("vor dem Nullpunkt: Freitag 1899") << QDateTime(QDate(1899, 12, 29), QTime(5, 0)) << "H6_Fr";
    // the hour 02:00-02:59 of the spring change of clocks exists for the profile
    QTest::newRow("Sommerzeitbeginn") << QDateTime(QDate(2026, 3, 29), QTime(2, 30)) << "H3_So";
}

void tst_tarife::profilwert()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, feld);
    TPreisprofil p{};
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 0; stunde < 24; ++stunde)
            p[size_t(profil_index(tag, stunde))] = tag * 100 + stunde;
    // The small addition is about 0.09 seconds. It keeps a full hour from slipping into the hour
    // before through rounding, and 00:59:59 still stays in its own hour.
    const double wert = preisprofil_wert(p, zu_tageszahl(moment) + 0.000001);
    QCOMPARE(profilfeld(int(wert) % 100 + 1, int(wert) / 100), feld);
}

void tst_tarife::jeder_slot_sein_feld()
{
    // slot h of day k holds the field H<h+1>_<day>
    TTestumgebung u;
    typ_anlegen(6, 6, 6, 6);
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 1; stunde <= 24; ++stunde)
            profil_setzen(profilfeld(stunde, tag), tag * 100 + stunde);
    const auto typ = tischtyp_lesen(u.db(), typnr);
    QVERIFY(typ);
    for (int tag = 0; tag < 7; ++tag)
        for (int stunde = 0; stunde < 24; ++stunde)
            QCOMPARE(typ->profil[size_t(profil_index(tag, stunde))], double(tag * 100 + stunde + 1));
}

void tst_tarife::typ_lesen()
{
    TTestumgebung u;
    typ_anlegen(6, 8.4, 10.8, 12, 1, 2, 3);
    profil_setzen("H19_Fr", 1.5);
    const auto typ = tischtyp_fuer_tisch(u.db(), tischnr);
    QVERIFY(typ);
    QCOMPARE(typ->TypNr, typnr);
    QCOMPARE(typ->Tischtyp, QStringLiteral("Test"));
    QCOMPARE(typ->ZweiSpieler, 8.4);
    // Reductions are counted from 1; index 0 is allowed and gives no reduction.
    QCOMPARE(typ->reduktion(0), 0.0);
    QCOMPARE(typ->reduktion(2), 2.0);
    QCOMPARE(typ->profil[size_t(profil_index(4, 18))], 1.5);
    // No tariff comes back in two cases: the table does not exist, or, as below, the table exists
    // but its type has been deleted.
    QVERIFY(!tischtyp_fuer_tisch(u.db(), tischnr + 1));
    u.sql("DELETE FROM Tischfarben WHERE TypNr = 10");
    QVERIFY(!tischtyp_fuer_tisch(u.db(), tischnr));
}

void tst_tarife::typnummern()
{
    TTestumgebung u;
    QCOMPARE(naechste_typnr(u.db()), 4); // the three types of a new installation
    u.sql("DELETE FROM Tischfarben");
    QCOMPARE(naechste_typnr(u.db()), 1);
    u.sql("INSERT INTO Tischfarben (TypNr, Tischtyp) VALUES (1, 'Pool')");
    QCOMPARE(naechste_typnr(u.db()), 2);
    u.sql("INSERT INTO Tischfarben (TypNr, Tischtyp) VALUES (9, 'Dart')");
    // The next number is the highest one plus 1, so the gap between 1 and 9 is not filled.
    QCOMPARE(naechste_typnr(u.db()), 10);
}

void tst_tarife::stundensatz()
{
    TTestumgebung u;
    // stundensatz_lesen() reports a missing row as empty, while stundensatz_gewichte() replaces it
    // with 100 for each hour.
    QVERIFY(!stundensatz_lesen(u.db()));
    const TStundensatz leer = stundensatz_gewichte(u.db());
    QCOMPARE(leer.gewicht(1), 100);
    QCOMPARE(leer.gewicht(7), 100);
    stundensatz_schreiben(u.db(), {100, 80, 70, 60});
    stundensatz_schreiben(u.db(), {100, 90, 70, 50});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Stundensatz").toInt(), 1);
    const auto s = stundensatz_lesen(u.db());
    QVERIFY(s);
    QCOMPARE(s->gewicht(2), 90);
    QCOMPARE(s->gewicht(3), 70);
    QCOMPARE(s->gewicht(4), 50);
    // The fourth weight also holds for the hours after it, so hour 12 gets 50 like hour 4.
    QCOMPARE(s->gewicht(12), 50);
}

void tst_tarife::spielsatz()
{
    TTestumgebung u;
    QVERIFY(!spielsatz_lesen(u.db()));
    spielsatz_schreiben(u.db(), {10, 20, 30, 5, 10, 15});
    // The second write changes the first and the last value, which shows that it replaced the row
    // instead of adding one.
    spielsatz_schreiben(u.db(), {12, 20, 30, 5, 10, 20});
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Spielsatz").toInt(), 1);
    const auto s = spielsatz_lesen(u.db());
    QVERIFY(s);
    QCOMPARE(s->Stundensatz1, 12.0);
    QCOMPARE(s->Rabatt3, 20.0);
}

void tst_tarife::genauigkeit()
{
    TTestumgebung u;
    // Only these two columns of the shared Kennzahlen row may change.
    abrechnungsgenauigkeit_schreiben(u.db(), {15, 5});
    const TAbrechnungsgenauigkeit g = abrechnungsgenauigkeit_lesen(u.db());
    QCOMPARE(g.Genauigkeit, 15);
    QCOMPARE(g.Nichtigkeitszeit, 5);
    QCOMPARE(u.wert("SELECT MWST_A FROM Kennzahlen").toDouble(), 19.0); // the rest of the row stays
}

QTEST_GUILESS_MAIN(tst_tarife)
#include "tst_tarife.moc"
