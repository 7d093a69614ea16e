#pragma once
// The open day: the unsettled rows of Tischabrechnung, their totals, and the
// day closing that settles them (with the pending article-group sums) under
// the next closing number.
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/datenbank.h"
#include "core/ergebnis.h"

// Table numbers above this belong to cancellations.
inline constexpr int hoechste_tischnummer = 31000;
inline constexpr int erste_stornonummer = 31001;
// Tischnummer is a 16-bit field.
inline constexpr int letzte_stornonummer = 32767;
// Article-group sums that wait for the next closing.
inline constexpr int gruppensumme_offen = -17;

// One row of Tischabrechnung: a bill of a table, or a cancellation.
struct TAbrechnungszeile
{
    int Tischnummer = 0;
    double Einschreibdatum = 0;
    double Betrag = 0;
    double DrinksundSnacks = 0;
    bool Abgerechnet = false;
    int Abrechnungsfolge = 0;
    double Abrechnungsdatum = 0;
    double Startzeit = 0;
    double Stopzeit = 0;
    int Detailfolge = 0;
    QString Text1; // cancellation: who entered it
    QString Text2; // cancellation: its kind
    int AnzahlStorno = 0;
    double BetragStorno = 0;

    bool ist_storno() const { return Tischnummer > hoechste_tischnummer; }
    double TischundArtikeln() const { return Betrag + DrinksundSnacks; }
    bool operator==(const TAbrechnungszeile&) const = default;
};

struct TSummen
{
    double tischbetrag = 0;     // sum of Betrag
    double drinksundsnacks = 0; // sum of DrinksundSnacks
    double summe() const { return tischbetrag + drinksundsnacks; }
};

// The sums of some rows, each kept to the cent.
TSummen summen_bilden(const QList<TAbrechnungszeile>& zeilen);

// All fields of a row, in the order TAbrechnungszeile lists them (for SELECT lists).
QString abrechnungsfelder();
TAbrechnungszeile abrechnungszeile_lesen(const class QSqlQuery& q, int erste_spalte = 0);

// The unsettled rows, ordered by Tischnummer, then Einschreibdatum.
QList<TAbrechnungszeile> offene_abrechnungen(QSqlDatabase db = rudovavo());
// The current totals of the unsettled rows (zeros when there are none).
TSummen offene_summen(QSqlDatabase db = rudovavo());
// The highest Abrechnungsfolge of all rows plus 1.
int naechste_abrechnungsfolge(QSqlDatabase db = rudovavo());

// Reasons of a refused closing.
inline constexpr int grund_kein_recht_tagesabschluss = 1401;

struct TTagesabschluss
{
    int nummer = 0;       // the closing number N
    TSummen summen;       // the totals that were settled
    double moment = 0;    // the closing moment (day count)
    int zeilen = 0;       // rows settled
    int gruppensummen = 0; // pending article-group rows taken in
    // false when there was nothing to settle: nothing was written and the
    // number is still free for the next closing
    bool abgeschlossen() const { return zeilen > 0; }
};

// The day closing at jetzt(): every unsettled row and every pending
// article-group sum get the next closing number and the closing moment, in
// one transaction, so a failure leaves no closing at all. With no unsettled
// rows nothing is written. Announces abrechnungen_geaendert on success.
// Refused (grund_kein_recht_tagesabschluss) without the right Tagesabschluss;
// a database failure gives grund_datenbank with the database's text.
TErgebnis tagesabschluss_machen(TTagesabschluss& ergebnis, QSqlDatabase db = rudovavo());
