/*
 * Saves the database as a zip archive and brings it back in two stages. A backup takes a snapshot
 * into a temporary folder and packs that, so the live file itself is never zipped. A restore
 * checks the archive, unpacks the database under a check name in the database folder, tests it
 * there and renames it to the waiting name. wiederherstellung_anwenden later moves the waiting
 * file over the live one, and has to run while no connection has the live database open. The work
 * with libzip runs inside mit_spaeter_bibliothek, and failures come back as a TErgebnis with a
 * reason code and, where there is one, a text.
 */
#include "core/archiv.h"
#include "core/spaetbibliothek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

namespace {
// The restored database waits under this name beside the live one until the next start.
QString wartende_datei(const QString& dbordner)
{
    return QDir(dbordner).filePath(datenbankdatei + QStringLiteral(".wiederhergestellt"));
}
// Where a restore puts the database while it checks it.
QString pruefdatei(const QString& dbordner)
{
    return QDir(dbordner).filePath(datenbankdatei + QStringLiteral(".pruefung"));
}

// A file that is not there only makes QFile::remove return false, which is ignored, so this works
// both before a restore and after a failed one.
void sqlite_dateien_entfernen(const QString& datei)
{
    for (const char* endung : {"", "-wal", "-shm", "-journal"})
        QFile::remove(datei + QLatin1String(endung));
}

// Both names must lie on the same file system, or the rename fails; the callers here stay within
// the database folder. The error_code overload reports failure without throwing, and fehler may be
// null.
bool umbenennen(const QString& von, const QString& nach, QString* fehler)
{
    // rename(2) replaces the target in one step
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(von).toStdString(), QFile::encodeName(nach).toStdString(), ec);
    if (ec && fehler)
        *fehler = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

QString zipfehler(zip_error_t* e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString zipfehler(zip_t* za)
{
    return zipfehler(zip_get_error(za));
}

// Entry names must stay inside the database folder: no absolute paths, no
// drive letters, no "..", nothing that is not a plain file name below it.
bool eintragsname_sicher(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    // Backslashes count as separators on every platform, so "a\..\b" splits into "a", "..", "b"
    // and is refused, while "a..b" is one part and passes.
    const QStringList teile = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& teil : teile)
        if (teil == QLatin1String(".."))
            return false;
    return true;
}

bool ist_verweis(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attribute = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attribute) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // For entries made on Unix the upper 16 bits hold the file mode. A link with mode 0120777
    // gives 0120000 after the mask, which is S_IFLNK; a plain file with 0100644 gives 0100000.
    return ((attribute >> 16) & S_IFMT) == S_IFLNK;
}

// State handed to the libzip callback as a bare pointer. It and the TArchivfortschritt it points
// to must live until zip_close has returned. gemeldet counts the bytes already announced and grows
// in whole blocks.
struct TZipFortschritt
{
    const TArchivfortschritt* fortschritt;
    qint64 groesse;
    qint64 gemeldet = 0;
};

void zip_fortschritt(zip_t*, double anteil, void* zustand)
{
    auto* z = static_cast<TZipFortschritt*>(zustand);
    const qint64 fertig = qint64(anteil * double(z->groesse));
    // libzip reports a share from 0 to 1, the caller expects one step per block. With a size of
    // ten blocks, a share of 0.35 makes fertig three and a half blocks, so three steps have been
    // announced; at 0.5 two more follow. One call may have to announce several blocks, hence the
    // loop. A last part shorter than a block gets no step.
    while (z->gemeldet + archiv_blockgroesse <= fertig) {
        z->gemeldet += archiv_blockgroesse;
        if (z->fortschritt->schritt)
            z->fortschritt->schritt();
    }
}

// Owns an open archive. Unless schliessen succeeded, the destructor discards it, so each early
// return in the backup drops the changes and leaves the target file as it was.
class TZip
{
public:
    explicit TZip(zip_t* za) : m_za(za) {}
    ~TZip()
    {
        if (m_za)
            zip_discard(m_za);
    }
    zip_t* get() const { return m_za; }
    // zip_close: on success the archive is written and released
    bool schliessen()
    {
        // A failed zip_close does not free the archive. m_za stays set, so the caller can still
        // read the error from it and the destructor still releases it.
        if (zip_close(m_za) != 0)
            return false;
        m_za = nullptr;
        return true;
    }
    // A copy would discard the same handle a second time.
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;

private:
    zip_t* m_za;
};

// Opens the file under its own connection and checks that it is a sound
// database of this program. Empty when it is, else why not. Leaves it as a
// database with a rollback journal, so no journal files go with it.
QString datenbank_pruefen(const QString& datei)
{
    // The random part keeps this connection from replacing another one registered under the same
    // name.
    const QString name = QStringLiteral("archivpruefung_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString grund;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(datei);
        if (!db.open()) {
            grund = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                grund = q.lastError().text();
            } else {
                // A sound database answers with the single row "ok"; otherwise each row names a
                // problem, and the first five go into the reason.
                QStringList meldungen;
                while (q.next())
                    meldungen << q.value(0).toString();
                if (meldungen != QStringList{QStringLiteral("ok")})
                    grund = QStringLiteral("integrity_check: ") + meldungen.mid(0, 5).join(QLatin1Char('\n'));
            }
            if (grund.isEmpty()) {
                if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
                    grund = q.lastError().text();
                } else {
                    const int version = q.value(0).toInt();
                    // SQLite reports 0 when user_version was never set, so a foreign database
                    // usually fails here. Older schemas pass: if schemaversion_aktuell() were 7,
                    // versions 1 to 7 would be accepted and 8 refused.
                    if (version < 1 || version > schemaversion_aktuell())
                        grund = QStringLiteral("schema version %1").arg(version);
                }
            }
            if (grund.isEmpty()) {
                const QStringList vorhanden = db.tables();
                for (const QString& tabelle : alle_tabellen())
                    if (!vorhanden.contains(tabelle)) {
                        grund = QStringLiteral("table %1 missing").arg(tabelle);
                        break;
                    }
            }
            if (grund.isEmpty() && !q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
                grund = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    // The connection may only be removed once no QSqlDatabase or QSqlQuery uses it any more, which
    // is why both live in the inner block.
    QSqlDatabase::removeDatabase(name);
    return grund;
}
}

QString archiv_standardname(const QDate& datum)
{
    // With the year first and fixed widths, names sort by day. Two backups of one day get the same
    // name, so in the same folder the later one replaces the earlier.
    return QStringLiteral("Rudovavo") + datum.toString(QStringLiteral("yyyyMMdd"));
}

// Expects the name without its extension: "x.zip" would become "x.zip.zip". A folder that already
// ends in either kind of slash gets no second one.
QString archiv_dateiname(const QString& ordner, const QString& name)
{
    QString pfad = ordner;
    if (!pfad.endsWith(QLatin1Char('/')) && !pfad.endsWith(QLatin1Char('\\')))
        pfad += QLatin1Char('/');
    return pfad + name + QStringLiteral(".zip");
}

// Looks at the name alone; whether the content is an archive only shows when libzip opens it.
bool ist_zipdatei(const QString& datei)
{
    return datei.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

QString archiv_datenbankordner(const QString& programmordner)
{
    return QDir(programmordner).filePath(datenbankordner);
}

QString archiv_sicherungsordner(const QString& programmordner)
{
    return QDir(programmordner).filePath(QStringLiteral("Backup"));
}

namespace {
TErgebnis mit_zip_sichern(const QString& programmordner, const QString& zipdatei,
                          const TArchivfortschritt& fortschritt, QSqlDatabase db)
{
    if (!QFileInfo(archiv_datenbankordner(programmordner)).isDir())
        return TErgebnis::fehler(archiv_datenbank_fehlt);
    if (!QFileInfo(QFileInfo(zipdatei).absolutePath()).isDir())
        return TErgebnis::fehler(archiv_pfad_fehlt);
    if (!db.isOpen())
        return TErgebnis::fehler(archiv_datenbank_fehlt);

    // The snapshot: one read transaction, so a write running now is either in it or not.
    QTemporaryDir arbeitsordner;
    if (!arbeitsordner.isValid())
        return TErgebnis::fehler(archiv_fehler_sichern, {arbeitsordner.errorString()});
    const QString abbild = arbeitsordner.filePath(datenbankdatei);
    {
        // VACUUM fails inside an open transaction, so the caller must not have one on db. The
        // target must not exist yet or must be empty, which the new temporary folder ensures. The
        // block ends the query before the snapshot is packed.
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("VACUUM INTO :ziel")))
            return TErgebnis::fehler(archiv_fehler_sichern, {q.lastError().text()});
        q.bindValue(QStringLiteral(":ziel"), abbild);
        if (!q.exec())
            return TErgebnis::fehler(archiv_fehler_sichern, {q.lastError().text()});
    }
    const qint64 groesse = QFileInfo(abbild).size();

    // libzip writes a temporary file and renames it over the target only when
    // the archive is complete, so a failed save leaves an older archive intact.
    int fehlernummer = 0;
    // ZIP_TRUNCATE ignores what an existing archive holds, so the result contains just the
    // database entry.
    TZip za(zip_open(QFile::encodeName(zipdatei).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehlernummer));
    if (!za.get()) {
        zip_error_t e;
        zip_error_init_with_code(&e, fehlernummer);
        // The text belongs to the error object, so it is copied before zip_error_fini releases it.
        const QString text = zipfehler(&e);
        zip_error_fini(&e);
        return TErgebnis::fehler(archiv_fehler_sichern, {text});
    }
    // This only notes the file name; libzip reads the snapshot during zip_close. arbeitsordner,
    // which deletes its content when it goes out of scope, must therefore outlive the close.
    zip_source_t* quelle = zip_source_file(za.get(), QFile::encodeName(abbild).constData(), 0, -1);
    if (!quelle)
        return TErgebnis::fehler(archiv_fehler_sichern, {zipfehler(za.get())});
    const zip_int64_t index = zip_file_add(za.get(), datenbankdatei.toUtf8().constData(), quelle,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // Only a successful zip_file_add hands the source over to the archive. After a failure it is
    // still ours to free, whereas freeing it after success would release it twice.
    if (index < 0) {
        zip_source_free(quelle);
        return TErgebnis::fehler(archiv_fehler_sichern, {zipfehler(za.get())});
    }
    if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0)
        return TErgebnis::fehler(archiv_fehler_sichern, {zipfehler(za.get())});

    TZipFortschritt zustand{&fortschritt, groesse};
    // 0.001 limits the calls to about one per thousandth of the work. In a large database that can
    // be more than one block, which zip_fortschritt makes up for.
    zip_register_progress_callback_with_state(za.get(), 0.001, zip_fortschritt, nullptr, &zustand);
    if (fortschritt.datei_beginnt)
        fortschritt.datei_beginnt(datenbankdatei, groesse);
    // The compressing and writing happen here, so this is where the progress steps arrive and
    // where a full disk shows up.
    if (!za.schliessen())
        return TErgebnis::fehler(archiv_fehler_sichern, {zipfehler(za.get())});
    return TErgebnis::erfolg();
}
}

TErgebnis datenbank_sichern(const QString& programmordner, const QString& zipdatei,
                            const TArchivfortschritt& fortschritt, QSqlDatabase db)
{
    // The second function turns a plain reason text into the same archiv_fehler_sichern that a
    // failed save gives, so callers have one kind of failure to handle.
    return mit_spaeter_bibliothek([&] { return mit_zip_sichern(programmordner, zipdatei, fortschritt, db); },
                                  [](const char* grund) {
                                      return TErgebnis::fehler(archiv_fehler_sichern, {QString::fromLocal8Bit(grund)});
                                  });
}

// Quick checks that do not open the archive. The restore repeats them itself, so calling this
// beforehand is optional and a file that vanished in between is still noticed.
TErgebnis wiederherstellung_vorpruefen(const QString& programmordner, const QString& zipdatei)
{
    if (zipdatei.isEmpty() || !QFileInfo(zipdatei).isFile())
        return TErgebnis::fehler(archiv_datei_fehlt);
    if (!ist_zipdatei(zipdatei))
        return TErgebnis::fehler(archiv_keine_sicherung);
    if (!QFileInfo(archiv_datenbankordner(programmordner)).isDir())
        return TErgebnis::fehler(archiv_datenbankpfad_fehlt);
    return TErgebnis::erfolg();
}

namespace {
TErgebnis mit_zip_wiederherstellen(const QString& programmordner, const QString& zipdatei,
                                   const TArchivfortschritt& fortschritt)
{
    if (TErgebnis e = wiederherstellung_vorpruefen(programmordner, zipdatei); !e)
        return e;
    const QString dbordner = archiv_datenbankordner(programmordner);

    int fehlernummer = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so a damaged archive can be refused already
    // on opening. Because of ZIP_RDONLY, discarding it later changes nothing.
    TZip za(zip_open(QFile::encodeName(zipdatei).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &fehlernummer));
    if (!za.get()) {
        zip_error_t e;
        zip_error_init_with_code(&e, fehlernummer);
        const QString text = zipfehler(&e);
        zip_error_fini(&e);
        return TErgebnis::fehler(archiv_fehler_entpacken, {text});
    }

    // The whole archive is checked before anything is written.
    const zip_int64_t anzahl = zip_get_num_entries(za.get(), 0);
    zip_int64_t datenbank = -1;
    // One bad entry refuses the whole archive, although only the database entry is unpacked. Other
    // acceptable entries are ignored. The name must match datenbankdatei exactly, including case,
    // so a copy in a subfolder does not count.
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        const char* roh = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!roh)
            return TErgebnis::fehler(archiv_fehler_entpacken, {zipfehler(za.get())});
        const QString name = QString::fromUtf8(roh);
        if (!eintragsname_sicher(name) || ist_verweis(za.get(), zip_uint64_t(i)))
            return TErgebnis::fehler(archiv_keine_sicherung, {name});
        if (name == datenbankdatei)
            datenbank = i;
    }
    if (datenbank < 0)
        return TErgebnis::fehler(archiv_keine_sicherung, {datenbankdatei});

    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(za.get(), zip_uint64_t(datenbank), 0, &info) != 0)
        return TErgebnis::fehler(archiv_fehler_entpacken, {zipfehler(za.get())});
    // Without a recorded size this is 0, and the comparison after reading then refuses any entry
    // that has content.
    const qint64 groesse = (info.valid & ZIP_STAT_SIZE) ? qint64(info.size) : 0;

    const QString pruef = pruefdatei(dbordner);
    // An interrupted restore may have left files behind. An old journal beside the newly unpacked
    // database could be applied to it by SQLite when it is opened for the check.
    sqlite_dateien_entfernen(pruef);
    auto aufraeumen = [&pruef] { sqlite_dateien_entfernen(pruef); };

    if (fortschritt.datei_beginnt)
        fortschritt.datei_beginnt(datenbankdatei, groesse);
    {
        zip_file_t* eintrag = zip_fopen_index(za.get(), zip_uint64_t(datenbank), 0);
        if (!eintrag)
            return TErgebnis::fehler(archiv_fehler_entpacken, {zipfehler(za.get())});
        QFile ziel(pruef);
        if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(eintrag);
            return TErgebnis::fehler(archiv_fehler_entpacken, {ziel.errorString()});
        }
        QByteArray puffer(int(archiv_blockgroesse), Qt::Uninitialized);
        qint64 gelesen = 0;
        QString fehler;
        for (;;) {
            const zip_int64_t n = zip_fread(eintrag, puffer.data(), zip_uint64_t(puffer.size()));
            if (n < 0) {
                fehler = zipfehler(zip_file_get_error(eintrag));
                break;
            }
            if (n == 0)
                break;
            // A short write counts as a failure too. Each chunk that was written gives one step,
            // including a last one smaller than a block, unlike in the backup.
            if (ziel.write(puffer.constData(), n) != n) {
                fehler = ziel.errorString();
                break;
            }
            gelesen += n;
            if (fortschritt.schritt)
                fortschritt.schritt();
        }
        zip_fclose(eintrag);
        // Catches an entry that ends early: with 8192 bytes recorded and 4096 read, the text ends
        // in "4096 / 8192 bytes".
        if (fehler.isEmpty() && gelesen != groesse)
            fehler = QStringLiteral("%1: %2 / %3 bytes").arg(datenbankdatei).arg(gelesen).arg(groesse);
        // QFile buffers its writes and close() returns no result, so flushing first is what brings
        // a late write error to light.
        if (fehler.isEmpty() && !ziel.flush())
            fehler = ziel.errorString();
        // Closed before the file is removed or opened by SQLite, since Windows does not let an
        // open file be deleted this way.
        ziel.close();
        if (!fehler.isEmpty()) {
            aufraeumen();
            return TErgebnis::fehler(archiv_fehler_entpacken, {fehler});
        }
    }

    if (const QString grund = datenbank_pruefen(pruef); !grund.isEmpty()) {
        aufraeumen();
        return TErgebnis::fehler(archiv_keine_sicherung, {grund});
    }
    QString fehler;
    // Replaces a restore that was already waiting, so the latest one wins. Success means only that
    // the database is waiting; the live one has not been touched.
    if (!umbenennen(pruef, wartende_datei(dbordner), &fehler)) {
        aufraeumen();
        return TErgebnis::fehler(archiv_fehler_entpacken, {fehler});
    }
    return TErgebnis::erfolg();
}
}

TErgebnis datenbank_wiederherstellen(const QString& programmordner, const QString& zipdatei,
                                     const TArchivfortschritt& fortschritt)
{
    return mit_spaeter_bibliothek([&] { return mit_zip_wiederherstellen(programmordner, zipdatei, fortschritt); },
                                  [](const char* grund) {
                                      return TErgebnis::fehler(archiv_fehler_entpacken, {QString::fromLocal8Bit(grund)});
                                  });
}

bool wiederherstellung_wartet(const QString& programmordner)
{
    return QFileInfo::exists(wartende_datei(archiv_datenbankordner(programmordner)));
}

// Returns true when nothing is waiting as well as after a successful move. On false the waiting
// file is still there, so a later call tries again.
bool wiederherstellung_anwenden(const QString& programmordner, QString* fehler)
{
    const QString dbordner = archiv_datenbankordner(programmordner);
    const QString wartend = wartende_datei(dbordner);
    if (!QFileInfo::exists(wartend))
        return true;
    const QString live = QDir(dbordner).filePath(datenbankdatei);
    if (QFileInfo::exists(live)) {
        // Bring what the old database still holds in its journal home first, so
        // removing the journal files loses nothing should the move below fail.
        const QString name = QStringLiteral("archivstart_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // Failing to open the old database does not stop the restore, as that file is about to
            // be replaced. As in datenbank_pruefen, the block ends the connection's use before it
            // is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(live);
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // A journal of the old database must never be replayed into the restored one.
    for (const char* endung : {"-wal", "-shm", "-journal"}) {
        const QString datei = live + QLatin1String(endung);
        if (QFileInfo::exists(datei) && !QFile::remove(datei)) {
            if (fehler)
                *fehler = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(datei), QFile(datei).errorString());
            return false;
        }
    }
    QString grund;
    // Success also removes the waiting name, so the next start finds nothing to apply.
    if (!umbenennen(wartend, live, &grund)) {
        if (fehler)
            *fehler = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(wartend), grund);
        return false;
    }
    return true;
}

TErgebnis sicherung_loeschen(const QString& datei)
{
    // isFile is false for a folder, so a folder gets the same answer as a missing file.
    if (datei.isEmpty() || !QFileInfo(datei).isFile())
        return TErgebnis::fehler(archiv_datei_existiert_nicht);
    QFile f(datei);
    if (!f.remove())
        return TErgebnis::fehler(archiv_loeschen_fehlgeschlagen, {f.errorString()});
    return TErgebnis::erfolg();
}
