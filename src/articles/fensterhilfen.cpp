#include "articles/fensterhilfen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include "articles/artikel.h"
#include "core/dialoge.h"
#include "core/dienste.h"
#include "core/einstellungen.h"
#include "core/fensterregister.h"

namespace artikelfenster {

TNavigator::TNavigator(QTableView* raster, const QString& praefix, QWidget* eltern)
    : QWidget(eltern), m_raster(raster)
{
    setObjectName(praefix + QStringLiteral("navigator"));
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(2);
    const auto knopf = [&](const QString& name, QStyle::StandardPixmap bild) {
        auto* b = new QToolButton(this);
        b->setObjectName(praefix + name);
        b->setIcon(style()->standardIcon(bild));
        b->setAutoRaise(false);
        zeile->addWidget(b);
        return b;
    };
    btn_erster = knopf(QStringLiteral("erster"), QStyle::SP_MediaSkipBackward);
    btn_vorheriger = knopf(QStringLiteral("vorheriger"), QStyle::SP_MediaSeekBackward);
    btn_naechster = knopf(QStringLiteral("naechster"), QStyle::SP_MediaSeekForward);
    btn_letzter = knopf(QStringLiteral("letzter"), QStyle::SP_MediaSkipForward);
    zeile->addStretch();

    const auto zeile_jetzt = [this] { return m_raster->currentIndex().isValid() ? m_raster->currentIndex().row() : -1; };
    connect(btn_erster, &QToolButton::clicked, this, [this] { gehe_zu(0); });
    connect(btn_vorheriger, &QToolButton::clicked, this, [this, zeile_jetzt] { gehe_zu(qMax(0, zeile_jetzt() - 1)); });
    connect(btn_naechster, &QToolButton::clicked, this, [this, zeile_jetzt] { gehe_zu(zeile_jetzt() + 1); });
    connect(btn_letzter, &QToolButton::clicked, this,
            [this] { gehe_zu(m_raster->model() ? m_raster->model()->rowCount() - 1 : -1); });
}

void TNavigator::hinweise_setzen(const QStringList& hinweise)
{
    QToolButton* const knoepfe[] = {btn_erster, btn_vorheriger, btn_naechster, btn_letzter};
    for (int i = 0; i < 4; ++i) {
        knoepfe[i]->setToolTip(hinweise.value(i));
        knoepfe[i]->setAccessibleName(hinweise.value(i));
    }
}

void TNavigator::freigeben()
{
    const int zeilen = m_raster->model() ? m_raster->model()->rowCount() : 0;
    const int jetzt = m_raster->currentIndex().isValid() ? m_raster->currentIndex().row() : -1;
    btn_erster->setEnabled(zeilen > 0 && jetzt != 0);
    btn_vorheriger->setEnabled(zeilen > 0 && jetzt > 0);
    btn_naechster->setEnabled(zeilen > 0 && jetzt < zeilen - 1);
    btn_letzter->setEnabled(zeilen > 0 && jetzt != zeilen - 1);
}

void TNavigator::gehe_zu(int zeile)
{
    QAbstractItemModel* m = m_raster->model();
    if (!m || zeile < 0 || zeile >= m->rowCount())
        return;
    const int spalte = m_raster->currentIndex().isValid() ? m_raster->currentIndex().column() : 0;
    m_raster->setCurrentIndex(m->index(zeile, spalte));
}

void raster_einrichten(QTableView* raster)
{
    raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    raster->setSelectionMode(QAbstractItemView::SingleSelection);
    raster->setAlternatingRowColors(true);
    raster->setTabKeyNavigation(false);
    raster->verticalHeader()->hide();
    raster->verticalHeader()->setDefaultSectionSize(raster->fontMetrics().height() + 6);
    raster->horizontalHeader()->setStretchLastSection(true);
    raster->horizontalHeader()->setHighlightSections(false);
}

std::optional<int> ganzzahl_feld(const QLineEdit* feld, const QString& feldname, int sprache, bool still)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty()) {
        if (!still)
            dialoge().meldung(meldung_feld_ohne_wert(feldname, sprache));
        return std::nullopt;
    }
    const std::optional<int> n = ganzzahl_lesen(text);
    if (!n && !still)
        dialoge().meldung(meldung_keine_zahl(text, sprache));
    return n;
}

std::optional<double> zahl_feld(const QLineEdit* feld, const QString&, int sprache, bool still)
{
    const QString text = feld->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    const std::optional<double> z = preis_lesen(text);
    if (!z && !still)
        dialoge().meldung(meldung_keine_zahl(text, sprache));
    return z;
}

QString zahl_text(double wert, int nachkommastellen)
{
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    if (wert == 0.0)
        wert = 0.0;
    if (nachkommastellen < 0)
        return l.toString(wert, 'f', QLocale::FloatingPointShortest);
    return l.toString(wert, 'f', nachkommastellen);
}

int textsprache()
{
    return sprache_lesen() == 0 ? 0 : 1;
}
}
