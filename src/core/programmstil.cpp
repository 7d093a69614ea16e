/*
 * Puts off loading a standard icon until it is drawn or measured. TProgrammstil wraps the two
 * extension buttons in a TSpaetesSymbol and leaves other icons to the base style. The engine
 * remembers style and icon number, fetches the real icon on first need and answers later requests
 * from it.
 */
#include "core/programmstil.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace {
// Stands for a standard icon of a style and asks the style for it only when
// the icon is first drawn or measured.
class TSpaetesSymbol : public QIconEngine
{
public:
    TSpaetesSymbol(QStyle* stil, QStyle::StandardPixmap bild) : m_stil(stil), m_bild(bild) {}

    void paint(QPainter* maler, const QRect& rahmen, QIcon::Mode modus, QIcon::State zustand) override
    {
        echt().paint(maler, rahmen, Qt::AlignCenter, modus, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return echt().pixmap(groesse, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return echt().actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override
    {
        return echt().availableSizes(modus, zustand);
    }
    // The copy starts unfetched, so copying an icon loads nothing.
    QIconEngine* clone() const override { return new TSpaetesSymbol(m_stil, m_bild); }

private:
    const QIcon& echt()
    {
        // Once the style is destroyed m_stil is null: an icon fetched earlier is still returned,
        // otherwise an empty one.
        if (!m_geholt && m_stil) {
            m_echt = m_stil->standardIcon(m_bild);
            m_geholt = true;
        }
        return m_echt;
    }

    QPointer<QStyle> m_stil;
    QStyle::StandardPixmap m_bild;
    QIcon m_echt;
    bool m_geholt = false;
};
}

TProgrammstil::TProgrammstil() = default;

QIcon TProgrammstil::standardIcon(StandardPixmap bild, const QStyleOption* option, const QWidget* widget) const
{
    if (bild == SP_ToolBarHorizontalExtensionButton || bild == SP_ToolBarVerticalExtensionButton)
        return QIcon(new TSpaetesSymbol(baseStyle(), bild));
    return QProxyStyle::standardIcon(bild, option, widget);
}
