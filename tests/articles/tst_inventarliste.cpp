/*
 * Builds the stock list report, writes it as a PDF and reads that file back with the external
 * tools pdfinfo and pdftotext, so the checks see what a reader would see. Rows go in by SQL, come
 * out through inventar_lesen in the chosen order, and the same list then serves as the expected
 * order in the PDF text. Two further tests need no tools of their own but are skipped along with
 * the rest when the tools are missing.
 */
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "articles/inventar.h"
#include "core/bericht.h"
#include "testhilfe/testhilfe.h"

// The printed stock list as a PDF: every row in the chosen order, the date,
// the order, and a page number on every page.
class tst_inventarliste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void seiten_data();
    void seiten();
    void text_bleibt_text();
    void pdf_in_unbeschreibbaren_ordner();

private:
    static QString werkzeug(const QString& name, const QStringList& argumente);
    // Shared by all tests of the run and deleted with its PDFs when the test object goes.
    QTemporaryDir m_ordner;
};

void tst_inventarliste::initTestCase()
{
    testregistry_umlenken();
    // A QSKIP in initTestCase skips all test functions of the class, not just this one.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDF back");
}

// Returns the tool's standard output, or an empty string if it can't start, takes over 60 seconds
// or exits with an error. Callers need no separate check, because their contains() tests then
// fail.
QString tst_inventarliste::werkzeug(const QString& name, const QStringList& argumente)
{
    QProcess p;
    p.start(name, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
TInventarlistentexte englische_texte(const QString& ordnung)
{
    TInventarlistentexte t;
    t.ordnung = ordnung;
    t.spalten = QStringList{"Item Nr.", "Name", "Category", "Date", "Stock", "Price", "Description"};
    return t;
}

// Takes the count from the line starting with "Pages:", whose six characters mid(6) cuts off.
// Without such a line it returns -1, which can't equal a real page count.
int seitenzahl(const QString& pdfinfo)
{
    for (const QString& zeile : pdfinfo.split('\n'))
        if (zeile.startsWith("Pages:"))
            return zeile.mid(6).trimmed().toInt();
    return -1;
}
}

void tst_inventarliste::seiten_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("ordnung");
    QTest::newRow("eine Zeile") << 1 << int(TInventarordnung::si_name);
    QTest::newRow("viele Zeilen nach Nummer") << 150 << int(TInventarordnung::si_nummer);
    QTest::newRow("viele Zeilen nach Kategorie") << 150 << int(TInventarordnung::si_kategorie);
}

void tst_inventarliste::seiten()
{
    QFETCH(int, anzahl);
    QFETCH(int, ordnung);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TTestumgebung u;
    // For i = 1 this gives number 10, Ware999, Kat1, stock 1 and price 1234.50. Names fall while
    // numbers rise, and i % 4 spreads the rows over four categories, so the orders differ visibly.
    for (int i = 1; i <= anzahl; ++i)
        u.sql(QString("INSERT INTO Inventar (Inventar_id, Name, Kategorie, Lagerbestand, Wert, Beschreibung, Datum) "
                      "VALUES (%1, 'Ware%2', 'Kat%3', %4, %5, 'Beschreibung %1', 46357)")
                  .arg(i * 10)
                  .arg(1000 - i)
                  .arg(i % 4)
                  .arg(i)
                  .arg(1234.5 * i, 0, 'f', 2));
    const auto o = TInventarordnung(ordnung);
    const QList<TInventarzeile> zeilen = inventar_lesen(o);
    QCOMPARE(zeilen.size(), anzahl);
    auto bericht = inventarliste_bauen(zeilen, englische_texte(ordnungsname(o)), QDate(2026, 12, 16));

    // The tag keeps the files of the data rows apart, as they share one folder.
    const QString datei = m_ordner.filePath(QString("liste_%1.pdf").arg(QTest::currentDataTag()));
    QString fehler;
    const int seiten = bericht_als_pdf(*bericht, datei, &fehler);
    QVERIFY2(seiten > 0, qPrintable(fehler));
    QCOMPARE(seitenzahl(werkzeug("pdfinfo", {datei})), seiten);
    // With 150 rows the list has to break across pages, otherwise the checks per page would prove
    // little.
    if (anzahl > 100)
        QVERIFY(seiten > 1);
    const QString info = werkzeug("pdfinfo", {datei});
    QVERIFY(info.contains("Inventory - List"));
    QVERIFY2(info.contains("595") && info.contains("842"), qPrintable(info)); // A4 in points

    // Page by page: the page number, and on the first the title, date and order.
    int position_im_text = 0;
    QString alles;
    for (int s = 1; s <= seiten; ++s) {
        // Equal -f and -l limit the output to one page, -layout keeps the columns of a row on one
        // line, and the final "-" sends the text to standard output.
        const QString text = werkzeug("pdftotext", {"-layout", "-f", QString::number(s), "-l", QString::number(s),
                                                    datei, "-"});
        QVERIFY2(text.contains(QString("Page : %1").arg(s)), qPrintable(text.left(400)));
        QVERIFY(text.contains("Item Nr.")); // the column titles on every page
        if (s == 1) {
            QVERIFY(text.contains("Inventory - List"));
            // 16 December 2026 in the short US form, which is why the locale is set above.
            QVERIFY(text.contains("12/16/26"));
            QVERIFY(text.contains("order by : " + ordnungsname(o)));
        }
        alles += text;
    }
    // Every row, in the order of the list.
    for (const TInventarzeile& z : zeilen) {
        // Matches number, name and category with any gap between them, such as "10  Ware999
        // Kat1". The \b stops 10 from matching inside 110.
        const int gefunden = alles.indexOf(QRegularExpression(
                                               QString("\\b%1\\s+%2\\s+%3\\s").arg(z.Inventar_id).arg(z.Name, z.Kategorie)),
                                           position_im_text);
        QVERIFY2(gefunden >= 0, qPrintable(QString("row %1 missing or out of order").arg(z.Inventar_id)));
        // The next search starts here, so a row printed before its predecessor is not found and is
        // reported.
        position_im_text = gefunden;
    }
    // For 150 rows by number the last price is 1234.5 * 150, printed as 185,175.00.
    QVERIFY(alles.contains(inventarwert_format(zeilen.last().Wert)));
    QVERIFY(alles.contains("Beschreibung " + QString::number(zeilen.last().Inventar_id)));
    QLocale::setDefault(QLocale::c());
}

// Names and descriptions must go into the document as text. If they were read as HTML, toPlainText
// would lose the tags and both checks would fail.
void tst_inventarliste::text_bleibt_text()
{
    TTestumgebung u;
    TInventarzeile z;
    z.Inventar_id = 1;
    z.Name = "<b>Queue</b> & Co";
    z.Beschreibung = "<img src=x>";
    auto bericht = inventarliste_bauen({z}, englische_texte("Name"), QDate(2026, 1, 2));
    const QString text = bericht->dokument().toPlainText();
    QVERIFY(text.contains("<b>Queue</b> & Co"));
    QVERIFY(text.contains("<img src=x>"));
}

void tst_inventarliste::pdf_in_unbeschreibbaren_ordner()
{
    TTestumgebung u;
    auto bericht = inventarliste_bauen({}, englische_texte("Name"), QDate(2026, 1, 2));
    QString fehler;
    // The target folder doesn't exist. Failure shows as 0 pages plus a filled error text, which is
    // why seiten tests for more than 0.
    QCOMPARE(bericht_als_pdf(*bericht, m_ordner.filePath("gibt/es/nicht/liste.pdf"), &fehler), 0);
    QVERIFY(!fehler.isEmpty());
}

QTEST_MAIN(tst_inventarliste)
#include "tst_inventarliste.moc"
