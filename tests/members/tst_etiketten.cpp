/*
 * Checks the label sheet at three levels: the arithmetic of places and pages, the lines of text on
 * one label, and the finished PDF. Members come from a generator with predictable values, so
 * expected texts can be written out. The PDF test reads the text back with pdftotext and skips
 * that part where the tool is not installed.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "members/etiketten.h"
#include "testhilfe/testhilfe.h"

// The label sheet: places, head distance, pages, and a PDF that holds the texts.
class tst_etiketten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plaetze_data();
    void plaetze();
    void kopfabstand();
    void texte();
    void pdf();

private:
    // Numbering starts at 1, so the last of n members is called "Nachname" followed by n.
    static std::vector<TMitgliedDaten> mitglieder(int n)
    {
        std::vector<TMitgliedDaten> liste;
        for (int i = 1; i <= n; ++i) {
            TMitgliedDaten m;
            m.Mitgliedsnummer = i;
            m.Nachname = QStringLiteral("Nachname%1").arg(i);
            m.Vorname = QStringLiteral("Vorname");
            m.Strasse = QStringLiteral("Hauptstrasse");
            m.Hausnummer = QString::number(i);
            m.PLZ = QStringLiteral("1010");
            m.Ort = QStringLiteral("Wien");
            liste.push_back(m);
        }
        return liste;
    }
};

void tst_etiketten::plaetze_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("seiten");
    QTest::addColumn<int>("letzte_zeile");
    QTest::addColumn<int>("letzte_spalte");
    // Labels fill a row of two before the next row starts. Five labels end at index 4, which is
    // row 2, column 0; index 9 is row 4, column 1; index 10 opens the second page at row 0, column
    // 0.
    QTest::newRow("one") << 1 << 1 << 0 << 0;
    QTest::newRow("five fill three rows") << 5 << 1 << 2 << 0;
    QTest::newRow("ten fill a page") << 10 << 1 << 4 << 1;
    QTest::newRow("eleven start a page") << 11 << 2 << 0 << 0;
}

void tst_etiketten::plaetze()
{
    QFETCH(int, anzahl);
    QFETCH(int, seiten);
    QFETCH(int, letzte_zeile);
    QFETCH(int, letzte_spalte);
    TEtikettenbogen b(mitglieder(anzahl), "Membercard", "Billard", true);
    QCOMPARE(b.zeilen_pro_seite(), 5);
    QCOMPARE(b.seitenanzahl(), seiten);
    // Places are counted from zero, so the last label has index anzahl - 1.
    const TEtikettenplatz p = b.platz(anzahl - 1);
    QCOMPARE(p.zeile, letzte_zeile);
    QCOMPARE(p.spalte, letzte_spalte);
    // the second column starts after the label and the 10 mm gap
    QCOMPARE(b.etikett_mm(1).left(), 15.0 + 84.4 + 10.0);
    // Index 2 is the first label of the second row. Its top is the 12 mm head distance plus one 54
    // mm step, 66 mm in all.
    QCOMPARE(b.etikett_mm(2).top(), 12.0 + 54.0);
}

void tst_etiketten::kopfabstand()
{
    TEtikettenbogen mit(mitglieder(1), "", "", true);
    TEtikettenbogen ohne(mitglieder(1), "", "", false);
    QCOMPARE(mit.seitenlayout().margins(QPageLayout::Millimeter).top(), 12.0);
    QCOMPARE(ohne.seitenlayout().margins(QPageLayout::Millimeter).top(), 0.0);
    QCOMPARE(mit.etikett_mm(0).top(), 12.0);
    QCOMPARE(ohne.etikett_mm(0).top(), 0.0);
    // QMarginsF takes left, top, right, bottom; the flag for the head distance affects the 12.
    QCOMPARE(mit.seitenlayout().margins(QPageLayout::Millimeter), QMarginsF(15, 12, 16, 13));
}

void tst_etiketten::texte()
{
    TMitgliedDaten m = mitglieder(1).front();
    QCOMPARE(TEtikettenbogen::etikett_texte(m, "Membercard", "Billard Stern"),
             (QStringList{"Membercard", "Billard Stern", "Nachname1  Vorname", "Hauptstrasse  1", "1010  Wien", "1"}));
}

void tst_etiketten::pdf()
{
    TTestumgebung u;
    TEtikettenbogen b(mitglieder(5), "Membercard", "Billard Stern", true);
    const QString datei = u.ordner() + "/etiketten.pdf";
    QString fehler;
    QCOMPARE(bericht_als_pdf(b, datei, &fehler), 1);
    // A lower bound only, enough to notice a missing or empty file.
    QVERIFY(QFile(datei).size() > 1000);
    // CUEBRIX_BILDER=<folder>: leave the sheet there to look at
    if (const QString bilder = qEnvironmentVariable("CUEBRIX_BILDER"); !bilder.isEmpty())
        QFile::copy(datei, bilder + "/etiketten.pdf");
    // The checks above run on every machine; QSKIP leaves the function, so only the text checks
    // below depend on the tool.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("pdftotext not installed");
    QProcess p;
    // The "-" sends the extracted text to standard output instead of a file.
    p.start(pdftotext, {datei, "-"});
    QVERIFY(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The heading is printed once on each of the five labels.
    QCOMPARE(text.count("Membercard"), 5);
    QVERIFY(text.contains("Nachname5"));
    // The extraction may reduce the double blank to a single one, so both forms are accepted.
    QVERIFY(text.contains("1010  Wien") || text.contains("1010 Wien"));
}

// Laying out text needs fonts and therefore a GUI application object, which the guiless main would
// not create.
QTEST_MAIN(tst_etiketten)
#include "tst_etiketten.moc"
