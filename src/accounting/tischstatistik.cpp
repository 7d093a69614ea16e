/*
 * Sums the played minutes per table, turns them into shares of the total, and formats minutes and
 * shares as display text.
 */
#include "accounting/tischstatistik.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

TTischstatistik tischstatistik_lesen(QSqlDatabase db)
{
    TTischstatistik s;
    QSqlQuery q = abfrage(QStringLiteral("SELECT Tischnummer, SUM(Laufzeitmin) FROM Tischstat "
                                         "GROUP BY Tischnummer ORDER BY Tischnummer"),
                          db);
    ausfuehren(q);
    while (q.next()) {
        TTischanteil t;
        t.Tischnummer = q.value(0).toInt();
        t.minuten = q.value(1).toLongLong();
        s.gesamt += t.minuten;
        s.tische << t;
    }
    // With a total of zero the division below would give NaN or infinity, so no table is reported.
    if (s.gesamt == 0) {
        s.tische.clear();
        return s;
    }
    for (TTischanteil& t : s.tische)
        t.prozent = double(t.minuten) / double(s.gesamt) * 100.0;
    return s;
}

QString stunden_minuten(qint64 minuten)
{
    return QStringLiteral("%1 h & %2 min").arg(minuten / 60).arg(minuten % 60);
}

QString statistik_prozent_text(double prozent)
{
    if (!std::isfinite(prozent))
        prozent = 0;
    // up to one decimal, none when it is zero
    const double gerundet = std::round(prozent * 10.0) / 10.0;
    // The default locale supplies the decimal sign.
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // 9.96 rounds to 10.0 and is shown as "10%"; 9.94 rounds to 9.9 and keeps its decimal.
    const bool ganz = gerundet == std::floor(gerundet);
    return l.toString(gerundet, 'f', ganz ? 0 : 1) + QLatin1Char('%');
}
