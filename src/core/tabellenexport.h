#pragma once
// Spreadsheet files (.xlsx) of lists the windows show: one sheet with a row of
// column titles and then one row per record. Numbers stay numbers, texts stay
// texts, dates are real spreadsheet dates shown as day.month.year.
#include <QColor>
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

// A workbook of several sheets whose cells sit where the caller puts them,
// each with its own look (reports laid out as spreadsheets).
struct TZelle
{
    int zeile = 0;  // from 0
    int spalte = 0; // from 0
    QVariant wert;  // typed as in tabelle_exportieren
    bool fett = false;
    QRgb farbe = 0; // text colour; 0: the default
    QString zahlformat; // number format of a number cell ("#,##0.00"); empty: general
};

struct TBlatt
{
    QString name; // at most 31 characters; "Tabelle<n>" when empty
    QList<TZelle> zellen;
};

// Writes every sheet in order; false and a message naming the file when it
// cannot be written (no sheet: nothing is written).
bool arbeitsmappe_exportieren(const QString& datei, const QList<TBlatt>& blaetter, QString* fehler = nullptr);
