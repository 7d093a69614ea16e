#pragma once
// Postcodes the counter collects when the option is on: how often each was given.
#include <QSqlDatabase>
#include <QString>

#include "core/datenbank.h"
#include "core/ergebnis.h"

#include <QList>

// Counts the trimmed postcode once more (a new one starts at 1); the empty
// postcode counts like any other.
void postleitzahl_erfassen(const QString& text, QSqlDatabase db = rudovavo());

struct TPostleitzahl
{
    QString Postleitzahl;
    int Anzahl = 0;
};
// Every postcode with its count, by postcode.
QList<TPostleitzahl> postleitzahlen_lesen(QSqlDatabase db = rudovavo());
// Changes the row of `bisher` to the trimmed postcode and count (0 .. 1e9).
// Reason 1: count out of range; 2: the new postcode exists already; 3: row gone.
TErgebnis postleitzahl_aendern(const QString& bisher, const TPostleitzahl& neu, QSqlDatabase db = rudovavo());
