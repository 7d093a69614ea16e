#include "core/datenbank.h"
#include "core/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <functional>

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

    const QStringList vorhanden = db.tables();
    for (const QString& tabelle : alle_tabellen())
        if (!vorhanden.contains(tabelle))
            throw TDatenbankfehler(QStringLiteral("In der Datenbank \"%1\" fehlt die Tabelle \"%2\".\n"
                                                  "The table \"%2\" is missing in the database \"%1\".")
                                       .arg(QDir::toNativeSeparators(datei), tabelle));
    for (const QString& sql : indizes_sql())
        sql_ausfuehren(db, sql);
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
