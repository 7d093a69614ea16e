#pragma once
// Pictures of the program drawn in code, so they stay sharp at any size.
#include <QRectF>

class QPainter;

// A pool table seen from above with a few balls and a cue.
void billardtisch_malen(QPainter& p, const QRectF& rahmen);
// The program's logo: a cue ball beside an eight ball.
void logo_malen(QPainter& p, const QRectF& rahmen);
