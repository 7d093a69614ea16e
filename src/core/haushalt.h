#pragma once
// Start-up housekeeping: old play minutes, statistics, player rows, waiting
// list entries and log rows are deleted by their cut-offs.
#include <QDateTime>
#include <QSqlDatabase>

#include "core/datenbank.h"

struct THaushaltErgebnis
{
    int monatsrabatt = 0;
    int tischstat = 0;
    int tischspieler = 0;
    int warteliste = 0;
    int protokoll = 0;
};

// Days of play minutes kept, as stored by the monthly-discount overview (40..366, default 40).
int monatsrabatt_tage_lesen();
void monatsrabatt_tage_schreiben(int tage);

// All five deletes in one transaction: either all happen or none.
THaushaltErgebnis altdaten_loeschen(const QDateTime& jetzt, int tage_monatsrabatt, QSqlDatabase db = rudovavo());

// "Statistik löschen": every row of Tischstat.
void tischstatistik_loeschen(QSqlDatabase db = rudovavo());
