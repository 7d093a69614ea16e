/*
 * Feeds lists of postcodes to postleitzahl_erfassen() and compares the stored counters, sorted by
 * postcode, with the expected ones.
 */
#include <QTest>

#include "sales/postleitzahlen.h"
#include "testhilfe/testhilfe.h"

// Postcodes are counted by their trimmed text.
class tst_postleitzahlen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zaehlen_data();
    void zaehlen();
};

void tst_postleitzahlen::zaehlen_data()
{
    QTest::addColumn<QStringList>("eingaben");
    QTest::addColumn<QStringList>("zeilen"); // "Postleitzahl=Anzahl" by postcode
    QTest::newRow("twice the same") << QStringList{"12345", "12345"} << QStringList{"12345=2"};
    // Blanks in front and behind are dropped before counting, so both entries raise the same
    // counter to 2.
    QTest::newRow("blanks around") << QStringList{" 12345", "12345  "} << QStringList{"12345=2"};
    QTest::newRow("two postcodes") << QStringList{"12345", "80331"} << QStringList{"12345=1", "80331=1"};
    // An empty entry is not skipped; it gets a row with an empty postcode.
    QTest::newRow("empty counts too") << QStringList{""} << QStringList{"=1"};
}

void tst_postleitzahlen::zaehlen()
{
    QFETCH(QStringList, eingaben);
    QFETCH(QStringList, zeilen);
    // A new environment for each data row keeps counts from adding up across rows.
    TTestumgebung u;
    for (const QString& e : eingaben)
        postleitzahl_erfassen(e);
    QSqlQuery q(u.db());
    q.exec("SELECT Postleitzahl, Anzahl FROM Postleitzahlen ORDER BY Postleitzahl");
    QStringList ist;
    while (q.next())
        ist << q.value(0).toString() + '=' + q.value(1).toString();
    QCOMPARE(ist, zeilen);
}

QTEST_GUILESS_MAIN(tst_postleitzahlen)
#include "tst_postleitzahlen.moc"
