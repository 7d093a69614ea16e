/*
 * Draws reports on paged devices and writes them as PDF. bericht_als_pdf sets up the writer and
 * its page layout, then hands over to bericht_ausgeben, which opens the painter and lets the
 * report draw itself through zeichnen. A page count of 0 is the sign of failure along this whole
 * path. TTextbericht breaks its document into pages measured in points and scales each page to the
 * device.
 */
#include "core/bericht.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

QPageLayout a4_hochformat(const QMarginsF& raender_mm)
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, raender_mm, QPageLayout::Millimeter);
}

int bericht_ausgeben(TBericht& bericht, QPagedPaintDevice& geraet)
{
    QPainter maler;
    if (!maler.begin(&geraet))
        return 0;
    const int seiten = bericht.zeichnen(maler, geraet);
    maler.end();
    return seiten;
}

int bericht_als_pdf(TBericht& bericht, const QString& datei, QString* fehler)
{
    {
        // QPdfWriter only says "no" through the painter; find out why first.
        QFile probe(datei);
        // WriteOnly creates the file or empties an existing one. The enclosing block closes it
        // again before QPdfWriter opens the same name.
        if (!probe.open(QIODevice::WriteOnly)) {
            if (fehler)
                *fehler = probe.errorString();
            return 0;
        }
    }
    QPdfWriter pdf(datei);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Cuebrix"));
    pdf.setTitle(bericht.titel());
    // The layout must be in place before the painter begins, because the first page starts with
    // it.
    if (!pdf.setPageLayout(bericht.seitenlayout())) {
        if (fehler)
            *fehler = QStringLiteral("page layout");
        return 0;
    }
    const int seiten = bericht_ausgeben(bericht, pdf);
    if (seiten == 0 && fehler)
        *fehler = QStringLiteral("cannot write %1").arg(datei);
    return seiten;
}

namespace {
// Text reports are laid out in points (72 per inch) and scaled to the device,
// so lines, paddings and fonts come out the same size on screen, paper and PDF.
constexpr qreal punkte_pro_zoll = 72.0;

// A reference device for font metrics on which one pixel is one point: 72 / 0.0254 rounds to 2835
// dots per metre, which is 72 dpi again. It is static because the document layout keeps the
// pointer after the call.
QImage& punktgeraet()
{
    static QImage bild = [] {
        QImage b(8, 8, QImage::Format_RGB32);
        const int punkte_pro_meter = qRound(punkte_pro_zoll / 0.0254);
        b.setDotsPerMeterX(punkte_pro_meter);
        b.setDotsPerMeterY(punkte_pro_meter);
        return b;
    }();
    return bild;
}
}

TTextbericht::TTextbericht(std::unique_ptr<QTextDocument> dokument, QPageLayout layout)
    : m_dokument(std::move(dokument)), m_layout(std::move(layout))
{
}

// Defined here because the header only forward-declares QTextDocument, and unique_ptr needs the
// full type to delete it.
TTextbericht::~TTextbericht() = default;

int TTextbericht::zeichnen(QPainter& maler, QPagedPaintDevice& geraet)
{
    // At 600 dpi the scale is 600 / 72 = 8.33; A4 with 15 mm side margins is then about 4252 dots
    // or 510 points wide.
    const qreal sx = geraet.logicalDpiX() / punkte_pro_zoll;
    const qreal sy = geraet.logicalDpiY() / punkte_pro_zoll;
    const qreal breite = geraet.width() / sx;
    const qreal hoehe = geraet.height() / sy;

    QFont randschrift = m_dokument->defaultFont();
    // One point smaller than the body text but at least 6: 10 gives 9, 6.5 gives 6.
    randschrift.setPointSizeF(qMax<qreal>(6.0, randschrift.pointSizeF() - 1.0));
    const qreal zeile = QFontMetricsF(randschrift, &punktgeraet()).height();
    // Two lines are reserved, one for the text and one as a gap; without a header the body gets
    // that space.
    const qreal kopf = m_kopf ? zeile * 2.0 : 0.0;
    const qreal fuss = m_fuss ? zeile * 2.0 : 0.0;
    const qreal rumpf = qMax<qreal>(zeile, hoehe - kopf - fuss);

    QAbstractTextDocumentLayout* layout = m_dokument->documentLayout();
    // Must come before the page size and page count, since the font metrics of this device decide
    // where lines and pages break.
    layout->setPaintDevice(&punktgeraet());
    m_dokument->setPageSize(QSizeF(breite, rumpf));
    // An empty document still gives one page, which keeps 0 free as the failure result.
    const int seiten = qMax(1, m_dokument->pageCount());

    for (int s = 0; s < seiten; ++s) {
        if (s > 0)
            geraet.newPage();
        // Scale, shift and clip belong to one page; without save and restore they would add up
        // from page to page.
        maler.save();
        maler.scale(sx, sy);
        // The painter resolves fonts against the device; undo the scale for them.
        QFont schrift = randschrift;
        // For 9 points at 600 dpi this sets 1.08 points, which the painter resolves to 9 pixels
        // and the scale enlarges to 75, the true size of 9 points.
        schrift.setPointSizeF(randschrift.pointSizeF() * punkte_pro_zoll / geraet.logicalDpiY());
        maler.setFont(schrift);
        maler.setPen(Qt::black);
        if (m_kopf)
            maler.drawText(QRectF(0, 0, breite, zeile), Qt::AlignLeft | Qt::AlignVCenter, m_kopf(s + 1, seiten));
        if (m_fuss)
            maler.drawText(QRectF(0, hoehe - zeile, breite, zeile), Qt::AlignRight | Qt::AlignVCenter,
                           m_fuss(s + 1, seiten));
        // The document is one tall strip, so page s is reached by moving it up s times rumpf: with
        // 700 points, the third page moves up 1400. The clip then keeps neighbouring pages out of
        // the header and footer, which are drawn before it is set.
        maler.translate(0, kopf - s * rumpf);
        QAbstractTextDocumentLayout::PaintContext kontext;
        kontext.clip = QRectF(0, s * rumpf, breite, rumpf);
        maler.setClipRect(kontext.clip);
        layout->draw(&maler, kontext);
        maler.restore();
    }
    return seiten;
}
