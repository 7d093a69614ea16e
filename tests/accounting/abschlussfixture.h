/*
 * Puts rows straight into the billing tables so that the closing tests can start from a known
 * state without running the billing code. The statements go through mit, except that rechnung runs
 * its own query because it needs the new row's number. That number, the Detailfolge, ties player
 * and article details to their bill, so a bill has to be written before its details. The functions
 * use the program's current database, so a test environment must exist first.
 */
#pragma once
// Bills, cancellations, details and article-group sums written straight into
// the test database, as billing and earlier closings leave them.
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "core/datenbank.h"
#include "core/datum.h"

namespace abschlussfixture {

// Values are bound by position, so their order and number must match the question marks in sql.
inline void mit(const QString& sql, const QVariantList& werte = {})
{
    QSqlQuery q = abfrage(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

// Turns a local date and time into the program's day number, in which 1.0 is a day and 1/1440 a
// minute.
inline double tz(int jahr, int monat, int tag, int stunde = 0, int minute = 0)
{
    return zu_tageszahl(QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute)));
}

// An unsettled bill of a table; returns its Detailfolge.
inline int rechnung(int tisch, double betrag, double drinks, double eingeschrieben, double start = 0, double stop = 0)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Betrag, "
                                         "DrinksundSnacks, Abgerechnet, Startzeit, Stopzeit) VALUES (?,?,?,?,0,?,?)"));
    // A start or stop of 0 means "not given": the stop becomes the time of entry and the start
    // lies 0.05 days, or 72 minutes, before it.
    for (const QVariant& w : QVariantList{tisch, eingeschrieben, betrag, drinks, start ? start : eingeschrieben - 0.05,
                                          stop ? stop : eingeschrieben})
        q.addBindValue(w);
    ausfuehren(q);
    return q.lastInsertId().toInt();
}

// A bill already settled by closing `folge` at `abgerechnet`.
inline int abgerechnet(int folge, double abgerechnet_am, int tisch, double betrag, double drinks,
                       double eingeschrieben = 0)
{
    // Without a time of entry the bill is dated 0.1 days, or 2 hours 24 minutes, before its
    // closing.
    const int d = rechnung(tisch, betrag, drinks, eingeschrieben ? eingeschrieben : abgerechnet_am - 0.1);
    mit("UPDATE Tischabrechnung SET Abgerechnet = 1, Abrechnungsfolge = ?, Abrechnungsdatum = ? WHERE Detailfolge = ?",
        {folge, abgerechnet_am, d});
    return d;
}

inline void spielerdetail(int folge, int spieler, const QString& name, double betrag, int laufzeit = 60)
{
    // The start is fixed and the stop follows from the minutes played: 90 minutes give 46000.5 +
    // 90 / 1440 = 46000.5625.
    mit("INSERT INTO Detailsspieler (Detailfolge, Spieler, Name, Startzeit, Stopzeit, Prozente, Betrag, Laufzeit, "
        "Uebertrag, Monatsrabatt) VALUES (?,?,?,?,?,0,?,?,0,0)",
        {folge, spieler, name, 46000.5, 46000.5 + laufzeit / 1440.0, betrag, laufzeit});
}

// betrag is the price of one unit; the article report multiplies it by menge.
inline void artikeldetail(int folge, const QString& artikel, const QString& gruppe, int menge, double betrag,
                          double rabatt = 0)
{
    mit("INSERT INTO Detailartikel (Detailfolge, Artikel, Gruppe, Menge, Betrag, Rabatt) VALUES (?,?,?,?,?,?)",
        {folge, artikel, gruppe, menge, betrag, rabatt});
}

// The default folge of -17 marks a sum as still open, not yet taken by a closing.
inline void gruppensumme(int gruppe, double betrag, int folge = -17, double datum = 0)
{
    mit("INSERT INTO Artikelgruppensumme (Artikelgruppe, Betrag, Abrechnungsfolge, Abrechnungsdatum) VALUES (?,?,?,?)",
        {gruppe, betrag, folge, datum});
}

// A cancellation row of the open day as the entry window leaves it.
inline void storno(int nummer, int anzahl, double einzel, double eingeschrieben, const QString& art = "Sammelpass",
                   const QString& erfasser = "Anna")
{
    // einzel is passed as a positive price and stored negative: 3 units at 2.00 give BetragStorno
    // -2.00 and Betrag -6.00. Text1 takes the person and Text2 the kind, the reverse of the
    // parameter order.
    mit("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Startzeit, Stopzeit, AnzahlStorno, BetragStorno, "
        "Betrag, DrinksundSnacks, Abgerechnet, Text1, Text2) VALUES (?,?,?,?,?,?,?,0,0,?,?)",
        {nummer, eingeschrieben, eingeschrieben, eingeschrieben, anzahl, -einzel, -anzahl * einzel, erfasser, art});
}

} // namespace abschlussfixture
