#pragma once
// How the played minutes of the recent past spread over the tables: each
// table's share of all minutes in Tischstat, and the total.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/datenbank.h"

struct TTischanteil
{
    int Tischnummer = 0;
    qint64 minuten = 0;
    double prozent = 0; // share of all minutes, 0..100
};

struct TTischstatistik
{
    qint64 gesamt = 0;           // sum of Laufzeitmin over every row
    QList<TTischanteil> tische;  // by table number; empty when gesamt is 0
};

// Every row counts, whatever its Eintragungsdatum.
TTischstatistik tischstatistik_lesen(QSqlDatabase db = rudovavo());

// 125 minutes: "2 h & 5 min".
QString stunden_minuten(qint64 minuten);
// A share as the bars label it ("##0.#%"): 75 -> "75%", 12.345 -> "12.3%".
QString statistik_prozent_text(double prozent);
