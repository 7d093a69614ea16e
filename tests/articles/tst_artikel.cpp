/*
 * Runs the article, group and stock logic against a database filled for each test, and checks both
 * the returned TErgebnis and the rows left behind. The usual path is to insert rows with SQL, take
 * a record as the old state, change a copy and pass both to the function under test. A refusal
 * comes back as a reason with a message, a database error as an exception, and the logic itself
 * opens no dialog. The last two tests share the stock of rows in TArtikelbestand and cover reasons
 * and change signals across all three kinds of record.
 */
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "articles/artikel.h"
#include "articles/inventar.h"
#include "core/benachrichtiger.h"
#include "testhilfe/testhilfe.h"

// Article groups and articles: numbering, the VAT letter, editing and deleting,
// and what the sale windows offer.
class tst_artikel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void nummern_data();
    void nummern();
    void neuer_artikel_ueber_alle_gruppen();
    void neue_gruppe_in_leerer_tabelle();
    void mwst_data();
    void mwst();
    void nummer_vergeben_bleibt_offen();
    void verwendete_bleiben_data();
    void verwendete_bleiben();
    void preis_grenzen_data();
    void preis_grenzen();
    void angebot_data();
    void angebot();
    void angebot_nach_namen();
    void mwst_saetze();
    void mwst_saetze_ohne_kennzahlen();
    void ergebnisse_data();
    void ergebnisse();
    void ankuendigung_data();
    void ankuendigung();
};

void tst_artikel::nummern_data()
{
    QTest::addColumn<QString>("gruppen");
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<int>("neue_gruppe");
    QTest::addColumn<int>("neuer_artikel");
    QTest::newRow("leer") << "" << "" << 0 << 0;
    // The proposal is the highest number plus 10: groups 20 + 10 = 30, articles 35 + 10 = 45. The
    // 35 belongs to group 10, so articles are counted across groups, and the result is not rounded
    // to a multiple of ten.
    QTest::newRow("quer durch die Gruppen") << "(10), (20)" << "(10, 10), (20, 20), (35, 10)" << 30 << 45;
    QTest::newRow("krumme Nummern") << "(7)" << "(3, 7)" << 17 << 13;
    // The highest number counts even below zero: -40 + 10 = -30 and -25 + 10 = -15. A search that
    // starts its maximum at 0 would give 10 here.
    QTest::newRow("nur negative") << "(-40)" << "(-25, -40)" << -30 << -15;
}

void tst_artikel::nummern()
{
    QFETCH(QString, gruppen);
    QFETCH(QString, artikel);
    QFETCH(int, neue_gruppe);
    QFETCH(int, neuer_artikel);
    TTestumgebung u;
    // VALUES needs at least one row, so for an empty list the insert is left out and the table
    // stays empty.
    if (!gruppen.isEmpty())
        u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES " + gruppen);
    if (!artikel.isEmpty())
        u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe) VALUES " + artikel);
    QCOMPARE(neue_gruppennummer(), neue_gruppe);
    QCOMPARE(neue_artikelnummer(), neuer_artikel);
}

void tst_artikel::neuer_artikel_ueber_alle_gruppen()
{
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung) VALUES (10, 'Bier'), (20, 'Snacks')");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, MWST) VALUES (10, 10, 'A'), (20, 20, 'B'), (35, 10, 'A')");
    QCOMPARE(artikel_der_gruppe(20).size(), 1);
    // Group 20 itself only reaches number 20, but article numbers are unique across groups, so the
    // proposal is 35 + 10 = 45. The VAT letter is A although the only article of this group has B:
    // it is not copied from the neighbours.
    const TArtikel neu = artikel_vorschlag(20);
    QCOMPARE(neu.Artikelnummer, 45);
    QCOMPARE(neu.Artikelgruppe, 20);
    QCOMPARE(neu.MWST, QString("A"));

    TArtikel a = neu;
    a.Artikelbezeichnung = "Chips Paprika";
    a.Artikelverkaufpreis = 2.5;
    a.Einheit = "100 g";
    QVERIFY(artikel_einfuegen(a, 1).ok());
    const QList<TArtikel> gruppe = artikel_der_gruppe(20);
    QCOMPARE(gruppe.size(), 2);
    // Compares the whole record after its way through the database, not just the number; the
    // article also has to come last in its group.
    QCOMPARE(gruppe.last(), a);
    QCOMPARE(u.wert("SELECT Artikelbezeichnung FROM Artikeln WHERE Artikelnummer = 45").toString(),
             QString("Chips Paprika"));
    QCOMPARE(u.wert("SELECT Artikelgruppe FROM Artikeln WHERE Artikelnummer = 45").toInt(), 20);
    QVERIFY(u.dialoge.meldungen.isEmpty());
    // the next proposal counts the new article
    QCOMPARE(artikel_vorschlag(10).Artikelnummer, 55);
}

void tst_artikel::neue_gruppe_in_leerer_tabelle()
{
    TTestumgebung u;
    QVERIFY(gruppen_lesen().isEmpty());
    TArtikelgruppe g = artikelgruppe_vorschlag();
    QCOMPARE(g.Artikelgruppe, 0);
    g.Artikelgruppebezeichnung = QString(40, 'x'); // longer than the field
    g.Bild = 3;
    g.Anzeige = angebot_shop;
    QVERIFY(artikelgruppe_einfuegen(g, 1).ok());
    // A name that is too long is cut to 30 characters and saved, not refused.
    QCOMPARE(u.wert("SELECT Artikelgruppebezeichnung FROM Artikelgruppen WHERE Artikelgruppe = 0").toString(),
             QString(30, 'x'));
    QCOMPARE(u.wert("SELECT Bild FROM Artikelgruppen").toInt(), 3);
    QCOMPARE(u.wert("SELECT Anzeige FROM Artikelgruppen").toInt(), 2);
    // Group 0 is a real number and not a sign for "none": once it exists, the next proposal is 0 +
    // 10 = 10.
    QCOMPARE(artikelgruppe_vorschlag().Artikelgruppe, 10);
}

void tst_artikel::mwst_data()
{
    QTest::addColumn<QString>("mwst");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("A") << "A" << true;
    QTest::newRow("B") << "B" << true;
    QTest::newRow("C") << "C" << true;
    // The letter is compared exactly: lower case is not converted, blanks are not trimmed and a
    // valid first letter does not rescue a longer text.
    QTest::newRow("klein a") << "a" << false;
    QTest::newRow("D") << "D" << false;
    QTest::newRow("leer") << "" << false;
    QTest::newRow("zwei Buchstaben") << "AB" << false;
    QTest::newRow("mit Leerzeichen") << " A" << false;
}

void tst_artikel::mwst()
{
    QFETCH(QString, mwst);
    QFETCH(bool, gueltig);
    QCOMPARE(mwst_gueltig(mwst), gueltig);

    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10)");
    // The row starts with B so that a refused change can be told from a saved one: after a refusal
    // the column must still read B.
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, MWST) VALUES (10, 10, 'B')");
    const TArtikel alt = artikel_der_gruppe(10).value(0);
    TArtikel a = alt;
    a.MWST = mwst;
    const TErgebnis e = artikel_aendern(alt, a, 1);
    QCOMPARE(e.ok(), gueltig);
    QCOMPARE(u.wert("SELECT MWST FROM Artikeln WHERE Artikelnummer = 10").toString(), gueltig ? mwst : QString("B"));
    if (!gueltig) {
        QCOMPARE(e.grund, int(grund_artikel_mwst));
        QCOMPARE(e.daten, QStringList{"Tax value must be A or B or C!\nMwstfeld muß Wert A oder B oder C sein !"});
        // a new article is refused alike
        TArtikel neu = artikel_vorschlag(10);
        neu.MWST = mwst;
        // Inserting has to apply the same check as changing, otherwise a wrong letter could still
        // enter through a new article. The count of 1 shows that no row was added.
        QCOMPARE(artikel_einfuegen(neu, 1).grund, int(grund_artikel_mwst));
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 1);
    }
    QVERIFY(u.dialoge.meldungen.isEmpty()); // the window shows the reason
}

void tst_artikel::nummer_vergeben_bleibt_offen()
{
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, Artikelbezeichnung) VALUES (10, 10, 'Cola')");
    TArtikel a = artikel_vorschlag(10);
    a.Artikelnummer = 10; // typed over the proposed number
    a.Artikelbezeichnung = "Fanta";
    const TErgebnis e = artikel_einfuegen(a, 0);
    QCOMPARE(e.grund, int(grund_artikel_nummer_vergeben));
    QCOMPARE(e.daten, QStringList{"Die Nummer 10 ist bereits vergeben."});
    // A taken number must not overwrite the article that has it. The same record then goes in
    // under 11, so a refusal leaves the caller's input usable for a second try.
    QCOMPARE(u.wert("SELECT Artikelbezeichnung FROM Artikeln WHERE Artikelnummer = 10").toString(), QString("Cola"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 1);
    a.Artikelnummer = 11;
    QVERIFY(artikel_einfuegen(a, 0).ok());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln").toInt(), 2);
}

void tst_artikel::verwendete_bleiben_data()
{
    QTest::addColumn<QString>("was");     // the row that is renumbered or deleted
    QTest::addColumn<bool>("loeschen");
    QTest::addColumn<QString>("meldung"); // empty: allowed
    // The rows below are inserted for table 5 first and table 3 second; the message names the
    // tables in ascending order.
    QTest::newRow("article on two tables: renumber") << "cola" << false << "at table 3, 5";
    QTest::newRow("article on two tables: delete") << "cola" << true << "at table 3, 5";
    QTest::newRow("article with a stock row: renumber") << "bier" << false << "in the inventory";
    QTest::newRow("article with a stock row: delete") << "bier" << true << "in the inventory";
    QTest::newRow("group with articles: renumber") << "gruppe" << false << "still has 3 items";
    QTest::newRow("unused article: renumber") << "wasser" << false << "";
    QTest::newRow("unused article: delete") << "wasser" << true << "";
}

void tst_artikel::verwendete_bleiben()
{
    // Renumbering Cola while it is served would leave its rows without an
    // article: billed at 0.00. Refused, with where it is used.
    QFETCH(QString, was);
    QFETCH(bool, loeschen);
    QFETCH(QString, meldung);
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, Artikelbezeichnung) VALUES "
          "(100, 10, 'Cola'), (110, 10, 'Bier'), (120, 10, 'Wasser')");
    // Wasser has a row at table 7 with quantity 0. Such a row does not count as use, which is why
    // both cases for this article are allowed.
    u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES "
          "(5, 100, 'Cola', 2), (3, 100, 'Cola', 1), (7, 120, 'Wasser', 0)");
    // A stock row belongs to the article whose number equals its Inventar_id, here 110.
    // Renumbering or deleting Bier would leave this row without its article.
    u.sql("INSERT INTO Inventar (Inventar_id, Name, Lagerbestand) VALUES (110, 'Bier', 20)");
    // For "gruppe" this gives 120 too, but that branch does not use it.
    const int nummer = was == "cola" ? 100 : was == "bier" ? 110 : 120;
    TErgebnis e;
    if (was == "gruppe") {
        const TArtikelgruppe alt = gruppen_lesen().value(0);
        QCOMPARE(alt.Artikelgruppe, 10);
        TArtikelgruppe g = alt;
        g.Artikelgruppe = 50;
        e = artikelgruppe_aendern(alt, g, 1);
    } else {
        TArtikel alt;
        for (const TArtikel& a : artikel_der_gruppe(10))
            if (a.Artikelnummer == nummer)
                alt = a;
        // Stops here if the article was not found; otherwise a refusal further down could come
        // from an empty record and look like the expected one.
        QCOMPARE(alt.Artikelnummer, nummer);
        if (loeschen) {
            e = artikel_entfernen(alt, 1);
        } else {
            TArtikel a = alt;
            a.Artikelnummer = 999;
            e = artikel_aendern(alt, a, 1);
        }
    }
    QCOMPARE(e.ok(), meldung.isEmpty());
    QVERIFY(u.dialoge.meldungen.isEmpty()); // the logic only reports
    if (meldung.isEmpty()) {
        // Holds for both allowed cases: after deleting, row 120 is gone, and after renumbering it
        // is called 999.
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln WHERE Artikelnummer = 120").toInt(), 0);
        return;
    }
    QCOMPARE(e.grund, int(grund_artikel_verwendet));
    QCOMPARE(e.daten.size(), 1);
    // Only a part of the message is compared, so the rest of the wording may change. The text is
    // passed on so that a failure shows it.
    QVERIFY2(e.datum(0).contains(meldung), qPrintable(e.datum(0)));
    // nothing changed
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikeln WHERE Artikelgruppe = 10 AND Artikelnummer IN (100, 110, 120)")
                 .toInt(),
             3);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen WHERE Artikelgruppe = 10").toInt(), 1);
}

void tst_artikel::preis_grenzen_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<bool>("ok");
    // Every comparison with NaN is false, so a check of the form "below 0 or above the maximum"
    // would let it through. The limit has to be tested so that NaN fails it.
    QTest::newRow("nan") << std::nan("") << false;
    QTest::newRow("inf") << HUGE_VAL << false;
    QTest::newRow("-5") << -5.0 << false;
    QTest::newRow("1e300") << 1e300 << false;
    QTest::newRow("0") << 0.0 << true;
    // Both ends belong to the range: 0 and 99999.99 are accepted and must arrive in the table.
    QTest::newRow("99999.99") << 99999.99 << true;
}

void tst_artikel::preis_grenzen()
{
    QFETCH(double, preis);
    QFETCH(bool, ok);
    TTestumgebung u;
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10)");
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, Artikelverkaufpreis) VALUES (10, 10, 2.5)");
    const TArtikel alt = artikel_der_gruppe(10).value(0);
    TArtikel a = alt;
    a.Artikelverkaufpreis = preis;
    const TErgebnis e = artikel_aendern(alt, a, 1);
    QCOMPARE(e.ok(), ok);
    // After a refusal the old price of 2.5 must still be there.
    QCOMPARE(u.wert("SELECT Artikelverkaufpreis FROM Artikeln").toDouble(), ok ? preis : 2.5);
    if (!ok) {
        QCOMPARE(e.grund, int(grund_artikel_grenze));
        QVERIFY2(e.datum(0).contains("must lie between 0.00 and 99,999.99"), qPrintable(e.datum(0)));
    }
}

void tst_artikel::angebot_data()
{
    QTest::addColumn<int>("gruppe_anzeige");
    QTest::addColumn<int>("artikel_anzeige");
    QTest::addColumn<bool>("am_tisch");
    QTest::addColumn<bool>("im_shop");
    // Anzeige 0 stands for both places, 1 for Gastro and 2 for the shop. An article is offered
    // only where its group and the article itself both allow it.
    QTest::newRow("beide/beide") << 0 << 0 << true << true;
    QTest::newRow("Artikel nur Shop") << 0 << 2 << false << true;
    QTest::newRow("Artikel nur Gastro") << 0 << 1 << true << false;
    QTest::newRow("Gruppe Gastro, Artikel beide") << 1 << 0 << true << false;
    QTest::newRow("Gruppe Shop, Artikel beide") << 2 << 0 << false << true;
    // Group and article each allow one place, but not the same one, so the article appears
    // nowhere.
    QTest::newRow("Gruppe Gastro, Artikel Shop") << 1 << 2 << false << false;
    // An unknown value hides the article in both places; it is not treated like 0.
    QTest::newRow("unbekannter Wert") << 0 << 7 << false << false;
}

void tst_artikel::angebot()
{
    QFETCH(int, gruppe_anzeige);
    QFETCH(int, artikel_anzeige);
    QFETCH(bool, am_tisch);
    QFETCH(bool, im_shop);
    TTestumgebung u;
    u.sql(QString("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Anzeige) VALUES (10, 'G', %1)")
              .arg(gruppe_anzeige));
    u.sql(QString("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, Artikelbezeichnung, Anzeige) VALUES (5, 10, 'X', %1)")
              .arg(artikel_anzeige));
    // Looks for article 5 by way of the groups on offer, then the articles in each. An article in
    // a hidden group is therefore not found, even if its own Anzeige would allow the place.
    const auto angeboten = [](int ort) {
        for (const TArtikelgruppe& g : gruppen_im_angebot(ort))
            for (const TArtikel& a : artikel_im_angebot(g.Artikelgruppe, ort))
                if (a.Artikelnummer == 5)
                    return true;
        return false;
    };
    QCOMPARE(angeboten(angebot_gastro), am_tisch);
    QCOMPARE(angeboten(angebot_shop), im_shop);
}

void tst_artikel::angebot_nach_namen()
{
    TTestumgebung u;
    // Kaffee is Gastro only and drops out of the shop. The others come by name and not by number:
    // Bier (20) before Snacks (10).
    u.sql("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Anzeige) VALUES "
          "(10, 'Snacks', 0), (20, 'Bier', 2), (30, 'Kaffee', 1)");
    // The same rule within a group: Brezel is left out, and Chips (2) comes before Nüsse (1).
    u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, Artikelbezeichnung, Anzeige) VALUES "
          "(1, 10, 'Nüsse', 0), (2, 10, 'Chips', 2), (3, 10, 'Brezel', 1)");
    QStringList gruppen;
    for (const TArtikelgruppe& g : gruppen_im_angebot(angebot_shop))
        gruppen << g.Artikelgruppebezeichnung;
    QCOMPARE(gruppen, (QStringList{"Bier", "Snacks"}));
    QStringList artikel;
    for (const TArtikel& a : artikel_im_angebot(10, angebot_shop))
        artikel << a.Artikelbezeichnung;
    QCOMPARE(artikel, (QStringList{"Chips", "Nüsse"}));
}

void tst_artikel::mwst_saetze()
{
    TTestumgebung u;
    // Puts a recognisable value into a column that has nothing to do with the rates. If writing
    // replaced the row instead of updating it, the 5 would be lost.
    u.sql("UPDATE Kennzahlen SET Genauigkeit = 5");
    QCOMPARE(mwst_saetze_lesen(), (TMwstSaetze{19.0, 7.0, 0.0}));
    mwst_saetze_schreiben({20.0, 10.0, 5.5});
    QCOMPARE(mwst_saetze_lesen(), (TMwstSaetze{20.0, 10.0, 5.5}));
    QCOMPARE(u.wert("SELECT Genauigkeit FROM Kennzahlen").toInt(), 5); // the rest of the row stays
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
}

void tst_artikel::mwst_saetze_ohne_kennzahlen()
{
    TTestumgebung u;
    u.sql("DELETE FROM Kennzahlen");
    // Without a row, reading gives three zeros and does not fail.
    QCOMPARE(mwst_saetze_lesen(), (TMwstSaetze{0.0, 0.0, 0.0}));
    mwst_saetze_schreiben({16.0, 5.0, 0.0});
    // Writing has to create the missing row. An UPDATE alone would match nothing, report no error
    // and lose the rates.
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
    QCOMPARE(mwst_saetze_lesen(), (TMwstSaetze{16.0, 5.0, 0.0}));
}

void tst_artikel::ergebnisse_data()
{
    // what the windows are told: the reason and its message; nothing is written when refused
    QTest::addColumn<QString>("was");
    QTest::addColumn<int>("grund");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("new group, number taken") << "gruppe neu 10" << int(grund_artikel_nummer_vergeben) << "10 is already";
    QTest::newRow("group with articles renumbered") << "gruppe 10 wird 50" << int(grund_artikel_verwendet)
                                                     << "The number stays 10.";
    QTest::newRow("group with articles deleted") << "gruppe 10 weg" << int(grund_artikel_verwendet) << "It is not deleted.";
    // Reason 0 means accepted. This is the only case here that may change the database: group 20
    // has no articles, so its number is free to change.
    QTest::newRow("empty group renumbered") << "gruppe 20 wird 50" << 0 << "";
    QTest::newRow("article with lower-case VAT") << "artikel mwst a" << int(grund_artikel_mwst) << "A or B or C";
    QTest::newRow("article price below 0") << "artikel preis -1" << int(grund_artikel_grenze) << "must lie between";
    QTest::newRow("article served at a table deleted") << "artikel 100 weg" << int(grund_artikel_verwendet) << "at table 5";
    QTest::newRow("article renumbered onto another") << "artikel 120 wird 100" << int(grund_artikel_nummer_vergeben)
                                                      << "100 is already";
    QTest::newRow("stock row, number taken") << "inventar neu 110" << int(grund_artikel_nummer_vergeben) << "110 is already";
    QTest::newRow("stock row, value not a number") << "inventar wert nan" << int(grund_artikel_grenze) << "Value";
}

namespace {
// Groups 10 and 20, articles 100 (on table 5) and 120 in group 10, stock row
// 110: in the database, and as the values the cases write.
struct TArtikelbestand
{
    // The members are initialised before this body runs, but do not feed the SQL: each value
    // stands once here and once below. Both must be changed together, because the tests pass the
    // members as the old state of these rows.
    explicit TArtikelbestand(TTestumgebung& u)
    {
        u.sql("INSERT INTO Artikelgruppen (Artikelgruppe) VALUES (10), (20)");
        u.sql("INSERT INTO Artikeln (Artikelnummer, Artikelgruppe, Artikelbezeichnung, MWST) VALUES "
              "(100, 10, 'Cola', 'A'), (120, 10, 'Wasser', 'A')");
        u.sql("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (5, 100, 'Cola', 2)");
        // There is no article 110, so a clash over this number can only come from the stock row.
        u.sql("INSERT INTO Inventar (Inventar_id, Name, Lagerbestand, Wert) VALUES (110, 'Bier', 20, 1.5)");
    }
    // The tests unpack these members with a structured binding, by position. A new member breaks
    // those lines, and swapping two of the same type would silently swap their names.
    TArtikelgruppe g10{10, {}, 0, 0};
    TArtikelgruppe g20{20, {}, 0, 0};
    TArtikel cola{100, "Cola", 10, 0.0, {}, "A", 0, false};
    TArtikel wasser{120, "Wasser", 10, 0.0, {}, "A", 0, false};
    // Filled by a lambda called on the spot, which sets the four fields by name and leaves the
    // others at their defaults.
    TInventarzeile bier = [] {
        TInventarzeile z;
        z.Inventar_id = 110;
        z.Name = "Bier";
        z.Lagerbestand = 20;
        z.Wert = 1.5;
        return z;
    }();
};
}

void tst_artikel::ergebnisse()
{
    QFETCH(QString, was);
    QFETCH(int, grund);
    QFETCH(QString, meldung);
    TTestumgebung u;
    const TArtikelbestand bestand(u);
    const auto& [g10, g20, cola, wasser, bier] = bestand;
    // Puts the state of the three tables into one string, at the start something like
    // "10,20|100A,120A|110/1.5". It shows added, removed and renumbered rows, changed VAT letters
    // and stock values. Names and article prices are not in it, so a new case that touches only
    // those needs another check.
    const auto abbild = [&u]() -> QString {
        return u.wert("SELECT group_concat(Artikelgruppe) FROM Artikelgruppen").toString() + "|"
               + u.wert("SELECT group_concat(Artikelnummer || MWST) FROM Artikeln").toString() + "|"
               + u.wert("SELECT group_concat(Inventar_id || '/' || Wert) FROM Inventar").toString();
    };
    const QString vorher = abbild();
    TErgebnis e;
    if (was == "gruppe neu 10") {
        e = artikelgruppe_einfuegen(g10, 1);
    } else if (was.startsWith("gruppe") && was.endsWith("wird 50")) {
        // Serves both renumbering cases: group 10 has articles and is refused, group 20 is empty
        // and goes through.
        const TArtikelgruppe alt = was.contains("10") ? g10 : g20;
        TArtikelgruppe neu = alt;
        neu.Artikelgruppe = 50;
        e = artikelgruppe_aendern(alt, neu, 1);
    } else if (was == "gruppe 10 weg") {
        e = artikelgruppe_entfernen(g10, 1);
    } else if (was == "artikel mwst a") {
        TArtikel a = wasser;
        a.MWST = "a";
        e = artikel_aendern(wasser, a, 1);
    } else if (was == "artikel preis -1") {
        TArtikel a = wasser;
        // 130 is free, so the price is the only thing left to refuse.
        a.Artikelnummer = 130;
        a.Artikelverkaufpreis = -1;
        e = artikel_einfuegen(a, 1);
    } else if (was == "artikel 100 weg") {
        e = artikel_entfernen(cola, 1);
    } else if (was == "artikel 120 wird 100") {
        // Wasser is not served anywhere and has no stock row. The reason must therefore be the
        // number taken by Cola and not that the article is in use.
        TArtikel a = wasser;
        a.Artikelnummer = 100;
        e = artikel_aendern(wasser, a, 1);
    } else if (was == "inventar neu 110") {
        TInventarzeile z;
        z.Inventar_id = 110;
        e = inventarzeile_einfuegen(z, 1);
    } else if (was == "inventar wert nan") {
        TInventarzeile neu = bier;
        neu.Wert = std::nan("");
        e = inventarzeile_aendern(bier, neu, 1);
    } else {
        // Without this, a mistyped case name would run no function at all and only check an
        // untouched result.
        QFAIL("unknown row");
    }
    QCOMPARE(e.grund, grund);
    QVERIFY2(e.datum(0).contains(meldung), qPrintable(e.datum(0)));
    QVERIFY(u.dialoge.meldungen.isEmpty()); // the logic only reports
    // A refusal must leave the snapshot exactly as it was; the accepted case must have produced
    // group 50.
    if (grund != 0)
        QCOMPARE(abbild(), vorher);
    else
        QCOMPARE(u.wert("SELECT COUNT(*) FROM Artikelgruppen WHERE Artikelgruppe = 50").toInt(), 1);
}

void tst_artikel::ankuendigung_data()
{
    // every write of a group, an article or a stock row: once when it is done,
    // never when it is refused or the database fails
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("fall"); // "ok", "abgelehnt", "datenbank"
    // Nine kinds of write times three outcomes, less the one left out below, give 26 rows with
    // names such as "gruppe neu, ok".
    for (const char* was : {"gruppe neu", "gruppe aendern", "gruppe weg", "artikel neu", "artikel aendern",
                            "artikel weg", "inventar neu", "inventar aendern", "inventar weg"})
        for (const char* fall : {"ok", "abgelehnt", "datenbank"}) {
            // The loop variables are plain char pointers; == on them would compare addresses, so
            // one side is wrapped to compare the text.
            if (QByteArray(was) == "inventar weg" && QByteArray(fall) == "abgelehnt")
                continue; // a stock row is deleted without conditions
            QTest::addRow("%s, %s", was, fall) << QString(was) << QString(fall);
        }
}

void tst_artikel::ankuendigung()
{
    QFETCH(QString, was);
    QFETCH(QString, fall);
    TTestumgebung u;
    const TArtikelbestand bestand(u);
    const auto& [g10, g20, cola, wasser, bier] = bestand;
    // Only the refused case gets bad input. In the database case the input is the valid one, so
    // that the failure can come from nothing but the triggers.
    const bool abgelehnt = fall == "abgelehnt";
    // Creates nine triggers, such as gesperrt_Inventar_DELETE, that abort each write to the three
    // tables while reading still works. They must come after TArtikelbestand, whose own inserts
    // would fail otherwise.
    if (fall == "datenbank")
        for (const char* tabelle : {"Artikelgruppen", "Artikeln", "Inventar"})
            for (const char* art : {"INSERT", "UPDATE", "DELETE"})
                u.sql(QString("CREATE TRIGGER gesperrt_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")
                          .arg(tabelle, art));

    // The spy counts from the moment it is connected, so it has to stand before the write. The
    // notifier is reached through a function and not created here.
    QSignalSpy geaendert(&benachrichtiger(), &TBenachrichtiger::artikel_geaendert);
    TErgebnis e;
    bool geworfen = false;
    try {
        if (was == "gruppe neu") {
            e = artikelgruppe_einfuegen(abgelehnt ? g10 : TArtikelgruppe{30, "Kaffee", 0, 0}, 1);
        } else if (was == "gruppe aendern") {
            // a group with articles keeps its number
            const TArtikelgruppe alt = abgelehnt ? g10 : g20;
            TArtikelgruppe neu = alt;
            neu.Artikelgruppe = 50;
            e = artikelgruppe_aendern(alt, neu, 1);
        } else if (was == "gruppe weg") {
            e = artikelgruppe_entfernen(abgelehnt ? g10 : g20, 1);
        } else if (was == "artikel neu") {
            TArtikel a = wasser;
            a.Artikelnummer = 130;
            if (abgelehnt)
                a.MWST = "a";
            e = artikel_einfuegen(a, 1);
        } else if (was == "artikel aendern") {
            // The old state has price 0, so 1.2 is a real change in the accepted case.
            TArtikel a = wasser;
            if (abgelehnt)
                a.Artikelnummer = 100; // taken
            else
                a.Artikelverkaufpreis = 1.2;
            e = artikel_aendern(wasser, a, 1);
        } else if (was == "artikel weg") {
            e = artikel_entfernen(abgelehnt ? cola : wasser, 1); // Cola is served at table 5
        } else if (was == "inventar neu") {
            TInventarzeile z;
            z.Inventar_id = abgelehnt ? 110 : 130;
            e = inventarzeile_einfuegen(z, 1);
        } else if (was == "inventar aendern") {
            TInventarzeile neu = bier;
            // NaN fails the limit check; 2.0 differs from the stored 1.5 and so is a real change.
            neu.Wert = abgelehnt ? std::nan("") : 2.0;
            e = inventarzeile_aendern(bier, neu, 1);
        } else if (was == "inventar weg") {
            // No result is taken here, so e keeps its default state. That state counts as ok,
            // which the check after the try block relies on.
            inventarzeile_entfernen(bier);
        } else {
            QFAIL("unknown row");
        }
    } catch (const TDatenbankfehler& f) {
        // The message from the trigger must reach the caller. It also proves that the error came
        // from the lock and not from a faulty statement.
        geworfen = true;
        QVERIFY2(f.text().contains("gesperrt"), qPrintable(f.text()));
    }
    QCOMPARE(geworfen, fall == "datenbank");
    // After an exception e was never assigned and says nothing about the outcome, so it is only
    // checked when the call returned.
    if (!geworfen)
        QCOMPARE(e.ok(), !abgelehnt);
    // Exactly one signal per finished write. It may only be sent after the database has accepted
    // the change, or the third outcome would count 1 instead of 0.
    QCOMPARE(geaendert.size(), fall == "ok" ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_artikel)
#include "tst_artikel.moc"
