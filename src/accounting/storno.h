#pragma once
// Cancellations ("Storno"): money that leaves the till, written as a
// Tischabrechnung row of the open day with a negative amount, so the day
// closing counts it against the takings.
#include <QSqlDatabase>
#include <QString>

#include "accounting/tagesabschluss.h"
#include "core/datenbank.h"
#include "core/ergebnis.h"

// Limits of the entry fields, the same wherever a cancellation is typed.
inline constexpr int storno_menge_hoechste = 9999;
inline constexpr double storno_betrag_hoechster = 999999.99;
inline constexpr int storno_textlaenge = 100;

// Reasons of a refused cancellation.
enum TStornogrund : int {
    storno_menge_null = 1451,      // "Menge muß ungleich Null sein!"
    storno_betrag_nicht_positiv,   // "Betrag muß größer Null sein!"
    storno_nummern_erschoepft,     // every number up to 32767 is used in the open day
    storno_menge_ungueltig,        // outside 0..9999
    storno_betrag_ungueltig,       // not a finite amount or above the limit
    storno_kein_recht,             // the logged-in user may not work on the day's accounts
    storno_keine_stornozeile,      // "Storno löschen" on a row that is not a cancellation
};

// The number the next cancellation gets: 31001 or one above the highest
// Tischnummer of the unsettled rows, whichever is larger; 0 when that would
// pass 32767.
int naechste_stornonummer(QSqlDatabase db = rudovavo());

struct TStorno
{
    int anzahl = 1;
    double betrag = 0; // per unit, positive as typed
    QString erfasser;  // Text1
    QString art;       // Text2
};

// Writes the cancellation row at jetzt(); on success nummer holds its table number.
TErgebnis storno_anlegen(const TStorno& storno, int* nummer = nullptr, QSqlDatabase db = rudovavo());

// Deletes every unsettled row of that cancellation number (the button
// "Storno löschen"); refuses numbers of real tables.
TErgebnis storno_loeschen(int tischnummer, QSqlDatabase db = rudovavo());
