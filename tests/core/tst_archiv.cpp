/*
 * Tests backing up the database into a ZIP and restoring it. A restore has two stages:
 * datenbank_wiederherstellen checks the archive and leaves the result waiting, and
 * wiederherstellung_anwenden puts it in place while the database is closed. The tests therefore
 * close, apply and reopen to see restored data, and compare checksums to prove that the live files
 * stay untouched before that. Helpers build faulty archives and databases of any schema version,
 * and a writer thread keeps the database busy during backups.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <sys/stat.h>
#include <zip.h>

#include "core/archiv.h"
#include "core/datenbank.h"
#include "testhilfe/testhilfe.h"

namespace {
// The database lies in a subfolder of the program folder that the tests pass around.
QString live_datei(const QString& ordner)
{
    return QDir(ordner).filePath(QStringLiteral("Rudovavo/Rudovavo.sqlite"));
}

// Covers the database and its -wal file, because in WAL mode committed changes can sit in the
// latter for a while. The bar after each part marks the border, so bytes moving from one file to
// the other change the sum; a missing file adds just its bar.
QByteArray pruefsumme(const QString& ordner)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* endung : {"", "-wal"}) {
        QFile f(live_datei(ordner) + QLatin1String(endung));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
        h.addData("|");
    }
    return h.result();
}

// A ZIP with the given entries (name -> content); symlink marks one entry as a link.
void zip_schreiben(const QString& datei, const QList<QPair<QString, QByteArray>>& eintraege,
                   const QString& verweis = {})
{
    int fehler = 0;
    // ZIP_TRUNCATE drops the contents of an existing file, so no old entries remain.
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    QVERIFY(za);
    for (const auto& [name, inhalt] : eintraege) {
        // libzip reads the buffer only in zip_close, so the data must outlive this loop. The last
        // argument of zip_source_buffer hands the copy to libzip, which releases it with free(),
        // hence malloc and not new. The extra byte avoids malloc(0), which may return null for
        // empty content.
        auto* kopie = static_cast<char*>(malloc(size_t(inhalt.size()) + 1));
        memcpy(kopie, inhalt.constData(), size_t(inhalt.size()));
        zip_source_t* q = zip_source_buffer(za, kopie, zip_uint64_t(inhalt.size()), 1);
        QVERIFY(q);
        const zip_int64_t i = zip_file_add(za, name.toUtf8().constData(), q, ZIP_FL_ENC_UTF_8);
        QVERIFY2(i >= 0, zip_strerror(za));
        // For entries marked as Unix the upper 16 bits of the attributes hold the file mode.
        // S_IFLNK there makes the entry a symbolic link, with its content as the target.
        if (name == verweis)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The archive is written only here, so errors in the entries can still surface at this point.
    QVERIFY(zip_close(za) == 0);
}

// Gives an empty array for a missing file as well as for an empty one.
QByteArray datei_lesen(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database file of this program with a given schema version, made from a snapshot.
QByteArray datenbank_mit_version(const QString& arbeitsordner, int version)
{
    const QString datei = QDir(arbeitsordner).filePath(QStringLiteral("kopie.sqlite"));
    // VACUUM INTO refuses a target that already has content, and one test calls this helper twice
    // with the same folder.
    QFile::remove(datei);
    QSqlQuery q(rudovavo());
    q.prepare(QStringLiteral("VACUUM INTO :z"));
    q.bindValue(QStringLiteral(":z"), datei);
    if (!q.exec())
        qWarning() << q.lastError().text();
    {
        // A connection of its own name leaves the program's connection alone. The inner block
        // makes db go out of scope before removeDatabase, which otherwise warns that the
        // connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("versionieren"));
        db.setDatabaseName(datei);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("versionieren"));
    return datei_lesen(datei);
}

// Writes bills with their player and article rows, one transaction each, on its own connection.
class TSchreiber : public QThread
{
public:
    explicit TSchreiber(QString datei) : m_datei(std::move(datei)) {}
    // Set by the test thread and read by the writer; geschrieben goes the other way. Both are
    // atomic because the threads use them at the same time.
    std::atomic<bool> halt{false};
    std::atomic<int> geschrieben{0};
    // Not atomic, so it may be read only after wait() has seen the thread end.
    QString fehler;

protected:
    // Opens the connection here and not in the constructor, since Qt allows a connection to be
    // used only in the thread that created it. Loops until halt is set or a statement fails, and
    // leaves the reason in fehler.
    void run() override
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schreiber"));
            db.setDatabaseName(m_datei);
            // Waits up to five seconds for a lock instead of failing at once when a backup is
            // using the database.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open()) {
                fehler = db.lastError().text();
                return;
            }
            QSqlQuery q(db);
            while (!halt) {
                // Takes the write lock at the start, so waiting for it happens here and not in the
                // middle of a bill.
                if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                    fehler = q.lastError().text();
                    break;
                }
                bool ok = q.exec(QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Betrag, Text1) "
                                                "VALUES (3, 12.5, '") + QString(80, QLatin1Char('x')) + "')");
                // The id of the new bill links its detail rows. It must be read before the next
                // INSERT replaces it.
                const QString folge = q.lastInsertId().toString();
                // Three player rows and one article row per bill; sicherung_waehrend_schreiben
                // relies on exactly these numbers.
                for (int s = 1; ok && s <= 3; ++s)
                    ok = q.exec(QStringLiteral("INSERT INTO Detailsspieler (Detailfolge, Spieler, Name, Betrag) "
                                               "VALUES (%1, %2, 'Gast', 4.0)")
                                    .arg(folge)
                                    .arg(s));
                ok = ok && q.exec(QStringLiteral("INSERT INTO Detailartikel (Detailfolge, Artikel, Menge) VALUES (%1, 'Cola', 2)").arg(folge));
                if (!ok) {
                    fehler = q.lastError().text();
                    q.exec(QStringLiteral("ROLLBACK"));
                    break;
                }
                if (!q.exec(QStringLiteral("COMMIT"))) {
                    fehler = q.lastError().text();
                    break;
                }
                // Counted only after the commit, so the test never sees a bill that is not yet
                // stored.
                ++geschrieben;
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("schreiber"));
    }

private:
    QString m_datei;
};
}

class tst_archiv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void namen_data();
    void namen();
    void zipendung_data();
    void zipendung();
    void sichern_und_wiederherstellen();
    void sichern_ersetzt_alte_sicherung();
    void sichern_fehler();
    void vorpruefung_data();
    void vorpruefung();
    void wiederherstellung_verweigert_data();
    void wiederherstellung_verweigert();
    void sicherung_waehrend_schreiben();
    void fortschritt();
    void loeschen();
};

// A missing separator is added and an existing one is not doubled, whether slash or backslash.
void tst_archiv::namen_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("ohne Trenner") << "/srv/Backup" << "/srv/Backup/Rudovavo20240201.zip";
    QTest::newRow("mit Schrägstrich") << "/srv/Backup/" << "/srv/Backup/Rudovavo20240201.zip";
    QTest::newRow("mit Backslash") << "C:\\Backup\\" << "C:\\Backup\\Rudovavo20240201.zip";
}

void tst_archiv::namen()
{
    QFETCH(QString, ordner);
    QFETCH(QString, erwartet);
    const QString name = archiv_standardname(QDate(2024, 2, 1));
    // Month and day are padded to two digits, so names sort by date.
    QCOMPARE(name, QString("Rudovavo20240201"));
    QCOMPARE(archiv_dateiname(ordner, name), erwartet);
}

void tst_archiv::zipendung_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<bool>("zip");
    QTest::newRow("klein") << "a/Rudovavo20240201.zip" << true;
    QTest::newRow("gross") << "a/SICHERUNG.ZIP" << true;
    QTest::newRow("gemischt") << "a/s.Zip" << true;
    QTest::newRow("7z") << "a/s.7z" << false;
    // Only the last extension counts, in any case, and the next row shows that the dot is
    // required.
    QTest::newRow("zip.bak") << "a/s.zip.bak" << false;
    QTest::newRow("ohne Punkt") << "a/sicherungzip" << false;
}

void tst_archiv::zipendung()
{
    QFETCH(QString, datei);
    QFETCH(bool, zip);
    QCOMPARE(ist_zipdatei(datei), zip);
}

void tst_archiv::sichern_und_wiederherstellen()
{
    TTestumgebung t;
    t.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'vorher', 1)");
    // Made beforehand because a backup doesn't create missing folders, as sichern_fehler shows.
    QDir(t.ordner()).mkdir("Backup");
    const QString zip = archiv_dateiname(archiv_sicherungsordner(t.ordner()), archiv_standardname(QDate(2026, 12, 16)));
    QVERIFY(datenbank_sichern(t.ordner(), zip).ok());

    // one entry under the database's own name, deflated
    int fehler = 0;
    zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &fehler);
    QVERIFY(za);
    QCOMPARE(zip_get_num_entries(za, 0), zip_int64_t(1));
    zip_stat_t info;
    QCOMPARE(zip_stat_index(za, 0, 0, &info), 0);
    QCOMPARE(QString(info.name), QString("Rudovavo.sqlite"));
    QCOMPARE(int(info.comp_method), ZIP_CM_DEFLATE);
    QVERIFY(info.comp_size < info.size);
    // Closes the archive without writing anything back.
    zip_discard(za);

    // Changed after the backup, so the name tells which state is being read: "vorher" from the
    // archive, "nachher" from the live database.
    t.sql("UPDATE Warteliste SET Name = 'nachher'");
    const QByteArray vorher = pruefsumme(t.ordner());
    QVERIFY(!wiederherstellung_wartet(t.ordner()));
    QVERIFY(datenbank_wiederherstellen(t.ordner(), zip).ok());
    // the live database is not touched until the next start
    QCOMPARE(pruefsumme(t.ordner()), vorher);
    QCOMPARE(t.wert("SELECT Name FROM Warteliste").toString(), QString("nachher"));
    QVERIFY(wiederherstellung_wartet(t.ordner()));

    // the next start
    datenbank_schliessen();
    QString grund;
    // Applied with the connection closed, as at program start.
    QVERIFY2(wiederherstellung_anwenden(t.ordner(), &grund), qPrintable(grund));
    QVERIFY(!wiederherstellung_wartet(t.ordner()));
    datenbank_oeffnen(t.ordner());
    QCOMPARE(t.wert("SELECT Name FROM Warteliste").toString(), QString("vorher"));
    QCOMPARE(t.wert("PRAGMA integrity_check").toString(), QString("ok"));
    // nothing waits any more: a further start changes nothing
    QVERIFY(wiederherstellung_anwenden(t.ordner()));
}

void tst_archiv::sichern_ersetzt_alte_sicherung()
{
    TTestumgebung t;
    const QString zip = archiv_dateiname(t.ordner(), QStringLiteral("s"));
    QFile alt(zip);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    // The old content is no ZIP, so the backup can succeed only by replacing the file, not by
    // adding to it.
    alt.write("alte Sicherung");
    alt.close();
    QVERIFY(datenbank_sichern(t.ordner(), zip).ok());
    int fehler = 0;
    // ZIP_CHECKCONS makes libzip compare the directory with the entries and refuse the archive if
    // they disagree.
    zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &fehler);
    QVERIFY(za);
    QCOMPARE(zip_get_num_entries(za, 0), zip_int64_t(1));
    zip_discard(za);
    // no temporary files are left beside it
    QCOMPARE(QDir(t.ordner()).entryList({"s.zip*"}, QDir::Files), QStringList({"s.zip"}));
}

void tst_archiv::sichern_fehler()
{
    TTestumgebung t;
    QCOMPARE(datenbank_sichern(t.ordner(), t.ordner() + "/fehlt/s.zip").grund, int(archiv_pfad_fehlt));
    // A refused backup must not create the folder on the way.
    QVERIFY(!QFileInfo::exists(t.ordner() + "/fehlt"));
    // a program folder without a database folder
    QTemporaryDir leer;
    QCOMPARE(datenbank_sichern(leer.path(), leer.filePath("s.zip")).grund, int(archiv_datenbank_fehlt));
    QVERIFY(!QFileInfo::exists(leer.filePath("s.zip")));
    QCOMPARE(archiv_meldungszeile(archiv_pfad_fehlt), 1);
    QCOMPARE(archiv_meldungszeile(archiv_datenbank_fehlt), 0);
}

void tst_archiv::vorpruefung_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<bool>("ohne_datenbankordner");
    QTest::addColumn<int>("grund");
    QTest::newRow("gibt es nicht") << "fehlt.zip" << false << int(archiv_datei_fehlt);
    QTest::newRow("leerer Name") << "" << false << int(archiv_datei_fehlt);
    QTest::newRow("andere Endung") << "s.7z" << false << int(archiv_keine_sicherung);
    QTest::newRow("ohne Datenbankordner") << "s.zip" << true << int(archiv_datenbankpfad_fehlt);
    QTest::newRow("kleine Endung") << "s.zip" << false << 0;
    QTest::newRow("grosse Endung") << "S.ZIP" << false << 0;
}

void tst_archiv::vorpruefung()
{
    QFETCH(QString, datei);
    QFETCH(bool, ohne_datenbankordner);
    QFETCH(int, grund);
    QTemporaryDir ordner;
    if (!ohne_datenbankordner)
        QDir(ordner.path()).mkdir("Rudovavo");
    // Empty files are enough: the precheck looks at path, extension and database folder, not at
    // the contents.
    for (const char* name : {"s.7z", "s.zip", "S.ZIP"}) {
        QFile f(ordner.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString pfad = datei.isEmpty() ? QString() : ordner.filePath(datei);
    QCOMPARE(wiederherstellung_vorpruefen(ordner.path(), pfad).grund, grund);
    // The restore itself must refuse for the same reason. Cases with 0 end here, since an empty
    // file could not be restored.
    if (grund != 0)
        QCOMPARE(datenbank_wiederherstellen(ordner.path(), pfad).grund, grund);
}

// Two kinds of refusal: archiv_fehler_entpacken when the archive can't be read,
// archiv_keine_sicherung when it can be read but its entries or its database are not acceptable.
void tst_archiv::wiederherstellung_verweigert_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("grund");
    QTest::newRow("abgeschnitten") << "abgeschnitten" << int(archiv_fehler_entpacken);
    QTest::newRow("kein ZIP") << "kein zip" << int(archiv_fehler_entpacken);
    QTest::newRow("verfälschte Daten") << "verfaelscht" << int(archiv_fehler_entpacken);
    QTest::newRow("Elternpfad") << "elternpfad" << int(archiv_keine_sicherung);
    QTest::newRow("Elternpfad mit Backslash") << "elternpfad backslash" << int(archiv_keine_sicherung);
    QTest::newRow("absoluter Pfad") << "absolut" << int(archiv_keine_sicherung);
    QTest::newRow("Laufwerk") << "laufwerk" << int(archiv_keine_sicherung);
    QTest::newRow("Verweis") << "verweis" << int(archiv_keine_sicherung);
    QTest::newRow("keine Datenbank") << "keine datenbank" << int(archiv_keine_sicherung);
    QTest::newRow("fremde SQLite-Datei") << "fremde datenbank" << int(archiv_keine_sicherung);
    QTest::newRow("neuere Version") << "neuere version" << int(archiv_keine_sicherung);
    QTest::newRow("ohne Datenbank") << "ohne datenbank" << int(archiv_keine_sicherung);
    QTest::newRow("beschädigt") << "beschaedigt" << int(archiv_keine_sicherung);
}

void tst_archiv::wiederherstellung_verweigert()
{
    QFETCH(QString, fall);
    QFETCH(int, grund);
    TTestumgebung t;
    t.sql("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) VALUES ('Pool', -1, 'live', 1)");
    QTemporaryDir arbeit;
    const QString zip = arbeit.filePath("Rudovavo20261216.zip");
    // A valid database of the current version. Put beside a forbidden entry, it makes sure that
    // the refusal comes from that entry alone.
    const QByteArray gut = datenbank_mit_version(arbeit.path(), schemaversion_aktuell());
    QVERIFY(!gut.isEmpty());

    if (fall == "abgeschnitten") {
        QVERIFY(datenbank_sichern(t.ordner(), zip).ok());
        QByteArray inhalt = datei_lesen(zip);
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Half the file is gone, and with it the ZIP directory, which stands at the end.
        f.write(inhalt.left(inhalt.size() / 2));
    } else if (fall == "verfaelscht") {
        QVERIFY(datenbank_sichern(t.ordner(), zip).ok());
        QByteArray inhalt = datei_lesen(zip);
        // XOR with a nonzero value changes each of the 64 bytes. They lie a third of the way in,
        // within the packed data, so the directory still reads and the error shows only on
        // unpacking.
        for (int i = inhalt.size() / 3; i < inhalt.size() / 3 + 64; ++i)
            inhalt[i] = char(inhalt[i] ^ 0x55);
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    } else if (fall == "kein zip") {
        QFile f(zip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Das ist kein Archiv.\n");
    } else if (fall == "elternpfad") {
        // The bad entry follows a good one, so checking only the first entry, or only the
        // database, would not be enough.
        zip_schreiben(zip, {{"Rudovavo.sqlite", gut}, {"../x", "boese"}});
    } else if (fall == "elternpfad backslash") {
        zip_schreiben(zip, {{"Rudovavo.sqlite", gut}, {"a\\..\\..\\x", "boese"}});
    } else if (fall == "absolut") {
        zip_schreiben(zip, {{"Rudovavo.sqlite", gut}, {arbeit.filePath("x"), "boese"}});
    } else if (fall == "laufwerk") {
        zip_schreiben(zip, {{"Rudovavo.sqlite", gut}, {"C:x", "boese"}});
    } else if (fall == "verweis") {
        zip_schreiben(zip, {{"Rudovavo.sqlite", gut}, {"ziel", "/etc/passwd"}}, "ziel");
    } else if (fall == "keine datenbank") {
        zip_schreiben(zip, {{"Rudovavo.sqlite", QByteArray(70000, 'x')}});
    } else if (fall == "fremde datenbank") {
        zip_schreiben(zip, {{"Rudovavo.sqlite", datenbank_mit_version(arbeit.path(), 0)}});
    } else if (fall == "neuere version") {
        // One above the current schema version, which this program can't know how to read.
        zip_schreiben(zip, {{"Rudovavo.sqlite", datenbank_mit_version(arbeit.path(), schemaversion_aktuell() + 1)}});
    } else if (fall == "ohne datenbank") {
        // The contents are valid, but no entry has the name the database needs.
        zip_schreiben(zip, {{"Artikeln.db", gut}});
    } else if (fall == "beschaedigt") {
        // The header also holds the schema version, so the file still passes as a database of this
        // program and the damage has to be found further in.
        QByteArray kaputt = gut;
        // overwrite the middle pages (keep the header, so it still opens)
        for (int i = 4096 * 2; i < kaputt.size() - 4096; ++i)
            kaputt[i] = char(0x5a);
        zip_schreiben(zip, {{"Rudovavo.sqlite", kaputt}});
    }

    // Taken after the archive is built, because two cases back up the live database first.
    const QByteArray vorher = pruefsumme(t.ordner());
    const QStringList dateien_vorher = QDir(t.ordner() + "/Rudovavo").entryList(QDir::Files);
    const TErgebnis e = datenbank_wiederherstellen(t.ordner(), zip);
    QCOMPARE(e.grund, grund);
    QCOMPARE(pruefsumme(t.ordner()), vorher);
    // The same file names as before means that a refused restore leaves no half-finished copy
    // behind.
    QCOMPARE(QDir(t.ordner() + "/Rudovavo").entryList(QDir::Files), dateien_vorher);
    QVERIFY(!wiederherstellung_wartet(t.ordner()));
    // The absolute entry points to exactly this path; the next line looks for a stray file in the
    // program folder.
    QVERIFY(!QFileInfo::exists(arbeit.filePath("x")));
    QVERIFY(!QFileInfo::exists(t.ordner() + "/x"));
    QCOMPARE(t.wert("SELECT Name FROM Warteliste").toString(), QString("live"));
}

void tst_archiv::sicherung_waehrend_schreiben()
{
    TTestumgebung t;
    TSchreiber schreiber(live_datei(t.ordner()));
    schreiber.start();
    // Waits for more than 20 bills, so the first backup already meets a running writer and a
    // filled table.
    QTRY_VERIFY(schreiber.geschrieben > 20);
    QStringList archive;
    for (int i = 0; i < 5; ++i) {
        const QString zip = archiv_dateiname(t.ordner(), QStringLiteral("s%1").arg(i));
        const TErgebnis e = datenbank_sichern(t.ordner(), zip);
        QVERIFY2(e.ok(), qPrintable(e.datum(0)));
        archive << zip;
        // Gives the writer time to add bills between two backups, so the archives differ.
        QTest::qWait(20);
    }
    schreiber.halt = true;
    // Must come before fehler and the final count are read.
    QVERIFY(schreiber.wait(10000));
    QVERIFY2(schreiber.fehler.isEmpty(), qPrintable(schreiber.fehler));
    const int gesamt = schreiber.geschrieben;

    for (const QString& zip : archive) {
        // Each round replaces the database with another archive. The archives lie outside the
        // database folder, so the later ones are still there.
        const TErgebnis e = datenbank_wiederherstellen(t.ordner(), zip);
        QVERIFY2(e.ok(), qPrintable(e.datum(0)));
        datenbank_schliessen();
        QVERIFY(wiederherstellung_anwenden(t.ordner()));
        datenbank_oeffnen(t.ordner());
        QCOMPARE(t.wert("PRAGMA integrity_check").toString(), QString("ok"));
        // every bill with all of its rows: no transaction was cut in half
        const int rechnungen = t.wert("SELECT COUNT(*) FROM Tischabrechnung").toInt();
        // A backup can't hold more bills than were committed by the end, and the wait above rules
        // out an empty one.
        QVERIFY(rechnungen > 0 && rechnungen <= gesamt);
        QCOMPARE(t.wert("SELECT COUNT(*) FROM Detailsspieler").toInt(), 3 * rechnungen);
        QCOMPARE(t.wert("SELECT COUNT(*) FROM Detailartikel").toInt(), rechnungen);
        // Equal totals could hide one bill without an article and another with two, so each bill
        // is checked by itself.
        QCOMPARE(t.wert("SELECT COUNT(*) FROM Tischabrechnung a WHERE NOT EXISTS "
                        "(SELECT 1 FROM Detailartikel d WHERE d.Detailfolge = a.Detailfolge)")
                     .toInt(),
                 0);
    }
}

void tst_archiv::fortschritt()
{
    TTestumgebung t;
    // a database of a few hundred kilobytes
    t.sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
          "INSERT INTO Protokoll (Angestellter, Tisch, Fenster, Aktion, Zeit) "
          "SELECT 'Anna', i % 20, 'frm_test', hex(randomblob(40)), i FROM n");
    const QString zip = archiv_dateiname(t.ordner(), QStringLiteral("gross"));
    QStringList dateien;
    qint64 groesse = 0;
    int schritte = 0;
    TArchivfortschritt f;
    // Runs at the start of each file and resets the counter, so groesse and schritte describe the
    // latest file, first for the backup and later for the restore.
    f.datei_beginnt = [&](const QString& d, qint64 g) {
        dateien << d;
        groesse = g;
        schritte = 0;
    };
    f.schritt = [&] { ++schritte; };
    QVERIFY(datenbank_sichern(t.ordner(), zip, f).ok());
    QCOMPARE(dateien, QStringList({"Rudovavo.sqlite"}));
    // With only a block or two the limits below would say little.
    QVERIFY(groesse > 4 * archiv_blockgroesse);
    // For a size of 10.5 blocks a backup may report 9 or 10 steps: the part block at the end
    // doesn't count, and one step fewer is tolerated.
    QVERIFY(schritte >= int(groesse / archiv_blockgroesse) - 1);
    QVERIFY(schritte <= int(groesse / archiv_blockgroesse));

    dateien.clear();
    QVERIFY(datenbank_wiederherstellen(t.ordner(), zip, f).ok());
    QCOMPARE(dateien, QStringList({"Rudovavo.sqlite"}));
    // Restoring counts the part block too, so the division rounds up: 10.5 blocks give 11 steps,
    // exactly 10 give 10.
    QCOMPARE(schritte, int((groesse + archiv_blockgroesse - 1) / archiv_blockgroesse));
}

void tst_archiv::loeschen()
{
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("s.zip");
    // Deleting a missing file is reported with its own reason, different from the
    // archiv_datei_fehlt of a restore.
    QCOMPARE(sicherung_loeschen(datei).grund, int(archiv_datei_existiert_nicht));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(sicherung_loeschen(datei).ok());
    QVERIFY(!QFileInfo::exists(datei));
}

QTEST_GUILESS_MAIN(tst_archiv)
#include "tst_archiv.moc"
