#pragma once
// The one database of the program: an SQLite file in the folder "Rudovavo"
// of the program folder, opened as the connection "Rudovavo".
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <stdexcept>

inline const QString verbindungsname = QStringLiteral("Rudovavo");
inline const QString datenbankordner = QStringLiteral("Rudovavo");
inline const QString datenbankdatei = QStringLiteral("Rudovavo.sqlite");

// The schema version this build writes; migrations bring older files up to it.
int schemaversion_aktuell();

class TDatenbankfehler : public std::runtime_error
{
public:
    explicit TDatenbankfehler(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Opens (and on a new installation creates) the database below the given
// program folder under the given connection name, creates or migrates the
// schema and checks that every table is there. Throws TDatenbankfehler with
// a message naming the file or table.
QSqlDatabase datenbank_oeffnen(const QString& programmordner,
                               const QString& name = verbindungsname);
void datenbank_schliessen(const QString& name = verbindungsname);

// The connection "Rudovavo" (the one opened at start-up).
QSqlDatabase rudovavo();

// Every table name the program expects.
QStringList alle_tabellen();

// Runs a prepared statement; throws TDatenbankfehler naming the statement on failure.
void ausfuehren(QSqlQuery& query);
QSqlQuery abfrage(const QString& sql, const QSqlDatabase& db = rudovavo());

// Checks the file for damaged pages (PRAGMA quick_check) on a connection of its
// own; empty when it is sound, else the message for the staff with the advice
// to restore a backup. optionen: the connect options of the program's connection.
QString datenbank_schnellpruefung(const QString& datei, const QString& optionen = {});

// Runs that check beside the start-up, so a large file does not delay it, and
// reports on the object's thread when done (befund empty when sound).
class TDatenbankpruefung : public QObject
{
    Q_OBJECT
public:
    explicit TDatenbankpruefung(const QSqlDatabase& db = rudovavo(), QObject* eltern = nullptr);
    ~TDatenbankpruefung() override;

Q_SIGNALS:
    void fertig(const QString& befund);

private:
    struct TLauf;
    std::unique_ptr<TLauf> m_lauf;
};

// A write transaction (BEGIN IMMEDIATE: it waits the busy time for another
// connection's lock instead of failing at its first write). Committing
// throws TDatenbankfehler and rolls back when the commit fails.
void schreibtransaktion_beginnen(const QSqlDatabase& db);
void schreibtransaktion_bestaetigen(const QSqlDatabase& db);
void schreibtransaktion_zuruecksetzen(const QSqlDatabase& db);

// A transaction that rolls back unless committed (for changes of several rows).
class TTransaktion
{
public:
    explicit TTransaktion(QSqlDatabase db = rudovavo());
    ~TTransaktion();
    void bestaetigen();
    TTransaktion(const TTransaktion&) = delete;
    TTransaktion& operator=(const TTransaktion&) = delete;

private:
    QSqlDatabase m_db;
    bool m_offen = false;
};
