/*
 * Converts between Qt dates and day counts in both directions, against one base day and with whole
 * milliseconds as the finest step.
 */
#include "core/datum.h"

#include <cmath>

namespace {
const QDate basis(1899, 12, 30);
constexpr qint64 ms_pro_tag = 86400000;
}

double zu_tageszahl(const QDateTime& zeit)
{
    if (!zeit.isValid())
        return 0.0;
    return double(basis.daysTo(zeit.date())) + double(zeit.time().msecsSinceStartOfDay()) / double(ms_pro_tag);
}

double zu_tageszahl(const QDate& datum)
{
    return datum.isValid() ? double(basis.daysTo(datum)) : 0.0;
}

QDateTime aus_tageszahl(double tage)
{
    double ganz = std::floor(tage);
    qint64 ms = std::llround((tage - ganz) * double(ms_pro_tag));
    qint64 tag = qint64(ganz);
    // Rounding can reach a full day: 0.999999999 gives 86399999.9136, rounded to 86400000, so the
    // day moves on and ms becomes 0.
    if (ms >= ms_pro_tag) {
        ++tag;
        ms -= ms_pro_tag;
    }
    return QDateTime(basis.addDays(tag), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate datum_aus_tageszahl(double tage)
{
    return aus_tageszahl(tage).date();
}
