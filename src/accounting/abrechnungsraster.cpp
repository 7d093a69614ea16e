#include "accounting/abrechnungsraster.h"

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
    raster->setTabKeyNavigation(false);
}

QStandardItem* text(const QString& t, bool rechts)
{
    auto* z = new QStandardItem(t);
    z->setEditable(false);
    if (rechts)
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return z;
}

QStandardItem* betrag(double b)
{
    QStandardItem* z = text(betrag_format(b), true);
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
    modell->setRowCount(0);
    for (const TAbrechnungszeile& r : zeilen) {
        QList<QStandardItem*> zellen;
        for (TSpalte s : spalten) {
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

int sprache()
{
    return sprachverwaltung().aktuelle_sprache();
}

QString ohne_und(const QString& t)
{
    return ohne_zugriffstasten(t);
}

} // namespace abrechnungsraster
