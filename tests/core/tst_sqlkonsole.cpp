/*
 * Exercises the SQL console from query to export, with sql_befehl_ausfuehren for statements that
 * change data and TSqlErgebnis for those that return rows. A result is a table model: setData
 * collects changes to one row, buchen() or an edit in another row writes them, and verwerfen()
 * drops them. Most tests start from the same two waiting-list rows and then ask the database
 * directly, so the model's own view is not the only witness. The export tests read the written
 * files back and compare their content.
 */
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/sqlkonsole.h"
#include "sales/xlsxlesen.h"
#include "testhilfe/testhilfe.h"

namespace {
// A file that cannot be opened gives an empty array, so the comparison in the calling test fails
// instead of the read.
QByteArray lesen(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two rows chosen for their edge cases: the first has an umlaut, a negative member number and a
// real time, the second a euro sign and the time 0. Sorted by Name, Jürgen is row 0 and Meier €
// row 1, which the row indexes in the tests rely on.
void warteliste_fuellen(const TTestumgebung& t)
{
    // Times are stored as day numbers. Ten decimals keep them to about a hundredth of a
    // millisecond, so 09:05 survives the trip through the SQL text.
    const double zeit = zu_tageszahl(QDateTime(QDate(2024, 2, 1), QTime(9, 5)));
    t.sql(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Jürgen', %1)")
              .arg(zeit, 0, 'f', 10));
    t.sql(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Snooker', 12, 'Meier €', 0)"));
}
}

// Keeps no state between tests; those that touch the database each make their own environment on
// the stack.
class tst_sqlkonsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void abfrage_zeigt_zeilen();
    void abfrage_mit_aenderungsbefehl_data();
    void abfrage_mit_aenderungsbefehl();
    void befehl_data();
    void befehl();
    void nur_auf_wunsch_editierbar_data();
    void nur_auf_wunsch_editierbar();
    void bearbeiten_und_buchen();
    void bearbeiten_verweigert_data();
    void bearbeiten_verweigert();
    void doppelte_zeile_wird_nicht_gebucht();
    void exportwerte_data();
    void exportwerte();
    void export_text_und_csv();
    void export_html();
    void export_xlsx_und_pdf();
};

void tst_sqlkonsole::abfrage_zeigt_zeilen()
{
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT Tischbezeichnung, Mitglied, Name, Zeit FROM Warteliste ORDER BY Name", false).ok());
    QVERIFY(e.offen());
    QCOMPARE(e.rowCount(), 2);
    QCOMPARE(e.columnCount(), 4);
    QCOMPARE(e.headerData(3, Qt::Horizontal).toString(), QString("Zeit"));
    QCOMPARE(e.spalten().at(1).art, TSpaltenart::Ganzzahl);
    // The column holds plain day numbers, yet it has to be recognised as date and time, or the
    // cell below would show a number.
    QCOMPARE(e.spalten().at(3).art, TSpaltenart::Datumzeit);
    QCOMPARE(e.index(0, 3).data().toString(), QString("01.02.2024 09:05"));
    // The time 0 means no time and is shown as an empty cell, not as a date.
    QCOMPARE(e.index(1, 3).data().toString(), QString());
    QCOMPARE(e.index(1, 2).data().toString(), QString("Meier €"));
}

// The second column is only a fragment of the expected message, since the test looks for it with
// contains().
void tst_sqlkonsole::abfrage_mit_aenderungsbefehl_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("text");
    QTest::newRow("update") << "UPDATE Warteliste SET Name = 'weg'" << "returns no rows";
    QTest::newRow("delete") << "DELETE FROM Warteliste" << "returns no rows";
    QTest::newRow("Syntaxfehler") << "SELEC * FROM Warteliste" << "syntax error";
    QTest::newRow("unbekannte Tabelle") << "SELECT * FROM Gibtsnicht" << "no such table";
    // The DELETE stands first on purpose: if the text were run piece by piece, the rows would be
    // gone before the second statement was looked at.
    QTest::newRow("zwei Befehle") << "DELETE FROM Warteliste; SELECT 1" << "multiple statements";
}

// A good query fills the grid first, so the checks after the failing one show that old rows are
// cleared and not left standing.
void tst_sqlkonsole::abfrage_mit_aenderungsbefehl()
{
    QFETCH(QString, befehl);
    QFETCH(QString, text);
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT * FROM Warteliste", false).ok());
    const TErgebnis r = e.abfragen(befehl, true);
    QCOMPARE(r.grund, grund_sql_fehler);
    QVERIFY2(r.datum(0).contains(text), qPrintable(r.datum(0)));
    // the grid stays empty and nothing was changed
    QVERIFY(!e.offen());
    QCOMPARE(e.rowCount(), 0);
    // One count covers both kinds of damage: a row renamed to 'weg' is filtered out and a deleted
    // one is missing, so either would bring it below 2.
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Warteliste WHERE Name <> 'weg'").toInt(), 2);
    // the connection is usable afterwards
    QVERIFY(e.abfragen("SELECT * FROM Warteliste", false).ok());
}

// The last column is the number of 'Dart' rows afterwards: the update turns both existing rows
// into it, the insert adds one, and the failing statements must leave none.
void tst_sqlkonsole::befehl_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("danach");
    QTest::newRow("update") << "UPDATE Warteliste SET Tischbezeichnung = 'Dart'" << true << 2;
    QTest::newRow("insert") << "INSERT INTO Warteliste (Tischbezeichnung, Name) VALUES ('Dart', 'Neu')" << true << 1;
    QTest::newRow("Syntaxfehler") << "UPDAT Warteliste SET Name = 'x'" << false << 0;
    QTest::newRow("Einschränkung verletzt") << "INSERT INTO Tischfarben (TypNr, Tischtyp) VALUES (1, 'Dart')" << false << 0;
    // Both halves are valid alone, so the 0 shows that not even the first one took effect.
    QTest::newRow("zwei Befehle") << "UPDATE Warteliste SET Tischbezeichnung = 'Dart'; DELETE FROM Warteliste" << false << 0;
}

void tst_sqlkonsole::befehl()
{
    QFETCH(QString, befehl);
    QFETCH(bool, ok);
    QFETCH(int, danach);
    TTestumgebung t;
    warteliste_fuellen(t);
    // The spy has to be connected before the command runs, or the signal would be missed. Success
    // sends it exactly once, failure not at all.
    QSignalSpy neu(&benachrichtiger(), &TBenachrichtiger::boden_neu_aufbauen);
    const TErgebnis r = sql_befehl_ausfuehren(befehl);
    QCOMPARE(r.ok(), ok);
    if (!ok) {
        QCOMPARE(r.grund, grund_sql_fehler);
        QVERIFY(!r.datum(0).isEmpty());
    }
    QCOMPARE(neu.count(), ok ? 1 : 0);
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Warteliste WHERE Tischbezeichnung = 'Dart'").toInt(), danach);
    // Guards the row with the violated constraint, which aims at another table than the count
    // above.
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Tischfarben WHERE Tischtyp = 'Dart'").toInt(), 0);
    // committed: another connection sees the same
    {
        QSqlDatabase zweite = QSqlDatabase::addDatabase("QSQLITE", "zweite");
        zweite.setDatabaseName(t.db().databaseName());
        QVERIFY(zweite.open());
        QSqlQuery q(zweite);
        QVERIFY(q.exec("SELECT COUNT(*) FROM Warteliste WHERE Tischbezeichnung = 'Dart'") && q.next());
        QCOMPARE(q.value(0).toInt(), danach);
    }
    // The connection and its query had to go out of scope in the block above, because Qt complains
    // when a connection is removed while still in use. Removing it frees the name for the next
    // data row.
    QSqlDatabase::removeDatabase("zweite");
}

// A result can be edited only if that was asked for and its columns come unchanged, each once,
// from one table. One computed, renamed or repeated column locks the whole result: with "Name,
// Mitglied + 1" even the plain Name cell refuses input.
void tst_sqlkonsole::nur_auf_wunsch_editierbar_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<bool>("gewuenscht");
    QTest::addColumn<bool>("editierbar");
    QTest::newRow("nicht gewünscht") << "SELECT * FROM Warteliste" << false << false;
    QTest::newRow("eine Tabelle") << "SELECT * FROM Warteliste" << true << true;
    QTest::newRow("einige Felder") << "SELECT Name, Mitglied FROM Warteliste WHERE Mitglied = -1" << true << true;
    QTest::newRow("berechnete Spalte") << "SELECT Name, Mitglied + 1 FROM Warteliste" << true << false;
    QTest::newRow("umbenannte Spalte") << "SELECT Name AS Gast FROM Warteliste" << true << false;
    QTest::newRow("Verbund") << "SELECT w.Name, f.Tischtyp FROM Warteliste w JOIN Tischfarben f ON f.Tischtyp = w.Tischbezeichnung" << true << false;
    QTest::newRow("Feld doppelt") << "SELECT Name, Name FROM Warteliste" << true << false;
}

void tst_sqlkonsole::nur_auf_wunsch_editierbar()
{
    QFETCH(QString, befehl);
    QFETCH(bool, gewuenscht);
    QFETCH(bool, editierbar);
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen(befehl, gewuenscht).ok());
    // Without a row, index(0, 0) would be invalid and the refusals below would prove nothing.
    QVERIFY(e.rowCount() > 0);
    QCOMPARE(e.editierbar(), editierbar);
    // The flag and setData must agree with editierbar(), since a view asks the flags while code
    // may call setData directly.
    QCOMPARE(bool(e.flags(e.index(0, 0)) & Qt::ItemIsEditable), editierbar);
    QCOMPARE(e.setData(e.index(0, 0), "Geändert"), editierbar);
    if (editierbar)
        QVERIFY(e.buchen().ok());
    // Column 0 depends on the query: Name where it is listed first, otherwise the table's own
    // first field. The count therefore looks in both fields.
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Geändert' OR Tischbezeichnung = 'Geändert'").toInt(),
             editierbar ? 1 : 0);
}

// Follows one pending row through its life: three edits gathered in row 0, posted when row 1 is
// touched, then the edit in row 1 dropped again.
void tst_sqlkonsole::bearbeiten_und_buchen()
{
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT Name, Mitglied, Zeit FROM Warteliste ORDER BY Name", true).ok());
    // The three inputs are text, as typed into a grid. They have to be turned into the column's
    // kind, so "7" is stored as a number and the date as a day number.
    QVERIFY(e.setData(e.index(0, 0), "Jörg"));
    QVERIFY(e.setData(e.index(0, 1), "7"));
    QVERIFY(e.setData(e.index(0, 2), "02.02.2024 10:30"));
    QVERIFY(e.hat_offene_aenderung());
    // nothing is written before the post
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Jörg'").toInt(), 0);
    // editing another row posts the pending one first
    QVERIFY(e.setData(e.index(1, 0), "Huber"));
    QCOMPARE(t.wert("SELECT Mitglied FROM Warteliste WHERE Name = 'Jörg'").toInt(), 7);
    // Reading the time back through aus_tageszahl shows that the typed date was stored as a day
    // number and not as text.
    QCOMPARE(aus_tageszahl(t.wert("SELECT Zeit FROM Warteliste WHERE Name = 'Jörg'").toDouble()),
             QDateTime(QDate(2024, 2, 2), QTime(10, 30)));
    // cancel takes the shown value back
    e.verwerfen();
    QCOMPARE(e.index(1, 0).data().toString(), QString("Meier €"));
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Huber'").toInt(), 0);
    QVERIFY(!e.hat_offene_aenderung());
}

void tst_sqlkonsole::bearbeiten_verweigert_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QString>("eingabe");
    QTest::newRow("Text in Ganzzahl") << 1 << "sieben";
    QTest::newRow("Komma in Ganzzahl") << 1 << "7,5";
    QTest::newRow("unendlich") << 1 << "inf";
    QTest::newRow("Datum falsch") << 2 << "31.02.2024";
    QTest::newRow("nan als Datum") << 2 << "nan";
}

// A refused input must leave no trace: the cell shows its former text and nothing is pending that
// a later buchen() could write.
void tst_sqlkonsole::bearbeiten_verweigert()
{
    QFETCH(int, spalte);
    QFETCH(QString, eingabe);
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT Name, Mitglied, Zeit FROM Warteliste ORDER BY Name", true).ok());
    const QString vorher = e.index(0, spalte).data().toString();
    QVERIFY(!e.setData(e.index(0, spalte), eingabe));
    // setData can only answer true or false, so the reason is fetched separately.
    QCOMPARE(e.letzter_fehler().grund, grund_sql_wert);
    QCOMPARE(e.index(0, spalte).data().toString(), vorher);
    QVERIFY(!e.hat_offene_aenderung());
}

// Posting has to hit exactly one row. Two identical rows cannot be told apart, and a row changed
// since the query no longer matches what was read, so both cases end with grund_sql_zeile and no
// write.
void tst_sqlkonsole::doppelte_zeile_wird_nicht_gebucht()
{
    TTestumgebung t;
    t.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Gast', 1)");
    t.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Gast', 1)");
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT * FROM Warteliste", true).ok());
    QVERIFY(e.setData(e.index(0, 2), "Anna"));
    const TErgebnis r = e.buchen();
    QCOMPARE(r.grund, grund_sql_zeile);
    // both rows stay as they were
    QCOMPARE(t.wert("SELECT COUNT(*) FROM Warteliste WHERE Name = 'Gast'").toInt(), 2);
    // the row someone else changed meanwhile is not found either
    t.sql("DELETE FROM Warteliste");
    t.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'Gast', 1)");
    // The rows were replaced, so the query runs again; the edit below then starts from the current
    // 'Gast'.
    QVERIFY(e.abfragen("SELECT * FROM Warteliste", true).ok());
    QVERIFY(e.setData(e.index(0, 2), "Anna"));
    // Changes the row behind the model's back, between the edit and the post. 'Berta' has to
    // survive, not be overwritten by 'Anna'.
    t.sql("UPDATE Warteliste SET Name = 'Berta'");
    QCOMPARE(e.buchen().grund, grund_sql_zeile);
    QCOMPARE(t.wert("SELECT Name FROM Warteliste").toString(), QString("Berta"));
}

// Pins the German notation: 1234567.25 becomes 1.234.567,25, with points between thousands only in
// the Zahl and Waehrung kinds, while the whole number 12345 stays ungrouped. Null, infinity and
// the time 0 give empty text.
void tst_sqlkonsole::exportwerte_data()
{
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<TSpaltenart>("art");
    QTest::addColumn<QString>("text");
    const double zeit = zu_tageszahl(QDateTime(QDate(2024, 3, 5), QTime(7, 8)));
    QTest::newRow("Datum") << QVariant(zu_tageszahl(QDate(2024, 3, 5))) << TSpaltenart::Datum << "05.03.2024";
    QTest::newRow("Datum und Zeit") << QVariant(zeit) << TSpaltenart::Datumzeit << "05.03.2024 07:08";
    QTest::newRow("keine Zeit") << QVariant(0.0) << TSpaltenart::Datumzeit << "";
    QTest::newRow("Zahl mit Tausendern") << QVariant(1234567.25) << TSpaltenart::Zahl << "1.234.567,25";
    QTest::newRow("negative Zahl") << QVariant(-1234.5) << TSpaltenart::Zahl << "-1.234,5";
    QTest::newRow("kleine Zahl") << QVariant(0.1) << TSpaltenart::Zahl << "0,1";
    QTest::newRow("ganze Zahl") << QVariant(12345) << TSpaltenart::Ganzzahl << "12345";
    QTest::newRow("Betrag") << QVariant(1234.5) << TSpaltenart::Waehrung << "1.234,50 €";
    QTest::newRow("wahr") << QVariant(1) << TSpaltenart::Logisch << "Wahr";
    QTest::newRow("falsch") << QVariant(0) << TSpaltenart::Logisch << "Falsch";
    QTest::newRow("leer") << QVariant() << TSpaltenart::Zahl << "";
    QTest::newRow("Text") << QVariant("a;b") << TSpaltenart::Text << "a;b";
    // The value's own type counts as well as the column's: a number in a text column still gets
    // its decimal comma.
    QTest::newRow("Zahl in Textspalte") << QVariant(2.5) << TSpaltenart::Text << "2,5";
    QTest::newRow("unendlich") << QVariant(std::numeric_limits<double>::infinity()) << TSpaltenart::Zahl << "";
}

void tst_sqlkonsole::exportwerte()
{
    QFETCH(QVariant, wert);
    QFETCH(TSpaltenart, art);
    QFETCH(QString, text);
    QCOMPARE(sql_exportwert(wert, art), text);
}

void tst_sqlkonsole::export_text_und_csv()
{
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT Name, Mitglied, Zeit FROM Warteliste ORDER BY Name", false).ok());
    QTemporaryDir d;
    QVERIFY(sql_exportieren(e, d.filePath("a.csv"), sql_exportformat("a.csv")).ok());
    // Fields are split by semicolons, lines end in CR LF and there is no title line. The bytes are
    // windows-1252, with ü as FC and € as 80. Meier's time is 0, so his line ends with an empty
    // field.
    QCOMPARE(lesen(d.filePath("a.csv")),
             QByteArray("J\xfcrgen;-1;01.02.2024 09:05\r\nMeier \x80;12;\r\n"));
    // The list picks columns and sets their order: {2, 0} puts the time before the name and leaves
    // Mitglied out. The second line starts with a tab because its time is empty.
    QVERIFY(sql_exportieren(e, d.filePath("a.txt"), sql_exportformat("a.txt"), {2, 0}).ok());
    QCOMPARE(lesen(d.filePath("a.txt")), QByteArray("01.02.2024 09:05\tJ\xfcrgen\r\n\tMeier \x80\r\n"));
    // The folder does not exist, so the export has to report the failure and not create the path.
    QCOMPARE(sql_exportieren(e, d.filePath("fehlt/a.csv"), TSqlexportformat::Csv).grund, grund_sql_export);
}

void tst_sqlkonsole::export_html()
{
    TTestumgebung t;
    warteliste_fuellen(t);
    // Puts markup characters into a name, which must arrive in the page escaped as text.
    t.sql("UPDATE Warteliste SET Name = '<b>&' WHERE Mitglied = 12");
    TSqlErgebnis e;
    // Sorted by Mitglied, the row with -1 comes before the one with 12.
    QVERIFY(e.abfragen("SELECT Name, Mitglied FROM Warteliste ORDER BY Mitglied", false).ok());
    QTemporaryDir d;
    QVERIFY(sql_exportieren(e, d.filePath("a.html"), TSqlexportformat::Html).ok());
    const QByteArray html = lesen(d.filePath("a.html"));
    QVERIFY(html.contains("charset=windows-1252"));
    // Numbers are aligned to the right while text cells carry no attribute.
    QVERIFY(html.contains("<tr><td>J\xfcrgen</td><td align=\"right\">-1</td></tr>\r\n"));
    QVERIFY(html.contains("<td>&lt;b&gt;&amp;</td>"));
    QVERIFY(!html.contains("<th"));
    QVERIFY(!html.contains("\n\n"));
}

void tst_sqlkonsole::export_xlsx_und_pdf()
{
    TTestumgebung t;
    warteliste_fuellen(t);
    TSqlErgebnis e;
    QVERIFY(e.abfragen("SELECT Name, Mitglied FROM Warteliste ORDER BY Name", false).ok());
    QTemporaryDir d;
    QVERIFY(sql_exportieren(e, d.filePath("a.xlsx"), TSqlexportformat::Xlsx).ok());
    const QString blatt = xlsx_teil(d.filePath("a.xlsx"), "xl/worksheets/sheet1.xml");
    const QString texte = xlsx_teil(d.filePath("a.xlsx"), "xl/sharedStrings.xml");
    // In a sheet, text cells hold an index into the shared strings, and an index is never
    // negative. The -1 in a value element therefore shows that the number was written as a number.
    QVERIFY(blatt.contains("<v>-1</v>"));
    QVERIFY(blatt.contains("r=\"A1\""));
    QVERIFY(texte.contains("Jürgen"));
    QVERIFY(!texte.contains("Mitglied")); // no title line
    QVERIFY(sql_exportieren(e, d.filePath("a.pdf"), TSqlexportformat::Pdf).ok());
    // Only the signature at the start is checked, so this shows that a PDF was written but says
    // nothing about its pages.
    QVERIFY(lesen(d.filePath("a.pdf")).startsWith("%PDF"));
}

QTEST_MAIN(tst_sqlkonsole)
#include "tst_sqlkonsole.moc"
