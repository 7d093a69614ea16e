/*
 * Reads tables and their open rows from the database and turns them into what a tile shows: a
 * state, a player count and time texts. The state is worked out afresh on each call, so a caller
 * that changes rows has to commit first and then call tischanzeige_aktualisieren to make the views
 * read again. The light functions look up a table's connection and swallow failures, and the
 * automatic light is a switch held in memory. positionen_schreiben stores the places of the tiles.
 */
#include "floor/tischdienste.h"

#include <QLocale>
#include <QTime>
#include <cmath>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "floor/lichtgeraet.h"
#include "core/ruecksetzen.h"

namespace {
const QString p_tisch = QStringLiteral(":ptisch");
const QString p_offen = QStringLiteral(":poffen");

bool lichtautomatik_wert = false;
// The comma expression gives the variable a value to be initialised with, so the reset function is
// registered while the program loads, without a call from elsewhere.
const bool angemeldet = (ruecksetzer_anmelden([] { lichtautomatik_wert = false; }), true);

QSqlQuery tischabfrage(const QString& sql, int tisch, QSqlDatabase& db)
{
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(p_tisch, tisch);
    if (sql.contains(p_offen))
        q.bindValue(p_offen, offene_stoppzeit);
    ausfuehren(q);
    return q;
}

// Milliseconds of the time of day of a date-time, as the display rounds them.
qint64 tageszeit_ms(double zeit)
{
    // The fraction of a date-time is the time of day, so 0.5 gives 43200000 ms, which is noon. The
    // absolute value keeps the result positive for times below zero.
    const double bruch = std::fabs(zeit - std::trunc(zeit));
    qint64 ms = std::llround(bruch * 86400000.0);
    // Rounding can reach a full day: 0.999999999 gives 86400000. It becomes 0 here, so the hour
    // stays within 0 to 23.
    if (ms >= 86400000)
        ms -= 86400000;
    return ms;
}

void licht_schalten(int tisch, bool ein, QSqlDatabase& db)
{
    // The lookup is inside the try as well as the device call, so a database error is swallowed
    // just like a device error.
    try {
        QSqlQuery q = tischabfrage(QStringLiteral("SELECT Anschluss FROM Tische WHERE Tischnummer = :ptisch"), tisch, db);
        if (!q.next() || q.value(0).isNull())
            return;
        const int anschluss = q.value(0).toInt();
        if (ein)
            lichtgeraet().licht_ein(anschluss);
        else
            lichtgeraet().licht_aus(anschluss);
    } catch (...) {
        // light switching must never disturb the counter
    }
}

TTischdaten tischdaten_aus(const QSqlQuery& q)
{
    TTischdaten t;
    t.Tischnummer = q.value(0).toInt();
    t.TypNr = q.value(1).toInt();
    t.Aktiv = q.value(2).toBool();
    t.Startzeit = q.value(3).toDouble();
    t.Winkel = q.value(4).toInt();
    t.XPosition = q.value(5).toInt();
    t.YPosition = q.value(6).toInt();
    // Column 7 is the type's own TypNr, which is null when the join found no type. TypNr from the
    // table row is kept even then, and Tischbild stays 0.
    t.typ_gefunden = !q.value(7).isNull();
    t.Tischtyp = q.value(8).toString();
    t.Tischbild = q.value(9).toInt();
    // A picture kind outside 1..6 (a damaged or foreign type row) draws the
    // default table: the table stays on the floor with its guests, to be
    // billed or neutralised, instead of vanishing.
    if (t.typ_gefunden && (t.Tischbild < 1 || t.Tischbild > 6))
        t.Tischbild = 1;
    t.EinSpieler = q.value(10).toDouble();
    return t;
}

// tischdaten_aus reads these columns by position, so a change in the order here needs the same
// change there. The text ends after the join so that callers can append their WHERE or ORDER BY.
const QString tische_sql = QStringLiteral(
    "SELECT t.Tischnummer, t.TypNr, t.Aktiv, t.Startzeit, t.Winkel, t.XPosition, t.YPosition, "
    "f.TypNr, f.Tischtyp, f.Tischbild, f.EinSpieler "
    "FROM Tische t LEFT JOIN Tischfarben f ON f.TypNr = t.TypNr");
}

TTischzustand tischfarbe_ermitteln(int tisch, QSqlDatabase db)
{
    // The order of the tests is the ranking: one playing guest beside two stopped ones makes the
    // table spielend.
    if (anzahl_aktive_spieler(tisch, db) > 0)
        return TTischzustand::spielend;
    if (hat_gestoppte_spieler(tisch, db))
        return TTischzustand::gestoppt;
    if (hat_artikel_am_tisch(tisch, db))
        return TTischzustand::artikel;
    return TTischzustand::frei;
}

QString zustand_text(TTischzustand zustand, int sprache)
{
    switch (zustand) {
    case TTischzustand::spielend:
        return dt_en(sprache, QStringLiteral("spielt"), QStringLiteral("playing"));
    case TTischzustand::gestoppt:
        return dt_en(sprache, QStringLiteral("gestoppt"), QStringLiteral("stopped"));
    case TTischzustand::artikel:
        return dt_en(sprache, QStringLiteral("nur Artikel offen"), QStringLiteral("articles open"));
    case TTischzustand::frei:
        break;
    }
    return dt_en(sprache, QStringLiteral("frei"), QStringLiteral("free"));
}

bool zeigt_ampm_in(const QString& formatierte_zeit)
{
    // Looking for "AM" is enough because the sample time lies in the morning. A text shorter than
    // two characters skips the loop and gives false.
    const QString t = formatierte_zeit.toUpper();
    for (int i = int(t.size()) - 2; i >= 0; --i)
        if (t.mid(i, 2) == QLatin1String("AM"))
            return true;
    return false;
}

bool zeigt_ampm()
{
    const QLocale system = QLocale::system();
    return zeigt_ampm_in(system.toString(QTime(4, 48, 0), QLocale::LongFormat));
}

QString uhrzeit_text(double zeit, bool ampm)
{
    // Whole minutes are cut off, not rounded: 14:05:59 shows as 14:05.
    const qint64 minuten = tageszeit_ms(zeit) / 60000;
    int stunde = int(minuten / 60);
    const int minute = int(minuten % 60);
    if (!ampm)
        return QStringLiteral("%1:%2").arg(stunde, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    // The letter is chosen before the hour is reduced, since 14 and 2 look alike afterwards. 00:30
    // becomes "12:30a" and 12:10 becomes "12:10p".
    const QChar ap = stunde < 12 ? QLatin1Char('a') : QLatin1Char('p');
    stunde %= 12;
    if (stunde == 0)
        stunde = 12;
    return QStringLiteral("%1:%2%3").arg(stunde, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0')).arg(ap);
}

QString startzeit_text(double startzeit, bool aktiv, bool ampm)
{
    // On a 12-hour clock a start of 0 would otherwise read "12:00a".
    if (startzeit == 0.0 && !aktiv)
        return QStringLiteral("00:00");
    return uhrzeit_text(startzeit, ampm);
}

QString laufzeit_text(double jetzt, double startzeit)
{
    // The difference is a length of time, hence no a/p form. 25.5 hours are 1.0625 days and show
    // as "01:30".
    return uhrzeit_text(jetzt - startzeit, false);
}

std::vector<TTischdaten> tische_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(tische_sql + QStringLiteral(" ORDER BY t.Tischnummer"), db);
    // Has to be set before the query is executed; the rows are read once from first to last.
    q.setForwardOnly(true);
    ausfuehren(q);
    std::vector<TTischdaten> tische;
    while (q.next())
        tische.push_back(tischdaten_aus(q));
    return tische;
}

TTischdaten tisch_lesen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(tische_sql + QStringLiteral(" WHERE t.Tischnummer = :ptisch"), tisch, db);
    return q.next() ? tischdaten_aus(q) : TTischdaten{};
}

TTischanzeige tischanzeige_lesen(int tisch, QSqlDatabase db)
{
    TTischanzeige a;
    const TMietstand m = mietstand_lesen(tisch, db);
    if (!m.vorhanden)
        return a;
    a.vorhanden = true;
    a.Aktiv = m.Aktiv;
    a.Startzeit = m.Startzeit;
    a.spieler = anzahl_aktive_spieler(tisch, db);
    // A count above zero already settles the state, which spares the further queries.
    a.zustand = a.spieler > 0 ? TTischzustand::spielend : tischfarbe_ermitteln(tisch, db);
    return a;
}

void tischanzeige_aktualisieren(int tisch)
{
    Q_EMIT benachrichtiger().tisch_geaendert(tisch);
}

void licht_ein_tisch(int tisch, QSqlDatabase db)
{
    licht_schalten(tisch, true, db);
}

void licht_aus_tisch(int tisch, QSqlDatabase db)
{
    licht_schalten(tisch, false, db);
}

bool lichtautomatik_an()
{
    return lichtautomatik_wert;
}

void lichtautomatik_setzen(bool an)
{
    lichtautomatik_wert = an;
}

void licht_nach_spielern(int tisch, QSqlDatabase db)
{
    if (!lichtautomatik_an())
        return;
    bool spielt = false;
    try {
        spielt = hat_aktive_spieler(tisch, db);
    } catch (...) {
        // When the count cannot be read the light stays as it is, instead of going dark over
        // people who are playing.
        return;
    }
    if (spielt)
        licht_ein_tisch(tisch, db);
    else
        licht_aus_tisch(tisch, db);
}

void positionen_schreiben(const std::vector<TTischposition>& positionen, QSqlDatabase db)
{
    // The positions are stored together or not at all. One prepared statement is bound anew for
    // each table, and a number that no longer exists changes no row.
    TTransaktion t(db);
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Tische SET XPosition = :px, YPosition = :py WHERE Tischnummer = :ptisch"),
                          db);
    for (const TTischposition& p : positionen) {
        q.bindValue(QStringLiteral(":px"), p.XPosition);
        q.bindValue(QStringLiteral(":py"), p.YPosition);
        q.bindValue(p_tisch, p.Tischnummer);
        ausfuehren(q);
    }
    t.bestaetigen();
}
