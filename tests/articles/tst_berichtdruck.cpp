/*
 * Checks how a TDruckauftrag turns into the settings of a QPrinter. Paper and bin names are looked
 * up first; drucker_einrichten then applies paper, margins and copies, and bericht_ausgeben writes
 * the report to the printer. The set-up tests use PDF output, so no installed printer is needed.
 * In the lookup tables -1 stands for a name that is not found.
 */
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "core/bericht.h"
#include "core/berichtdruck.h"
#include "testhilfe/testhilfe.h"

// Page set-up of a print order: paper and bin by name, margins and copies.
class tst_berichtdruck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { testregistry_umlenken(); }
    void papier_data();
    void papier();
    void papier_aus_dem_angebot_zuerst();
    void schacht_data();
    void schacht();
    void auftrag_auf_pdf_drucker();
    void eigenes_papier_bleibt();
    void unbekannter_drucker();
};

namespace {
// Two lines that fit on one page. The report takes over the document through the moved pointer, so
// the caller only has to keep the report.
std::unique_ptr<TTextbericht> kleiner_bericht()
{
    auto d = std::make_unique<QTextDocument>();
    d->setPlainText("Zeile 1\nZeile 2");
    auto b = std::make_unique<TTextbericht>(std::move(d));
    b->titel_setzen("Probe");
    b->fusszeile_setzen([](int s, int n) { return QString("%1/%2").arg(s).arg(n); });
    return b;
}
}

void tst_berichtdruck::papier_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("A4") << "A4" << int(QPageSize::A4);
    // Case does not matter when a paper is looked up, and the A3 row shows that blanks around the
    // name are ignored.
    QTest::newRow("klein geschrieben") << "a5" << int(QPageSize::A5);
    QTest::newRow("Letter") << "Letter" << int(QPageSize::Letter);
    QTest::newRow("Leerzeichen") << "  A3 " << int(QPageSize::A3);
    QTest::newRow("unbekannt") << "Bierdeckel" << -1;
    QTest::newRow("leer") << "" << -1;
}

void tst_berichtdruck::papier()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    const auto p = papier_finden(name);
    // An unknown name gives an empty optional, not a default size; the caller decides what happens
    // then.
    QCOMPARE(p.has_value(), id >= 0);
    if (p)
        QCOMPARE(int(p->id()), id);
}

void tst_berichtdruck::papier_aus_dem_angebot_zuerst()
{
    const QPageSize bon(QSizeF(72, 200), QPageSize::Millimeter, "Bon 72mm");
    // This name is no standard size, so it can only be found in the list passed along, again
    // without regard to case. The size shows that the printer's own format comes back unchanged.
    const auto p = papier_finden("bon 72MM", {QPageSize(QPageSize::A4), bon});
    QVERIFY(p);
    QCOMPARE(p->size(QPageSize::Millimeter), QSizeF(72, 200));
}

void tst_berichtdruck::schacht_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("quelle");
    QTest::newRow("Default") << "Default" << int(QPrinter::Auto);
    QTest::newRow("leer") << "" << int(QPrinter::Auto);
    QTest::newRow("Manual") << "manual" << int(QPrinter::Manual);
    QTest::newRow("Lower") << "Lower" << int(QPrinter::Lower);
    // An unknown bin is reported as not found and does not quietly become Auto, unlike the name
    // "Default".
    QTest::newRow("unbekannt") << "Fach 9" << -1;
}

void tst_berichtdruck::schacht()
{
    QFETCH(QString, name);
    QFETCH(int, quelle);
    const auto s = schacht_finden(name);
    QCOMPARE(s.has_value(), quelle >= 0);
    if (s)
        QCOMPARE(int(*s), quelle);
    QCOMPARE(schacht_namen().first(), QString("Default"));
    QVERIFY(schacht_namen().contains("Manual"));
}

void tst_berichtdruck::auftrag_auf_pdf_drucker()
{
    TTestumgebung u;
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("a5.pdf");
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(datei);
    auto b = kleiner_bericht();
    TDruckauftrag auftrag;
    auftrag.papier = "A5";
    auftrag.schacht = "Manual";
    // The order is left, top, right, bottom. Top and bottom differ from the sides and from each
    // other, so a mix-up would show below.
    auftrag.raender_mm = QMarginsF(10, 20, 10, 5);
    auftrag.kopien = 3;
    drucker_einrichten(drucker, *b, auftrag);
    QCOMPARE(drucker.pageLayout().pageSize().id(), QPageSize::A5);
    // Compared as whole millimetres, since converting between units can leave small fractions.
    const QMarginsF r = drucker.pageLayout().margins(QPageLayout::Millimeter);
    QCOMPARE(qRound(r.top()), 20);
    QCOMPARE(qRound(r.left()), 10);
    QCOMPARE(qRound(r.bottom()), 5);
    QCOMPARE(drucker.copyCount(), 3);
    QCOMPARE(drucker.docName(), QString("Probe"));
    QCOMPARE(bericht_ausgeben(*b, drucker), 1);
    // The settings have been checked by now; without the tool only reading the finished file back
    // is skipped.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo is needed to read the page size back");
    QProcess p;
    p.start("pdfinfo", {datei});
    QVERIFY(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // A5 is 148 x 210 mm; at 72 points to 25.4 mm that is 419.5 x 595.3, rounded 420 x 595.
    QVERIFY2(info.contains("420 x 595"), qPrintable(info)); // A5 in points
}

void tst_berichtdruck::eigenes_papier_bleibt()
{
    TTestumgebung u;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    auto b = kleiner_bericht();
    // No name, "Custom" and an unknown name all leave the printer on its A4 instead of failing. A
    // copy count of 0 is raised to 1.
    for (const QString& papier : {QString(), QString("Custom"), QString("Bierdeckel")}) {
        TDruckauftrag auftrag;
        auftrag.papier = papier;
        auftrag.kopien = 0;
        drucker_einrichten(drucker, *b, auftrag);
        QCOMPARE(drucker.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(drucker.copyCount(), 1);
    }
}

void tst_berichtdruck::unbekannter_drucker()
{
    TTestumgebung u;
    auto b = kleiner_bericht();
    TDruckauftrag auftrag;
    auftrag.drucker = "Kein solcher Drucker 4711";
    QString fehler;
    // An unknown printer gives 0 and a text that names it.
    QCOMPARE(bericht_drucken(*b, auftrag, &fehler), 0);
    QVERIFY(fehler.contains("Kein solcher Drucker 4711"));
    QVERIFY(!drucker_namen().contains(auftrag.drucker));
    // For a printer that does not exist the paper list is not empty but holds the one entry
    // "Custom".
    QCOMPARE(papier_namen(auftrag.drucker), QStringList{"Custom"});
}

// QPrinter and text layout need a GUI application, so the guiless main of the other tests will not
// do here.
QTEST_MAIN(tst_berichtdruck)
#include "tst_berichtdruck.moc"
