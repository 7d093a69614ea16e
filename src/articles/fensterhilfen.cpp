/*
 * Builds the controls and the read-only grid that windows place in their layouts, and turns field
 * text into numbers and back. The two readers trim the text first and return an empty optional
 * when it cannot be used, with the message in grund; on success grund is left as it was. Controls
 * get an object name but no visible text here, and belong to the parent passed in.
 */
#include "articles/fensterhilfen.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItem>
#include <QTableView>

#include "articles/artikel.h"
#include "core/dienste.h"
#include "core/einstellungen.h"

namespace artikelfenster {

QStandardItem* zelle(const QString& text, bool rechts)
{
    auto* z = new QStandardItem(text);
    z->setEditable(false);
    if (rechts)
        z->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return z;
}

QLabel* beschriftung(QWidget* feld, const QString& name, QWidget* eltern)
{
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    l->setBuddy(feld);
    return l;
}

QLineEdit* eingabe(const QString& name, int laenge, QWidget* eltern)
{
    auto* e = new QLineEdit(eltern);
    e->setObjectName(name);
    if (laenge > 0)
        e->setMaxLength(laenge);
    return e;
}

QPushButton* knopf(const QString& name, QWidget* eltern)
{
    auto* b = new QPushButton(eltern);
    b->setObjectName(name);
    return b;
}

void raster_einrichten(QTableView* raster)
{
    raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    raster->setSelectionMode(QAbstractItemView::SingleSelection);
    raster->setAlternatingRowColors(true);
    // Tab then moves on to the next control of the window instead of walking through the cells.
    raster->setTabKeyNavigation(false);
    raster->verticalHeader()->hide();
    raster->verticalHeader()->setDefaultSectionSize(raster->fontMetrics().height() + 6);
    raster->horizontalHeader()->setStretchLastSection(true);
    raster->horizontalHeader()->setHighlightSections(false);
}

std::optional<int> ganzzahl_feld(const QLineEdit* feld, const QString& feldname, int sprache, QString& grund)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty()) {
        grund = meldung_feld_ohne_wert(feldname, sprache);
        return std::nullopt;
    }
    const std::optional<int> n = ganzzahl_lesen(text);
    if (!n)
        grund = meldung_keine_zahl(text, sprache);
    return n;
}

std::optional<double> zahl_feld(const QLineEdit* feld, int sprache, QString& grund)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    const std::optional<double> z = preis_lesen(text);
    if (!z)
        grund = meldung_keine_zahl(text, sprache);
    return z;
}

QString zahl_text(double wert, int nachkommastellen)
{
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // Negative zero compares equal to 0.0, so this assignment drops its sign; without it -0.0
    // would be shown as "-0.00".
    if (wert == 0.0)
        wert = 0.0;
    // A negative count asks for the fewest digits that read back as the same number: 2.5 gives 2.5
    // with -1, but 2.50 with 2.
    if (nachkommastellen < 0)
        return l.toString(wert, 'f', QLocale::FloatingPointShortest);
    return l.toString(wert, 'f', nachkommastellen);
}

int textsprache()
{
    return sprache_lesen() == 0 ? 0 : 1;
}
}
