#pragma once
// The tab of a table: drinks and snacks booked to it as quantities per
// article (Artikelpositionen), and the order receipt of one visit of the
// drinks window. Prices are not kept with the tab; billing prices the units.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "core/datenbank.h"
#include "sales/bondruck.h"

struct TTabzeile
{
    int Artikel = 0;
    QString Artikelbezeichnung; // the name in the article master
    int Artikelgruppe = 0;
    int Menge = 0;
};

// The table's tab joined with the article master, by group, then article number.
std::vector<TTabzeile> tab_lesen(int tisch, QSqlDatabase db = rudovavo());

// Each change of the tab is announced once as tisch_geaendert(tisch), so the
// floor recolours the tile while the window is still open.

// One unit more: a new row with Menge 1 and the button's caption, or Menge + 1.
void artikel_hinzufuegen(int tisch, int artikel, const QString& bezeichnung, QSqlDatabase db = rudovavo());

// One unit less, never below 0; a missing row is not created. Every decrease
// is logged, whether or not a unit was there: aktion is the caption of the
// decrease switch and the article button's caption ("&Vermindern Cola").
// Returns whether a unit was taken off.
bool artikel_vermindern(int tisch, int artikel, const QString& fenster, const QString& aktion,
                        QSqlDatabase db = rudovavo());

// The tab as it stood when the window opened (or "BON" was ticked): article -> Menge.
using TBonstart = QHash<int, int>;
TBonstart bonstart_nehmen(int tisch, QSqlDatabase db = rudovavo());

// The rows of the order receipt: per tab row the change since the start,
// rows without change left out, with today's selling price.
std::vector<TBestellbonzeile> bestellbon_zeilen(int tisch, const TBonstart& start, QSqlDatabase db = rudovavo());
