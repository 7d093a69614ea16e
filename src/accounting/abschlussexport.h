#pragma once
// The closings as files: the spreadsheet in three layouts (totals only, per
// closing with table totals, with every bill) and the financial CSV file.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "accounting/abschlussberichte.h"
#include "core/datenbank.h"
#include "core/ergebnis.h"

enum class TExportart : int {
    nur_gesamtbetraege = 0, // "nur Tagesabrechnungsgesamtbeträge"
    tischgesamtbetraege = 1, // "mit Tischgesamtbeträge"
    tischdetailbetraege = 2, // "mit Tischdetailbeträge"
};

// Reasons of a refused export.
inline constexpr int grund_export_keine_daten = 1551; // "Keine Daten für den Export !"
inline constexpr int grund_export_datei = 1552;       // the file could not be written; daten(0) says why

// Colours of the spreadsheet: table rent red, drinks blue, sums black.
inline constexpr unsigned int exportfarbe_tisch = 0xC00000;
inline constexpr unsigned int exportfarbe_drinks = 0x0000C0;

// Writes the settled closings of the range as .xlsx in the chosen layout;
// sprache 0 writes German texts, any other English. No closing in the
// range: grund_export_keine_daten and no file.
TErgebnis abschluesse_exportieren(const QString& datei, const TDatumsbereich& bereich, TExportart art, int sprache,
                                  QSqlDatabase db = rudovavo());

// The financial CSV file: ';' between fields, ',' as decimal mark,
// dd.mm.yyyy dates, CRLF line ends, a title line of field names.
TErgebnis abschluesse_csv(const QString& datei, const QList<TAbrechnungszeile>& zeilen);
TErgebnis artikel_csv(const QString& datei, const QList<TArtikelberichtzeile>& zeilen);

// The pieces of a CSV line, for checking the format.
QString csv_betrag(double betrag);
QString csv_text(const QString& text);
