#pragma once
// Small pieces the article and stock windows share: the record navigator
// over a grid, the grid set-up and number fields.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLineEdit;
class QTableView;
class QToolButton;

namespace artikelfenster {

// First, previous, next and last record of a grid. The buttons show icons;
// their accessible names and tooltips are the navigator hints of the window.
class TNavigator : public QWidget
{
    Q_OBJECT
public:
    // praefix makes the object names unique: "<praefix>erster" ...
    TNavigator(QTableView* raster, const QString& praefix, QWidget* eltern);
    // the first four navigator hints: first, previous, next, last
    void hinweise_setzen(const QStringList& hinweise);
    void freigeben();

    QToolButton* btn_erster = nullptr;
    QToolButton* btn_vorheriger = nullptr;
    QToolButton* btn_naechster = nullptr;
    QToolButton* btn_letzter = nullptr;

private:
    void gehe_zu(int zeile);
    QTableView* m_raster;
};

// A read-only grid of whole rows with one selected row.
void raster_einrichten(QTableView* raster);

// The number typed into a field, or nullopt after telling the user why not
// (empty: "must have a value"; not a number).
std::optional<int> ganzzahl_feld(const QLineEdit* feld, const QString& feldname, int sprache, bool still);
std::optional<double> zahl_feld(const QLineEdit* feld, const QString& feldname, int sprache, bool still);
// A number as an edit field shows it: no thousands separators.
QString zahl_text(double wert, int nachkommastellen);

// The language of texts built in code (German for 0, English otherwise).
int textsprache();
}
