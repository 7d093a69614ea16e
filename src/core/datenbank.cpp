#include "core/datenbank.h"
#include "core/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {
// Each step brings the schema from version i to i + 1, inside one transaction.
using TMigration = std::function<void(QSqlDatabase&)>;

void sql_ausfuehren(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw TDatenbankfehler(QStringLiteral("%1\n%2").arg(q.lastError().text(), sql.left(200)));
}

const std::vector<TMigration>& migrationen()
{
    static const std::vector<TMigration> schritte{
        // 0 -> 1: a new installation
        [](QSqlDatabase& db) {
            for (const QString& sql : schema_anlegen_sql())
                sql_ausfuehren(db, sql);
            grunddaten_einfuegen(db);
        },
    };
    return schritte;
}

QString dateiname(const QString& programmordner)
{
    return QDir(QDir(programmordner).filePath(datenbankordner)).filePath(datenbankdatei);
}

// Write access as the running program has it (the effective user).
bool schreibbar(const QString& pfad)
{
    return ::euidaccess(QFile::encodeName(pfad).constData(), W_OK) == 0;
}

QString nativ(const QString& pfad)
{
    return QDir::toNativeSeparators(pfad);
}

// The tables and fields this build expects, as a fresh installation has them:
// every migration run on an empty database in memory.
const QHash<QString, QStringList>& erwartete_felder()
{
    static const QHash<QString, QStringList> felder = [] {
        QHash<QString, QStringList> r;
        const QString name = QStringLiteral("cuebrix_vorlage");
        {
            QSqlDatabase vorlage = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            vorlage.setDatabaseName(QStringLiteral(":memory:"));
            if (vorlage.open()) {
                for (const TMigration& m : migrationen())
                    m(vorlage);
                for (const QString& tabelle : vorlage.tables()) {
                    const QSqlRecord satz = vorlage.record(tabelle);
                    QStringList f;
                    for (int i = 0; i < satz.count(); ++i)
                        f << satz.fieldName(i);
                    r.insert(tabelle, f);
                }
                vorlage.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return r;
    }();
    return felder;
}

// The stamp of a file this build has checked whole: a hash of what this build
// expects (tables, fields, indexes, version) and of the file's schema counter,
// which the engine moves on every change of a table, field or index. Kept in
// the file's header (the application id, no table of its own), so a copied or
// restored file carries it, and any later change to its schema voids it.
qint32 pruefstempel(QSqlDatabase& db)
{
    static const QByteArray bauweise = [] {
        QByteArray b = QByteArray::number(int(migrationen().size()));
        for (const QString& sql : schema_anlegen_sql() + indizes_sql() + alle_tabellen())
            b += '\n' + sql.toUtf8();
        return b;
    }();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA schema_version")) || !q.next())
        return 0;
    const QByteArray eingabe = bauweise + '|' + q.value(0).toByteArray();
    const QByteArray h = QCryptographicHash::hash(eingabe, QCryptographicHash::Sha1);
    qint32 stempel = 0;
    std::memcpy(&stempel, h.constData(), sizeof stempel);
    return stempel == 0 ? 1 : stempel;
}

qint32 stempel_lesen(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA application_id")) && q.next() ? q.value(0).toInt() : 0;
}

int version_lesen(QSqlDatabase& db, const QString& datei)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        throw TDatenbankfehler(QStringLiteral("Die Datenbank \"%1\" ist keine gültige Datenbank.\n"
                                              "The database \"%1\" is not a valid database.\n%2")
                                   .arg(QDir::toNativeSeparators(datei), q.lastError().text()));
    return q.value(0).toInt();
}
}

int schemaversion_aktuell()
{
    return int(migrationen().size());
}

QStringList alle_tabellen()
{
    return {"Tische", "Tischfarben", "Tischspieler", "Tischspielertemporaer", "Warteliste", "Tischstat",
            "Stundensatz", "Spielsatz", "Preisprofil", "Monatsrabatt", "Artikelgruppen", "Artikeln",
            "Artikelpositionen", "Artikelpositionentemporaer", "Inventar", "Barverkaeufe", "Tischabrechnung",
            "Detailsspieler", "Detailartikel", "Artikelgruppensumme", "Mitglieder", "Mitgliedertemp",
            "Postleitzahlen", "Laender", "Rechte", "Kartenleser", "Mitarbeiter", "MitarbeiterAbrechnung",
            "Kennzahlen", "Protokoll", "Schaltplan"};
}

QSqlDatabase datenbank_oeffnen(const QString& programmordner, const QString& name)
{
    const QString datei = dateiname(programmordner);
    const QString ordner = QFileInfo(datei).absolutePath();
    if (!QDir().mkpath(ordner))
        throw TDatenbankfehler(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.\n"
                                              "The folder \"%1\" cannot be created.")
                                   .arg(QDir::toNativeSeparators(ordner)));
    if (QFileInfo::exists(datei) && !QFileInfo(datei).isReadable())
        throw TDatenbankfehler(QStringLiteral("Die Datenbank \"%1\" kann nicht gelesen werden.\n"
                                              "The database \"%1\" cannot be read.")
                                   .arg(QDir::toNativeSeparators(datei)));
    // A file or folder without write access is no damaged database: say so,
    // so that nobody throws a good file away.
    if (QFileInfo::exists(datei) && !schreibbar(datei))
        throw TDatenbankfehler(QStringLiteral("Die Datenbank \"%1\" ist schreibgeschützt. Bitte die Schreibrechte "
                                              "für diese Datei herstellen.\n"
                                              "The database \"%1\" is read-only. Please give write access to this file.")
                                   .arg(nativ(datei)));
    if (!schreibbar(ordner))
        throw TDatenbankfehler(QStringLiteral("Der Ordner \"%1\" der Datenbank ist schreibgeschützt. Bitte die "
                                              "Schreibrechte für diesen Ordner herstellen.\n"
                                              "The folder \"%1\" of the database is read-only. Please give write "
                                              "access to this folder.")
                                   .arg(nativ(ordner)));

    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(datei);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw TDatenbankfehler(QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden.\n"
                                              "The database \"%1\" cannot be opened.\n%2")
                                   .arg(QDir::toNativeSeparators(datei), db.lastError().text()));

    int version = version_lesen(db, datei);
    sql_ausfuehren(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    sql_ausfuehren(db, QStringLiteral("PRAGMA synchronous=FULL"));

    const int ziel = schemaversion_aktuell();
    // Only an empty file becomes a new installation: another program's
    // database placed here is refused, not extended with our tables.
    if (version == 0 && !db.tables().isEmpty())
        throw TDatenbankfehler(QStringLiteral("Die Datei \"%1\" ist keine Cuebrix-Datenbank (sie enthält bereits "
                                              "andere Tabellen, z. B. \"%2\"). Sie wird nicht verändert.\n"
                                              "The file \"%1\" is no Cuebrix database (it holds other tables, such "
                                              "as \"%2\"). It is left unchanged.")
                                   .arg(nativ(datei), db.tables().value(0)));
    if (version > ziel)
        throw TDatenbankfehler(QStringLiteral("Die Datenbank \"%1\" stammt von einer neueren Programmversion (%2).\n"
                                              "The database \"%1\" was written by a newer version (%2).")
                                   .arg(QDir::toNativeSeparators(datei))
                                   .arg(version));
    while (version < ziel) {
        if (!db.transaction())
            throw TDatenbankfehler(db.lastError().text());
        try {
            migrationen()[size_t(version)](db);
            sql_ausfuehren(db, QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit())
            throw TDatenbankfehler(db.lastError().text());
        ++version;
    }

    // Checked whole by this build and unchanged since: the checks below would find what they found then.
    if (version == ziel && stempel_lesen(db) == pruefstempel(db))
        return db;

    const QStringList vorhanden = db.tables();
    for (const QString& tabelle : alle_tabellen())
        if (!vorhanden.contains(tabelle))
            throw TDatenbankfehler(QStringLiteral("In der Datenbank \"%1\" fehlt die Tabelle \"%2\".\n"
                                                  "The table \"%2\" is missing in the database \"%1\".")
                                       .arg(QDir::toNativeSeparators(datei), tabelle));
    // every field as well: a missing one would show as "no such column" in the middle of the work
    QStringList fehlend;
    for (const QString& tabelle : alle_tabellen()) {
        const QSqlRecord satz = db.record(tabelle);
        for (const QString& feld : erwartete_felder().value(tabelle))
            if (satz.indexOf(feld) < 0)
                fehlend << QStringLiteral("%1.%2").arg(tabelle, feld);
    }
    if (!fehlend.isEmpty())
        throw TDatenbankfehler(QStringLiteral("In der Datenbank \"%1\" fehlen Felder: %2\n"
                                              "Fields are missing in the database \"%1\": %2")
                                   .arg(nativ(datei), fehlend.join(QStringLiteral(", "))));
    for (const QString& sql : indizes_sql())
        sql_ausfuehren(db, sql);
    // a stamp that cannot be written only costs the next start the whole check
    QSqlQuery(db).exec(QStringLiteral("PRAGMA application_id = %1").arg(pruefstempel(db)));
    return db;
}

void datenbank_schliessen(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QSqlDatabase rudovavo()
{
    return QSqlDatabase::database(verbindungsname, false);
}

void ausfuehren(QSqlQuery& query)
{
    if (!query.exec())
        throw TDatenbankfehler(QStringLiteral("%1\n%2").arg(query.lastError().text(), query.lastQuery().left(300)));
}

QSqlQuery abfrage(const QString& sql, const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw TDatenbankfehler(QStringLiteral("%1\n%2").arg(q.lastError().text(), sql.left(300)));
    return q;
}

void schreibtransaktion_beginnen(const QSqlDatabase& db)
{
    // A deferred BEGIN takes the write lock only at the first write; when a
    // read came first and another connection writes meanwhile, SQLite cannot
    // wait and fails at once. Taking the lock up front lets the busy time apply.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw TDatenbankfehler(q.lastError().text());
}

void schreibtransaktion_bestaetigen(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QString fehler = q.lastError().text();
        schreibtransaktion_zuruecksetzen(db);
        throw TDatenbankfehler(fehler);
    }
}

void schreibtransaktion_zuruecksetzen(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("ROLLBACK"));
}

TTransaktion::TTransaktion(QSqlDatabase db) : m_db(std::move(db))
{
    schreibtransaktion_beginnen(m_db);
    m_offen = true;
}

TTransaktion::~TTransaktion()
{
    if (m_offen)
        schreibtransaktion_zuruecksetzen(m_db);
}

void TTransaktion::bestaetigen()
{
    m_offen = false;
    schreibtransaktion_bestaetigen(m_db);
}

QString datenbank_schnellpruefung(const QString& datei, const QString& optionen)
{
    static std::atomic<int> nummer{0};
    const QString name = QStringLiteral("cuebrix_pruefung_%1").arg(++nummer);
    QString befund;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(datei);
        db.setConnectOptions(optionen.isEmpty() ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                                : optionen + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            befund = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                befund = q.lastError().text();
            } else {
                QStringList zeilen;
                while (q.next())
                    zeilen << q.value(0).toString();
                if (q.lastError().isValid())
                    zeilen << q.lastError().text();
                if (zeilen != QStringList{QStringLiteral("ok")})
                    befund = zeilen.mid(0, 5).join(QLatin1Char('\n'));
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (befund.isEmpty())
        return {};
    return QStringLiteral("Die Datenbank \"%1\" ist beschädigt. Bitte eine Datensicherung zurückspielen "
                          "(Stammdaten > Archivierung), bevor weitergearbeitet wird.\n"
                          "The database \"%1\" is damaged. Please restore a backup (Stammdaten > Archivierung) "
                          "before working on.\n\n%2")
        .arg(nativ(datei), befund);
}

struct TDatenbankpruefung::TLauf
{
    std::thread faden;
};

TDatenbankpruefung::TDatenbankpruefung(const QSqlDatabase& db, QObject* eltern)
    : QObject(eltern), m_lauf(std::make_unique<TLauf>())
{
    const QString datei = db.databaseName();
    const QString optionen = db.connectOptions();
    QPointer<TDatenbankpruefung> ziel(this);
    m_lauf->faden = std::thread([this, ziel, datei, optionen] {
        // reading the whole file may take seconds: the counter's window goes first
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        const QString befund = datenbank_schnellpruefung(datei, optionen);
        // reaches the object only while it lives; its destructor waits for this thread
        QMetaObject::invokeMethod(
            this,
            [ziel, befund] {
                if (ziel)
                    Q_EMIT ziel->fertig(befund);
            },
            Qt::QueuedConnection);
    });
}

TDatenbankpruefung::~TDatenbankpruefung()
{
    if (m_lauf->faden.joinable())
        m_lauf->faden.join();
}
