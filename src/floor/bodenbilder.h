#pragma once
// The pictures of the floor's tiles, drawn from the program's own SVG
// resources at the size they are shown.
#include <QPixmap>
#include <QSize>

#include "floor/bodenlayout.h"

// Picture of a table type (Tischbild 1..6: billiard table, billiard,
// table, dart board, computer, bar stool), fitted into the size with its
// proportions kept; a null pixmap for other values.
QPixmap tischbild_pixmap(int tischbild, QSize groesse);

// The picture of a tile, stretched to the size of its picture box (the
// standing table for a vertical tile).
QPixmap kachelbild_pixmap(TKachelart art, int tischbild, QSize groesse, qreal pixelverhaeltnis = 1.0);
