#pragma once
// Postcodes the counter collects when the option is on: how often each was given.
#include <QSqlDatabase>
#include <QString>

#include "core/datenbank.h"

// Counts the trimmed postcode once more (a new one starts at 1); the empty
// postcode counts like any other.
void postleitzahl_erfassen(const QString& text, QSqlDatabase db = rudovavo());
