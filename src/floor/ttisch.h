#pragma once
// One table on the floor: its picture, its state colour and the labels with
// type, number, players, start and running time.
#include <QFrame>
#include <array>
#include <optional>

#include "floor/bodenlayout.h"
#include "floor/tischdienste.h"

class QLabel;

class ttisch : public QFrame
{
    Q_OBJECT
public:
    // tischbild 1..6 of the type, or 0 when the type is missing (small tile without picture)
    ttisch(TKachelart art, int tischbild, int tisch, QWidget* eltern = nullptr);

    int tag() const { return m_tag; }
    TKachelart art() const { return m_art; }
    int tischbild() const { return m_tischbild; }

    // The state colour; a new tile has none until it is first set.
    std::optional<TTischzustand> zustand() const { return m_zustand; }
    bool ist_rot() const { return m_zustand == TTischzustand::spielend; }
    void zustand_setzen(TTischzustand zustand);
    // Colour, status square, player count and start time from the database's view of the table.
    void anzeige_setzen(const TTischanzeige& anzeige, bool ampm);
    void spielerzahl_setzen(int spieler);
    void startzeit_setzen(double zeit, bool aktiv, bool ampm);
    void tischtyp_setzen(const QString& text);
    // Running time of a red tile; does nothing for other colours.
    void laufzeit_aktualisieren(double jetzt);
    void laufzeit_zuruecksetzen();

    // The language of the texts for assistive technology (0 German, else English).
    void sprache_setzen(int sprache);

    static QColor farbe(TTischzustand zustand);
    static QColor farbe_neu();
    QColor hintergrund() const;

    // published parts
    QLabel* imagetisch = nullptr;
    QFrame* pnl_status = nullptr;
    QLabel* lbl_tischconst = nullptr;
    QLabel* lbl_tischnummer = nullptr;
    QLabel* lbl_spielerzahl = nullptr;
    QLabel* lbl_startzeit = nullptr;
    QLabel* lbl_laufzeit = nullptr;
    double startzeit = 0.0;
    double stundenpreis = 0.0;

Q_SIGNALS:
    void maus_runter(ttisch* tisch, QPoint pos, Qt::MouseButton taste);
    void maus_bewegt(ttisch* tisch, QPoint pos, Qt::MouseButtons tasten, Qt::KeyboardModifiers umschalt);
    void maus_hoch(ttisch* tisch, Qt::MouseButton taste);
    void menue_gewuenscht(ttisch* tisch, QPoint global);
    void gewaehlt(ttisch* tisch); // keyboard focus: the current table

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void farbe_anwenden(const QColor& farbe);
    void beschreibung_aktualisieren();

    TKachelart m_art;
    int m_tischbild;
    int m_tag;
    int m_sprache = 0;
    std::optional<TTischzustand> m_zustand;
};

// The floor's tile slots: slot n-1 holds the tile of table n.
using TKachelslots = std::array<ttisch*, 99>;

// One tick of the floor's refresh: the running time of every red tile.
void laufzeiten_aktualisieren(const TKachelslots& kacheln, double jetzt);
