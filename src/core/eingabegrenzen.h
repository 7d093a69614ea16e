#pragma once
// The limits of numbers staff type in, the same in every window that edits
// the field: amounts of money, stock counts, percentages and VAT rates. A
// value outside them (or "nan", "inf") is refused with a message; it would
// otherwise end up as "inf EUR" on a bill or a 400-digit number in a grid.
#include <QLocale>
#include <QString>
#include <cmath>

#include "core/dienste.h"

namespace eingabegrenzen {

struct TBereich
{
    double von = 0;
    double bis = 0;
    bool enthaelt(double x) const { return std::isfinite(x) && x >= von && x <= bis; }
};

// prices, minimum charges, reductions, profile values, stock values
inline constexpr TBereich geld{0.0, 99999.99};
// stock counts: sales may take them below 0, so a correction may too
inline constexpr TBereich bestand{-999999.0, 999999.0};
// discounts in percent
inline constexpr TBereich prozent{0.0, 100.0};
// VAT rates in percent
inline constexpr TBereich mwst{0.0, 100.0};
// monthly-discount thresholds: whole hours within the 30 days counted
inline constexpr TBereich stunden{0.0, 720.0};

// "'<feld>' must lie between <von> and <bis>."
inline QString meldung(const QString& feld, const TBereich& b, int sprache)
{
    const QLocale l;
    const int stellen = b.bis != std::floor(b.bis) ? 2 : 0; // amounts of money show their cents
    return dt_en(sprache, QStringLiteral("'%1' muss zwischen %2 und %3 liegen."),
                 QStringLiteral("'%1' must lie between %2 and %3."))
        .arg(feld, l.toString(b.von, 'f', stellen), l.toString(b.bis, 'f', stellen));
}

} // namespace eingabegrenzen
