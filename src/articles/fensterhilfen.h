#pragma once
// Small pieces the article and stock windows share: controls, the grid
// set-up and number fields.
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QTableView;
class QWidget;

namespace artikelfenster {

// A grid cell that cannot be edited; numbers stand on the right.
QStandardItem* zelle(const QString& text, bool rechts = false);
// A label that names its field for assistive technology.
QLabel* beschriftung(QWidget* feld, const QString& name, QWidget* eltern);
// laenge > 0: at most that many characters.
QLineEdit* eingabe(const QString& name, int laenge, QWidget* eltern);
QPushButton* knopf(const QString& name, QWidget* eltern);

// A read-only grid of whole rows with one selected row.
void raster_einrichten(QTableView* raster);

// The number typed into a field, or nullopt with the message why not in
// `grund` (empty: "must have a value"; not a number).
std::optional<int> ganzzahl_feld(const QLineEdit* feld, const QString& feldname, int sprache, QString& grund);
// An empty field counts as 0.
std::optional<double> zahl_feld(const QLineEdit* feld, int sprache, QString& grund);
// A number as an edit field shows it: no thousands separators.
QString zahl_text(double wert, int nachkommastellen);

// The language of texts built in code (German for 0, English otherwise).
int textsprache();
}
