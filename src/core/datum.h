#pragma once
// Date-times are stored as day counts since 1899-12-30 with the time of
// day as the fraction; 0 means "no time". This module is the one place
// that converts between that form and QDateTime.
#include <QDateTime>

inline constexpr double offene_stoppzeit = 401404.0; // 2999-01-01 00:00, a player still playing
inline constexpr double eine_minute = 1.0 / 1440.0;

double zu_tageszahl(const QDateTime& zeit);
double zu_tageszahl(const QDate& datum);
QDateTime aus_tageszahl(double tage);
QDate datum_aus_tageszahl(double tage);
