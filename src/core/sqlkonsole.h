#pragma once
// The SQL console: runs the statements an operator types, holds the rows of
// a query for the grid (optionally editable), and writes a result to text,
// CSV, HTML, .xlsx or PDF in fixed German data formats.
#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/datenbank.h"
#include "core/ergebnis.h"

// The statement failed; daten(0) is the engine's text.
inline constexpr int grund_sql_fehler = 1;
// An edited row could not be written back; daten(0) says why.
inline constexpr int grund_sql_zeile = 2;
// An edited value is no valid value for its column.
inline constexpr int grund_sql_wert = 3;
// The export file could not be written; daten(0) says why.
inline constexpr int grund_sql_export = 4;

// How a column's values are shown and written.
enum class TSpaltenart { Text, Ganzzahl, Zahl, Waehrung, Datum, Datumzeit, Logisch };

struct TSqlspalte
{
    QString name;
    QString tabelle;    // the table the column comes from, empty for computed columns
    QString feld;       // the table's field, when the column shows one unchanged
    TSpaltenart art = TSpaltenart::Text;
};

// A value in the export's data formats: dates dd.mm.yyyy, times hh:mm, "." as
// thousands and "," as decimal separator, "€" after amounts, "Wahr"/"Falsch".
// Date-times are the stored day counts; 0 is "no time" and gives an empty text.
QString sql_exportwert(const QVariant& wert, TSpaltenart art);

// The rows of one query. Editable only when asked for at the query and when
// all its columns are unchanged fields of one table; an edited row is written
// back by `buchen` (identified by the values it was read with).
class TSqlErgebnis : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TSqlErgebnis(QObject* eltern = nullptr);

    // Runs `befehl` as a query. A statement that returns no rows is refused
    // with the engine's kind of error and leaves the data as it was.
    TErgebnis abfragen(const QString& befehl, bool editierbar, QSqlDatabase db = rudovavo());
    void leeren();

    bool offen() const { return m_offen; }
    bool editierbar() const { return m_editierbar; }
    const QList<TSqlspalte>& spalten() const { return m_spalten; }
    QVariant wert(int zeile, int spalte) const;

    // Writes the pending edit of a row; refused when the row is no longer
    // there exactly once. Cancelling drops the pending edit.
    TErgebnis buchen();
    void verwerfen();
    bool hat_offene_aenderung() const { return m_offene_zeile >= 0; }
    int offene_zeile() const { return m_offene_zeile; }
    // The outcome of the last refused setData (wrong value, or a pending row that could not be posted).
    TErgebnis letzter_fehler() const { return m_letzter_fehler; }

    int rowCount(const QModelIndex& eltern = {}) const override;
    int columnCount(const QModelIndex& eltern = {}) const override;
    QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& wert, int rolle = Qt::EditRole) override;

private:
    QSqlDatabase m_db;
    QList<TSqlspalte> m_spalten;
    QList<QVariantList> m_zeilen;
    bool m_offen = false;
    bool m_editierbar = false;
    QString m_tabelle;
    int m_offene_zeile = -1;
    QVariantList m_offene_werte;
    TErgebnis m_letzter_fehler;
};

// Runs `befehl` as a command in one transaction that commits only when it succeeded.
TErgebnis sql_befehl_ausfuehren(const QString& befehl, QSqlDatabase db = rudovavo());

enum class TSqlexportformat { Text, Csv, Html, Xlsx, Pdf };
// The format that belongs to a file name's extension (.txt, .csv, .htm/.html, .xlsx, .pdf); Text otherwise.
TSqlexportformat sql_exportformat(const QString& datei);

// Writes the rows of `ergebnis` (only the columns listed, in that order; all
// when empty) without a title line. Text and CSV lines end in CR LF and,
// like HTML, are written in the Windows ANSI character set.
TErgebnis sql_exportieren(const TSqlErgebnis& ergebnis, const QString& datei, TSqlexportformat format,
                          const QList<int>& spalten = {});

// Text in the Windows ANSI character set (code page 1252); unknown characters become "?".
QByteArray nach_cp1252(const QString& text);
