#pragma once
// The two charts of the accounting windows. Qt Charts (with the OpenGL
// libraries behind it) is the largest library of the program and nothing else
// needs it: it comes with the chart module (cuebrix_diagramme), opened when
// the first of these windows is built instead of at every start. Only this
// header is shared between the windows and the module.
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QWidget;

// The share of playing time of each table, one bar each, labelled "n%".
class TBalkendiagramm
{
public:
    virtual ~TBalkendiagramm() = default;
    // the chart's widget, a child of the parent it was made for
    virtual QWidget* ansicht() const = 0;
    virtual void titel_setzen(const QString& titel) = 0;
    // no values: no bars and the value axis from 0 to 100
    virtual void balken_setzen(const QString& achse_unten, const QString& achse_links, const QStringList& kategorien,
                               const QList<double>& werte) = 0;
};

// Table amount, drinks and total over the closings, one line each, in that
// order ("table", "drinksandsnacks", "income").
class TLiniendiagramm
{
public:
    virtual ~TLiniendiagramm() = default;
    virtual QWidget* ansicht() const = 0;
    // points in ascending order of x; the axes follow them
    virtual void linien_setzen(const QList<QPointF>& tisch, const QList<QPointF>& drinks,
                               const QList<QPointF>& gesamt) = 0;
    virtual void linien_zeigen(bool tisch, bool drinks, bool gesamt) = 0;
    // no points; the axes stay as they are
    virtual void leeren() = 0;
};

class TDiagrammbauer
{
public:
    virtual ~TDiagrammbauer() = default;
    virtual TBalkendiagramm* balkendiagramm(QWidget* eltern) const = 0;
    virtual TLiniendiagramm* liniendiagramm(QWidget* eltern) const = 0;
};

// The module's maker, the module opened at the first call: next to the
// program, else where the build put it. Throws TBibliotheksfehler when it
// cannot be opened.
const TDiagrammbauer& diagrammbauer();
