/*
 * Builds the frame of a window that edits a single table row and leaves the fields themselves to
 * the derived class. The constructor only creates and arranges widgets; whatever needs the derived
 * fields waits until the window is shown. Showing fixes the tab order once, then restores the
 * position, starts at row 0 and focuses the first field. Closing by the button runs through reject
 * into done, which stores the position while the window is still visible.
 */
#include "pricing/einzelsatzfenster.h"

#include "core/texte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QList<TDatensatznavigator::Knopf> knoepfe()
{
    return {TDatensatznavigator::bearbeiten, TDatensatznavigator::speichern, TDatensatznavigator::abbrechen,
            TDatensatznavigator::aktualisieren};
}
}

// No text is set and erstes_feld is not called here, because the derived part of the object does
// not exist yet while this constructor runs.
TEinzelsatzfenster::TEinzelsatzfenster(const QString& klasse, const QString& fenster, const QString& liste,
                                       int zeilen, QWidget* eltern)
    : TDatenfenster(klasse, fenster, liste, zeilen, eltern, knoepfe())
{
    // the table is closed with the window: an edit that was not posted is dropped
    beim_schliessen(Schliessen::verwerfen);

    lbl_kopf = new QLabel(this);
    lbl_kopf->setObjectName(QStringLiteral("lbl_kopf"));
    QFont kopfschrift = lbl_kopf->font();
    kopfschrift.setBold(true);
    kopfschrift.setPointSizeF(kopfschrift.pointSizeF() * 1.3);
    lbl_kopf->setFont(kopfschrift);

    btn_close = new QPushButton(this);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    // In a dialog an auto-default button would be pressed by Enter, which here is meant to walk
    // through the fields.
    btn_close->setAutoDefault(false);
    connect(btn_close, &QPushButton::clicked, this, &TEinzelsatzfenster::reject);
    connect(navigator(), &TDatensatznavigator::geklickt, this, [this](TDatensatznavigator::Knopf k) {
        if (k == TDatensatznavigator::bearbeiten)
            if (QWidget* f = erstes_feld())
                f->setFocus();
    });

    // Created without a parent; addLayout below hands it to the main layout. The derived
    // constructor runs afterwards and can fill it through inhalt().
    m_inhalt = new QVBoxLayout;
    m_inhalt->setContentsMargins(0, 0, 0, 0);
    auto* unten = new QHBoxLayout;
    unten->addWidget(navigator());
    unten->addStretch();
    unten->addWidget(btn_close);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lbl_kopf);
    haupt->addLayout(m_inhalt);
    haupt->addStretch();
    haupt->addLayout(unten);
}

void TEinzelsatzfenster::texte_setzen()
{
    setWindowTitle(ohne_zugriffstasten(tx(0)));
    lbl_kopf->setText(ohne_zugriffstasten(tx(0)));
    navigator()->hinweise_setzen(texte().hints.aktiv);
    btn_close->setText(gemeinsame_woerter().close);
}

void TEinzelsatzfenster::zustand_geaendert()
{
    // reading the row again would throw a pending edit away: post or cancel it first
    navigator()->freigeben(TDatensatznavigator::aktualisieren, !geaendert_offen());
}

void TEinzelsatzfenster::showEvent(QShowEvent* e)
{
    if (!m_tabfolge) {
        // the fields come first, then the navigator and the close button, so
        // the first field has the focus and Enter walks through the fields
        m_tabfolge = true;
        // The focus chain is a ring, so the widget whose successor is the window itself is the
        // last one. The navigator buttons and then btn_close are hung behind it one by one.
        QWidget* letztes = this;
        while (letztes->nextInFocusChain() != this)
            letztes = letztes->nextInFocusChain();
        for (QToolButton* b : navigator()->findChildren<QToolButton*>()) {
            QWidget::setTabOrder(letztes, b);
            letztes = b;
        }
        QWidget::setTabOrder(letztes, btn_close);
    }
    // Spontaneous show events come from the window system, for instance after minimising. Starting
    // again then would disturb the row being edited.
    if (!e->spontaneous()) {
        fensterposition_laden(this, texte().fenster);
        starten(0);
        erstes_feld()->setFocus(Qt::ActiveWindowFocusReason);
    }
    TDatenfenster::showEvent(e);
}

void TEinzelsatzfenster::done(int ergebnis)
{
    // The base class hides the window, so the position has to be stored before it is called.
    if (isVisible())
        fensterposition_speichern(this, texte().fenster);
    TDatenfenster::done(ergebnis);
}
