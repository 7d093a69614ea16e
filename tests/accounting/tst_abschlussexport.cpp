/*
 * Runs the spreadsheet and CSV exports of daily closings on a small fixed set of bills and
 * compares what lands in the files. Tests that touch closings create a TTestumgebung first and
 * then call daten(), so the expected amounts can be traced back to its four bills. For
 * spreadsheets, xlsx_teil fetches single XML parts and zellen() turns a sheet into a map from cell
 * name to value. The CSV is compared as raw bytes first and as split lines afterwards.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "../sales/xlsxlesen.h"
#include "abschlussfixture.h"
#include "accounting/abschlussexport.h"
#include "testhilfe/testhilfe.h"

using namespace abschlussfixture;

// The spreadsheet in its three layouts and the financial CSV file: numbers
// stay numbers, dates are dates, texts follow the language, and no data
// means no file.
class tst_abschlussexport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void keine_daten_keine_datei_data();
    void keine_daten_keine_datei();
    void nur_gesamtbetraege();
    void je_abschluss_ein_blatt();
    void mit_tischdetails_fette_summen();
    void drei_dateien_zum_ansehen();
    void englische_texte();
    void csv_format();
    void csv_felder_data();
    void csv_felder();
};

namespace {
// Closing 1 holds two bills of table 3 and a negative one under 31001, closing 2 a single bill of
// table 5. Closing 1 gives 20 + 10 - 6 = 24 table rent plus 4.50 drinks = 28.50, closing 2 gives 8
// + 1 = 9, together 37.50. Changing an amount here shifts the expected values in several tests.
void daten()
{
    abgerechnet(1, tz(2026, 3, 1, 23), 3, 20.00, 4.50, tz(2026, 3, 1, 18));
    abgerechnet(1, tz(2026, 3, 1, 23), 3, 10.00, 0.00, tz(2026, 3, 1, 20));
    abgerechnet(1, tz(2026, 3, 1, 23), 31001, -6.00, 0.00, tz(2026, 3, 1, 21));
    abgerechnet(2, tz(2026, 3, 2, 23), 5, 8.00, 1.00, tz(2026, 3, 2, 19));
}

const TDatumsbereich maerz{QDate(2026, 3, 1), QDate(2026, 3, 31)};

// The cells of one sheet as "A1" -> value; texts resolved through the shared strings.
QMap<QString, QString> zellen(const QString& datei, int blatt)
{
    // Text cells store only an index into the shared strings, so this list must keep the order of
    // the si entries. Inner tags are stripped because a string may be split into several runs.
    QStringList texte;
    static const QRegularExpression si("<si>(.*?)</si>");
    static const QRegularExpression tag("<[^>]+>");
    const QString shared = xlsx_teil(datei, "xl/sharedStrings.xml");
    for (auto it = si.globalMatch(shared); it.hasNext();)
        texte << it.next().captured(1).remove(tag);
    const QString xml = xlsx_teil(datei, QStringLiteral("xl/worksheets/sheet%1.xml").arg(blatt).toUtf8().constData());
    // A formula in front of the value is skipped, so the stored result is what gets compared.
    // Cells without a value do not match and are absent from the map, which is why contains() can
    // prove that a cell is empty.
    static const QRegularExpression c("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v></c>");
    QMap<QString, QString> r;
    for (auto it = c.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const bool text = m.captured(2).contains("t=\"s\"");
        // The leading apostrophe marks a text cell. A number written as text would come back as '1
        // and fail against 1.
        r.insert(m.captured(1), text ? "'" + texte.value(m.captured(3).toInt()) : m.captured(3));
    }
    return r;
}

int blattzahl(const QString& datei)
{
    // The trailing space keeps the enclosing sheets element out of the count.
    return int(xlsx_teil(datei, "xl/workbook.xml").count("<sheet "));
}
}

void tst_abschlussexport::keine_daten_keine_datei_data()
{
    // The layout travels as int and is cast back in the test, so the enum needs no metatype
    // declaration.
    QTest::addColumn<int>("art");
    QTest::newRow("totals only") << int(TExportart::nur_gesamtbetraege);
    QTest::newRow("table totals") << int(TExportart::tischgesamtbetraege);
    QTest::newRow("table details") << int(TExportart::tischdetailbetraege);
}

void tst_abschlussexport::keine_daten_keine_datei()
{
    QFETCH(int, art);
    TTestumgebung u;
    daten();
    // This row is dated inside the requested April range, so the date filter alone would not keep
    // it out. The bills from daten() are all in March.
    rechnung(4, 5, 0, tz(2026, 4, 2, 12)); // open rows are no closing
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("leer.xlsx");
    const TErgebnis e = abschluesse_exportieren(datei, {QDate(2026, 4, 1), QDate(2026, 4, 30)}, TExportart(art), 0);
    QCOMPARE(e.grund, grund_export_keine_daten);
    QVERIFY(!QFile::exists(datei));
    // The CSV writer gets its rows from the caller; an empty list must lead to the same reason
    // code and again leave no file.
    QCOMPARE(abschluesse_csv(ordner.filePath("leer.csv"), {}).grund, grund_export_keine_daten);
    QVERIFY(!QFile::exists(ordner.filePath("leer.csv")));
}

void tst_abschlussexport::nur_gesamtbetraege()
{
    TTestumgebung u;
    daten();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("gesamt.xlsx");
    QVERIFY(abschluesse_exportieren(datei, maerz, TExportart::nur_gesamtbetraege, 0).ok());
    QCOMPARE(blattzahl(datei), 1);
    const auto z = zellen(datei, 1);
    QCOMPARE(z.value("A3"), QString("'Abrechnungsfolge"));
    QCOMPARE(z.value("E3"), QString("'Summe"));
    // Headings are in row 3, one row per closing follows from row 4, and the grand total stands in
    // row 7 after an empty row.
    QCOMPARE(z.value("A4"), QString("1"));
    QCOMPARE(z.value("C4"), QString("24"));
    QCOMPARE(z.value("D4"), QString("4.5"));
    QCOMPARE(z.value("E4"), QString("28.5"));
    QCOMPARE(z.value("A5"), QString("2"));
    // a date is a number with a date format, not a text
    QVERIFY(!z.value("B4").startsWith("'"));
    // A spreadsheet date counts days, with the time of day as the fraction. Cutting both sides to
    // int compares the day and ignores the closing time of 23:00.
    QCOMPARE(int(z.value("B4").toDouble()), int(tz(2026, 3, 1)));
    QCOMPARE(z.value("B7"), QString("'Gesamt"));
    // 24 + 8 = 32 table rent, and 28.50 + 9.00 = 37.50 overall.
    QCOMPARE(z.value("C7"), QString("32"));
    QCOMPARE(z.value("E7"), QString("37.5"));
    const QString stile = xlsx_teil(datei, "xl/styles.xml");
    QVERIFY(stile.contains("dd.mm.yyyy"));
    QVERIFY(stile.contains("FFC00000")); // table rent in red
    QVERIFY(stile.contains("FF0000C0")); // drinks in blue
}

void tst_abschlussexport::je_abschluss_ein_blatt()
{
    TTestumgebung u;
    daten();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("tische.xlsx");
    QVERIFY(abschluesse_exportieren(datei, maerz, TExportart::tischgesamtbetraege, 0).ok());
    QCOMPARE(blattzahl(datei), 2);
    const QString buch = xlsx_teil(datei, "xl/workbook.xml");
    // The sheets are named after the closing number.
    QVERIFY(buch.contains("name=\"1\""));
    QVERIFY(buch.contains("name=\"2\""));
    const auto z = zellen(datei, 1);
    QCOMPARE(z.value("A1"), QString("'Abrechnungsfolge"));
    QCOMPARE(z.value("A2"), QString("1"));
    QCOMPARE(z.value("A4"), QString("'Tischnummer"));
    QCOMPARE(z.value("A5"), QString("3"));
    // Both bills of table 3 are merged into one row here: 20 + 10 = 30, plus 4.50 drinks = 34.50.
    QCOMPARE(z.value("B5"), QString("30"));
    QCOMPARE(z.value("C5"), QString("4.5"));
    QCOMPARE(z.value("D5"), QString("34.5"));
    QCOMPARE(z.value("A6"), QString("31001"));
    QCOMPARE(z.value("B6"), QString("-6"));
    QCOMPARE(z.value("A8"), QString("'Tagesbetrag"));
    QCOMPARE(z.value("D8"), QString("28.5"));
    QVERIFY(!z.contains("A10")); // only the last sheet has the grand total
    const auto letzte = zellen(datei, 2);
    // Sheet 2 has one table row instead of two, so its day total moves up from row 8 to 7 and the
    // grand total follows in row 9. On sheet 1 the same spot would be A10, the cell checked above.
    QCOMPARE(letzte.value("A7"), QString("'Tagesbetrag"));
    QCOMPARE(letzte.value("A9"), QString("'Alle Tagesabrechnungen"));
    QCOMPARE(letzte.value("D9"), QString("37.5"));
}

void tst_abschlussexport::mit_tischdetails_fette_summen()
{
    TTestumgebung u;
    daten();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("details.xlsx");
    QVERIFY(abschluesse_exportieren(datei, maerz, TExportart::tischdetailbetraege, 0).ok());
    const auto z = zellen(datei, 1);
    QCOMPARE(z.value("E4"), QString("'Startzeit"));
    QCOMPARE(z.value("F4"), QString("'Stopzeit"));
    // table 3: two bills, then its bold sum row
    QCOMPARE(z.value("A5"), QString("3"));
    QCOMPARE(z.value("B5"), QString("20"));
    QCOMPARE(z.value("B6"), QString("10"));
    QCOMPARE(z.value("A7"), QString("3"));
    QCOMPARE(z.value("B7"), QString("30"));
    QCOMPARE(int(z.value("E5").toDouble()), int(tz(2026, 3, 1))); // start of the bill as a date
    QCOMPARE(z.value("A8"), QString("31001"));
    // Even a table with a single bill gets its own sum row, so 31001 appears twice.
    QCOMPARE(z.value("A9"), QString("31001"));
    QCOMPARE(z.value("A11"), QString("'Tagesbetrag"));
    // the table's sum row uses a bold style, the bill rows do not
    const QString xml = xlsx_teil(datei, "xl/worksheets/sheet1.xml");
    // Reads the style index of a cell. Without an s attribute the match is empty and toInt()
    // yields 0, which is also the default style in the format.
    const auto stil = [&xml](const QString& zelle) {
        const QRegularExpression r("<c r=\"" + zelle + "\"[^>]* s=\"([0-9]+)\"");
        return r.match(xml).captured(1).toInt();
    };
    const QString stile = xlsx_teil(datei, "xl/styles.xml");
    // Searching starts at cellXfs because the cellStyleXfs block before it contains xf entries
    // too, and those would shift the index.
    const QString xfs = stile.mid(stile.indexOf("<cellXfs"));
    const QStringList xf = xfs.split("<xf ");
    const auto fett = [&](const QString& zelle) {
        // split() leaves the text before the first entry at position 0, so style n is found at n +
        // 1. The font list below is indexed the same way.
        const QString eintrag = xf.value(stil(zelle) + 1);
        const int font = QRegularExpression("fontId=\"([0-9]+)\"").match(eintrag).captured(1).toInt();
        const QStringList fonts = stile.mid(stile.indexOf("<fonts")).split("<font>");
        return fonts.value(font + 1).contains("<b/>");
    };
    QVERIFY(fett("B7"));
    QVERIFY(!fett("B5"));
}

// With CUEBRIX_BILDER set, the three layouts are left there to open in a spreadsheet program.
void tst_abschlussexport::drei_dateien_zum_ansehen()
{
    const QString ziel = qEnvironmentVariable("CUEBRIX_BILDER");
    if (ziel.isEmpty())
        QSKIP("CUEBRIX_BILDER not set");
    TTestumgebung u;
    daten();
    QDir().mkpath(ziel);
    const QStringList namen{"gesamt", "tische", "details"};
    // The counter serves both as layout and as index into the names, so namen has to follow the
    // order of TExportart.
    for (int art = 0; art < 3; ++art)
        QVERIFY(abschluesse_exportieren(ziel + "/abschluesse_" + namen[art] + ".xlsx", maerz, TExportart(art), 0).ok());
}

void tst_abschlussexport::englische_texte()
{
    TTestumgebung u;
    daten();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("en.xlsx");
    // The last argument picks the language: 1 gives the English texts, 0 the German ones expected
    // in the other tests.
    QVERIFY(abschluesse_exportieren(datei, maerz, TExportart::nur_gesamtbetraege, 1).ok());
    const auto z = zellen(datei, 1);
    QCOMPARE(z.value("A3"), QString("'account nr."));
    QCOMPARE(z.value("C3"), QString("'sum of tablerents"));
    QCOMPARE(z.value("B7"), QString("'Sum of all"));
}

void tst_abschlussexport::csv_format()
{
    TTestumgebung u;
    daten();
    // The semicolon in Text1 forces quoting, while Text2 needs none, so one row covers both cases.
    mit("UPDATE Tischabrechnung SET Text1 = 'Anna; die Chefin', Text2 = 'Gutschein', AnzahlStorno = 1, "
        "BetragStorno = -6 WHERE Tischnummer = 31001");
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("finanz.csv");
    QVERIFY(abschluesse_csv(datei, abschlussbericht_zeilen(maerz.anfang(), maerz.ende())).ok());
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    QVERIFY(inhalt.endsWith("\r\n"));
    // One heading line plus four bills make five line ends. The equal count of bare \n below shows
    // that each of them belongs to a \r\n pair.
    QCOMPARE(inhalt.count("\r\n"), 5);
    QCOMPARE(inhalt.count("\n"), 5); // no bare line feeds
    // A byte order mark, if present, would stick to the first heading and break startsWith().
    const QStringList zeilen = QString::fromUtf8(inhalt).remove(QChar(0xFEFF)).split("\r\n");
    QVERIFY(zeilen[0].startsWith("Abrechnungsfolge;Abrechnungsdatum;Tischnummer;"));
    QCOMPARE(zeilen[1], QString("1;01.03.2026;3;01.03.2026 18:00:00;01.03.2026 16:48:00;01.03.2026 18:00:00;"
                                "20,00;4,50;24,50;0;0,00;;"));
    QCOMPARE(zeilen[3].section(';', 6, 8), QString("-6,00;0,00;-6,00"));
    QVERIFY(zeilen[3].endsWith(";1;-6,00;\"Anna; die Chefin\";Gutschein"));
}

void tst_abschlussexport::csv_felder_data()
{
    QTest::addColumn<double>("betrag");
    QTest::addColumn<QString>("text");
    QTest::newRow("cents") << 1234.5 << "1234,50";
    QTest::newRow("negative") << -6.0 << "-6,00";
    // -0.001 rounds to zero, and the minus sign must vanish with it instead of leaving -0,00.
    QTest::newRow("minus zero") << -0.001 << "0,00";
    QTest::newRow("float noise") << 0.1 + 0.2 << "0,30";
}

void tst_abschlussexport::csv_felder()
{
    QFETCH(double, betrag);
    QFETCH(QString, text);
    QCOMPARE(csv_betrag(betrag), text);
    // Quotes inside a field are doubled and the whole field is then enclosed, so a "b" becomes "a
    // ""b""".
    QCOMPARE(csv_text("a \"b\""), QString("\"a \"\"b\"\"\""));
    QCOMPARE(csv_text("plain"), QString("plain"));
}

QTEST_GUILESS_MAIN(tst_abschlussexport)
#include "tst_abschlussexport.moc"
