// Writing table types through the tariff logic: every row checked before
// anything is written, all rows in one transaction, each write announced.
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "core/benachrichtiger.h"
#include "core/datenbank.h"
#include "pricing/tarife.h"
#include "testhilfe/testhilfe.h"

// The test object lives for the whole run, while init and cleanup run around each test function
// and each data row. Changes made by one case, such as a deleted type, therefore do not reach the
// next.
class tst_tischtypen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lesen_nach_nummer();
    void aendern_und_anlegen();
    void abgelehnt_data();
    void abgelehnt();
    void loeschen();

private:
    // Joins the table types into one string, so that two calls can be compared to see whether a
    // refused save left a trace. Only the columns listed here are watched, and a row shows up only
    // if none of them is NULL, because || with NULL gives NULL and GROUP_CONCAT skips it.
    QString stand() const
    {
        return m_u->wert("SELECT GROUP_CONCAT(TypNr || ':' || Tischtyp || ':' || EinSpieler || ':' || VierSpieler || ':' "
                         "|| Mindestkosten || ':' || H19_Fr || ':' || Tischbild, '|') FROM Tischfarben")
            .toString();
    }
    std::unique_ptr<TTestumgebung> m_u;
};

void tst_tischtypen::init()
{
    m_u = std::make_unique<TTestumgebung>();
}

void tst_tischtypen::cleanup()
{
    // Must happen before the next init: make_unique builds the new environment before the
    // assignment destroys the old one, so without this reset two would exist at once.
    m_u.reset();
}

void tst_tischtypen::lesen_nach_nummer()
{
    // Number 0 is inserted last but has to come out first, which tells sorting by TypNr from
    // insertion order.
    m_u->sql("INSERT INTO Tischfarben (TypNr, Tischtyp, Tischbild) VALUES (0, 'Null', 2)");
    const std::vector<TTischtyp> typen = tischtypen_mit_preisen_lesen(rudovavo());
    QCOMPARE(int(typen.size()), m_u->wert("SELECT COUNT(*) FROM Tischfarben").toInt());
    QCOMPARE(typen.front().Tischtyp, QStringLiteral("Null"));
    // The strict comparison also rules out a number that appears twice.
    for (size_t i = 1; i < typen.size(); ++i)
        QVERIFY(typen[i - 1].TypNr < typen[i].TypNr);
    QCOMPARE(typen[1].Tischtyp, QStringLiteral("Pool"));
    QCOMPARE(typen[1].EinSpieler, tischtyp_lesen(rudovavo(), 1)->EinSpieler);
}

void tst_tischtypen::aendern_und_anlegen()
{
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::preise_geaendert);
    TTischtyp pool = *tischtyp_lesen(rudovavo(), 1);
    pool.VierSpieler = 6.5;
    // Weekdays count from Monday = 0 and hours from 0, while the column names count hours from 1:
    // (4, 18) is H19_Fr and (0, 0) is H1_Mo.
    pool.profil[size_t(profil_index(4, 18))] = 1.5; // Friday 18-19
    TTischtyp dart;
    // The queries below look for the new type under number 4, so the types present at the start
    // have to leave that number as the next one.
    dart.TypNr = naechste_typnr(rudovavo());
    dart.Tischtyp = QStringLiteral(" Dart ");
    dart.Tischbild = 4;
    dart.EinSpieler = 3;
    // One changed and one new type go through a single call, and the spy then holds one signal,
    // not one per row.
    QVERIFY(tischtypen_speichern(rudovavo(), {pool}, {dart}, 0).ok());
    QCOMPARE(spion.size(), 1);
    QCOMPARE(m_u->wert("SELECT VierSpieler FROM Tischfarben WHERE TypNr = 1").toDouble(), 6.5);
    QCOMPARE(m_u->wert("SELECT H19_Fr FROM Tischfarben WHERE TypNr = 1").toDouble(), 1.5);
    // the name is stored trimmed, the profile of a new type is all 0, never empty
    QCOMPARE(m_u->wert("SELECT Tischtyp FROM Tischfarben WHERE TypNr = 4").toString(), QStringLiteral("Dart"));
    QCOMPARE(m_u->wert("SELECT COUNT(*) FROM Tischfarben WHERE TypNr = 4 AND H24_So = 0 AND H1_Mo = 0").toInt(), 1);
    // nothing to write: nothing announced
    QVERIFY(tischtypen_speichern(rudovavo(), {}, {}, 0).ok());
    QCOMPARE(spion.size(), 1);
}

// feld picks the field that abgelehnt spoils and wert is the value put there; the row without a
// name ignores wert. meldung is only a part of the expected text. The reasons are cast to int
// because a streamed value has to match the type of its column.
void tst_tischtypen::abgelehnt_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("grund");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("no name") << "Tischtyp" << 0.0 << int(grund_typ_ohne_namen) << "Tischtyp: ";
    QTest::newRow("negative price") << "EinSpieler" << -0.01 << int(grund_typ_wert) << "'EinSpieler'";
    QTest::newRow("price too high") << "VierSpieler" << 100000.0 << int(grund_typ_wert) << "'VierSpieler'";
    QTest::newRow("infinite minimum charge") << "Mindestkosten" << double(HUGE_VAL) << int(grund_typ_wert) << "'Mindestkosten'";
    // Comparisons with NaN are false, so a range check that only asks for too small or too large
    // would let it through.
    QTest::newRow("profile not a number") << "H19_Fr" << std::nan("") << int(grund_typ_wert) << "'H19_Fr'";
    QTest::newRow("negative profile value") << "H1_Mo" << -1.0 << int(grund_typ_wert) << "'H1_Mo'";
    // 0 and 7 are both refused, while aendern_und_anlegen stores picture 4.
    QTest::newRow("picture 0") << "Tischbild" << 0.0 << int(grund_typ_bild) << "Tischbild";
    QTest::newRow("picture 7") << "Tischbild" << 7.0 << int(grund_typ_bild) << "Tischbild";
}

void tst_tischtypen::abgelehnt()
{
    // one refused row keeps every row as it was, the valid change sent with it included
    QFETCH(QString, feld);
    QFETCH(double, wert);
    QFETCH(int, grund);
    QFETCH(QString, meldung);
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::preise_geaendert);
    const QString vorher = stand();
    TTischtyp pool = *tischtyp_lesen(rudovavo(), 1);
    pool.EinSpieler = 9;
    TTischtyp snooker = *tischtyp_lesen(rudovavo(), 2);
    // The last branch takes any name not listed before it and writes to H1_Mo, so a new data row
    // for another field needs its own branch.
    if (feld == "Tischtyp")
        snooker.Tischtyp = QStringLiteral("   ");
    else if (feld == "Tischbild")
        snooker.Tischbild = int(wert);
    else if (feld == "EinSpieler")
        snooker.EinSpieler = wert;
    else if (feld == "VierSpieler")
        snooker.VierSpieler = wert;
    else if (feld == "Mindestkosten")
        snooker.Mindestkosten = wert;
    else if (feld == "H19_Fr")
        snooker.profil[size_t(profil_index(4, 18))] = wert;
    else
        snooker.profil[size_t(profil_index(0, 0))] = wert;
    // The valid row stands before the refused one, so saving row by row without a rollback would
    // leave EinSpieler = 9 behind and change stand().
    const TErgebnis e = tischtypen_speichern(rudovavo(), {pool, snooker}, {}, 0);
    QCOMPARE(e.grund, grund);
    // The refused type is named exactly as it was sent, which for the row without a name means
    // three untrimmed blanks.
    QCOMPARE(e.datum(0), snooker.Tischtyp);
    QVERIFY2(e.datum(1).contains(meldung), qPrintable(e.datum(1)));
    QCOMPARE(stand(), vorher);
    QVERIFY(spion.isEmpty());
}

void tst_tischtypen::loeschen()
{
    QSignalSpy spion(&benachrichtiger(), &TBenachrichtiger::preise_geaendert);
    QVERIFY(tischtyp_loeschen(rudovavo(), 2, 0).ok());
    QVERIFY(!tischtyp_lesen(rudovavo(), 2));
    QVERIFY(tischtyp_lesen(rudovavo(), 1));
    QCOMPARE(spion.size(), 1);
    // a type that tables have stays: their tiles and rents need it
    m_u->sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (5, 1), (6, 1)");
    // Type 1 is used by the two tables just inserted, while type 2 could be deleted above with no
    // table added for it.
    const TErgebnis e = tischtyp_loeschen(rudovavo(), 1, 1);
    QCOMPARE(e.grund, int(grund_typ_benutzt));
    QCOMPARE(e.datum(0), QStringLiteral("Pool"));
    // The 2 counts the tables with this type, so the text also depends on no other table having
    // type 1 at the start.
    QCOMPARE(e.datum(1), QStringLiteral("2 tables have this table type; it cannot be deleted."));
    QVERIFY(tischtyp_lesen(rudovavo(), 1));
    // Still the one signal from deleting type 2; the refusal announces nothing.
    QCOMPARE(spion.size(), 1);
}

QTEST_MAIN(tst_tischtypen)
#include "tst_tischtypen.moc"
