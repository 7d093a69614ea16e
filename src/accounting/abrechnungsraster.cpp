/*
 * Turns bill rows into grid cells along two paths. fuellen builds one QStandardItem per cell and
 * keeps the raw value of amounts, numbers and times beside the text, while zeigen gives a
 * TListenmodell a callback that formats a cell when a view asks for it. Both take the columns as a
 * list of TSpalte, and the order of that list is the order on screen. The callback reads the
 * caller's own rows, so zeigen has to run again when their number changes.
 */
#include "accounting/abrechnungsraster.h"

#include <QLineEdit>
#include <QPushButton>

#include <QHeaderView>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>

#include "accounting/abschlussberichte.h"
#include "core/geld.h"
#include "core/sprachen.h"
#include "core/texte.h"

namespace abrechnungsraster {

void einrichten(QTableView* raster)
{
    raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    raster->setSelectionMode(QAbstractItemView::SingleSelection);
    raster->setAlternatingRowColors(true);
    raster->verticalHeader()->hide();
    raster->verticalHeader()->setDefaultSectionSize(raster->fontMetrics().height() + 8);
    raster->horizontalHeader()->setStretchLastSection(true);
    // Tab then moves on to the next widget instead of from cell to cell.
    raster->setTabKeyNavigation(false);
    // column widths from the first rows, not from thousands of them
    raster->horizontalHeader()->setResizeContentsPrecision(60);
}

QStandardItem* text(const QString& t, bool rechts)
{
    // The item has no owner until it is put into a model, which then deletes it.
    auto* z = new QStandardItem(t);
    z->setEditable(false);
    if (rechts)
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return z;
}

QStandardItem* betrag(double b)
{
    QStandardItem* z = text(betrag_format(b), true);
    // The plain number lies beside the formatted text. A QStandardItemModel sorts by the text
    // unless its sort role is set to Qt::UserRole.
    z->setData(b, Qt::UserRole);
    return z;
}

QStandardItem* zahl(qint64 n)
{
    QStandardItem* z = text(QString::number(n), true);
    z->setData(n, Qt::UserRole);
    return z;
}

QStandardItem* zeit(double tage)
{
    QStandardItem* z = text(abrechnungszeit_text(tage));
    z->setData(tage, Qt::UserRole);
    return z;
}

void fuellen(QStandardItemModel* modell, const QList<TAbrechnungszeile>& zeilen, const QList<TSpalte>& spalten)
{
    // Removes the old rows with their items but keeps the column captions, which clear() would
    // drop too.
    modell->setRowCount(0);
    for (const TAbrechnungszeile& r : zeilen) {
        QList<QStandardItem*> zellen;
        for (TSpalte s : spalten) {
            // A TSpalte without a case here would add no cell, and the later cells of the row
            // would move one column to the left.
            switch (s) {
            case TSpalte::Tischnummer: zellen << zahl(r.Tischnummer); break;
            case TSpalte::AnzahlStorno: zellen << zahl(r.AnzahlStorno); break;
            case TSpalte::BetragStorno: zellen << betrag(r.BetragStorno); break;
            case TSpalte::Betrag: zellen << betrag(r.Betrag); break;
            case TSpalte::DrinksundSnacks: zellen << betrag(r.DrinksundSnacks); break;
            case TSpalte::Einschreibdatum: zellen << zeit(r.Einschreibdatum); break;
            case TSpalte::Abrechnungsdatum: zellen << zeit(r.Abrechnungsdatum); break;
            case TSpalte::Startzeit: zellen << zeit(r.Startzeit); break;
            case TSpalte::Stopzeit: zellen << zeit(r.Stopzeit); break;
            }
        }
        modell->appendRow(zellen);
    }
}

void TListenmodell::setzen(int zeilen, TZelltext text)
{
    beginResetModel();
    // Has to test text before the next line moves it away. Without a callback there are no rows,
    // and a negative count becomes 0.
    m_zeilen = text ? qMax(0, zeilen) : 0;
    m_text = std::move(text);
    endResetModel();
}

void TListenmodell::spalten_setzen(const QStringList& titel, const QList<bool>& rechts)
{
    // Another number of columns changes the shape of the model and needs a reset. With the same
    // number only the captions are announced, so the view keeps its selection.
    if (titel.size() != m_titel.size()) {
        beginResetModel();
        m_titel = titel;
        m_rechts = rechts;
        endResetModel();
        return;
    }
    m_titel = titel;
    m_rechts = rechts;
    // Without columns the last section would be -1, which is no valid range.
    if (!m_titel.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_titel.size()) - 1);
}

QVariant TListenmodell::data(const QModelIndex& i, int rolle) const
{
    if (!i.isValid() || i.row() >= m_zeilen || i.column() >= m_titel.size() || !m_text)
        return {};
    if (rolle == Qt::DisplayRole || rolle == Qt::AccessibleTextRole)
        return m_text(i.row(), i.column());
    // value() gives false for a column that m_rechts does not cover, so such a column is
    // left-aligned.
    if (rolle == Qt::TextAlignmentRole)
        return m_rechts.value(i.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                          : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant TListenmodell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const
{
    if (richtung == Qt::Horizontal && (rolle == Qt::DisplayRole || rolle == Qt::AccessibleTextRole))
        return m_titel.value(abschnitt);
    return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
}

QString feldtext(const TAbrechnungszeile& r, TSpalte s)
{
    // Uses the same formats as fuellen; a change to one has to be made in the other, or the two
    // kinds of grid differ.
    switch (s) {
    case TSpalte::Tischnummer: return QString::number(r.Tischnummer);
    case TSpalte::AnzahlStorno: return QString::number(r.AnzahlStorno);
    case TSpalte::BetragStorno: return betrag_format(r.BetragStorno);
    case TSpalte::Betrag: return betrag_format(r.Betrag);
    case TSpalte::DrinksundSnacks: return betrag_format(r.DrinksundSnacks);
    case TSpalte::Einschreibdatum: return abrechnungszeit_text(r.Einschreibdatum);
    case TSpalte::Abrechnungsdatum: return abrechnungszeit_text(r.Abrechnungsdatum);
    case TSpalte::Startzeit: return abrechnungszeit_text(r.Startzeit);
    case TSpalte::Stopzeit: return abrechnungszeit_text(r.Stopzeit);
    }
    return {};
}

bool rechtsbuendig(TSpalte s)
{
    switch (s) {
    case TSpalte::Tischnummer:
    case TSpalte::AnzahlStorno:
    case TSpalte::BetragStorno:
    case TSpalte::Betrag:
    case TSpalte::DrinksundSnacks:
        return true;
    default:
        return false;
    }
}

void zeigen(TListenmodell* modell, const QList<TAbrechnungszeile>* zeilen, const QList<TSpalte>& spalten)
{
    modell->setzen(int(zeilen->size()), [zeilen, spalten](int zeile, int spalte) {
        // The model keeps the row count of the last call. If the list shrinks from 10 to 7 rows
        // meanwhile, rows 7 to 9 come out empty instead of reading past its end.
        return zeile < zeilen->size() && spalte < spalten.size() ? feldtext(zeilen->at(zeile), spalten.at(spalte))
                                                                 : QString();
    });
}

int sprache()
{
    return sprachverwaltung().aktuelle_sprache();
}

QString ohne_und(const QString& t)
{
    return ohne_zugriffstasten(t);
}

QPushButton* knopf(const QString& name, QWidget* eltern)
{
    auto* b = new QPushButton(eltern);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* betragsfeld(const QString& name, QWidget* eltern)
{
    auto* e = new QLineEdit(eltern);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    return e;
}

} // namespace abrechnungsraster
