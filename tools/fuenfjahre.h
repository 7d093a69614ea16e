#pragma once
// A hall after five busy years: a database with bills and their details,
// members, a long activity log, play minutes and cash sales, the old rows
// spread evenly over the years before "now". The same sizes and the same
// moment always give the same database.
#include <QDateTime>
#include <QString>

struct TFuenfjahreGroessen
{
    int jahre = 5;
    int rechnungen = 100000;        // Tischabrechnung rows, with their player and article details
    int mitglieder = 10000;
    int protokoll = 1000000;        // activity-log rows
    int monatsrabatt = 200000;      // members' play-minute rows
    int barverkaufszeilen = 90000;  // Barverkaeufe lines (two per sale)
    int tische = 24;
    int artikel = 200;

    // every count times faktor (at least 1 each), for small test halls
    TFuenfjahreGroessen skaliert(double faktor) const;
};

struct TFuenfjahreBericht
{
    qint64 millisekunden = 0;
    qint64 zeilen = 0; // rows written over all tables
};

// Creates (or replaces) the database of the program folder and fills it as a
// hall that ran up to `jetzt`. Throws TDatenbankfehler on failure. The
// database is closed again afterwards.
TFuenfjahreBericht fuenfjahre_erzeugen(const QString& programmordner, const QDateTime& jetzt,
                                       const TFuenfjahreGroessen& groessen = {});
