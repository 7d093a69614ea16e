/*
 * Fills the test database with the rows a price computation needs and builds the matching
 * in-memory values. The helpers take no connection, so a TTestumgebung has to exist before the
 * first call. typ_anlegen() comes before profil_setzen(), which updates the row made there, while
 * the other inserts stand on their own. Times are day numbers as tz() makes them, and they go into
 * play records and player rows alike.
 */
#pragma once
// Builds the rows a price computation reads: a table type, a table, players
// and members, written straight into the test database.
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "core/datenbank.h"
#include "core/datum.h"
#include "pricing/tischmiete.h"

namespace preisfixture {

// Lies clear of the types 1 to 3 that a new test database already holds.
inline constexpr int typnr = 10;
inline constexpr int tischnr = 7;

// Values are bound by position, so the list must follow the order of the question marks and match
// their number.
inline void ausfuehren_mit(const QString& sql, const QVariantList& werte)
{
    QSqlQuery q = abfrage(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

inline void typ_anlegen(double ein, double zwei, double drei, double vier, double r1 = 0, double r2 = 0, double r3 = 0)
{
    ausfuehren_mit("INSERT INTO Tischfarben (TypNr, Tischtyp, EinSpieler, ZweiSpieler, DreiSpieler, VierSpieler, "
                   "Reduktion1, Reduktion2, Reduktion3) VALUES (?,?,?,?,?,?,?,?,?)",
                   {typnr, QStringLiteral("Test"), ein, zwei, drei, vier, r1, r2, r3});
    ausfuehren_mit("INSERT INTO Tische (Tischnummer, TypNr, Aktiv) VALUES (?, ?, 1)", {tischnr, typnr});
}

// field is one of the fixed profile names (H1_Mo .. H24_So)
inline void profil_setzen(const QString& feld, double wert)
{
    ausfuehren_mit(QStringLiteral("UPDATE Tischfarben SET %1 = ? WHERE TypNr = ?").arg(feld), {wert, typnr});
}

// Has no WHERE and inserts nothing, so it relies on the Kennzahlen row that the database already
// has.
inline void genauigkeit_setzen(int g, int n0)
{
    ausfuehren_mit("UPDATE Kennzahlen SET Genauigkeit = ?, Nichtigkeitszeit = ?", {g, n0});
}

// Adds a row on each call instead of replacing the old one, so call it once per database; the same
// goes for spielsatz_setzen().
inline void gewichte_setzen(int w1, int w2, int w3, int w4)
{
    ausfuehren_mit("INSERT INTO Stundensatz (Stunde1, Stunde2, Stunde3, Stunde4) VALUES (?,?,?,?)", {w1, w2, w3, w4});
}

inline void spielsatz_setzen(double h1, double h2, double h3, double r1, double r2, double r3)
{
    ausfuehren_mit("INSERT INTO Spielsatz (Stundensatz1, Stundensatz2, Stundensatz3, Rabatt1, Rabatt2, Rabatt3) "
                   "VALUES (?,?,?,?,?,?)",
                   {h1, h2, h3, r1, r2, r3});
}

inline void mitglied_anlegen(int nummer, const QString& nachname, const QString& vorname, bool monatsrabatt,
                             bool abo = false, double abopreis = 0, double rabatt = 0)
{
    ausfuehren_mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Monatsrabattjanein, ABOaktiv, "
                   "ABOpreisprostunde, Rabatt) VALUES (?,?,?,?,?,?,?)",
                   {nummer, nachname, vorname, monatsrabatt ? QStringLiteral("Ja") : QStringLiteral("Nein"), abo,
                    abopreis, rabatt});
}

// Takes minutes and does not check that the member exists, which lets tests add records for
// unknown numbers.
inline void spielzeit_eintragen(int mitglied, int minuten, double datum)
{
    ausfuehren_mit("INSERT INTO Monatsrabatt (Mitglied, Spielzeit, Spieldatum) VALUES (?,?,?)",
                   {mitglied, minuten, datum});
}

// Writes start to both Urstartzeit and Startzeit and returns a struct with the same values. The
// struct is a snapshot: later changes to the row do not reach it.
inline TSpielerzeile spieler_anlegen(int spieler, double start, double stop = offene_stoppzeit, int mitglied = -1,
                                     double prozente = 0, int kategorie = 1, int tisch = tischnr)
{
    ausfuehren_mit("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, "
                   "Stopzeit, Prozente, Kategorie) VALUES (?,?,?,?,?,?,?,?,?)",
                   {tisch, spieler, QStringLiteral("Spieler %1").arg(spieler), mitglied, start, start, stop, prozente,
                    kategorie});
    TSpielerzeile z;
    z.Tisch = tisch;
    z.Spieler = spieler;
    z.Mitgliedsnummer = mitglied;
    z.Urstartzeit = start;
    z.Startzeit = start;
    z.Stopzeit = stop;
    z.Prozente = prozente;
    z.Kategorie = kategorie;
    return z;
}

// One day is 1.0, so subtracting 2 from the result means the same time two days earlier.
inline double tz(const QDate& datum, int stunde, int minute, int sekunde = 0)
{
    return zu_tageszahl(QDateTime(datum, QTime(stunde, minute, sekunde)));
}

inline TTischmieteOptionen optionen(bool zehn = false, bool happyhour = false, bool nichtteilen = false,
                                    int faktor = 100, bool schreiben = true)
{
    TTischmieteOptionen o;
    o.cb_round5to10 = zehn;
    o.cb_KeinMitglRabattHappyH = happyhour;
    o.cb_abonichtteilen = nichtteilen;
    o.rundungsfaktor = faktor;
    o.monatsrabatt_schreiben = schreiben;
    return o;
}

} // namespace preisfixture
