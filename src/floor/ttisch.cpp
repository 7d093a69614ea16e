/*
 * Draws one table of the floor as a tile and reports mouse, menu and focus events on it as
 * signals, leaving the reaction to the receiver. The constructor builds the child labels from the
 * measures of the tile kind, and anzeige_setzen then brings in state, player count and start time.
 * The running time is advanced from outside through laufzeiten_aktualisieren, using the start time
 * stored in the tile. The label texts also serve as the source of the tooltip and the accessible
 * description, so a setter that changes one rebuilds the description afterwards.
 */
#include "floor/ttisch.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/dienste.h"
#include "floor/bodenbilder.h"

namespace {
// The parent widget owns the label and deletes it, so callers keep a plain pointer.
QLabel* label(QWidget* eltern, const char* name, const QString& text)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    // Clicks on the texts belong to the tile.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setAutoFillBackground(false);
    return l;
}

QFont schrift(const QWidget* w, qreal punkt, bool fett, bool schmal = false)
{
    QFont f = w->font();
    f.setPointSizeF(punkt);
    f.setBold(fett);
    // narrow letters where eight characters or a time must fit a small tile
    if (schmal)
        f.setStretch(QFont::SemiCondensed);
    return f;
}

void schriftfarbe(QLabel* l, const QColor& farbe)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
}

// Labels that fit their text keep their place (left, top).
void setzen(QLabel* l, QPoint ort)
{
    // The size follows the font, so the font must be set before this is called.
    l->adjustSize();
    l->move(ort);
}
}

ttisch::ttisch(TKachelart art, int tischbild, int tisch, QWidget* eltern)
    : QFrame(eltern), m_art(art), m_tischbild(tischbild), m_tag(tisch)
{
    setObjectName(QStringLiteral("tisch_%1").arg(tisch));
    const TKachelmasse& m = kachelmasse(art);
    setFixedSize(m.groesse);
    // Without tracking, move events would arrive just while a button is held down.
    setMouseTracking(true);
    // The tile can be reached with the Tab key, but a click does not give it the focus; clicks are
    // reported through maus_runter.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    if (m.vertieft) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    // The small tile fills itself with the state colour. The other kinds stay unfilled and show
    // the state in pnl_status.
    setAutoFillBackground(art == TKachelart::klein);

    const bool tischform = art != TKachelart::klein;
    // Text on the green cloth is light; on the small tiles it stands on the state colour.
    const QColor textfarbe = tischform ? QColor(0xF7, 0xF3, 0xE3) : QColor(Qt::black);

    imagetisch = new QLabel(this);
    imagetisch->setObjectName(QStringLiteral("imagetisch"));
    imagetisch->setAttribute(Qt::WA_TransparentForMouseEvents);
    imagetisch->setGeometry(m.bild);
    imagetisch->setScaledContents(true);
    // The picture is requested for the screen's pixel ratio. When none comes back the label stays
    // empty and the tile still works.
    const QPixmap bild = kachelbild_pixmap(art, tischbild, m.bild.size(), devicePixelRatioF());
    if (!bild.isNull())
        imagetisch->setPixmap(bild);

    pnl_status = new QFrame(this);
    pnl_status->setObjectName(QStringLiteral("pnl_status"));
    pnl_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    pnl_status->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnl_status->setLineWidth(1);
    pnl_status->setAutoFillBackground(true);
    pnl_status->setGeometry(m.status);
    pnl_status->setVisible(false);

    lbl_tischconst = label(this, "lbl_tischconst", QStringLiteral("Tischtyp"));
    lbl_tischconst->setFont(schrift(this, tischform ? 8.0 : 7.5, true, true));
    schriftfarbe(lbl_tischconst, textfarbe);
    setzen(lbl_tischconst, m.typ);
    // the type name ends before the table number
    lbl_tischconst->setMaximumWidth((m.nummer_rechts ? m.nummer.left() - 2 : m.nummer.left()) - m.typ.x());

    lbl_tischnummer = label(this, "lbl_tischnummer", QString::number(tisch));
    lbl_tischnummer->setFont(schrift(this, 10.0, true));
    schriftfarbe(lbl_tischnummer, QColor(Qt::blue));
    if (m.nummer_rechts) {
        lbl_tischnummer->setGeometry(m.nummer);
        lbl_tischnummer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        setzen(lbl_tischnummer, m.nummer.topLeft());
    }

    lbl_spielerzahl = label(this, "lbl_spielerzahl", QString());
    lbl_spielerzahl->setFont(schrift(this, 14.0, true));
    schriftfarbe(lbl_spielerzahl, QColor(Qt::yellow));
    lbl_spielerzahl->setGeometry(m.spieler);
    lbl_spielerzahl->setAlignment(m.spieler_zentriert ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
    // An empty rectangle means this tile kind has no room for the count. The hidden label still
    // holds the number, because the description reads it from there.
    lbl_spielerzahl->setVisible(!m.spieler.isEmpty());

    lbl_startzeit = label(this, "lbl_startzeit", QStringLiteral("00:00"));
    lbl_startzeit->setFont(schrift(this, tischform ? 8.0 : 7.5, false, !tischform));
    schriftfarbe(lbl_startzeit, textfarbe);
    setzen(lbl_startzeit, m.start);

    lbl_laufzeit = label(this, "lbl_laufzeit", QStringLiteral("00:00"));
    lbl_laufzeit->setFont(schrift(this, tischform ? 8.0 : 7.5, true, !tischform));
    schriftfarbe(lbl_laufzeit, textfarbe);
    setzen(lbl_laufzeit, m.lauf);

    // These two calls must stay at the end: the first colours pnl_status and the second reads the
    // labels, so all of them have to exist.
    farbe_anwenden(farbe_neu());
    beschreibung_aktualisieren();
}

QColor ttisch::farbe(TTischzustand zustand)
{
    switch (zustand) {
    case TTischzustand::spielend:
        return QColor(0xFF, 0x00, 0x00);
    case TTischzustand::gestoppt:
        return QColor(0xFF, 0xFF, 0x00);
    case TTischzustand::artikel:
        return QColor(0x00, 0xFF, 0xFF);
    case TTischzustand::frei:
        break;
    }
    // The free state takes the button colour of the application's palette and so follows the
    // desktop theme.
    return QPalette().color(QPalette::Button);
}

QColor ttisch::farbe_neu()
{
    // Worn by a tile until its first state is set.
    return QColor(0xFD, 0xDC, 0x99);
}

QColor ttisch::hintergrund() const
{
    return palette().color(QPalette::Window);
}

void ttisch::farbe_anwenden(const QColor& farbe)
{
    // The colour is stored in the Window role, from which hintergrund reads it back. pnl_status
    // needs its own copy with a dark outline.
    QPalette p = palette();
    p.setColor(QPalette::Window, farbe);
    setPalette(p);
    QPalette s = pnl_status->palette();
    s.setColor(QPalette::Window, farbe);
    s.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    pnl_status->setPalette(s);
}

void ttisch::zustand_setzen(TTischzustand zustand)
{
    // While m_zustand is still empty it equals no state, so a first call with frei goes through
    // and replaces the farbe_neu colour.
    if (m_zustand == zustand)
        return;
    m_zustand = zustand;
    farbe_anwenden(farbe(zustand));
    if (!kachelmasse(m_art).status.isEmpty())
        pnl_status->setVisible(zustand != TTischzustand::frei);
    beschreibung_aktualisieren();
}

void ttisch::spielerzahl_setzen(int spieler)
{
    // Zero players show as an empty text, which the description turns back into 0.
    const QString text = spieler > 0 ? QString::number(spieler) : QString();
    if (lbl_spielerzahl->text() == text)
        return;
    lbl_spielerzahl->setText(text);
    beschreibung_aktualisieren();
}

void ttisch::startzeit_setzen(double zeit, bool aktiv, bool ampm)
{
    // The full value is kept because the label has lost date and seconds, and
    // laufzeit_aktualisieren subtracts this number from the current time.
    startzeit = zeit;
    lbl_startzeit->setText(startzeit_text(zeit, aktiv, ampm));
    lbl_startzeit->adjustSize();
    beschreibung_aktualisieren();
}

void ttisch::tischtyp_setzen(const QString& text)
{
    lbl_tischconst->setText(text);
    lbl_tischconst->adjustSize();
    beschreibung_aktualisieren();
}

void ttisch::anzeige_setzen(const TTischanzeige& anzeige, bool ampm)
{
    zustand_setzen(anzeige.zustand);
    spielerzahl_setzen(anzeige.spieler);
    startzeit_setzen(anzeige.Startzeit, anzeige.Aktiv, ampm);
    // A table without a rental is no longer advanced by laufzeit_aktualisieren, so its last
    // running time would stay on the tile. A stopped table that still has its start keeps the time
    // shown.
    if (!anzeige.Aktiv && anzeige.Startzeit == 0.0)
        laufzeit_zuruecksetzen();
}

void ttisch::laufzeit_aktualisieren(double jetzt)
{
    if (!ist_rot())
        return;
    const QString text = laufzeit_text(jetzt, startzeit);
    // The text changes once a minute at most, so more frequent calls end here without repainting
    // or rebuilding the description.
    if (lbl_laufzeit->text() == text)
        return;
    lbl_laufzeit->setText(text);
    beschreibung_aktualisieren();
}

void ttisch::laufzeit_zuruecksetzen()
{
    if (lbl_laufzeit->text() == QLatin1String("00:00"))
        return;
    lbl_laufzeit->setText(QStringLiteral("00:00"));
    beschreibung_aktualisieren();
}

void ttisch::sprache_setzen(int sprache)
{
    m_sprache = sprache;
    beschreibung_aktualisieren();
}

void ttisch::beschreibung_aktualisieren()
{
    setAccessibleName(dt_en(m_sprache, QStringLiteral("Tisch %1"), QStringLiteral("Table %1")).arg(m_tag));
    const int spieler = lbl_spielerzahl->text().toInt();
    const QString zustand = m_zustand ? zustand_text(*m_zustand, m_sprache) : QString();
    // The arguments are filled in the order of the place numbers: the first call takes %1 and %2,
    // the count then takes the lowest one left, %3, and the last call takes %4 and %5. The state
    // is an empty text until one has been set.
    const QString text = dt_en(m_sprache, QStringLiteral("%1, %2, %3 Spieler, Start %4, Laufzeit %5"),
                               QStringLiteral("%1, %2, %3 players, start %4, running time %5"))
                             .arg(lbl_tischconst->text(), zustand)
                             .arg(spieler)
                             .arg(lbl_startzeit->text(), lbl_laufzeit->text());
    setAccessibleDescription(text);
    setToolTip(accessibleName() + QStringLiteral(": ") + text);
}

void ttisch::mousePressEvent(QMouseEvent* e)
{
    Q_EMIT maus_runter(this, e->position().toPoint(), e->button());
    // Accepting the event keeps it from also reaching the parent widget.
    e->accept();
}

void ttisch::mouseMoveEvent(QMouseEvent* e)
{
    // Passes on the buttons held during the move, whereas press and release name the one button
    // that changed.
    Q_EMIT maus_bewegt(this, e->position().toPoint(), e->buttons(), e->modifiers());
    e->accept();
}

void ttisch::mouseReleaseEvent(QMouseEvent* e)
{
    Q_EMIT maus_hoch(this, e->button());
    e->accept();
}

void ttisch::contextMenuEvent(QContextMenuEvent* e)
{
    // The tile is selected before the menu is asked for, so the menu finds the right table chosen.
    // Opened by keyboard there is no useful mouse position, and the middle of the tile is used.
    Q_EMIT gewaehlt(this);
    const QPoint ort = e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(rect().center());
    Q_EMIT menue_gewuenscht(this, ort);
    e->accept();
}

void ttisch::focusInEvent(QFocusEvent* e)
{
    QFrame::focusInEvent(e);
    Q_EMIT gewaehlt(this);
}

void ttisch::paintEvent(QPaintEvent* e)
{
    // The frame is painted first so that the focus line lies on top. The rectangle is drawn
    // slightly inside the tile, since half of the two-pixel pen falls outside its line.
    QFrame::paintEvent(e);
    if (hasFocus()) {
        QPainter p(this);
        QPen stift(palette().color(QPalette::Highlight), 2, Qt::DashLine);
        p.setPen(stift);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void laufzeiten_aktualisieren(const TKachelslots& kacheln, double jetzt)
{
    // Empty slots are skipped, and one value of jetzt serves the whole round, so tables with the
    // same start show the same running time.
    for (ttisch* k : kacheln)
        if (k && k->ist_rot())
            k->laufzeit_aktualisieren(jetzt);
}
