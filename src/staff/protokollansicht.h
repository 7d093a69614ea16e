#pragma once
// Reading the activity log for its viewer, and its spreadsheet export.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "core/datenbank.h"
#include "core/ergebnis.h"

struct TProtokolleintrag
{
    double Zeit = 0.0;
    QString Angestellter;
    QString Fenster;
    int Tisch = 0;
    QString Aktion;
};

namespace protokollgrund {
enum : int {
    leer = 1,   // nothing to export
    kein_name,  // no file name
    schreiben,  // daten(0): the writer's message
};
}

// Every entry, newest first.
QList<TProtokolleintrag> protokoll_lesen(QSqlDatabase db = rudovavo());

// Writes the entries with a row of the five column titles to an .xlsx file.
// The name loses one leading and one trailing double quote first; daten(0)
// of the outcome is the cleaned name (also on failure), so the window can
// show it. Nothing is written when there are no entries.
TErgebnis protokoll_exportieren(const QString& dateiname, const QList<TProtokolleintrag>& eintraege,
                                const QStringList& titel);
