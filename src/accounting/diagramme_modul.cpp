// The chart module: the accounting windows' charts on Qt Charts. Built as a
// library of its own that links nothing of the program but diagramme.h.
#include "accounting/diagramme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// Keeps one chart with its two axes; new values replace the bars and the categories, not the axes.
// The view belongs to its Qt parent and is not deleted here, so this object must not be used once
// that parent is gone.
class TBalken : public TBalkendiagramm
{
public:
    explicit TBalken(QWidget* eltern) : m_ansicht(new QChartView(new QChart, eltern))
    {
        m_ansicht->setRenderHint(QPainter::Antialiasing);
        QChart* chart = m_ansicht->chart();
        chart->legend()->hide();
        m_achse_x = new QBarCategoryAxis(chart);
        m_achse_y = new QValueAxis(chart);
        m_achse_y->setLabelFormat(QStringLiteral("%.0f%%"));
        // Six ticks cut the range into five equal steps, so 0 to 100 is labelled 0%, 20%, 40% and
        // so on.
        m_achse_y->setTickCount(6);
        chart->addAxis(m_achse_x, Qt::AlignBottom);
        chart->addAxis(m_achse_y, Qt::AlignLeft);
    }
    QWidget* ansicht() const override { return m_ansicht; }
    void titel_setzen(const QString& titel) override { m_ansicht->chart()->setTitle(titel); }
    // Rebuilds the bars from nothing on each call. The upper limit is the highest value plus 8,
    // rounded up to the next ten and capped at 100: 42 gives 50, 43 gives 60 and 95 gives 100.
    void balken_setzen(const QString& achse_unten, const QString& achse_links, const QStringList& kategorien,
                       const QList<double>& werte) override
    {
        QChart* chart = m_ansicht->chart();
        // Deletes the old series together with its bar set; the axes stay in the chart for the
        // next one.
        chart->removeAllSeries();
        m_achse_x->clear();
        m_achse_x->setTitleText(achse_unten);
        m_achse_y->setTitleText(achse_links);
        if (werte.isEmpty()) {
            m_achse_y->setRange(0, 100);
            return;
        }
        auto* satz = new QBarSet(achse_links);
        satz->setColor(Qt::red);
        satz->setBorderColor(QColor(0x90, 0, 0));
        satz->setLabelColor(Qt::black);
        double hoechster = 0;
        for (double w : werte) {
            satz->append(w);
            hoechster = std::max(hoechster, w);
        }
        auto* reihe = new QBarSeries(chart);
        reihe->append(satz);
        reihe->setLabelsVisible(true);
        reihe->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        reihe->setLabelsFormat(QStringLiteral("@value%"));
        // A series has to be in the chart before it can be attached to the chart's axes.
        chart->addSeries(reihe);
        m_achse_x->append(kategorien);
        reihe->attachAxis(m_achse_x);
        reihe->attachAxis(m_achse_y);
        // room above the highest bar for its label
        m_achse_y->setRange(0, std::min(100.0, std::ceil((hoechster + 8) / 10.0) * 10.0));
    }

private:
    QChartView* m_ansicht;
    QBarCategoryAxis* m_achse_x = nullptr;
    QValueAxis* m_achse_y = nullptr;
};

// Creates its three series once and later exchanges their points. The index is the fixed order 0
// table, 1 drinks, 2 total, which all methods here rely on.
class TLinien : public TLiniendiagramm
{
public:
    explicit TLinien(QWidget* eltern)
    {
        auto* chart = new QChart;
        chart->legend()->setAlignment(Qt::AlignBottom);
        const struct
        {
            const char* name;
            QColor farbe;
        } linien[] = {{"table", QColor(0x1b, 0x9e, 0x3a)},
                      {"drinksandsnacks", QColor(0xe0, 0xb0, 0x00)},
                      {"income", QColor(0xd0, 0x20, 0x20)}};
        m_achse_x = new QValueAxis(chart);
        m_achse_x->setLabelFormat(QStringLiteral("%d"));
        m_achse_y = new QValueAxis(chart);
        m_achse_y->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(m_achse_x, Qt::AlignBottom);
        chart->addAxis(m_achse_y, Qt::AlignLeft);
        for (size_t i = 0; i < 3; ++i) {
            auto* s = new QLineSeries(chart);
            s->setName(QString::fromLatin1(linien[i].name));
            s->setColor(linien[i].farbe);
            // pen() returns a copy that already has the colour set above; the new width takes
            // effect through setPen().
            QPen stift = s->pen();
            stift.setWidthF(2.0);
            s->setPen(stift);
            chart->addSeries(s);
            s->attachAxis(m_achse_x);
            s->attachAxis(m_achse_y);
            m_linien[i] = s;
        }
        m_ansicht = new QChartView(chart, eltern);
        m_ansicht->setRenderHint(QPainter::Antialiasing);
    }
    QWidget* ansicht() const override { return m_ansicht; }
    void linien_setzen(const QList<QPointF>& tisch, const QList<QPointF>& drinks, const QList<QPointF>& gesamt) override
    {
        // Starting both at 0 keeps the zero line in view: values from 20 to 80 still give an axis
        // that begins at 0.
        double kleinste = 0, groesste = 0;
        for (const QList<QPointF>* punkte : {&tisch, &drinks, &gesamt})
            for (const QPointF& p : *punkte) {
                kleinste = std::min(kleinste, p.y());
                groesste = std::max(groesste, p.y());
            }
        m_linien[0]->replace(tisch);
        m_linien[1]->replace(drinks);
        m_linien[2]->replace(gesamt);
        // The x range comes from the first list alone, so the other two must cover the same
        // numbers.
        const double erste = tisch.isEmpty() ? 0 : tisch.first().x();
        const double letzte = tisch.isEmpty() ? 1 : tisch.last().x();
        // Avoids a range of no width: a single point at 7 gives 7 to 8, no points give 0 to 1.
        m_achse_x->setRange(erste, letzte > erste ? letzte : erste + 1);
        // One tick per whole number while they fit: 3 to 8 gives 6 ticks, 1 to 50 is held at 11.
        m_achse_x->setTickCount(std::clamp(int(letzte - erste) + 1, 2, 11));
        m_achse_y->setRange(kleinste, groesste > kleinste ? groesste * 1.05 : kleinste + 1);
        // Widens the range and adapts the ticks so that the labels are round numbers.
        m_achse_y->applyNiceNumbers();
    }
    void leeren() override
    {
        for (QLineSeries* s : m_linien)
            s->clear();
    }
    void linien_zeigen(bool tisch, bool drinks, bool gesamt) override
    {
        m_linien[0]->setVisible(tisch);
        m_linien[1]->setVisible(drinks);
        m_linien[2]->setVisible(gesamt);
    }

private:
    QChartView* m_ansicht = nullptr;
    QLineSeries* m_linien[3] = {};
    QValueAxis* m_achse_x = nullptr;
    QValueAxis* m_achse_y = nullptr;
};

class TBauer : public TDiagrammbauer
{
public:
    // The caller owns the returned object, while the widget inside belongs to the parent.
    TBalkendiagramm* balkendiagramm(QWidget* eltern) const override { return new TBalken(eltern); }
    TLiniendiagramm* liniendiagramm(QWidget* eltern) const override { return new TLinien(eltern); }
};
}

// C linkage keeps the plain name that diagrammbauer() looks up as text, and the visibility
// attribute exports it.
extern "C" __attribute__((visibility("default"))) const TDiagrammbauer* cuebrix_diagrammbauer()
{
    // Belongs to the module; callers must not delete it.
    static const TBauer bauer;
    return &bauer;
}
