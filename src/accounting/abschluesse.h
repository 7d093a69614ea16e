#pragma once
// Settled day closings: the list of closings, the bills of one closing with
// their sums, the overview per closing, the details of a bill, and the
// deletion of old closings and of single bills.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "accounting/tagesabschluss.h"
#include "core/datenbank.h"
#include "core/ergebnis.h"

// A whole-day range "from" d1 "to" d2: d1 <= Abrechnungsdatum < d2 + 1 day.
struct TDatumsbereich
{
    QDate von;
    QDate bis;
    double anfang() const;      // d1 00:00 as a day count
    double ende() const;        // d2 + 1 day 00:00, excluded
};

// One closing: its number and moment.
struct TAbschluss
{
    int Abrechnungsfolge = 0;
    double Abrechnungsdatum = 0;
    bool operator==(const TAbschluss&) const = default;
};

// The distinct closings of the settled rows, highest number first.
QList<TAbschluss> abschluesse_lesen(QSqlDatabase db = rudovavo());
// Every row of one closing, ordered by Tischnummer, Einschreibdatum.
QList<TAbrechnungszeile> abschluss_zeilen(int abrechnungsfolge, QSqlDatabase db = rudovavo());

// One line of the overview: a closing with its three sums.
struct TUebersichtszeile
{
    int Abrechnungsfolge = 0;
    double Abrechnungsdatum = 0;
    double Tischbetrag = 0;
    double Essensbetrag = 0;
    double Gesamt() const { return Tischbetrag + Essensbetrag; }
};

// Per closing in the range, newest date first (the overview grid).
QList<TUebersichtszeile> uebersicht_lesen(const TDatumsbereich& bereich, QSqlDatabase db = rudovavo());
TSummen uebersicht_summen(const QList<TUebersichtszeile>& zeilen);

// The players and articles of one bill.
struct TDetailspieler
{
    int Spieler = 0;
    QString Name;
    double Prozente = 0;
    double Monatsrabatt = 0;
    double Startzeit = 0;
    double Stopzeit = 0;
    int Laufzeit = 0;
    double Uebertrag = 0;
    double Betrag = 0;
};
struct TDetailartikel
{
    QString Artikel;
    int Menge = 0;
    double Betrag = 0;
};
struct TBilldetails
{
    QList<TDetailspieler> spieler; // ordered by Spieler
    QList<TDetailartikel> artikel; // ordered by Artikel
};
TBilldetails details_lesen(int detailfolge, QSqlDatabase db = rudovavo());

// Reasons of refused deletions.
inline constexpr int grund_kein_recht_abschluesse = 1501;
// the bill to delete is not (or no longer) a settled bill of that closing
inline constexpr int grund_abrechnung_fehlt = 1502;

struct TLoeschergebnis
{
    int abrechnungen = 0;
    int gruppensummen = 0;
    int detailspieler = 0;
    int detailartikel = 0;
};

// "älter als löschen": with d = stichtag 00:00, deletes the settled rows
// closed before d, the closed article-group sums before d (pending ones stay
// whatever their date) and every detail row whose bill is gone, in one
// transaction; writes the activity log (fenster, aktion) afterwards.
TErgebnis abschluesse_loeschen_vor(const QDate& stichtag, const QString& fenster, const QString& aktion,
                                   TLoeschergebnis* ergebnis = nullptr, QSqlDatabase db = rudovavo());

// The hidden "Delete": one bill of a closing with its player and article details.
TErgebnis abrechnung_loeschen(int abrechnungsfolge, int detailfolge, QSqlDatabase db = rudovavo());
