#pragma once
// The hall the crash test works on, and what must hold in its database after
// any kill: the engine's own integrity check and the invariants of the hall.
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

inline constexpr int absturz_tische = 6;
inline constexpr int absturz_artikel = 8;
inline constexpr qint64 absturz_langsamer_schritt_ms = 5000;
inline constexpr double absturz_anfangsbestand = 100000;

// The hall's clock starts here at the start of the test.
QDateTime absturz_hallenbeginn();
QString absturz_artikelname(int artikel);

// A new database in the program folder: tables, a tariff, articles with stock.
void absturz_halle_einrichten(const QString& programmordner);

struct TAbsturzbefund
{
    bool integritaet = true;  // PRAGMA integrity_check said "ok"
    QStringList verstoesse;   // one line per invariant broken
    // what the hall holds, for the report
    int rechnungen = 0, verkaeufe = 0, umleitungen = 0, offene_spieler = 0;
};

// Every check, on an open connection to the database of the test.
TAbsturzbefund absturz_pruefen(QSqlDatabase db);
