#pragma once
// Spreadsheet files (.xlsx) of lists the windows show: one sheet with a row of
// column titles and then one row per record. Numbers stay numbers, texts stay
// texts, dates are real spreadsheet dates shown as day.month.year.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TTabelle
{
    QString blatt;            // sheet name; "Tabelle1" when empty
    QStringList titel;        // column titles, the first row
    QList<QVariantList> zeilen;
};

// Writes the file (replacing one that is there). QDate cells are shown as
// "dd.mm.yyyy", QDateTime cells as "dd.mm.yyyy hh:mm:ss", numbers and booleans
// as such, null values as empty cells, anything else as text.
// Returns false and a message naming the file when it cannot be written.
bool tabelle_exportieren(const QString& datei, const TTabelle& tabelle, QString* fehler = nullptr);
