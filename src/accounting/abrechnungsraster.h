#pragma once
// Pieces the accounting windows share: read-only grids of whole rows, cells
// of amounts and times, and the columns of Tischabrechnung rows.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "accounting/tagesabschluss.h"

class QStandardItem;
class QStandardItemModel;
class QTableView;
class QLineEdit;
class QPushButton;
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

enum class TSpalte : int { Tischnummer, AnzahlStorno, BetragStorno, Betrag, DrinksundSnacks, Einschreibdatum, Abrechnungsdatum,
                     Startzeit, Stopzeit };
// Fills the model with one row per bill in the given columns.
void fuellen(QStandardItemModel* modell, const QList<TAbrechnungszeile>& zeilen, const QList<TSpalte>& spalten);

// A read-only table over rows the window keeps: cells are formatted when
// the grid shows them, so a year of open bills fills the grid at once.
class TListenmodell : public QAbstractTableModel
{
public:
    // text of a cell; a right-aligned column shows amounts and numbers
    using TZelltext = std::function<QString(int zeile, int spalte)>;

    explicit TListenmodell(QObject* eltern = nullptr) : QAbstractTableModel(eltern) {}
    void setzen(int zeilen, TZelltext text);
    void spalten_setzen(const QStringList& titel, const QList<bool>& rechts);
    void leeren() { setzen(0, m_text); }

    int rowCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : m_zeilen; }
    int columnCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : int(m_titel.size()); }
    QVariant data(const QModelIndex& i, int rolle = Qt::DisplayRole) const override;
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle = Qt::DisplayRole) const override;

private:
    int m_zeilen = 0;
    TZelltext m_text;
    QStringList m_titel;
    QList<bool> m_rechts;
};

// The text of a Tischabrechnung field as the grids show it.
QString feldtext(const TAbrechnungszeile& z, TSpalte s);
bool rechtsbuendig(TSpalte s);
// Shows the rows in the given columns (the list must live as long as the model shows it).
void zeigen(TListenmodell* modell, const QList<TAbrechnungszeile>* zeilen, const QList<TSpalte>& spalten);

// The language of texts built in code (German for 0, English otherwise).
int sprache();

// The caption without access keys, for messages and the activity log.
QString ohne_und(const QString& text);

// A push button that Enter never presses by default.
QPushButton* knopf(const QString& name, QWidget* eltern);
// A read-only, right-aligned field that shows an amount.
QLineEdit* betragsfeld(const QString& name, QWidget* eltern);

} // namespace abrechnungsraster
