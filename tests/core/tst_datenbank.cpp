/*
 * Tests opening, creating and checking the SQLite database, the conversion between times and day
 * numbers, and how a transaction behaves while another connection holds a lock. Most tests let
 * TTestumgebung provide a database in a folder of its own, change or damage it, and call
 * datenbank_oeffnen() on the same folder again. Refusals arrive as TDatenbankfehler, and the tests
 * look for the name of the file, table or field in its text, because that is what the user gets to
 * see. Damage inside pages is a separate matter: opening lets it pass, and TDatenbankpruefung
 * reports it later through a signal.
 */
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <unistd.h>

#include "core/datenbank.h"
#include "core/datum.h"
#include "core/schema.h"
#include "testhilfe/kurze_sperre.h"
#include "testhilfe/testhilfe.h"

// Qt Test runs a slot whose name ends in _data first and then calls its namesake once per row, so
// the two names must match.
class tst_datenbank : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void neue_installation_hat_alle_felder_data();
    void neue_installation_hat_alle_felder();
    void grunddaten();
    void zweites_oeffnen_aendert_nichts();
    void kaputte_datei_wird_mit_namen_gemeldet();
    void fehlende_tabelle_wird_mit_namen_gemeldet();
    void neuere_version_wird_abgelehnt();
    void journal_und_synchronisierung();
    void tageszahlen_data();
    void tageszahlen();
    void schluessel_verhindern_doppelte_zeilen();
    void transaktion_wartet_auf_sperre();
    void schreibgeschuetzt_data();
    void schreibgeschuetzt();
    void fremde_datenbank_bleibt_unveraendert();
    void fehlendes_feld_wird_gemeldet();
    void beschaedigte_seiten_werden_gemeldet();
};

namespace {
// Write protection as another user sees it: root may write anything, so the
// test takes the identity of "nobody" for a moment.
class TAlsNiemand
{
public:
    TAlsNiemand()
    {
        // Without root the permissions already apply to the test itself and nothing is switched.
        // The group changes first, because after seteuid() the process no longer has the right to
        // change it.
        if (::geteuid() == 0)
            m_aktiv = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~TAlsNiemand()
    {
        // Back in the opposite order: the user must be root again before the group can be set.
        if (m_aktiv) {
            ::seteuid(0);
            ::setegid(0);
        }
    }

private:
    // True only when both group and user were switched, so the destructor does not touch an
    // identity that was never taken.
    bool m_aktiv = false;
};

// Returns the message of a refused opening, or an empty string when the database opened. Other
// kinds of exception pass through to the test.
QString fehler_beim_oeffnen(const QString& ordner)
{
    try {
        datenbank_oeffnen(ordner);
    } catch (const TDatenbankfehler& e) {
        return e.text();
    }
    return {};
}
}

void tst_datenbank::neue_installation_hat_alle_felder_data()
{
    // Both column names are fetched by name in the test, so a rename has to be made in both
    // places. The rows list fields that must exist; further fields in a table do no harm.
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QStringList>("felder");
    QTest::newRow("Tische") << "Tische"
                            << QStringList{"Tischnummer", "TypNr", "Aktiv", "Startzeit", "Stopzeit", "LetzteAbrechnung",
                                           "Abrechnungsart", "Anschluss", "XPosition", "YPosition", "Winkel",
                                           "Summe Laufzeit"};
    // The twelve plain fields are all listed, but only three of the hour fields, as samples. The
    // count in the test covers the rest.
    QTest::newRow("Tischfarben") << "Tischfarben"
                                 << QStringList{"TypNr", "Tischtyp", "Tischfarbe", "Tischbild", "EinSpieler",
                                                "ZweiSpieler", "DreiSpieler", "VierSpieler", "Reduktion1",
                                                "Reduktion2", "Reduktion3", "Mindestkosten", "H1_Mo", "H24_So",
                                                "H13_Mi"};
    QTest::newRow("Tischspieler") << "Tischspieler"
                                  << QStringList{"Tisch", "Spieler", "Name", "Mitgliedsnummer", "Urstartzeit",
                                                 "Startzeit", "Stopzeit", "Prozente", "Kategorie", "Abrechnen",
                                                 "Betrag", "Uebertrag", "Laufzeituebertrag"};
    QTest::newRow("Tischabrechnung") << "Tischabrechnung"
                                     << QStringList{"Tischnummer", "Einschreibdatum", "Betrag", "DrinksundSnacks",
                                                    "Abgerechnet", "Abrechnungsfolge", "Abrechnungsdatum", "Startzeit",
                                                    "Stopzeit", "Detailfolge", "Text1", "Text2", "AnzahlStorno",
                                                    "BetragStorno"};
    QTest::newRow("Barverkaeufe") << "Barverkaeufe"
                                  << QStringList{"Periode_bv", "Barverkauf_nr", "Position_X", "Erfassung", "Kunde",
                                                 "Kundenname", "Artikel", "Artikelname", "Gruppe", "Menge", "Preis",
                                                 "Rabatt", "Gesamtbetrag", "MWSTABetrag", "MWSTBBetrag",
                                                 "MWSTCBetrag", "MWSTDBetrag", "Angestellte", "Tagesabrechnung"};
    QTest::newRow("Mitglieder") << "Mitglieder"
                                << QStringList{"Mitgliedsnummer", "Nachname", "Vorname", "Strasse", "Hausnummer", "PLZ",
                                               "Ort", "Telefon", "Geburtsdatum", "Eintritt", "Austritt", "Rabatt",
                                               "Rabatt1", "Rabatt2", "Umsatz1", "Umsatz2", "Monatsrabattjanein",
                                               "ABOaktiv", "ABOpreisprostunde", "Sonstiges", "Bildpfad"};
    QTest::newRow("Rechte") << "Rechte"
                            << QStringList{"Benutzer", "Passwort", "Type", "Login", "Starten", "Protokoll", "Button3",
                                           "Benutzerrechte", "Lohnkalkulation"};
    QTest::newRow("Kennzahlen") << "Kennzahlen"
                                << QStringList{"MWST_A", "MWST_B", "MWST_C", "Nachkommastellen", "Zweidigits",
                                               "Essennichtarchivieren", "Genauigkeit", "Nichtigkeitszeit",
                                               "Lichtschaltung", "ComPort", "Wartezeit"};
    QTest::newRow("MitarbeiterAbrechnung")
        << "MitarbeiterAbrechnung"
        << QStringList{"Nachname", "Vorname", "Anmeldung", "Abmeldung", "Abgemeldet", "Stunden", "Stundenlohn",
                       "Gehalt", "Gesamtumsatz", "Artikelumsatz", "Manko", "Bonus", "Nachricht"};
    QTest::newRow("Inventar") << "Inventar"
                              << QStringList{"Inventar_id", "Name", "Kategorie", "Datum", "Wert", "Lagerbestand",
                                             "Lagerverwalten", "Beschreibung"};
}

void tst_datenbank::neue_installation_hat_alle_felder()
{
    QFETCH(QString, tabelle);
    QFETCH(QStringList, felder);
    TTestumgebung u;
    // For a table that does not exist, record() is empty, so its first field already fails the
    // test.
    const QSqlRecord r = u.db().record(tabelle);
    for (const QString& feld : felder)
        QVERIFY2(r.indexOf(feld) >= 0, qPrintable(tabelle + "." + feld));
    // The 12 plain fields plus one per hour and weekday, H1_Mo to H24_So: 24 * 7 = 168.
    if (tabelle == "Tischfarben")
        QCOMPARE(r.count(), 12 + 168);
    QVERIFY(QFile::exists(u.ordner() + "/Rudovavo/" + datenbankdatei));
}

void tst_datenbank::grunddaten()
{
    TTestumgebung u;
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
    QCOMPARE(u.wert("SELECT Genauigkeit FROM Kennzahlen").toInt(), 1);
    QCOMPARE(u.wert("SELECT Nichtigkeitszeit FROM Kennzahlen").toInt(), 0);
    QCOMPARE(u.wert("SELECT Wartezeit FROM Kennzahlen").toInt(), 10);
    QCOMPARE(u.wert("SELECT Nachkommastellen FROM Kennzahlen").toInt(), 2);
    // Folds the rows into one string so that a single comparison covers number, order and content.
    // Each part reads TypNr:Tischtyp:EinSpieler/VierSpieler:Tischbild, so type 1 gives
    // "1:Pool:8.0/8.0:1". The ".0" appears because the prices are stored as REAL.
    QCOMPARE(u.wert("SELECT group_concat(TypNr || ':' || Tischtyp || ':' || EinSpieler || '/' || VierSpieler "
                    "|| ':' || Tischbild, ' ') FROM (SELECT * FROM Tischfarben ORDER BY TypNr)")
                 .toString(),
             QString("1:Pool:8.0/8.0:1 2:Snooker:12.0/12.0:1 3:Carambol:10.0/10.0:1"));
    QCOMPARE(u.wert("SELECT H17_Fr FROM Tischfarben WHERE TypNr = 2").toDouble(), 0.0);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Rechte").toInt(), 1);
    QCOMPARE(u.wert("SELECT Login FROM Rechte WHERE Type = 'Administrator'").toBool(), false);
    QCOMPARE(u.wert("SELECT Starten AND Protokoll AND Benutzerrechte AND Button2 FROM Rechte").toBool(), true);
    QCOMPARE(u.wert("SELECT Aktiv OR FuerMitglieder OR FuerAngestellte FROM Kartenleser").toBool(), false);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kartenleser").toInt(), 1);
    // A lower bound, so adding countries does not break the test.
    QVERIFY(u.wert("SELECT COUNT(*) FROM Laender").toInt() >= 30);
    QCOMPARE(u.wert("SELECT Waehrung FROM Laender WHERE Land = 'Vereinigtes Königreich'").toString(), QString("GBP"));
    QCOMPARE(u.wert("SELECT Waehrung FROM Laender WHERE Land = 'Schweiz'").toString(), QString("CHF"));
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 0);
}

void tst_datenbank::zweites_oeffnen_aendert_nichts()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (4, 1)");
    // Opens a folder that already holds a complete database. The row in Tische must survive, and
    // the basic data must not be inserted a second time, which would give two rows in Kennzahlen.
    datenbank_oeffnen(u.ordner());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 1);
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Kennzahlen").toInt(), 1);
    QCOMPARE(u.wert("PRAGMA user_version").toInt(), schemaversion_aktuell());
}

void tst_datenbank::kaputte_datei_wird_mit_namen_gemeldet()
{
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    QDir().mkpath(u.ordner() + "/Rudovavo");
    QFile f(u.ordner() + "/Rudovavo/" + datenbankdatei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A SQLite file begins with a fixed header text, which a block of "x" lacks.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        datenbank_oeffnen(u.ordner());
        // Reached only when opening did not throw; without it the test would pass silently in that
        // case.
        QFAIL("a file that is no database was accepted");
    } catch (const TDatenbankfehler& e) {
        QVERIFY2(e.text().contains(datenbankdatei), qPrintable(e.text()));
    }
}

void tst_datenbank::fehlende_tabelle_wird_mit_namen_gemeldet()
{
    TTestumgebung u;
    // Dropping a table leaves user_version as it was, so the version number alone cannot reveal
    // the loss.
    u.sql("DROP TABLE Warteliste");
    try {
        datenbank_oeffnen(u.ordner());
        QFAIL("a missing table was not noticed");
    } catch (const TDatenbankfehler& e) {
        QVERIFY2(e.text().contains("\"Warteliste\""), qPrintable(e.text()));
    }
}

void tst_datenbank::neuere_version_wird_abgelehnt()
{
    TTestumgebung u;
    u.sql(QString("PRAGMA user_version = %1").arg(schemaversion_aktuell() + 1));
    QVERIFY_THROWS_EXCEPTION(TDatenbankfehler, datenbank_oeffnen(u.ordner()));
}

void tst_datenbank::journal_und_synchronisierung()
{
    TTestumgebung u;
    QCOMPARE(u.wert("PRAGMA journal_mode").toString(), QString("wal"));
    // SQLite keeps the WAL mode in the file, but synchronous belongs to the connection and has to
    // be set at each opening. This reads it from the connection the test environment uses.
    QCOMPARE(u.wert("PRAGMA synchronous").toInt(), 2); // FULL
}

void tst_datenbank::tageszahlen_data()
{
    QTest::addColumn<QDateTime>("zeit");
    QTest::addColumn<double>("tage");
    // Day numbers count from 30 December 1899, and the fraction is the time of day: noon is .5 and
    // 18:00 is .75, so 1 January 2000 at 18:00 becomes 36526.75.
    QTest::newRow("basis") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    // Ties the constant offene_stoppzeit to 1 January 2999. Changing one without the other fails
    // here.
    QTest::newRow("offene Stoppzeit") << QDateTime(QDate(2999, 1, 1), QTime(0, 0)) << offene_stoppzeit;
    QTest::newRow("mittag") << QDateTime(QDate(2026, 12, 16), QTime(12, 0)) << 46372.5;
    QTest::newRow("18 Uhr") << QDateTime(QDate(2000, 1, 1), QTime(18, 0)) << 36526.75;
}

void tst_datenbank::tageszahlen()
{
    QFETCH(QDateTime, zeit);
    QFETCH(double, tage);
    // QCOMPARE allows a tiny difference between doubles but none between QDateTime values, so the
    // way back is the stricter check.
    QCOMPARE(zu_tageszahl(zeit), tage);
    QCOMPARE(aus_tageszahl(tage), zeit);
    // a minute survives the round trip exactly
    const QDateTime spaeter = zeit.addSecs(60 * 137);
    // 137 minutes are 8220 / 86400 of a day, a fraction a double cannot hold exactly. The
    // conversion back must still hit the exact time, or times would drift each time they are
    // stored and read.
    QCOMPARE(aus_tageszahl(zu_tageszahl(spaeter)), spaeter);
}

void tst_datenbank::schluessel_verhindern_doppelte_zeilen()
{
    TTestumgebung u;
    u.sql("INSERT INTO Tischspieler (Tisch, Spieler, Name) VALUES (1, 1, 'A')");
    QSqlQuery q(u.db());
    // Same Tisch and Spieler with another name: the pair is the key, so the name does not make the
    // row a new one. exec() is called directly because the failure is the expected result.
    QVERIFY(!q.exec("INSERT INTO Tischspieler (Tisch, Spieler, Name) VALUES (1, 1, 'B')"));
    QVERIFY(!q.exec("INSERT INTO Artikeln (Artikelnummer, MWST) VALUES (10, 'a')"));
    QVERIFY(q.exec("INSERT INTO Tischabrechnung (Tischnummer, Betrag) VALUES (3, 1.0)"));
    QVERIFY(q.lastInsertId().toInt() > 0); // Detailfolge is known right after the post
}

void tst_datenbank::transaktion_wartet_auf_sperre()
{
    // A change that reads before it writes, while another connection writes
    // for a moment: it waits for the lock instead of failing.
    TTestumgebung u;
    TKurzeSperre sperre(u.db().databaseName(), 400);
    // If the other connection did not hold its lock yet, the test would pass without any waiting.
    QVERIFY(sperre.gesperrt());
    // Under WAL, a transaction that has read and then wants to write fails at once if another
    // connection has committed in between, and no waiting time helps. So the order matters here:
    // begin, read, then write.
    TTransaktion t;
    QSqlQuery q = abfrage(QStringLiteral("SELECT COUNT(*) FROM Warteliste"));
    ausfuehren(q);
    QVERIFY(q.next());
    const int vorher = q.value(0).toInt();
    // Ends the SELECT, so no read is left open when the transaction commits.
    q.finish();
    QSqlQuery neu = abfrage(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) "
                                           "VALUES ('Pool', -1, 'Gast', 1)"));
    ausfuehren(neu);
    t.bestaetigen();
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Warteliste").toInt(), vorher + 1);
}

void tst_datenbank::schreibgeschuetzt_data()
{
    // Says which of the two is protected: true for the folder, false for the file in it.
    QTest::addColumn<bool>("ordner");
    QTest::newRow("the file") << false;
    QTest::newRow("the folder") << true;
}

void tst_datenbank::schreibgeschuetzt()
{
    // Not "no valid database": read-only, and where.
    QFETCH(bool, ordner);
    TTestumgebung u;
    // A row to recognise the data by at the end.
    u.sql("INSERT INTO Tische (Tischnummer, TypNr) VALUES (4, 1)");
    // Both paths are taken while the connection is open, since the next step closes it. Closing is
    // needed so that the attempt below really opens the file again under the new permissions.
    const QString datei = u.db().databaseName();
    const QString verzeichnis = QFileInfo(datei).absolutePath();
    datenbank_schliessen();
    // The outer folder must let other users pass, or "nobody" would fail before reaching the
    // protected place.
    QFile::setPermissions(u.ordner(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther);
    // Exactly one place is write-protected per row. With a protected folder the file itself stays
    // writable, yet SQLite cannot work, because WAL needs its extra files beside the database.
    QFile::setPermissions(verzeichnis, ordner ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    QFile::setPermissions(datei, ordner ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther
                                        : QFile::ReadOwner | QFile::ReadOther);
    QString text;
    {
        // The block gives the identity back before the permissions are restored, which "nobody"
        // could not do.
        TAlsNiemand niemand;
        text = fehler_beim_oeffnen(u.ordner());
    }
    // Restored before the checks: a failing QVERIFY leaves the function at once, and the folder
    // would stay protected and could not be cleared away.
    QFile::setPermissions(verzeichnis, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(text.contains("read-only"), qPrintable(text));
    // The message must name the place that is really protected, the folder in one row and the file
    // in the other.
    QVERIFY2(text.contains(QDir::toNativeSeparators(ordner ? verzeichnis : datei)), qPrintable(text));
    QVERIFY(!text.contains("not a valid database"));
    // the file is as it was
    datenbank_oeffnen(u.ordner());
    QCOMPARE(u.wert("SELECT COUNT(*) FROM Tische").toInt(), 1);
}

void tst_datenbank::fremde_datenbank_bleibt_unveraendert()
{
    // Another program's SQLite file placed as the database is refused, not extended.
    TTestumgebung u(QDateTime(QDate(2026, 12, 16), QTime(12, 0)), false);
    QDir().mkpath(u.ordner() + "/Rudovavo");
    const QString datei = u.ordner() + "/Rudovavo/" + datenbankdatei;
    {
        // A connection name of its own keeps this apart from the program's connection. The block
        // ends the QSqlDatabase and QSqlQuery objects before removeDatabase(), which otherwise
        // warns that the connection is still in use.
        QSqlDatabase fremd = QSqlDatabase::addDatabase("QSQLITE", "fremd");
        fremd.setDatabaseName(datei);
        QVERIFY(fremd.open());
        QSqlQuery q(fremd);
        QVERIFY(q.exec("CREATE TABLE kunden (id INTEGER, name TEXT)"));
        QVERIFY(q.exec("INSERT INTO kunden VALUES (1, 'Huber')"));
        fremd.close();
    }
    QSqlDatabase::removeDatabase("fremd");
    const QString text = fehler_beim_oeffnen(u.ordner());
    QVERIFY2(text.contains("is no Cuebrix database"), qPrintable(text));
    // The table found in the file is named too, so the user can tell whose file it is.
    QVERIFY2(text.contains("kunden"), qPrintable(text));
    datenbank_schliessen();
    {
        QSqlDatabase fremd = QSqlDatabase::addDatabase("QSQLITE", "fremd");
        fremd.setDatabaseName(datei);
        QVERIFY(fremd.open());
        // No table was added before the refusal: the foreign one is still alone.
        QCOMPARE(fremd.tables(), QStringList{"kunden"});
        fremd.close();
    }
    QSqlDatabase::removeDatabase("fremd");
}

void tst_datenbank::fehlendes_feld_wird_gemeldet()
{
    TTestumgebung u;
    u.sql("ALTER TABLE Tische DROP COLUMN Winkel");
    u.sql("ALTER TABLE Artikeln DROP COLUMN Rabattfaehig");
    // Two fields are missing in two tables, and one message has to name both, so the check must
    // not stop at the first one it finds.
    const QString text = fehler_beim_oeffnen(u.ordner());
    QVERIFY2(text.contains("Tische.Winkel"), qPrintable(text));
    QVERIFY2(text.contains("Artikeln.Rabattfaehig"), qPrintable(text));
    QVERIFY2(text.contains("Fields are missing"), qPrintable(text));
}

void tst_datenbank::beschaedigte_seiten_werden_gemeldet()
{
    TTestumgebung u;
    // enough rows for pages of their own, then one of them overwritten
    u.sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
          "INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) "
          "SELECT 'Eva', i, 'frm_test', 'eine Zeile, die etwas Platz braucht ' || i, i FROM n");
    const QString datei = u.db().databaseName();
    QCOMPARE(datenbank_schnellpruefung(datei), QString()); // sound
    // When the last connection closes, SQLite moves the WAL content into the main file. Only then
    // do the new rows count in its size, and no WAL is left that could cover the damage made
    // below.
    datenbank_schliessen();
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 seiten = f.size() / 4096;
    QVERIFY(seiten > 10);
    // Third page from the end, past its first 8 bytes. With 40 pages that is 37 * 4096 + 8 =
    // 151560. The file's own header on page one stays whole, so the database can still be opened.
    f.seek((seiten - 3) * 4096 + 8);
    f.write(QByteArray(600, '\x5a'));
    f.close();
    // the program still opens it; the check beside the start-up finds the damage
    datenbank_oeffnen(u.ordner());
    TDatenbankpruefung pruefung;
    QSignalSpy fertig(&pruefung, &TDatenbankpruefung::fertig);
    // The result comes through the event loop, which wait() keeps running for up to 10 seconds.
    // The spy is connected before that, so the signal is not missed.
    QVERIFY(fertig.wait(10000));
    // First argument of the first signal: the finding as text, which would have to be checked for
    // content, since the signal alone does not mean damage.
    const QString befund = fertig.at(0).at(0).toString();
    QVERIFY2(befund.contains("is damaged"), qPrintable(befund));
    QVERIFY(befund.contains("restore a backup"));
}

// No window or pixmap is used, so the core application with its event loop is enough.
QTEST_GUILESS_MAIN(tst_datenbank)
#include "tst_datenbank.moc"
