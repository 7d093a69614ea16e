#pragma once
// The floor's settings kept per user between runs.
#include <QColor>
#include <QPoint>

struct TBodeneinstellungen
{
    bool cb_lichtautomatik = false;
    QColor cb_background = QColor(0x00, 0x80, 0x80); // teal
    bool cb_abkuerzen = false;
    int rg_ts = 0;                  // 0 light column "L", 1 touch column "TS"
    QPoint pnl_motivation{-1, -1};  // (-1, -1): the default place
    int ed_bonuslevel = 45;         // 0..100
    int ed_plusminus = 20;          // 1..100
    bool werte_gesperrt = true;     // bonus level and span read-only (Shift+F2)
};

// Values that cannot be read or lie outside their range keep the default.
TBodeneinstellungen bodeneinstellungen_lesen();
void bodeneinstellungen_schreiben(const TBodeneinstellungen& e);
