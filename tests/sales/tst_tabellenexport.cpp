/*
 * Writes small tables with tabelle_exportieren() and inspects the XML parts inside the resulting
 * workbook. xlsx_teil() fetches a part as text and zelle() cuts one cell out of it, so the tests
 * can check value, type and style separately. The files go to one temporary folder shared by all
 * the tests.
 */
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/tabellenexport.h"
#include "xlsxlesen.h"

// The spreadsheet files: a real workbook, typed cells, dates shown as day.month.year.
class tst_tabellenexport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zellen_data();
    void zellen();
    void datumsformat();
    void fehlender_ordner();
    void ersetzt_alte_datei();

private:
    // Removed together with the test object. The rows of zellen() reuse one file name, so each
    // export there replaces the one before.
    QTemporaryDir m_ordner;
};

// The XML of the cell at a reference ("B2") in the first sheet.
static QString zelle(const QString& blatt, const QString& ref)
{
    // Matches a self-closed cell or one with content. The quotes around the reference keep A2 from
    // matching A20, and a missing cell gives an empty string.
    const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return re.match(blatt).captured(0);
}

void tst_tabellenexport::zellen_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QString>("erwartet"); // a piece of the cell's XML
    QTest::addColumn<bool>("text");        // shared string
    QTest::newRow("double") << QVariant(12.5) << "<v>12.5</v>" << false;
    QTest::newRow("negative int") << QVariant(-3) << "<v>-3</v>" << false;
    // A shared string cell holds an index instead of the text, so the leading zeros are looked up
    // in sharedStrings.xml.
    QTest::newRow("text that looks like a number stays text") << QVariant(QStringLiteral("0042")) << "t=\"s\"" << true;
    QTest::newRow("date: 16.12.2026 is day 46372") << QVariant(QDate(2026, 12, 16)) << "<v>46372</v>" << false;
    // The time is a fraction of the day: 18:00 is 18 / 24 = 0.75.
    QTest::newRow("date-time keeps the time of day")
        << QVariant(QDateTime(QDate(2026, 12, 16), QTime(18, 0))) << "<v>46372.75</v>" << false;
}

void tst_tabellenexport::zellen()
{
    QFETCH(QVariant, wert);
    QFETCH(QString, erwartet);
    QFETCH(bool, text);
    const QString datei = m_ordner.filePath(QStringLiteral("zellen.xlsx"));
    TTabelle t;
    t.titel = {QStringLiteral("Wert"), QStringLiteral("Name")};
    // The titles fill row 1, so the value under test lands in A2.
    t.zeilen = {{wert, QStringLiteral("Müller")}};
    QString fehler;
    QVERIFY2(tabelle_exportieren(datei, t, &fehler), qPrintable(fehler));
    const QString blatt = xlsx_teil(datei, "xl/worksheets/sheet1.xml");
    QVERIFY(!blatt.isEmpty());
    QVERIFY2(zelle(blatt, "A2").contains(erwartet), qPrintable(zelle(blatt, "A2")));
    // Checked in both directions: numbers and dates must not be stored as strings either.
    QCOMPARE(zelle(blatt, "A2").contains(QStringLiteral("t=\"s\"")), text);
    const QString texte = xlsx_teil(datei, "xl/sharedStrings.xml");
    QVERIFY(texte.contains(QStringLiteral("<t>Wert</t>")));
    QVERIFY(texte.contains(QStringLiteral("<t>Müller</t>")));
    if (text)
        QVERIFY(texte.contains(QStringLiteral("<t>0042</t>")));
}

void tst_tabellenexport::datumsformat()
{
    const QString datei = m_ordner.filePath(QStringLiteral("datum.xlsx"));
    TTabelle t;
    t.titel = {QStringLiteral("Datum")};
    // These three rows become A2, A3 and A4: a date, an empty value and a date with time.
    t.zeilen = {{QDate(1999, 1, 2)}, {QVariant()}, {QDateTime(QDate(2026, 3, 31), QTime(23, 59))}};
    QVERIFY(tabelle_exportieren(datei, t));
    const QString stile = xlsx_teil(datei, "xl/styles.xml");
    QVERIFY2(stile.contains(QStringLiteral("formatCode=\"dd.mm.yyyy\"")), qPrintable(stile));
    QVERIFY(stile.contains(QStringLiteral("formatCode=\"dd.mm.yyyy hh:mm:ss\"")));
    const QString blatt = xlsx_teil(datei, "xl/worksheets/sheet1.xml");
    QVERIFY(zelle(blatt, "A2").contains(QStringLiteral("<v>36162</v>")));
    // an empty value leaves the cell out
    QVERIFY(zelle(blatt, "A3").isEmpty());
    // Checks that a style is attached, without which the date would appear as a bare number.
    QVERIFY(zelle(blatt, "A4").contains(QStringLiteral("s=\"")));
}

void tst_tabellenexport::fehlender_ordner()
{
    const QString datei = m_ordner.filePath(QStringLiteral("gibtsnicht/ShopSumme.xlsx"));
    QString fehler;
    // The export does not create the missing folder; it returns false and names the file in the
    // error text.
    QVERIFY(!tabelle_exportieren(datei, TTabelle{{}, {QStringLiteral("A")}, {{1}}}, &fehler));
    QVERIFY2(fehler.contains(QStringLiteral("ShopSumme.xlsx")), qPrintable(fehler));
    QVERIFY(!QFileInfo::exists(datei));
}

void tst_tabellenexport::ersetzt_alte_datei()
{
    const QString datei = m_ordner.filePath(QStringLiteral("alt.xlsx"));
    QVERIFY(tabelle_exportieren(datei, TTabelle{{}, {QStringLiteral("A")}, {{1}, {2}, {3}}}));
    // The first member becomes the sheet name. The shorter table must replace the file completely,
    // so A3 from the first export has to be gone.
    QVERIFY(tabelle_exportieren(datei, TTabelle{QStringLiteral("Kurz"), {QStringLiteral("A")}, {{7}}}));
    const QString blatt = xlsx_teil(datei, "xl/worksheets/sheet1.xml");
    QVERIFY(zelle(blatt, "A2").contains(QStringLiteral("<v>7</v>")));
    QVERIFY(zelle(blatt, "A3").isEmpty());
    QVERIFY(xlsx_teil(datei, "xl/workbook.xml").contains(QStringLiteral("name=\"Kurz\"")));
}

// The export needs no windows, so a main() without a GUI application is enough.
QTEST_GUILESS_MAIN(tst_tabellenexport)
#include "tst_tabellenexport.moc"
