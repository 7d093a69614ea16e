#pragma once
// ESC/POS bytes of a receipt for 80 mm thermal printers: text in code page
// PC858 (German umlauts and the euro sign), large lines with ESC !, the
// drawer characters as ESC p pulses and the cut character as GS V.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

#include "sales/beleg.h"

namespace escpos {
inline constexpr char ESC = 0x1b;
inline constexpr char GS = 0x1d;
inline constexpr char LF = 0x0a;
inline constexpr unsigned char codepage_pc858 = 19; // the n of ESC t
inline constexpr unsigned char modus_fett = 0x08;
inline constexpr unsigned char modus_hoch = 0x10;
inline constexpr unsigned char modus_breit = 0x20;

// One character of text in PC858; '?' for what that page cannot show.
char pc858(QChar zeichen);
QByteArray pc858(const QString& text);

struct TImpuls
{
    int lade = 1;  // drawer 1 or 2
    int ms = 50;   // pulse length
};
// 'A'..'E': drawer 1 with 50..250 ms, 'a'..'e': drawer 2; nothing for other characters.
std::optional<TImpuls> impuls_aus_zeichen(QChar zeichen);
// ESC p m t1 t2 (t in units of 2 ms, the same time off as on).
QByteArray schublade(const TImpuls& impuls);
// "P" cuts: GS V 65 0 (feed to the cutter, full cut); nothing for other characters.
QByteArray schnitt(QChar zeichen);

// The whole receipt: ESC @, ESC t 19, its lines, and a feed at the end unless it ends with a cut.
// schublade false leaves out the drawer pulses (the further copies of one receipt).
QByteArray beleg_kodieren(const TBeleg& beleg, bool schublade = true);
// A text line filled to the width: left text, right-aligned right text.
QString zeile_fuellen(const QString& links, const QString& rechts, int breite);
} // namespace escpos
