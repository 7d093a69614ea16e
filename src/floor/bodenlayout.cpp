/*
 * Decides which of the three tile variants a table gets, supplies the fixed geometry of that
 * variant, and corrects tile positions. Everything here is plain arithmetic on its arguments,
 * without widgets or database.
 */
#include "floor/bodenlayout.h"

TKachelart kachelart(int tischbild, int winkel)
{
    if (tischbild == 1)
        return winkel != 0 ? TKachelart::vertikal : TKachelart::horizontal;
    return TKachelart::klein;
}

// The literals follow the field order of TKachelmasse, so a field moved there shifts the values
// here. The reference points to a function static and stays valid for the whole run.
const TKachelmasse& kachelmasse(TKachelart art)
{
    // Places are given as (left, top) inside the tile.
    static const TKachelmasse vertikal{
        QSize(88, 142), QRect(0, 0, 88, 142), QPoint(10, 12), QRect(57, 10, 20, 16), true,
        QRect(10, 97, 68, 22), true, QPoint(10, 120), QPoint(49, 120), QRect(32, 59, 25, 25), false};
    static const TKachelmasse horizontal{
        QSize(150, 82), QRect(0, 0, 150, 82), QPoint(10, 12), QRect(119, 10, 20, 16), true,
        QRect(119, 50, 20, 22), false, QPoint(10, 58), QPoint(50, 58), QRect(64, 29, 25, 25), false};
    static const TKachelmasse klein{
        QSize(75, 87), QRect(5, 18, 65, 53), QPoint(4, 4), QRect(55, 2, 18, 16), false,
        QRect(), false, QPoint(5, 72), QPoint(43, 72), QRect(), true};
    switch (art) {
    case TKachelart::vertikal:
        return vertikal;
    case TKachelart::horizontal:
        return horizontal;
    case TKachelart::klein:
        break;
    }
    return klein;
}

QPoint kachel_startposition(int xposition, int yposition)
{
    return {xposition > 0 ? xposition : 0, yposition > 0 ? yposition : 0};
}

// On a 1000 x 700 floor a tile dragged to (900, 600) ends at (867, 545).
QPoint kachel_klemmen(QPoint links_oben, QSize boden)
{
    int top = links_oben.y();
    int left = links_oben.x();
    if (top < 2)
        top = 2;
    if (left < 0)
        left = 0;
    if (boden.width() < left + 133)
        left = boden.width() - 133;
    if (boden.height() < top + 155)
        top = boden.height() - 155;
    return {left, top};
}
