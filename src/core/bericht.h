#pragma once
// Reports as pages. A report draws itself page by page on any paged device,
// so the screen preview, a printer and a PDF file all show the same pages.
// Lists and closing reports flow as a QTextDocument (TTextbericht); sheets
// with fixed positions (labels) draw with QPainter in their own TBericht.
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QTextDocument;

// A4 portrait with the given margins in millimetres.
QPageLayout a4_hochformat(const QMarginsF& raender_mm = QMarginsF(15, 12, 15, 12));

class TBericht
{
public:
    virtual ~TBericht() = default;
    // Paper, orientation and margins the report is laid out for.
    virtual QPageLayout seitenlayout() const { return a4_hochformat(); }
    // Document name for the PDF and the print job.
    virtual QString titel() const { return {}; }
    // Draws every page with a painter open on geraet; (0, 0) of the painter is
    // the top left corner inside the margins, geraet.width() and height() the
    // size inside them. Starts each further page with geraet.newPage().
    // Returns the number of pages drawn.
    virtual int zeichnen(QPainter& maler, QPagedPaintDevice& geraet) = 0;
};

// Draws the report on a device whose page layout is already set; returns the
// number of pages, 0 when the device cannot be painted on.
int bericht_ausgeben(TBericht& bericht, QPagedPaintDevice& geraet);

// Writes the report to a PDF file in its own page layout. Returns the number
// of pages, 0 on failure (fehler then says why).
int bericht_als_pdf(TBericht& bericht, const QString& datei, QString* fehler = nullptr);

// A report whose content is a QTextDocument flowing over as many pages as it
// needs, with an optional line above and below the text of every page (the
// footer usually carries the page number). Tables repeat their header rows
// on each page (QTextTableFormat::setHeaderRowCount), and a block with
// QTextFormat::PageBreak_AlwaysBefore starts a new page.
class TTextbericht : public TBericht
{
public:
    // seite: 1-based page number; seiten: the number of pages
    using TZeilentext = std::function<QString(int seite, int seiten)>;

    explicit TTextbericht(std::unique_ptr<QTextDocument> dokument, QPageLayout layout = a4_hochformat());
    ~TTextbericht() override;

    QTextDocument& dokument() { return *m_dokument; }
    void titel_setzen(const QString& titel) { m_titel = titel; }
    void kopfzeile_setzen(TZeilentext text) { m_kopf = std::move(text); }
    void fusszeile_setzen(TZeilentext text) { m_fuss = std::move(text); }

    QPageLayout seitenlayout() const override { return m_layout; }
    QString titel() const override { return m_titel; }
    int zeichnen(QPainter& maler, QPagedPaintDevice& geraet) override;

private:
    std::unique_ptr<QTextDocument> m_dokument;
    QPageLayout m_layout;
    QString m_titel;
    TZeilentext m_kopf;
    TZeilentext m_fuss;
};
