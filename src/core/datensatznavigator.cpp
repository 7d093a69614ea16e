/*
 * Lays out a row of icon buttons and turns their clicks into the one signal geklickt(), which
 * carries the button's Knopf value. That value is also the index into the object names, the button
 * array and the hint list, so all of them must keep the order of the enumeration. Which buttons
 * are enabled is decided by the caller.
 */
#include "core/datensatznavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {
QStyle::StandardPixmap bild(TDatensatznavigator::Knopf k)
{
    switch (k) {
    case TDatensatznavigator::erster: return QStyle::SP_MediaSkipBackward;
    case TDatensatznavigator::vorheriger: return QStyle::SP_MediaSeekBackward;
    case TDatensatznavigator::naechster: return QStyle::SP_MediaSeekForward;
    case TDatensatznavigator::letzter: return QStyle::SP_MediaSkipForward;
    case TDatensatznavigator::einfuegen: return QStyle::SP_FileDialogNewFolder;
    case TDatensatznavigator::loeschen: return QStyle::SP_TrashIcon;
    case TDatensatznavigator::bearbeiten: return QStyle::SP_FileDialogDetailedView;
    case TDatensatznavigator::speichern: return QStyle::SP_DialogApplyButton;
    case TDatensatznavigator::abbrechen: return QStyle::SP_DialogCancelButton;
    case TDatensatznavigator::aktualisieren: return QStyle::SP_BrowserReload;
    }
    return QStyle::SP_CustomBase;
}

// Indexed by Knopf: loeschen is 5 and gives "btn_loeschen". A new enumerator needs an entry at the
// same position.
const char* const namen[] = {"btn_erster",     "btn_vorheriger", "btn_naechster", "btn_letzter",  "btn_einfuegen",
                             "btn_loeschen",   "btn_bearbeiten", "btn_speichern", "btn_abbrechen", "btn_aktualisieren"};
}

TDatensatznavigator::TDatensatznavigator(const QList<Knopf>& knoepfe, QWidget* eltern) : QWidget(eltern)
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(2);
    // The caller's list sets the order on screen; buttons it leaves out stay null in m_knoepfe.
    for (Knopf k : knoepfe) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(namen[k]));
        b->setIcon(style()->standardIcon(bild(k)));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setMinimumSize(30, 26);
        connect(b, &QToolButton::clicked, this, [this, k] { Q_EMIT geklickt(k); });
        m_knoepfe[k] = b;
        zeile->addWidget(b);
    }
    zeile->addStretch();
}

void TDatensatznavigator::hinweise_setzen(const QStringList& hinweise)
{
    for (int k = 0; k < 10; ++k) {
        if (QToolButton* b = m_knoepfe[k]) {
            // value() gives an empty string past the end, so a list with fewer than ten hints only
            // leaves the remaining buttons without text.
            b->setToolTip(hinweise.value(k));
            b->setAccessibleName(hinweise.value(k));
            b->setText(hinweise.value(k));
        }
    }
}

void TDatensatznavigator::freigeben(Knopf k, bool an)
{
    // Ignores a button this navigator does not offer, so callers can set all ten without asking
    // which exist.
    if (QToolButton* b = m_knoepfe[k])
        b->setEnabled(an);
}

QToolButton* TDatensatznavigator::knopf(Knopf k) const
{
    // Null for a button that was not offered, so check before use.
    return m_knoepfe[k];
}
