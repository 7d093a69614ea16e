#pragma once
// The moments staff type in (F4 pickers of the billing and move windows, the
// player grids): a bill, move or stop moment lies at or after the start of
// every player it ends, and not more than a day after now; a player's start
// lies within the days the housekeeping keeps player rows and not more than a
// day after now. Anything else would charge minutes nobody played (a start
// in 1899, a bill in 9999) or none at all (a stop before the start).
#include <QLocale>
#include <QString>
#include <vector>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/ergebnis.h"
#include "core/uhr.h"
#include "core/tischspieler.h"

namespace zeitgrenzen {
inline constexpr double tage_nach_jetzt = 1.0;   // how far a moment may lie after now
inline constexpr double tage_vor_jetzt = 10.0;   // player rows older than this are deleted at start

enum : int {
    vor_dem_start = 1, // daten: the player's name, the start as text
    zu_spaet = 2,      // daten: the latest moment as text
    zu_frueh = 3,      // daten: the earliest moment as text
    stop_vor_start = 4 // daten: the player's name, the start as text
};

inline QString zeit_text(double tageszahl)
{
    return aus_tageszahl(tageszahl).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

inline double spaetester_moment(double jetzt)
{
    return jetzt + tage_nach_jetzt;
}

inline double fruehester_start(double jetzt)
{
    return jetzt - tage_vor_jetzt;
}

// A bill, move or stop moment for the given players (those it ends).
inline TErgebnis moment_pruefen(double moment, const std::vector<TSpielerzeile>& spieler,
                                double jetzt = jetzt_tageszahl())
{
    if (!(moment <= spaetester_moment(jetzt))) // also refuses NaN
        return TErgebnis::fehler(zu_spaet, {zeit_text(spaetester_moment(jetzt))});
    for (const TSpielerzeile& s : spieler)
        if (moment < s.Startzeit)
            return TErgebnis::fehler(vor_dem_start, {s.Name, zeit_text(s.Startzeit)});
    return TErgebnis::erfolg();
}

// A player's start, and (when stop is not the open stop) the stop after it.
inline TErgebnis spielerzeiten_pruefen(const QString& name, double start, double stop,
                                       double jetzt = jetzt_tageszahl())
{
    if (!(start >= fruehester_start(jetzt)))
        return TErgebnis::fehler(zu_frueh, {zeit_text(fruehester_start(jetzt))});
    if (!(start <= spaetester_moment(jetzt)))
        return TErgebnis::fehler(zu_spaet, {zeit_text(spaetester_moment(jetzt))});
    if (stop != offene_stoppzeit) {
        if (!(stop >= start))
            return TErgebnis::fehler(stop_vor_start, {name, zeit_text(start)});
        if (!(stop <= spaetester_moment(jetzt)))
            return TErgebnis::fehler(zu_spaet, {zeit_text(spaetester_moment(jetzt))});
    }
    return TErgebnis::erfolg();
}

// The staff's text for a refused moment; German for language 0, else English.
inline QString text(const TErgebnis& e, int sprache)
{
    switch (e.grund) {
    case vor_dem_start:
        return dt_en(sprache, QStringLiteral("Der Zeitpunkt liegt vor dem Start von %1 (%2)."),
                     QStringLiteral("The moment lies before the start of %1 (%2)."))
            .arg(e.datum(0), e.datum(1));
    case stop_vor_start:
        return dt_en(sprache, QStringLiteral("Die Stopzeit von %1 liegt vor dem Start (%2)."),
                     QStringLiteral("The stop of %1 lies before the start (%2)."))
            .arg(e.datum(0), e.datum(1));
    case zu_spaet:
        return dt_en(sprache, QStringLiteral("Der Zeitpunkt liegt zu weit in der Zukunft (spätestens %1)."),
                     QStringLiteral("The moment lies too far ahead (at the latest %1)."))
            .arg(e.datum(0));
    case zu_frueh:
        return dt_en(sprache, QStringLiteral("Die Startzeit liegt zu weit zurück (frühestens %1)."),
                     QStringLiteral("The start lies too far back (at the earliest %1)."))
            .arg(e.datum(0));
    default: return e.datum(0);
    }
}
} // namespace zeitgrenzen
