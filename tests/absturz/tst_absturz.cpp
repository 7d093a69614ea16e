// Crash safety from outside: a child process works the hall (seating, drinks,
// moves, stops, bills, bar sales, window positions) on a real program folder
// and is killed with SIGKILL at random moments; after every kill the database
// must pass the engine's integrity check and every invariant of the hall, and
// the next child must not hang on what the last one left behind.
//
// The suite runs a short series. By hand, a long one:
//   CUEBRIX_ABSTURZ_TOETUNGEN=1000 ./tst_absturz toetungen
// (CUEBRIX_ABSTURZ_SAAT chooses another series of kill moments).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <random>

#include "absturzpruefung.h"
#include "core/datenbank.h"
#include "testhilfe/testhilfe.h"

// The suite first tests the checker itself, then relies on it. pruefung_findet builds a small
// consistent hall, disturbs it with SQL and expects absturz_pruefen to name the breach; toetungen
// runs the same checker after its kills. The whole kill series shares one temporary folder, so a
// child continues on the database its predecessor left, and both progress and damage accumulate.
// Findings are gathered during the series and asserted after the report has been printed, so a
// failing run still shows its figures. initTestCase comes first because toetungen starts the child
// program from the test's own folder.
class tst_absturz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pruefung_findet_data();
    void pruefung_findet();
    void toetungen();
};

namespace {
// A named connection keeps the check after a kill apart from Qt's default connection.
const QString pruefverbindung = QStringLiteral("absturz_pruefung");

// A hall in a consistent state: guest A moved from table 1 to table 2 and
// plays there; guest B was billed at table 3 with a drink; one bar sale.
void ruhige_halle(TTestumgebung& u)
{
    // Table 2 holds the one open player row, so it is the one table set active here; the checker
    // compares the two.
    u.sql("UPDATE Tische SET Aktiv = 1, Startzeit = 46300.1 WHERE Tischnummer = 2");
    // An open row has Kategorie 1 and Stopzeit 401404.0, a closed one Kategorie 5 and its real
    // stop time. A's move closes the row at table 1 at 46300.1 and opens the one at table 2 at the
    // same moment, while Urstartzeit stays 46300.0 in both.
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Name, Urstartzeit, Startzeit, Stopzeit, Kategorie) VALUES "
          "(1, 1, 'A', 46300.0, 46300.0, 46300.1, 5), (2, 1, 'A', 46300.0, 46300.1, 401404.0, 1), "
          "(3, 1, 'B', 46300.0, 46300.0, 46300.2, 5)");
    // Detailfolge is set to 1 by hand so that the detail rows below can refer to it. The bill's
    // 5.0 and 2.2 equal the amounts of its one player and one article.
    u.sql("INSERT INTO Tischabrechnung (Detailfolge, Tischnummer, Einschreibdatum, Betrag, DrinksundSnacks) "
          "VALUES (1, 3, 46300.2, 5.0, 2.2)");
    u.sql("INSERT INTO Detailsspieler (Detailfolge, Spieler, Name, Betrag) VALUES (1, 1, 'B', 5.0)");
    u.sql("INSERT INTO Detailartikel (Detailfolge, Artikel, Menge, Betrag) VALUES (1, 'Cola', 1, 2.2)");
    // Stock must fall by what was billed or sold, so the billed Cola and both lines of the bar
    // sale are taken off Inventar as well.
    u.sql("UPDATE Inventar SET Lagerbestand = Lagerbestand - 1 WHERE Name = 'Cola'");
    // One sale with two positions. Both lines repeat the total of the whole sale: 2 x 2.9 + 1 x
    // 2.9 = 8.7.
    u.sql("INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, Artikel, Menge, Preis, "
          "Gesamtbetrag) VALUES (20261218, 1, 1, 46300.3, 0, 2, 2, 2.9, 8.7), "
          "(20261218, 1, 2, 46300.3, 0, 3, 1, 2.9, 8.7)");
    u.sql("UPDATE Inventar SET Lagerbestand = Lagerbestand - 2 WHERE Inventar_id = 2");
    u.sql("UPDATE Inventar SET Lagerbestand = Lagerbestand - 1 WHERE Inventar_id = 3");
}
}

void tst_absturz::initTestCase()
{
    // A failure here makes Qt Test skip the remaining functions, so a missing child program is
    // reported once and plainly.
    QVERIFY2(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/cuebrix_absturzkind")),
             "cuebrix_absturzkind is built beside the test");
}

void tst_absturz::pruefung_findet_data()
{
    // One or more SQL statements, separated by semicolons and run on top of the quiet hall.
    QTest::addColumn<QString>("stoerung");
    QTest::addColumn<QString>("befund"); // empty: nothing to find

    QTest::newRow("ruhige Halle") << QString() << QString();
    // Table 4 has no player in the quiet hall, so the flag alone makes the contradiction; the next
    // row tests the opposite direction at table 2.
    QTest::newRow("Tisch aktiv ohne Spieler") << "UPDATE Tische SET Aktiv = 1 WHERE Tischnummer = 4"
                                             << "Tisch 4: Aktiv 1 bei 0 offenen Spielern";
    QTest::newRow("Tisch frei mit Spieler") << "UPDATE Tische SET Aktiv = 0 WHERE Tischnummer = 2"
                                           << "Tisch 2: Aktiv 0 bei 1 offenen Spielern";
    // A keeps the closed row at table 1 but has neither an open row nor a bill. Aktiv is cleared
    // along with the deletion so that table 2 itself stays consistent and the loss of the guest is
    // what remains to be found.
    QTest::newRow("Umleitung ohne neue Zeile")
        << "DELETE FROM Tischspieler WHERE Tisch = 2; UPDATE Tische SET Aktiv = 0 WHERE Tischnummer = 2"
        << "A: geschlossen ohne Rechnung";
    // Reopening the row at table 1 leaves A open at tables 1 and 2 at once. Table 1 is set active
    // to match its reopened player.
    QTest::newRow("Umleitung ohne geschlossene Zeile")
        << "UPDATE Tischspieler SET Kategorie = 1, Stopzeit = 401404.0 WHERE Tisch = 1; "
           "UPDATE Tische SET Aktiv = 1 WHERE Tischnummer = 1"
        << "A: 2-mal offen";
    // Kategorie alone reopens B's row; Stopzeit keeps 46300.2, and the bill with B's name still
    // exists.
    QTest::newRow("abgerechnet und offen") << "UPDATE Tischspieler SET Kategorie = 1 WHERE Tisch = 3; "
                                              "UPDATE Tische SET Aktiv = 1 WHERE Tischnummer = 3"
                                           << "B: abgerechnet und noch offen";
    // The Cola goes back into stock because its detail row, the proof that it was billed, is
    // deleted too; otherwise the stock rule would be broken as well.
    QTest::newRow("Rechnung ohne Einzelheiten") << "DELETE FROM Detailsspieler; DELETE FROM Detailartikel; "
                                                   "UPDATE Inventar SET Lagerbestand = Lagerbestand + 1 WHERE Name = 'Cola'"
                                                << "Rechnung 1 ohne Einzelheiten";
    // Position 2 remains without a position 1. The two units of article 2 return to stock to match
    // the deleted line.
    QTest::newRow("Verkauf ohne erste Zeile") << "DELETE FROM Barverkaeufe WHERE Position_X = 1; "
                                                 "UPDATE Inventar SET Lagerbestand = Lagerbestand + 2 WHERE Inventar_id = 2"
                                              << "Barverkauf 20261218/1: Zeilen unvollständig";
    // Sale 3 follows sale 1, so the period has 2 sales but numbers up to 3. Menge 0 keeps the
    // stock rule out of it.
    QTest::newRow("Nummernlücke")
        << "INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, Artikel, Menge, Preis, "
           "Gesamtbetrag) VALUES (20261218, 3, 1, 46300.4, 0, 4, 0, 3.6, 0)"
        << "Periode 20261218: 2 Verkäufe, Nummern 1 bis 3";
    // One unit disappears with no sale or bill to account for it.
    QTest::newRow("Lager ohne Buchung") << "UPDATE Inventar SET Lagerbestand = Lagerbestand - 1 WHERE Inventar_id = 5"
                                        << "Lager Chips: 1 weg, aber 0 verkauft oder abgerechnet";
}

void tst_absturz::pruefung_findet()
{
    QFETCH(QString, stoerung);
    QFETCH(QString, befund);
    TTestumgebung u;
    absturz_halle_einrichten(u.ordner());
    ruhige_halle(u);
    // The split is a plain cut at each semicolon, so a disturbance must not contain one inside a
    // text literal. The empty string of the quiet hall yields no statement at all.
    for (const QString& sql : stoerung.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        u.sql(sql.trimmed());
    const TAbsturzbefund b = absturz_pruefen(u.db());
    QVERIFY(b.integritaet);
    // The quiet hall must give no finding whatever, which guards against false alarms. For a
    // disturbance it is enough that the expected line is among the findings, as one change may
    // break several rules.
    if (befund.isEmpty())
        QCOMPARE(b.verstoesse, QStringList());
    else
        QVERIFY2(b.verstoesse.contains(befund), qPrintable(b.verstoesse.join(QStringLiteral(" | "))));
}

void tst_absturz::toetungen()
{
    // The count is held between 1 and 100000; a value that is no number reads as 0 and so becomes
    // 1.
    const int anzahl = qEnvironmentVariableIsSet("CUEBRIX_ABSTURZ_TOETUNGEN")
        ? qBound(1, qEnvironmentVariableIntValue("CUEBRIX_ABSTURZ_TOETUNGEN"), 100000)
        : 40;
    // A fixed default gives the suite the same series of delays on each run. The database work
    // reached at the kill still depends on the speed of the machine.
    const quint32 saat = qEnvironmentVariableIsSet("CUEBRIX_ABSTURZ_SAAT")
        ? quint32(qEnvironmentVariableIntValue("CUEBRIX_ABSTURZ_SAAT"))
        : 20261218u;
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    absturz_halle_einrichten(ordner.path());
    const QString einstellungen = ordner.filePath(QStringLiteral("config"));
    const QString sperre = einstellungen + QStringLiteral("/ORVANTIX/Cuebrix.conf.lock");
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("CUEBRIX_HOME"), ordner.path());
    // On Linux this moves the child's user settings into the temporary folder, where sperre looks
    // for the lock file, and away from the account running the test.
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), einstellungen);
    const QString kind = QCoreApplication::applicationDirPath() + QStringLiteral("/cuebrix_absturzkind");
    // Taken once before the loop, so all children receive the same start value however late they
    // are launched.
    const QString beginn = QString::number(QDateTime::currentMSecsSinceEpoch());

    std::mt19937 zufall(saat);
    int integritaetsfehler = 0;
    int verstoesse = 0;
    int leere_sperren = 0;
    int vorzeitig = 0;
    QSet<QString> bekannt;
    QStringList beispiele;
    TAbsturzbefund letzter;
    for (int i = 1; i <= anzahl; ++i) {
        QProcess p;
        p.setProcessEnvironment(umgebung);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child gets its own seed, saat + i: with the default, the first gets 20261219 and
        // the second 20261220. The children therefore do not repeat one another.
        p.start(kind, {ordner.path(), QString::number(saat + quint32(i)), beginn});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        // a random moment: during the start, or anywhere in the work that follows
        QThread::msleep(std::uniform_int_distribution<int>(5, 800)(zufall));
        if (p.state() != QProcess::Running) {
            ++vorzeitig;
            if (beispiele.size() < 20)
                beispiele << QStringLiteral("Kind %1 endete von selbst (Code %2)").arg(i).arg(p.exitCode());
        }
        p.kill();
        // The child must be gone before the database is opened, or the check would read beside a
        // process that is still writing.
        p.waitForFinished();

        // Empty locks are counted for the report; no assertion below depends on them.
        if (QFileInfo::exists(sperre) && QFileInfo(sperre).size() == 0)
            ++leere_sperren;
        {
            // The inner block ends the life of db before removeDatabase runs, since Qt warns about
            // a connection that is still in use. The findings outlive it in letzter.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), pruefverbindung);
            db.setDatabaseName(QDir(ordner.path()).filePath(QStringLiteral("Rudovavo/Rudovavo.sqlite")));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            letzter = absturz_pruefen(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(pruefverbindung);
        if (!letzter.integritaet) {
            ++integritaetsfehler;
            beispiele << QStringLiteral("Tötung %1: integrity_check fehlgeschlagen").arg(i);
            break; // a torn file is the end of it
        }
        if (i % 100 == 0)
            qInfo().noquote() << QStringLiteral("%1 Tötungen, %2 Verstöße bisher").arg(i).arg(verstoesse);
        for (const QString& v : std::as_const(letzter.verstoesse)) {
            // A breach stays in the database and turns up again after later kills. One first seen
            // at kill 3 of 40 would otherwise count up to 38 times; by its text it counts once.
            if (bekannt.contains(v))
                continue; // seen after an earlier kill already
            bekannt.insert(v);
            ++verstoesse;
            if (beispiele.size() < 20)
                beispiele << QStringLiteral("Tötung %1: %2").arg(i).arg(v);
        }
    }
    QFile langsam(ordner.filePath(QStringLiteral("langsame_schritte.txt")));
    int langsame = 0;
    // Each line in the file is one slow step. If the file does not exist, opening fails and the
    // count stays 0.
    if (langsam.open(QIODevice::ReadOnly))
        langsame = int(langsam.readAll().count('\n'));

    qInfo().noquote() << QStringLiteral("%1 Tötungen: %2 Integritätsfehler, %3 Verstöße gegen die Invarianten, "
                                        "%4 Schritte länger als %5 s, %6-mal eine leere Sperre des Benutzerspeichers "
                                        "hinterlassen, %7 Kinder vorzeitig beendet")
                             .arg(anzahl)
                             .arg(integritaetsfehler)
                             .arg(verstoesse)
                             .arg(langsame)
                             .arg(absturz_langsamer_schritt_ms / 1000)
                             .arg(leere_sperren)
                             .arg(vorzeitig);
    qInfo().noquote() << QStringLiteral("Die Halle hält %1 Rechnungen, %2 Barverkäufe, %3 Umleitungen, %4 offene Spieler")
                             .arg(letzter.rechnungen)
                             .arg(letzter.verkaeufe)
                             .arg(letzter.umleitungen)
                             .arg(letzter.offene_spieler);
    for (const QString& b : std::as_const(beispiele))
        qInfo().noquote() << "  " << b;
    // QCOMPARE leaves the function at the first mismatch, so the order runs from the gravest
    // result to the lesser ones.
    QCOMPARE(integritaetsfehler, 0);
    QCOMPARE(verstoesse, 0);
    QCOMPARE(langsame, 0);
    QCOMPARE(vorzeitig, 0);
    // the series did real work, so the kills met real writes
    QVERIFY(letzter.rechnungen > 0);
    QVERIFY(letzter.verkaeufe > 0);
}

// Written out instead of using a QTEST macro because the timeout variable has to be set before
// qExec starts. 86400000 ms are 24 hours, and a timeout already set by the caller is kept.
int main(int argc, char** argv)
{
    // a long series by hand runs longer than the test library's five minutes per function
    if (qEnvironmentVariableIsSet("CUEBRIX_ABSTURZ_TOETUNGEN") && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    QCoreApplication app(argc, argv);
    tst_absturz test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_absturz.moc"
