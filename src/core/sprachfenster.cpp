/*
 * Gives translatable windows their common behaviour: captions set from the active lists, a stored
 * geometry, Enter acting as Tab, and pictures fitted into labels. A window class supplies
 * texte_setzen, and texte_anwenden wraps it so that a missing line ends in a message. Enter is
 * handled in two ways: an event filter on the child widgets, or eingabetaste called with a
 * window's key event.
 */
#include "core/sprachfenster.h"
#include "core/dialoge.h"
#include "core/fensterregister.h"
#include "core/dienste.h"
#include "core/programmwerte.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

TSprachfenster::TSprachfenster(QString klasse, QString fenster, QString liste, int zeilen)
    : m_texte(std::move(klasse), std::move(fenster), std::move(liste), zeilen)
{
}

void TSprachfenster::sprache_anwenden(int sprache)
{
    m_texte.fuellen(sprache);
    texte_anwenden();
}

void TSprachfenster::texte_anwenden()
{
    try {
        // An exception here leaves the captions set so far in place; the rest keep their old text.
        texte_setzen();
        // a list too short for the window is reported even when no caption reached its missing lines
        if (m_texte.sh.aktiv.size() < m_texte.zeilen)
            throw TZeileFehlt(m_texte.fenster);
    } catch (const TZeileFehlt& f) {
        dialoge().meldung(meldung_zu_wenig_zeilen(f.fenster));
    }
}

void fensterposition_laden(QWidget* fenster, const QString& name)
{
    auto s = registry();
    const QByteArray geometrie = s->value(fenstergruppe(name) + QStringLiteral("/geometrie")).toByteArray();
    // Without a stored value the window keeps its default position and size.
    if (!geometrie.isEmpty())
        fenster->restoreGeometry(geometrie);
}

void fensterposition_speichern(const QWidget* fenster, const QString& name)
{
    registry()->setValue(fenstergruppe(name) + QStringLiteral("/geometrie"), fenster->saveGeometry());
}

bool TEnterAlsTab::eventFilter(QObject* ziel, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        const bool enter = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        auto* w = qobject_cast<QWidget*>(ziel);
        // Buttons keep Enter to be pressed and text editors keep it for a new line; with a
        // modifier held it passes through as well.
        if (enter && taste->modifiers() == Qt::NoModifier && w && !qobject_cast<QAbstractButton*>(w)
            && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w)) {
            // With the list open, Enter has to choose the entry.
            if (auto* box = qobject_cast<QComboBox*>(w); box && box->view() && box->view()->isVisible())
                return false;
            // Sent straight to the widget, so a control that handles Tab itself still can; true
            // then swallows the Enter.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
            return true;
        }
    }
    return QObject::eventFilter(ziel, ereignis);
}

void enter_als_tab(QWidget* fenster)
{
    auto* filter = new TEnterAlsTab(fenster);
    // Only children that exist now get the filter, so call this once the window is built. The
    // filter belongs to the window and goes with it.
    const auto kinder = fenster->findChildren<QWidget*>();
    for (QWidget* kind : kinder)
        kind->installEventFilter(filter);
}

void bild_laden(const QString& pfad, QLabel* bild, int maxbreite, int maxhoehe)
{
    if (!bild)
        return;
    // Cleared first, so each early return leaves an empty label instead of the previous picture.
    bild->clear();
    if (pfad.trimmed().isEmpty() || maxbreite <= 0 || maxhoehe <= 0)
        return;
    const QString datei = bilddatei_finden(pfad);
    if (datei.isEmpty())
        return;
    QPixmap p(datei);
    if (p.isNull() || p.width() == 0 || p.height() == 0)
        return;
    const QSize groesse = bildgroesse_einpassen(p.size(), maxbreite, maxhoehe);
    // Scaling is switched on only if the fitted size differs; a picture at its own size is drawn
    // pixel for pixel.
    bild->setScaledContents(groesse != p.size());
    bild->setFixedSize(groesse);
    bild->setPixmap(p);
}

bool uebersetzung_oeffnen(QWidget* fenster)
{
    return fensterregister().oeffnen(QStringLiteral("frm_translation"), fenster);
}

bool eingabetaste(QWidget* fenster, QKeyEvent* e)
{
    if (e->modifiers() != Qt::NoModifier)
        return false;
    if (e->key() == Qt::Key_F9) {
        uebersetzung_oeffnen(fenster);
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // the next control of the focus chain, as Tab would reach it (a grid keeps Tab for its cells)
        QWidget* jetzt = fenster->focusWidget();
        // The chain is a ring, so the search below ends at the starting control when nothing else
        // can take the focus.
        QWidget* naechstes = jetzt ? jetzt->nextInFocusChain() : nullptr;
        // a spin box's own line edit follows it in the chain: skip the parts of the focused control
        while (naechstes && naechstes != jetzt
               && (jetzt->isAncestorOf(naechstes) || !(naechstes->isVisible() && naechstes->isEnabled() && (naechstes->focusPolicy() & Qt::TabFocus)
                    && naechstes->window() == fenster->window())))
            naechstes = naechstes->nextInFocusChain();
        if (naechstes && naechstes != jetzt)
            naechstes->setFocus(Qt::TabFocusReason);
        // Used up even when the focus stays put, so Enter does not reach a default button.
        return true;
    }
    return false;
}
