/*
 * Checks the two printed reports, from the rows read to the finished pages. Rows come from the
 * test database or are built by hand, a build function turns them into a report, and the tests
 * search its plain text for labels and sums or count its PDF pages. Most expected sums appear in
 * no single row, so finding them shows that the report added them up. With CUEBRIX_BILDER set, the
 * PDFs are also copied to that folder.
 */
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "abschlussfixture.h"
#include "accounting/abschlussberichte.h"
#include "core/bericht.h"
#include "core/programmwerte.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The closings report and the article report: what each page carries, the
// sum lines of tables and cancellations, and pages as a document.
class tst_abschlussberichte : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        testregistry_umlenken();
        // Makes the default number format independent of the machine: the tests look for 43.50,
        // not 43,50.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void tischsummen_mit_storno();
    void stornozeile_data();
    void stornozeile();
    void zeilen_eines_frischen_abschlusses();
    void abschlussbericht_inhalt_data();
    void abschlussbericht_inhalt();
    void seite_je_abschluss();
    void artikelbericht_bereich_und_abschluss();
    void artikelbericht_inhalt();
};

namespace {
void zwei_abschluesse()
{
    const double t1 = tz(2026, 3, 1, 23, 10);
    const double t2 = tz(2026, 3, 2, 23, 20);
    // Closing 1 holds two bills of table 3, one of table 7 and a cancellation; closing 2 holds a
    // single bill. That makes five rows in all.
    abgerechnet(1, t1, 3, 20.00, 4.50, tz(2026, 3, 1, 18));
    abgerechnet(1, t1, 3, 10.00, 0.00, tz(2026, 3, 1, 20));
    abgerechnet(1, t1, 7, 12.00, 3.00, tz(2026, 3, 1, 21));
    storno(31001, 3, 2.00, tz(2026, 3, 1, 22), "Sammelpass", "Anna");
    // storno leaves its row unsettled, so it is attached to closing 1 here, with the same closing
    // time t1 as the bills.
    mit("UPDATE Tischabrechnung SET Abgerechnet = 1, Abrechnungsfolge = 1, Abrechnungsdatum = ? WHERE Tischnummer = 31001",
        {t1});
    abgerechnet(2, t2, 5, 8.00, 1.00, tz(2026, 3, 2, 19));
}

QString text_von(TTextbericht& b)
{
    // Plain text is enough to check the content and keeps the tests independent of layout and
    // fonts.
    return b.dokument().toPlainText();
}
}

void tst_abschlussberichte::tischsummen_mit_storno()
{
    TTestumgebung u;
    zwei_abschluesse();
    const QList<TTischsumme> s = tischsummen(abschluss_zeilen(1));
    // Four rows become three lines, one per table number. Table 3 adds up to 20 + 10 = 30.00, with
    // drinks and snacks of 4.50.
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[0].Tischnummer, 3);
    QCOMPARE(s[0].Betrag, 30.00);
    QCOMPARE(s[0].DrinksundSnacks, 4.50);
    QVERIFY(!s[0].storno);
    QCOMPARE(s[2].Tischnummer, 31001);
    // The cancellation keeps its unit amount of -2.00 beside the total, 3 x -2.00 = -6.00, because
    // its line of text shows units and unit amount.
    QVERIFY(s[2].storno);
    QCOMPARE(s[2].AnzahlStorno, 3);
    QCOMPARE(s[2].BetragStorno, -2.00);
    QCOMPARE(s[2].Betrag, -6.00);
    QCOMPARE(s[2].art, QString("Sammelpass"));
    QCOMPARE(s[2].erfasser, QString("Anna"));
}

void tst_abschlussberichte::stornozeile_data()
{
    QTest::addColumn<bool>("storno");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("cancellation") << true << "3 X -2.00 Sammelpass Anna";
    QTest::newRow("ordinary table") << false << "";
}

void tst_abschlussberichte::stornozeile()
{
    QFETCH(bool, storno);
    QFETCH(QString, erwartet);
    // Program settings are global; the reset keeps those of another test out of the text.
    programmwerte() = TProgrammwerte{};
    TTischsumme s;
    s.Tischnummer = storno ? 31001 : 3;
    s.storno = storno;
    s.AnzahlStorno = storno ? 3 : 0;
    s.BetragStorno = storno ? -2.0 : 0;
    s.art = storno ? "Sammelpass" : "";
    s.erfasser = storno ? "Anna" : "";
    // An ordinary table gets an empty text, not a line with zero units.
    QCOMPARE(stornotext(s), erwartet);
}

void tst_abschlussberichte::zeilen_eines_frischen_abschlusses()
{
    TTestumgebung u;
    const double t = tz(2026, 3, 2, 23, 20);
    abgerechnet(2, t, 5, 8.00, 1.00);
    abgerechnet(1, tz(2026, 3, 1, 23), 5, 99, 0);
    // a closing with the same number long ago (its rows were renumbered by hand) stays out
    abgerechnet(2, tz(2025, 3, 2, 23), 9, 77, 0);
    // Number and closing time must both match: the bill of closing 1 fails on the number, the one
    // from 2025 on the time.
    const QList<TAbrechnungszeile> r = abschlussbericht_zeilen_fuer(2, t);
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].Betrag, 8.0);
}

void tst_abschlussberichte::abschlussbericht_inhalt_data()
{
    QTest::addColumn<bool>("details");
    QTest::newRow("with detail lines") << true;
    QTest::newRow("sums only") << false;
}

void tst_abschlussberichte::abschlussbericht_inhalt()
{
    QFETCH(bool, details);
    TTestumgebung u;
    // The currency is part of the expected total, so it is set here and not left to the settings
    // of an earlier test.
    programmwerte().waehrung = "EUR";
    zwei_abschluesse();
    TAbschlussberichttexte t;
    t.mit_details = details;
    // The range runs from 1 March 00:00 to 3 March 00:00 and takes in both closings, late in the
    // evening of the first and second.
    const QList<TAbrechnungszeile> zeilen =
        abschlussbericht_zeilen(tz(2026, 3, 1), tz(2026, 3, 3));
    QCOMPARE(zeilen.size(), 5);
    auto b = abschlussbericht_bauen(zeilen, t);
    const QString text = text_von(*b);
    QVERIFY(text.contains("accountnumber: 1"));
    QVERIFY(text.contains("accountnumber: 2"));
    QVERIFY(text.contains("daily account : 01.03.2026 23:10"));
    // the cancellation table's sum line: units, "X", the unit amount, kind and person
    QVERIFY(text.contains("3 X -2.00 Sammelpass Anna"));
    // table 3: 30.00 and 4.50; the day: 36.00, 7.50 and 43.50 EUR
    QVERIFY(text.contains("30.00"));
    QVERIFY(text.contains("36.00"));
    QVERIFY(text.contains("7.50"));
    QVERIFY(text.contains("43.50 EUR"));
    // The heading and the entry time of a bill must appear with details and be absent without
    // them; the sums above are required in both cases.
    QCOMPARE(text.contains("table calculated"), details);
    QCOMPARE(text.contains("01.03.2026 18:00"), details);
    QVERIFY(b->titel() == "Tableaccount");
}

void tst_abschlussberichte::seite_je_abschluss()
{
    TTestumgebung u;
    zwei_abschluesse();
    TAbschlussberichttexte t;
    t.mit_details = true;
    // 0 to 999999 in day numbers spans every row of the test, so both closings are in the report.
    auto b = abschlussbericht_bauen(abschlussbericht_zeilen(0, 999999), t);
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath("abschluesse.pdf");
    QString fehler;
    // bericht_als_pdf returns the number of pages; two closings must give two.
    QCOMPARE(bericht_als_pdf(*b, pdf, &fehler), 2);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));

    // the picture of the documentation, when asked for
    const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER");
    if (!bilder.isEmpty()) {
        QDir().mkpath(bilder);
        // QFile::copy does not overwrite, so the picture of an earlier run has to go first. The
        // original disappears with the temporary folder.
        QFile::remove(bilder + "/abschlussbericht.pdf");
        QFile::copy(pdf, bilder + "/abschlussbericht.pdf");
    }
}

void tst_abschlussberichte::artikelbericht_bereich_und_abschluss()
{
    TTestumgebung u;
    const int a = abgerechnet(1, tz(2026, 3, 1, 23), 3, 10, 9.5);
    const int b = abgerechnet(1, tz(2026, 3, 1, 23), 4, 10, 5.0);
    const int c = abgerechnet(2, tz(2026, 3, 2, 0, 0), 4, 10, 2.5); // the next day: outside 01.03.-01.03.
    artikeldetail(a, "Cola", "Getränke", 2, 2.50);
    artikeldetail(a, "Chips", "Snacks", 3, 1.50);
    artikeldetail(b, "Cola", "Getränke", 1, 2.50);
    artikeldetail(b, "Cola", "Getränke", 1, 2.25, 10); // discounted: its own line
    artikeldetail(c, "Cola", "Getränke", 1, 2.50);

    const QList<TArtikelberichtzeile> r = artikelbericht_bereich({QDate(2026, 3, 1), QDate(2026, 3, 1)});
    // Equal articles are merged across bills if the discount is the same: Cola from both bills
    // gives 2 + 1 = 3 units and 3 x 2.50 = 7.50. The discounted Cola follows on its own line, and
    // Chips come last with their group, 3 x 1.50 = 4.50.
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].Gruppe, QString("Getränke"));
    QCOMPARE(r[0].Rabatt, 0.0);
    QCOMPARE(r[0].Mengensumme, 3);
    QCOMPARE(r[0].Betragsumme, 7.50);
    QCOMPARE(r[1].Rabatt, 10.0);
    QCOMPARE(r[1].Betragsumme, 2.25);
    QCOMPARE(r[2].Artikel, QString("Chips"));
    QCOMPARE(r[2].Betragsumme, 4.50);

    // one closing: per bill first
    const QList<TArtikelberichtzeile> e = artikelbericht_abschluss(1);
    // Here nothing is merged across bills: two lines for bill a, then two for bill b, whose Cola
    // appears once at full price and once discounted. Index 2 is therefore the first line of b.
    QCOMPARE(e.size(), 4);
    QCOMPARE(e[0].Detailfolge, a);
    QCOMPARE(e[0].Mengensumme, 2);
    QCOMPARE(e[2].Detailfolge, b);
}

void tst_abschlussberichte::artikelbericht_inhalt()
{
    programmwerte() = TProgrammwerte{};
    // These rows are built by hand, so the layout is tested without a database. The last two
    // numbers of a row are units and amount.
    QList<TArtikelberichtzeile> zeilen{{0, "Getränke", 0, "Cola", 2.5, 3, 7.5},
                                       {0, "Getränke", 10, "Cola", 2.25, 1, 2.25},
                                       {0, "Snacks", 0, "Chips", 1.5, 3, 4.5}};
    TArtikelberichttexte t;
    t.untertitel = "01.03.2026 - 01.03.2026";
    auto b = artikelbericht_bauen(zeilen, t);
    const QString text = text_von(*b);
    QVERIFY(text.contains("01.03.2026 - 01.03.2026"));
    QVERIFY(text.contains("TOTAL:"));
    // The group sum is 7.50 + 2.25 = 9.75; with 4.50 for Chips the total is 14.25. Neither figure
    // is in the rows, so the report has to compute them.
    QVERIFY(text.contains("9.75"));  // Getränke
    QVERIFY(text.contains("14.25")); // total amount
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath("artikel.pdf");
    QCOMPARE(bericht_als_pdf(*b, pdf), 1);
    const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER");
    if (!bilder.isEmpty()) {
        QDir().mkpath(bilder);
        QFile::remove(bilder + "/artikelbericht.pdf");
        QFile::copy(pdf, bilder + "/artikelbericht.pdf");
    }
}

// Unlike the closings test, this one needs a GUI application, because laying out a QTextDocument
// uses fonts.
QTEST_MAIN(tst_abschlussberichte)
#include "tst_abschlussberichte.moc"
