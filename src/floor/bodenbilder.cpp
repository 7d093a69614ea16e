/*
 * Turns a tile kind and a Tischbild number into a pixmap. The pair is mapped to a resource path,
 * the path with the size forms a cache key, and the SVG is rendered only when that key is new. An
 * unknown number or an empty size returns a null pixmap before the cache is reached. The two
 * public functions keep separate caches that last for the whole run, and since QPixmap belongs to
 * the GUI thread, so do they.
 */
#include "floor/bodenbilder.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {
// The tile kind matters only for picture 1; pictures 2..6 have one file whatever the kind.
QString bilddatei(TKachelart art, int tischbild)
{
    if (tischbild == 1)
        return art == TKachelart::vertikal ? QStringLiteral(":/boden/im_vertikal.svg")
                                           : QStringLiteral(":/boden/im_horizontal.svg");
    switch (tischbild) {
    case 2:
        return QStringLiteral(":/boden/im_billard.svg");
    case 3:
        return QStringLiteral(":/boden/im_tisch.svg");
    case 4:
        return QStringLiteral(":/boden/im_dart.svg");
    case 5:
        return QStringLiteral(":/boden/im_pc.svg");
    case 6:
        return QStringLiteral(":/boden/im_barhocker.svg");
    default:
        return {};
    }
}

// The pixmap holds groesse times verhaeltnis device pixels, while ziel stays in logical units: 65
// x 53 at ratio 2.0 gives 130 x 106 pixels, still painted as 65 x 53.
QPixmap zeichnen(const QString& datei, QSize groesse, QRectF ziel, qreal verhaeltnis)
{
    QPixmap p(groesse * verhaeltnis);
    p.setDevicePixelRatio(verhaeltnis);
    p.fill(Qt::transparent);
    QSvgRenderer r(datei);
    if (!r.isValid())
        return {};
    QPainter maler(&p);
    maler.setRenderHint(QPainter::Antialiasing);
    r.render(&maler, ziel);
    return p;
}
}

// Resources of a static library are registered by hand, outside any namespace.
static void bilder_initialisieren()
{
    static bool geladen = false;
    if (!geladen) {
        Q_INIT_RESOURCE(bilder);
        geladen = true;
    }
}

QPixmap kachelbild_pixmap(TKachelart art, int tischbild, QSize groesse, qreal pixelverhaeltnis)
{
    bilder_initialisieren();
    const QString datei = bilddatei(art, tischbild);
    if (datei.isEmpty() || groesse.isEmpty())
        return {};
    // Tiles share their pictures: one drawing per kind, size and screen.
    static QHash<QString, QPixmap> ablage;
    const QString schluessel = QStringLiteral("%1|%2x%3|%4").arg(datei).arg(groesse.width()).arg(groesse.height()).arg(pixelverhaeltnis);
    auto it = ablage.constFind(schluessel);
    if (it != ablage.constEnd())
        return *it;
    const QPixmap p = zeichnen(datei, groesse, QRectF(QPointF(0, 0), QSizeF(groesse)), pixelverhaeltnis);
    ablage.insert(schluessel, p);
    return p;
}

QPixmap tischbild_pixmap(int tischbild, QSize groesse)
{
    bilder_initialisieren();
    const QString datei = bilddatei(TKachelart::horizontal, tischbild);
    if (datei.isEmpty() || groesse.isEmpty())
        return {};
    // drawn once per picture and size, like the tiles' pictures
    static QHash<QString, QPixmap> ablage;
    const QString schluessel = QStringLiteral("%1|%2x%3").arg(datei).arg(groesse.width()).arg(groesse.height());
    auto it = ablage.constFind(schluessel);
    if (it != ablage.constEnd())
        return *it;
    QSvgRenderer r(datei);
    QSizeF s = r.defaultSize();
    s.scale(QSizeF(groesse), Qt::KeepAspectRatio);
    // Centres the scaled picture: a 200 x 100 drawing in a 60 x 60 box becomes 60 x 30 and starts
    // at (0, 15).
    const QRectF ziel(QPointF((groesse.width() - s.width()) / 2.0, (groesse.height() - s.height()) / 2.0), s);
    const QPixmap p = zeichnen(datei, groesse, ziel, 1.0);
    ablage.insert(schluessel, p);
    return p;
}
