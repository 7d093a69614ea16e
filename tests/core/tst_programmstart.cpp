/*
 * Drives TProgrammstart through a whole start in a folder of its own and compares its log with
 * lists of step names. vor_den_fenstern comes first and opens the database; a test then changes
 * rows, tables or the registry, and erstanzeige, or its two halves around the first picture, reads
 * what was changed. Hooks stand in for the windows and note their calls. Database connection,
 * registry and programmwerte() are shared by the whole process, so the tests set what they depend
 * on before the step that reads it.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/haushalt.h"
#include "core/programmstart.h"
#include "core/programmwerte.h"
#include "core/texte.h"
#include "testhilfe/testhilfe.h"

// The start-up sequence without a window: its steps in their order, what
// each step hands back, and where a failing step stops the start.
class tst_programmstart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void erstanzeige_data();
    void erstanzeige();
    void werte_nach_dem_start();
    void arbeiter_erst_nach_dem_ersten_bild();
    void datenbank_data();
    void datenbank();
    void schema_geaendert_nach_der_pruefung_data();
    void schema_geaendert_nach_der_pruefung();
    void zweite_instanz();
    void wiederherstellung_vor_dem_oeffnen();
    void haushalt_laeuft_nach_der_anmeldung();
};

namespace {
// Handed to the test environment as its time; the log rows of the housekeeping test are dated back
// from it, so their age does not depend on the day the test runs.
const QDateTime t_jetzt(QDate(2026, 12, 16), QTime(12, 0));

QString name(TStartschritt s)
{
    // No default branch, so a compiler can warn when a new step has no name here. The order of the
    // cases means nothing; the expected order stands in alle_erstanzeige.
    switch (s) {
    case TStartschritt::einzelinstanz: return "einzelinstanz";
    case TStartschritt::wiederherstellung: return "wiederherstellung";
    case TStartschritt::datenbank: return "datenbank";
    case TStartschritt::grundwerte: return "grundwerte";
    case TStartschritt::pruefung: return "pruefung";
    case TStartschritt::basiseinstellungen: return "basiseinstellungen";
    case TStartschritt::sprache: return "sprache";
    case TStartschritt::geldgenauigkeit: return "geldgenauigkeit";
    case TStartschritt::waehrung: return "waehrung";
    case TStartschritt::optionen: return "optionen";
    case TStartschritt::kartenleser: return "kartenleser";
    case TStartschritt::anmeldung: return "anmeldung";
    case TStartschritt::haushalt: return "haushalt";
    case TStartschritt::licht: return "licht";
    }
    return "?";
}

// "name" for a step that went through, "name!reason" for one that failed
QStringList verlauf(const TProgrammstart& start)
{
    QStringList l;
    for (const TStartprotokoll& p : start.protokoll())
        l << (p.ergebnis.ok() ? name(p.schritt) : name(p.schritt) + "!" + QString::number(p.ergebnis.grund));
    return l;
}

const QStringList vor_den_fenstern{"einzelinstanz", "wiederherstellung", "datenbank"};
// The order is what the tests check, and the shorter lists are cut from it: indexOf("kartenleser")
// is 6, so mid(0, 6) gives the six steps before it. A new step has to be entered at the place
// where it runs.
const QStringList alle_erstanzeige{"grundwerte", "basiseinstellungen", "sprache", "geldgenauigkeit", "waehrung",
                                   "optionen", "kartenleser", "anmeldung", "pruefung", "haushalt", "licht"};

// A program folder without a database; the sequence opens it.
struct TStartumgebung
{
    TTestumgebung u{t_jetzt, false};
    // Two starts built from one environment get the same lock file, which is how the second one
    // notices the first.
    QString sperre() const { return u.ordner() + "/billiard.lock"; }
};
}

void tst_programmstart::erstanzeige_data()
{
    QTest::addColumn<QString>("vorher");       // SQL run on the opened database first
    QTest::addColumn<bool>("schon_gestartet"); // the basic settings were shown at an earlier start
    QTest::addColumn<int>("anmeldefenster");   // 0 none, 1 the login succeeds, 2 it is cancelled
    QTest::addColumn<QStringList>("aufrufe");  // the hooks, in the order they ran
    QTest::addColumn<QStringList>("schritte");

    // A step is logged even when its hook was not called, so the rows that go through share this
    // full list although their hooks differ.
    const QStringList ohne_anmeldung = alle_erstanzeige;
    QTest::newRow("first start on a fresh folder")
        << QString() << false << 1 << QStringList{"basiseinstellungen", "sprache 99", "licht"} << ohne_anmeldung;
    QTest::newRow("later start: no basic settings")
        << QString() << true << 1 << QStringList{"sprache 99", "licht"} << ohne_anmeldung;
    // Switches the login on. Without this statement the login hook is not called, even where the
    // row offers one that would succeed.
    const QString login = "UPDATE Rechte SET Login = 1 WHERE Type = 'Administrator'";
    QTest::newRow("login asked and given")
        << login << true << 1 << QStringList{"sprache 99", "anmelden", "licht"} << ohne_anmeldung;
    // The seven steps before the login go through; the failed login is then added with its reason
    // and must be the last entry.
    QStringList bis_anmeldung = alle_erstanzeige.mid(0, alle_erstanzeige.indexOf("anmeldung"));
    QTest::newRow("login cancelled: the start ends")
        << login << true << 2 << QStringList{"sprache 99", "anmelden"}
        << (bis_anmeldung + QStringList{"anmeldung!" + QString::number(grund_start_nicht_angemeldet)});
    // With the value 0 the hook stays unset. A required login that cannot be shown has to end the
    // start, not be skipped.
    QTest::newRow("no login window: nobody gets in unchecked")
        << login << true << 0 << QStringList{"sprache 99"}
        << (bis_anmeldung + QStringList{"anmeldung!" + QString::number(grund_start_kein_anmeldefenster)});
    QStringList bis_kartenleser = alle_erstanzeige.mid(0, alle_erstanzeige.indexOf("kartenleser"));
    QTest::newRow("a lost table ends the start at its step")
        << "DROP TABLE Kartenleser" << true << 1 << QStringList{"sprache 99"}
        << (bis_kartenleser + QStringList{"kartenleser!" + QString::number(grund_datenbank)});
    QStringList bis_geld = alle_erstanzeige.mid(0, alle_erstanzeige.indexOf("geldgenauigkeit"));
    // The language hook has already run by then: the missing table is first noticed at
    // geldgenauigkeit, after three steps went through.
    QTest::newRow("a lost settings table ends it earlier")
        << "DROP TABLE Kennzahlen" << true << 1 << QStringList{"sprache 99"}
        << (bis_geld + QStringList{"geldgenauigkeit!" + QString::number(grund_datenbank)});
}

void tst_programmstart::erstanzeige()
{
    QFETCH(QString, vorher);
    QFETCH(bool, schon_gestartet);
    QFETCH(int, anmeldefenster);
    QFETCH(QStringList, aufrufe);
    QFETCH(QStringList, schritte);
    TStartumgebung s;
    TProgrammstart start(s.u.ordner(), s.sperre());
    QVERIFY(start.vor_den_fenstern());
    QCOMPARE(verlauf(start), vor_den_fenstern);
    // Has to stand between the two calls: vor_den_fenstern creates the tables, erstanzeige reads
    // them.
    if (!vorher.isEmpty())
        s.u.sql(vorher);
    if (schon_gestartet)
        registry()->setValue(reg_basiseinstellungen_gezeigt, true);

    QStringList gerufen;
    TStarthaken haken;
    haken.basiseinstellungen = [&] { gerufen << "basiseinstellungen"; };
    haken.sprache = [&](int sprache) { gerufen << QString("sprache %1").arg(sprache); };
    if (anmeldefenster != 0)
        haken.anmelden = [&] {
            gerufen << "anmelden";
            // The outcome travels through this field, not through the return value: the hook
            // returns true for a cancelled login too, and the start must still end with
            // grund_start_nicht_angemeldet.
            programmwerte().anmeldung_erfolgreich = anmeldefenster == 1;
            return true;
        };
    haken.licht = [&] {
        gerufen << "licht";
        // the housekeeping is under way before the light starts
        QVERIFY(start.haushalt());
    };
    const bool durch = start.erstanzeige(haken);

    QCOMPARE(gerufen, aufrufe);
    QCOMPARE(verlauf(start), vor_den_fenstern + schritte);
    // The expected return value is derived from the row: a complete list ends in "licht", a
    // stopped one in an entry such as "anmeldung!" with a number.
    QCOMPARE(durch, schritte.last() == "licht");
    QCOMPARE(start.abbruch() != nullptr, !durch);
    if (!durch) {
        // nothing after the failed step: no housekeeping deleting rows of a start that ends
        QVERIFY(!start.haushalt());
        // The last log entry is the failure itself, so no step was logged after it.
        QCOMPARE(start.abbruch()->ergebnis.grund, start.protokoll().constLast().ergebnis.grund);
    }
    if (start.abbruch() && start.abbruch()->ergebnis.grund == grund_datenbank)
        QVERIFY(!start.abbruch()->ergebnis.datum(0).isEmpty()); // the database's own text for the message
    // the first start is marked whether or not the basic settings were confirmed
    QVERIFY(registry()->value(reg_basiseinstellungen_gezeigt).toBool());
}

void tst_programmstart::werte_nach_dem_start()
{
    TStartumgebung s;
    TProgrammstart start(s.u.ordner(), s.sperre());
    QVERIFY(start.vor_den_fenstern());
    s.u.sql("UPDATE Kennzahlen SET Nachkommastellen = 3, Zweidigits = 1");
    s.u.sql("UPDATE Kartenleser SET Aktiv = 1, FuerAngestellte = 1");
    // An empty currency entry must count as none, so that US$ is put in its place.
    registry()->setValue(reg_waehrung, "");
    // This and the next two values are leftovers as if from earlier use; the start has to replace
    // them, for example 70 by 10 and anna by Administrator.
    programmwerte().angemeldeter_benutzer = "anna";
    programmwerte().schaltwartezeit = 70;
    gemeinsame_woerter().all = "Alle";
    // No hooks at all: the start still goes through, since the login is not switched on here and
    // the other hooks may be missing.
    QVERIFY(start.erstanzeige({}));
    const TProgrammwerte& w = programmwerte();
    QCOMPARE(w.rundungsfaktor, 100); // 3 decimals keep 100
    QVERIFY(w.zwei_nachkommastellen);
    QCOMPARE(w.waehrung, QString("US$"));
    QCOMPARE(w.optionen.rg_schnellstart, 1);
    QVERIFY(w.kartenleser_aktiv);
    QVERIFY(w.kartenleser_fuerangestellte);
    // The SQL above did not touch this permission, so it shows that the card reader's settings are
    // read one by one.
    QVERIFY(!w.kartenleser_fuermitglieder);
    QCOMPARE(w.angemeldeter_benutzer, QString("Administrator"));
    QCOMPARE(w.schaltwartezeit, 10);
    QCOMPARE(gemeinsame_woerter().all, TGemeinsameWoerter{}.all);
    QCOMPARE(sprache_lesen(), 99);
}

void tst_programmstart::arbeiter_erst_nach_dem_ersten_bild()
{
    // The first picture of the main window needs the language and the
    // values; the workers and the light come after it, in their order.
    TStartumgebung s;
    TProgrammstart start(s.u.ordner(), s.sperre());
    QVERIFY(start.vor_den_fenstern());
    QStringList gerufen;
    TStarthaken haken;
    haken.sprache = [&](int) { gerufen << "sprache"; };
    haken.licht = [&] { gerufen << "licht"; };
    QVERIFY(start.vor_dem_ersten_bild(haken));
    QCOMPARE(gerufen, QStringList{"sprache"});
    QVERIFY(!start.haushalt());
    QVERIFY(!start.pruefung());
    // pruefung has index 8, so eight steps belong before the first picture and the remaining
    // three, pruefung, haushalt and licht, after it.
    QCOMPARE(verlauf(start), vor_den_fenstern + alle_erstanzeige.mid(0, alle_erstanzeige.indexOf("pruefung")));
    start.nach_dem_ersten_bild(haken);
    QCOMPARE(gerufen, QStringList({"sprache", "licht"}));
    QVERIFY(start.haushalt());
    QVERIFY(start.pruefung());
    QCOMPARE(verlauf(start), vor_den_fenstern + alle_erstanzeige);
}

void tst_programmstart::datenbank_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<bool>("geht");
    QTest::addColumn<QString>("meldung"); // part of the message for the staff
    QTest::newRow("no database folder yet: a new installation") << "neu" << true << QString();
    QTest::newRow("damaged file") << "kaputt" << false << "keine gültige Datenbank";
    QTest::newRow("another program's database") << "fremd" << false << "keine Cuebrix-Datenbank";
    QTest::newRow("folder cannot be made") << "kein_ordner" << false << "kann nicht angelegt werden";
}

void tst_programmstart::datenbank()
{
    QFETCH(QString, fall);
    QFETCH(bool, geht);
    QFETCH(QString, meldung);
    TStartumgebung s;
    QString ordner = s.u.ordner();
    const QString datei = ordner + "/Rudovavo/Rudovavo.sqlite";
    // The foreign case passes through here too, for the folder; its file is removed again below
    // and made anew as a real SQLite database.
    if (fall == "kaputt" || fall == "fremd") {
        QVERIFY(QDir().mkpath(ordner + "/Rudovavo"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\x5a'));
    }
    if (fall == "fremd") {
        QFile::remove(datei);
        {
            // The inner block ends the life of this handle before removeDatabase, which Qt
            // requires: a connection still referenced there is reported as in use.
            QSqlDatabase fremd = QSqlDatabase::addDatabase("QSQLITE", "fremd");
            fremd.setDatabaseName(datei);
            QVERIFY(fremd.open());
            QSqlQuery(fremd).exec("CREATE TABLE Kunden (Nr INTEGER)");
            fremd.close();
        }
        QSqlDatabase::removeDatabase("fremd");
    }
    if (fall == "kein_ordner") {
        // a file where the program folder's parent should be
        QFile f(ordner + "/datei");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // No directory can be made below a regular file, so creating the folder fails whatever
        // rights the user has.
        ordner += "/datei/programm";
    }
    // The file's bytes before the start, or empty where there is no file. datei was built before
    // ordner was changed, so it still names the place in the environment's folder.
    const QByteArray vorher = QFile::exists(datei) ? [&] {
        QFile f(datei);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }()
                                                   : QByteArray();

    // The lock stays in the environment's own folder even when ordner cannot be made; that way the
    // first step passes and the failure shows at the database step.
    TProgrammstart start(ordner, s.sperre());
    QCOMPARE(start.vor_den_fenstern(), geht);
    if (geht) {
        QCOMPARE(verlauf(start), vor_den_fenstern);
        QVERIFY(rudovavo().isOpen());
        // A new database has to carry the current schema version at once, and exactly one row of
        // settings.
        QCOMPARE(s.u.wert("PRAGMA user_version").toInt(), schemaversion_aktuell());
        QCOMPARE(s.u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
        return;
    }
    QCOMPARE(verlauf(start), QStringList({"einzelinstanz", "wiederherstellung",
                                          "datenbank!" + QString::number(grund_datenbank)}));
    QVERIFY(start.abbruch());
    QCOMPARE(start.abbruch()->schritt, TStartschritt::datenbank);
    QVERIFY2(start.abbruch()->ergebnis.datum(0).contains(meldung), qPrintable(start.abbruch()->ergebnis.datum(0)));
    // a file that is not ours is left as it was
    if (!vorher.isEmpty()) {
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (fall == "kaputt")
            QCOMPARE(f.readAll(), vorher);
    }
}

void tst_programmstart::schema_geaendert_nach_der_pruefung_data()
{
    // An empty meldung means that the second start must succeed; otherwise it is a part of the
    // message that names what is missing.
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("a field dropped") << "ALTER TABLE Tische DROP COLUMN Winkel" << "Tische.Winkel";
    QTest::newRow("a table dropped") << "DROP TABLE Warteliste" << "\"Warteliste\"";
    QTest::newRow("an index dropped: made again") << "DROP INDEX Tischspieler_startzeit" << QString();
}

void tst_programmstart::schema_geaendert_nach_der_pruefung()
{
    // A start after a checked one looks at the file's stamp only; a change
    // of its schema since (the SQL console) voids the stamp and is found.
    QFETCH(QString, aenderung);
    QFETCH(QString, meldung);
    TStartumgebung s;
    {
        // The block destroys the first start before the second is built. While it lives it holds
        // the lock, and the second would fail as a second instance instead of reaching the schema.
        TProgrammstart erster(s.u.ordner(), s.sperre());
        QVERIFY(erster.vor_den_fenstern());
        // SQLite gives a new file the application_id 0, so another value shows that the first
        // start has left its stamp.
        QVERIFY(s.u.wert("PRAGMA application_id").toInt() != 0);
        s.u.sql(aenderung);
    }
    TProgrammstart zweiter(s.u.ordner(), s.sperre());
    QCOMPARE(zweiter.vor_den_fenstern(), meldung.isEmpty());
    if (!meldung.isEmpty()) {
        QVERIFY2(zweiter.abbruch()->ergebnis.datum(0).contains(meldung), qPrintable(zweiter.abbruch()->ergebnis.datum(0)));
        return;
    }
    // The second start succeeded and the index is back, exactly once: a lost index is repaired
    // where a lost table or field ends the start.
    QCOMPARE(s.u.wert("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Tischspieler_startzeit'").toInt(), 1);
}

void tst_programmstart::zweite_instanz()
{
    TStartumgebung s;
    TProgrammstart erster(s.u.ordner(), s.sperre());
    QVERIFY(erster.vor_den_fenstern());
    // Both starts share the connection behind rudovavo(). It is closed here so that the check at
    // the end tells whether the second start opened it.
    datenbank_schliessen();
    TProgrammstart zweiter(s.u.ordner(), s.sperre());
    QVERIFY(!zweiter.vor_den_fenstern());
    // refused before anything else: the database is not even opened
    QCOMPARE(verlauf(zweiter), QStringList{"einzelinstanz!" + QString::number(grund_start_laeuft_bereits)});
    QVERIFY(!rudovavo().isOpen());
}

void tst_programmstart::wiederherstellung_vor_dem_oeffnen()
{
    TStartumgebung s;
    // a backup restored at the last run waits beside the live database
    const QString vorlage = s.u.ordner() + "/vorlage";
    {
        // A complete database in a folder and under a connection name of its own, so that the live
        // one stays unopened until the start.
        QSqlDatabase db = datenbank_oeffnen(vorlage, "vorlage");
        // The value 1 is the mark by which the restored file is recognised after the start. The
        // block drops the handle before the connection is closed and the file copied.
        QSqlQuery(db).exec("UPDATE Kennzahlen SET Nachkommastellen = 1");
    }
    datenbank_schliessen("vorlage");
    QVERIFY(QDir().mkpath(s.u.ordner() + "/Rudovavo"));
    // The suffix marks the file as waiting; the start has to put it in place of the live database
    // before opening it.
    QVERIFY(QFile::copy(vorlage + "/Rudovavo/Rudovavo.sqlite",
                        s.u.ordner() + "/Rudovavo/Rudovavo.sqlite.wiederhergestellt"));
    TProgrammstart start(s.u.ordner(), s.sperre());
    QVERIFY(start.vor_den_fenstern());
    QCOMPARE(verlauf(start), vor_den_fenstern);
    QCOMPARE(s.u.wert("SELECT Nachkommastellen FROM Kennzahlen").toInt(), 1);
    // The waiting file must be used up, or the next start would restore it again over newer data.
    QVERIFY(!QFile::exists(s.u.ordner() + "/Rudovavo/Rudovavo.sqlite.wiederhergestellt"));
}

void tst_programmstart::haushalt_laeuft_nach_der_anmeldung()
{
    TStartumgebung s;
    TProgrammstart start(s.u.ordner(), s.sperre());
    QVERIFY(start.vor_den_fenstern());
    // One row is 41 days old, one 39, so the age limit is tested from both sides. 17 significant
    // digits carry the day number through the SQL text without loss.
    s.u.sql(QString("INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) VALUES "
                    "('A', 0, 'F', 'alt', %1), ('A', 0, 'F', 'neu', %2)")
                .arg(zu_tageszahl(t_jetzt.addDays(-41)), 0, 'g', 17)
                .arg(zu_tageszahl(t_jetzt.addDays(-39)), 0, 'g', 17));
    QVERIFY(start.erstanzeige({}));
    QVERIFY(start.haushalt());
    QVERIFY(start.pruefung());
    // Both spies are attached before the first wait, because QTRY_COMPARE runs the event loop and
    // either signal may arrive during it.
    QSignalSpy beendet(start.haushalt(), &THaushaltslauf::beendet);
    QSignalSpy geprueft(start.pruefung(), &TDatenbankpruefung::fertig);
    QTRY_COMPARE(beendet.count(), 1);
    QCOMPARE(beendet.first().at(1).toString(), QString());
    // Had both rows survived, group_concat would join them with a comma; "neu" alone proves that
    // the older row went and the younger stayed.
    QCOMPARE(s.u.wert("SELECT group_concat(Aktion) FROM Protokoll").toString(), QString("neu"));
    // the damaged-pages check ran beside it and found nothing
    QTRY_COMPARE(geprueft.count(), 1);
    QCOMPARE(geprueft.first().at(0).toString(), QString());
}

QTEST_GUILESS_MAIN(tst_programmstart)
#include "tst_programmstart.moc"
