#pragma once
// Pictures of the program drawn in code, so they stay sharp at any size.
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

// A pool table seen from above with a few balls and a cue.
void billardtisch_malen(QPainter& p, const QRectF& rahmen);
// The program's logo: a cue ball beside an eight ball.
void logo_malen(QPainter& p, const QRectF& rahmen);

// A picture drawn in code, kept as a file per user beside the per-user store:
// drawn at its first need in a size, loaded by every later start. name is the
// picture's fixed name, merkmal whatever else the drawing depends on (a text);
// malen draws into a picture of the given size, transparent unless malen
// covers every pixel itself (durchsichtig false).
QPixmap gespeichertes_bild(const QString& name, QSize groesse, const QString& merkmal,
                           const std::function<void(QPainter&)>& malen, bool durchsichtig = true);
