#pragma once
// The printed documents of the closings: the closings report (a page per
// closing with its bills per table, cancellation details and the day's sums)
// and the article report (articles sold, per article group, with totals).
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "accounting/abschluesse.h"
#include "core/datenbank.h"

class TTextbericht;

// ---- closings report ----

inline constexpr int abschlussnummer_hoechste = 999999;

// Settled rows with von <= Abrechnungsdatum < bis and nr_von <= Abrechnungsfolge
// <= nr_bis, ordered by Abrechnungsfolge, Tischnummer, Einschreibdatum.
QList<TAbrechnungszeile> abschlussbericht_zeilen(double von, double bis, int nr_von = 0,
                                                 int nr_bis = abschlussnummer_hoechste, QSqlDatabase db = rudovavo());
// The rows of one fresh closing: number N, closed at moment t (t - 1 day up to t + 1 day).
QList<TAbrechnungszeile> abschlussbericht_zeilen_fuer(int nummer, double moment, QSqlDatabase db = rudovavo());

// Texts of the report in the active language (the report window's list).
struct TAbschlussberichttexte
{
    QString kopf = QStringLiteral("Tableaccount");
    QString tagesabschluss = QStringLiteral("daily account :");
    QString abrechnung = QStringLiteral("accountnumber:");
    QString nummer = QStringLiteral("tablenumber");
    QString betrag = QStringLiteral("amount");
    QString tischab = QStringLiteral("table calculated");
    QString summe = QStringLiteral("sum of tables and drinks & snacks :");
    QString drinks = QStringLiteral("drinks & snacks");
    QString start = QStringLiteral("start");
    QString stop = QStringLiteral("stop");
    QString waehrung = QStringLiteral("EUR");
    QString seite = QStringLiteral("Page");
    bool mit_details = false;
};

// One table's sum line of a closing.
struct TTischsumme
{
    int Tischnummer = 0;
    double Betrag = 0;
    double DrinksundSnacks = 0;
    // cancellations: units, unit amount, kind (Text2) and person (Text1)
    bool storno = false;
    int AnzahlStorno = 0;
    double BetragStorno = 0;
    QString art;
    QString erfasser;
};
// The text a cancellation table shows in its sum line: "3 X -2.50 Sammelpass Anna".
QString stornotext(const TTischsumme& s);

// Groups the rows of one closing by table, in the order given.
QList<TTischsumme> tischsummen(const QList<TAbrechnungszeile>& zeilen);

std::unique_ptr<TTextbericht> abschlussbericht_bauen(const QList<TAbrechnungszeile>& zeilen,
                                                     const TAbschlussberichttexte& texte);

// ---- article report ----

struct TArtikelberichtzeile
{
    int Detailfolge = 0; // the bill (one closing's report only)
    QString Gruppe;
    double Rabatt = 0;
    QString Artikel;
    double Betrag = 0;   // unit price
    int Mengensumme = 0;
    double Betragsumme = 0;
};

// Choice 2: every closing in the range. Choice 3: one closing, also per bill.
QList<TArtikelberichtzeile> artikelbericht_bereich(const TDatumsbereich& bereich, QSqlDatabase db = rudovavo());
QList<TArtikelberichtzeile> artikelbericht_abschluss(int abrechnungsfolge, QSqlDatabase db = rudovavo());

struct TArtikelberichttexte
{
    QString ueberschrift = QStringLiteral("drinks & snacks");
    QString untertitel; // the range "d1 - d2", or the day closing's header ": " number
    QString artikel = QStringLiteral("drinks & snacks");
    QString betrag = QStringLiteral("Amount");
    QString anzahl = QStringLiteral("count");
    QString summe = QStringLiteral("Sum");
    QString prozent = QStringLiteral("%");
    QString total = QStringLiteral("TOTAL:");
    QString seite = QStringLiteral("Page");
};

std::unique_ptr<TTextbericht> artikelbericht_bauen(const QList<TArtikelberichtzeile>& zeilen,
                                                   const TArtikelberichttexte& texte);

// Date and date-time as the reports and lists show them.
QString abrechnungsdatum_text(double tage);
QString abrechnungszeit_text(double tage);
