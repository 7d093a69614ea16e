/*
 * Turns the lines of a TBeleg into a text document on a 72 mm wide page and hands that page to the
 * report preview or the report printer. The bericht is built first in both cases, so preview and
 * paper share one layout. Printer, paper, bin and copies travel separately in the TDruckauftrag.
 */
#include "sales/belegseiten.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include "core/bericht.h"
#include "core/berichtdruck.h"
#include "sales/escpos.h"

namespace {
constexpr double papierbreite_mm = 72;

QTextCharFormat zeichenformat(const TBelegzeile& z)
{
    QTextCharFormat f;
    const bool arial = !z.schrift.isEmpty();
    QFont schrift(arial ? z.schrift : QStringLiteral("Courier New"));
    if (!arial)
        schrift.setStyleHint(QFont::Monospace);
    // An explicit size on the line wins; without one, large lines get 12 points and the others 10,
    // the ratio the fill width below relies on.
    schrift.setPointSize(z.punkt > 0 ? z.punkt : (z.gross ? 12 : 10));
    schrift.setBold(z.fett);
    f.setFont(schrift);
    return f;
}
} // namespace

std::unique_ptr<TBericht> beleg_bericht(const TBeleg& beleg, const TBelegeinstellungen& e)
{
    auto dokument = std::make_unique<QTextDocument>();
    // The margins come from the page layout alone; the document's own default margin would be
    // added to them.
    dokument->setDocumentMargin(0);
    QTextCursor c(dokument.get());
    bool erste = true;
    int zeilen = 0;
    for (const TBelegzeile& z : beleg.zeilen) {
        if (z.art == TBelegzeile::Art::steuerzeichen)
            continue; // drawer and cut exist on the receipt printer only
        QTextBlockFormat block;
        block.setAlignment(z.mitte ? Qt::AlignHCenter : Qt::AlignLeft);
        // A new document already holds one empty block, so the first visible line formats that
        // one; inserting there would leave a blank line on top. Skipped control lines do not clear
        // erste.
        if (erste)
            c.setBlockFormat(block);
        else
            c.insertBlock(block);
        erste = false;
        // Courier lines keep amounts right-aligned by filling with blanks; the 12 point lines hold fewer characters.
        const int breite = z.schrift.isEmpty() ? (z.gross ? beleg.breite * 10 / 12 : beleg.breite) : 0;
        // Integer division rounds the width down: 40 characters become 33 on a large line, 28
        // become 23. Lines with their own font get width 0, since blanks cannot align proportional
        // type, and join both parts with one blank.
        const QString text = breite > 0 ? escpos::zeile_fuellen(z.links, z.rechts, breite)
                                         : (z.rechts.isEmpty() ? z.links : z.links + QLatin1Char(' ') + z.rechts);
        c.insertText(text, zeichenformat(z));
        ++zeilen;
    }
    const QMarginsF raender = beleg.raender ? QMarginsF(e.ed_links, e.ed_kopf, 0, e.ed_fuss) : QMarginsF(2, 2, 2, 2);
    // The page grows with the receipt: 5 mm per visible line plus two spare lines, so 20 lines
    // take 110 mm plus margins.
    const double hoehe = raender.top() + raender.bottom() + 5.0 * (zeilen + 2);
    QPageLayout layout(QPageSize(QSizeF(papierbreite_mm, hoehe), QPageSize::Millimeter), QPageLayout::Portrait, raender,
                       QPageLayout::Millimeter);
    auto bericht = std::make_unique<TTextbericht>(std::move(dokument), layout);
    bericht->titel_setzen(beleg.titel);
    return bericht;
}

bool beleg_seiten_ausgeben(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau, QString* fehler,
                           QWidget* eltern)
{
    const auto bericht = beleg_bericht(beleg, e);
    TDruckauftrag auftrag;
    auftrag.drucker = e.cb_drucker;
    auftrag.papier = e.cb_papier;
    auftrag.schacht = e.cb_zufuhr;
    auftrag.kopien = beleg.kopien;
    if (vorschau) {
        bericht_vorschau(*bericht, eltern ? eltern : QApplication::activeWindow(), auftrag);
        // Showing the preview counts as success; fehler stays untouched.
        return true;
    }
    return bericht_drucken(*bericht, auftrag, fehler) > 0;
}
