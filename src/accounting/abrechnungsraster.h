#pragma once
// Pieces the accounting windows share: read-only grids of whole rows, cells
// of amounts and times, and the columns of Tischabrechnung rows.
#include <QList>
#include <QString>

#include "accounting/tagesabschluss.h"

class QStandardItem;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace abrechnungsraster {

// Read-only, whole rows, one selected row, alternating colours.
void einrichten(QTableView* raster);

QStandardItem* text(const QString& t, bool rechts = false);
// Amount in the program's display format (sorted and read by its value).
QStandardItem* betrag(double b);
QStandardItem* zahl(qint64 n);
// Date and time of a day count; empty for 0.
QStandardItem* zeit(double tage);

enum class TSpalte { Tischnummer, AnzahlStorno, BetragStorno, Betrag, DrinksundSnacks, Einschreibdatum, Abrechnungsdatum,
                     Startzeit, Stopzeit };
// Fills the model with one row per bill in the given columns.
void fuellen(QStandardItemModel* modell, const QList<TAbrechnungszeile>& zeilen, const QList<TSpalte>& spalten);

// The language of texts built in code (German for 0, English otherwise).
int sprache();

// The caption without access keys, for messages and the activity log.
QString ohne_und(const QString& text);

} // namespace abrechnungsraster
