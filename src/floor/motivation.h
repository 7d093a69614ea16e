#pragma once
// The motivation gauge: the share of articles in the day's takings, placed
// on a 0..100 scale around the bonus level.
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "core/datenbank.h"

struct TUmsaetze
{
    double tische = 0.0;
    double artikel = 0.0;
};

// A playing table's rental: its start and the one-player price per hour.
struct TLaufendeMiete
{
    double startzeit = 0.0;
    double stundenpreis = 0.0;
};

// The rentals of the tables where someone plays, as stored now: the start of
// the rental and the type's one-player price (0 without a type).
std::vector<TLaufendeMiete> laufende_mieten_lesen(QSqlDatabase db = rudovavo());

// Takings not yet settled by a day closing; unless nur_abgerechnete, the
// running rentals and the articles still open at the tables count too.
TUmsaetze umsaetze_lesen(bool nur_abgerechnete, const std::vector<TLaufendeMiete>& laufend, double jetzt,
                         QSqlDatabase db = rudovavo());

struct TMotivation
{
    int position = 0;     // gauge 0..100
    double anteil = 0.0;  // article share in percent
    bool bonus = false;   // "Bonus" shown
};

// share := artikel * 100 / (artikel + tische); position := 50 + (share - bonuslevel) * 50 / spanne,
// rounded half to even and kept within 0..100. Nothing to show without takings or span.
TMotivation motivation_berechnen(double artikel, double tische, double bonuslevel, double spanne);

// The percent label: one decimal with the locale's separators, and " %".
QString prozent_text(double anteil);
