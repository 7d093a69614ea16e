#pragma once
// Where things sit on the floor: the three tile variants with the places of
// their labels, and the rules for placing and dragging a tile.
#include <QPoint>
#include <QRect>
#include <QSize>

enum class TKachelart { vertikal, horizontal, klein };

// Tischbild 1 is the drawn billiard table, standing (Winkel <> 0) or lying;
// 2..6 are small tiles with a picture.
TKachelart kachelart(int tischbild, int winkel);

struct TKachelmasse
{
    QSize groesse;
    QRect bild;
    QPoint typ;         // type name
    QRect nummer;       // table number, right-aligned where a width is given
    bool nummer_rechts = false;
    QRect spieler;      // players still playing; empty when not shown
    bool spieler_zentriert = false;
    QPoint start;
    QPoint lauf;
    QRect status;       // status square; empty when not shown
    bool vertieft = false; // lowered inner bevel
};
const TKachelmasse& kachelmasse(TKachelart art);

// A new tile added to the floor starts here (left 7, top 78).
inline constexpr QPoint neue_kachel_position{7, 78};

// The stored place of a tile: negative values become 0.
QPoint kachel_startposition(int xposition, int yposition);

// A dragged tile stays inside the floor: top at least 2, left at least 0,
// and 133 x 155 pixels kept free from the right and bottom edge.
QPoint kachel_klemmen(QPoint links_oben, QSize boden);
