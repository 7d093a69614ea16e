/*
 * Turns a receipt into the byte stream for an ESC/POS printer. beleg_kodieren walks the lines in
 * order: control lines become drawer pulses or a cut, text lines are filled to the width,
 * converted to PC858 and sent behind their own alignment and print mode. The functions keep no
 * state between calls; what must be remembered within a receipt lives in beleg_kodieren.
 */
#include "sales/escpos.h"

namespace escpos {
namespace {
// Code page 850 from 0x80 to 0xFF, with the euro sign at 0xD5 (that is PC858).
const char16_t obere_haelfte[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8,
    0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x20AC, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF,
    0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0};

void befehl(QByteArray& b, std::initializer_list<unsigned char> bytes)
{
    // Appended one by one because commands contain zero bytes, at which a C string would end.
    for (unsigned char c : bytes)
        b.append(static_cast<char>(c));
}
} // namespace

char pc858(QChar zeichen)
{
    const char16_t u = zeichen.unicode();
    if (u >= 0x20 && u < 0x7f)
        return static_cast<char>(u);
    // The index is the distance from 0x80: the entry at index 85 becomes 0xD5.
    for (int i = 0; i < 128; ++i)
        if (obere_haelfte[i] == u)
            return static_cast<char>(0x80 + i);
    // Control characters end here too, so a line feed inside a text cannot break the line.
    return '?';
}

// One byte per QChar, so widths counted on the QString still hold for the printed line.
QByteArray pc858(const QString& text)
{
    QByteArray r;
    r.reserve(text.size());
    for (QChar c : text)
        r.append(pc858(c));
    return r;
}

std::optional<TImpuls> impuls_aus_zeichen(QChar zeichen)
{
    const char16_t u = zeichen.unicode();
    // 'C' gives drawer 1 and 50 * (2 + 1) = 150 ms.
    if (u >= 'A' && u <= 'E')
        return TImpuls{1, 50 * (u - 'A' + 1)};
    if (u >= 'a' && u <= 'e')
        return TImpuls{2, 50 * (u - 'a' + 1)};
    return std::nullopt;
}

QByteArray schublade(const TImpuls& impuls)
{
    // 150 ms becomes 75 units; the parameter is one byte, so pulses end at 255 units, or 510 ms.
    const unsigned char t = static_cast<unsigned char>(qBound(1, impuls.ms / 2, 255));
    QByteArray b;
    befehl(b, {ESC, 'p', static_cast<unsigned char>(impuls.lade == 2 ? 1 : 0), t, t});
    return b;
}

QByteArray schnitt(QChar zeichen)
{
    QByteArray b;
    // beleg_kodieren takes an empty result to mean that the character is no cut.
    if (zeichen == QLatin1Char('P'))
        befehl(b, {GS, 'V', 65, 0});
    return b;
}

QString zeile_fuellen(const QString& links, const QString& rechts, int breite)
{
    if (rechts.isEmpty())
        return links.left(breite);
    // Keeps one column free between the texts. rechts is never shortened, links gives way: with
    // breite 20, 5 characters right and 18 left, links is cut to 14 and the gap is 1.
    const int platz = breite - static_cast<int>(rechts.size()) - 1;
    QString l = platz > 0 ? links.left(platz) : QString();
    const int luecke = breite - static_cast<int>(l.size()) - static_cast<int>(rechts.size());
    return l + QString(qMax(1, luecke), QLatin1Char(' ')) + rechts;
}

QByteArray beleg_kodieren(const TBeleg& beleg, bool mit_schublade)
{
    QByteArray b;
    // The reset comes first, as it would undo the code page selected next.
    befehl(b, {ESC, '@'});
    befehl(b, {ESC, 't', codepage_pc858});
    // True while no text line has followed the last cut; a drawer pulse after the cut leaves it
    // set.
    bool geschnitten = false;
    for (const TBelegzeile& z : beleg.zeilen) {
        if (z.art == TBelegzeile::Art::steuerzeichen) {
            for (QChar c : z.links) {
                if (const auto i = impuls_aus_zeichen(c)) {
                    if (mit_schublade)
                        b += schublade(*i);
                }
                else if (!schnitt(c).isEmpty()) {
                    b += schnitt(c);
                    geschnitten = true;
                }
            }
            continue;
        }
        geschnitten = false;
        unsigned char modus = 0;
        if (z.fett)
            modus |= modus_fett;
        if (z.gross || z.punkt >= 14)
            modus |= modus_hoch | modus_breit;
        // Double-width characters take two columns, so a width of 42 leaves room for 21.
        const int breite = (modus & modus_breit) ? beleg.breite / 2 : beleg.breite;
        befehl(b, {ESC, 'a', static_cast<unsigned char>(z.mitte ? 1 : 0)});
        // ESC ! replaces the whole mode, so sending it for each line, even as 0, ends the bold or
        // large print of the line before.
        befehl(b, {ESC, '!', modus});
        b += pc858(zeile_fuellen(z.links, z.rechts, breite));
        b.append(LF);
    }
    // Nothing after the cut: the receipt is already off the roll.
    if (!geschnitten)
        befehl(b, {ESC, 'd', 4});
    return b;
}
} // namespace escpos
