#pragma once
// The cash sale at the bar: the lines of the sale in progress
// (Artikelpositionentemporaer), the member's turnover discount, saving a sale
// into Barverkaeufe with its stock bookings in one transaction, the sale
// numbers per period, the lists of past sales and their spreadsheet files,
// and deleting old sales.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"
#include "core/ergebnis.h"
#include "sales/kassabon.h"

inline const QString barverkauf_verbindungsname = QStringLiteral("cuebrix");

// The sale's own connection on the same database file, opened while the
// window lives: one transaction per sale runs on it.
class TBarverkaufsverbindung
{
public:
    TBarverkaufsverbindung();
    ~TBarverkaufsverbindung();
    QSqlDatabase db() const;
    TBarverkaufsverbindung(const TBarverkaufsverbindung&) = delete;
    TBarverkaufsverbindung& operator=(const TBarverkaufsverbindung&) = delete;
};

// ---- kept settings of the window ----------------------------------------
struct TBarverkaufseinstellungen
{
    bool bon = false;                          // cb_printbill
    QString einmalkunde = QStringLiteral("0"); // ed_einmalkunde
    int letzte_nummer = 0;                     // ed_renummer, 0..99999999
    QString periode = QStringLiteral("20071201"); // ed_periode, YYYYMMDD
};
inline constexpr int hoechste_verkaufsnummer = 99999999;

TBarverkaufseinstellungen barverkauf_einstellungen_lesen();
void barverkauf_einstellungen_schreiben(const TBarverkaufseinstellungen& e);
// A new number range: today's date as the period, the next sale is number 1.
void neuer_nummernkreis(TBarverkaufseinstellungen& e);
// Eight digits forming a date; nullopt otherwise.
std::optional<int> periode_lesen(const QString& text);

// ---- customers and their discount ----------------------------------------
struct TBarkunde
{
    int Mitgliedsnummer = 0;
    QString Nachname;
    QString Vorname;
    double Umsatz1 = 0, Rabatt1 = 0, Umsatz2 = 0, Rabatt2 = 0;
    // "Vorname  Nachname" as stored with the sale
    QString kundenname() const;
};

// Current members (Austritt after today), by surname or by number.
QList<TBarkunde> aktuelle_mitglieder(const QDate& heute, bool nach_nummer = false, QSqlDatabase db = rudovavo());
std::optional<TBarkunde> barkunde_lesen(int mitgliedsnummer, QSqlDatabase db = rudovavo());

// Sum of Menge x Preis of the customer's cash sales since the midnight 30 days before today.
double kundenumsatz(int kunde, const QDate& heute, QSqlDatabase db = rudovavo());
// Rabatt1 from Umsatz1 on; Rabatt2 from Umsatz2 on, but only when Umsatz2 is the higher step.
double umsatzrabatt(double umsatz, double umsatz1, double rabatt1, double umsatz2, double rabatt2);
double kundenrabatt(const TBarkunde& kunde, const QDate& heute, QSqlDatabase db = rudovavo());

// ---- the sale in progress -------------------------------------------------
struct TBarverkaufszeile
{
    int ArtikelID = 0;
    QString Artikel;
    int Menge = 0;
    QString MWST;        // the letter copied when the line was made
    double Betrag = 0;   // unit price after the discount, to the cent
    QString Gruppe;      // group name from the article master
};

void barverkauf_leeren(QSqlDatabase db = rudovavo());
// The lines by article name (lines whose article left the master are not shown).
QList<TBarverkaufszeile> barverkauf_zeilen(QSqlDatabase db = rudovavo());
// Sum of Menge x Betrag, unrounded.
double barverkauf_summe(QSqlDatabase db = rudovavo());

// One unit more (weg false) or less (weg true, also below 0) of an article.
// A new line freezes the discounted price. Every decrease is logged with
// the window's caption and aktion (the decrease label and the button's
// caption). Returns false, and changes nothing, when the article is not in
// the master.
bool barverkauf_tippen(int artikel, bool weg, double rabatt, const QString& fenster, const QString& aktion,
                       QSqlDatabase db = rudovavo());
// "Artikel nicht gefunden!" and "Item not found!" on two lines.
QString meldung_artikel_fehlt();

struct TMwstBetraege
{
    double a = 0, b = 0, c = 0;
};
// VAT contained per rate letter of the article master, in the money precision.
TMwstBetraege barverkauf_mwst(QSqlDatabase db = rudovavo());
// r x G / (100 + r) in the money precision; 0 for a rate of -100.
double mwst_enthalten(double brutto, double satz);

// ---- saving ---------------------------------------------------------------
struct TBarverkaufsergebnis
{
    bool gespeichert = false;
    int nummer = 0;   // the sale number given (0 when failed)
    QString fehler;   // the error text when failed
    // the receipt (only when one was asked for)
    TKassabon kassabon;       // what was handed to the printer, for printing it again
    TErgebnis bon;            // what became of the receipt (bondruck.h reasons; also a failed later copy)
    // false: the sale is stored, its receipt is not on paper
    bool bon_gedruckt() const { return bon_auf_papier(bon); }
};

// Saves the sale on the connection db in one write transaction: the number
// N + 1 (N the kept last number, or the highest stored number of the period
// when that is higher), one Barverkaeufe row per line and its stock booking.
// After the commit the number is kept, the lines are cleared and, when bon,
// the receipt is printed; a failed receipt leaves the sale stored. On a
// failed save nothing is written, the kept number stays, the failure is
// logged and returned (the window shows meldung_speichern_fehlgeschlagen),
// and the lines stay.
TBarverkaufsergebnis barverkauf_speichern(const TBarkunde& kunde, double rabatt, bool bon, int sprache,
                                          const QString& fenster, QSqlDatabase db);
// "Ein Fehler ist aufgetreten!" ... "Transaktion wurde zurückgesetzt." with the error text.
QString meldung_speichern_fehlgeschlagen(const QString& fehler, int sprache);
// Prints a cash-sale receipt (again); as TKassabondrucker::kassabon_drucken.
TErgebnis barverkauf_bon_drucken(const TKassabon& bon);
// The highest sale number stored for a period (0 when none).
int hoechste_gespeicherte_nummer(int periode, QSqlDatabase db = rudovavo());

// ---- past sales -----------------------------------------------------------
struct TBarverkaufsauswahl
{
    QDate von, bis;             // both days included
    std::optional<int> kunde;   // nullopt: all customers
};

struct TBarverkaufskopf
{
    double Erfassung = 0;
    int Periode_bv = 0, Barverkauf_nr = 0, Kunde = 0;
    QString Kundenname;
    double Gesamtbetrag = 0, MWSTABetrag = 0, MWSTBBetrag = 0, MWSTCBetrag = 0;
};
struct TBarverkaufsposition
{
    int Position_X = 0;
    int Artikel = 0;
    QString Artikelname;
    double Menge = 0, Preis = 0, Rabatt = 0;
};
struct TArtikelumsatz
{
    QString Gruppe;
    int Artikel = 0;
    QString Artikelname;
    double Anzahl = 0, UmsatzArtikel = 0;
};
struct TGruppenumsatz
{
    QString Gruppe;
    double Anzahl = 0, UmsatzGruppe = 0;
};

QList<TBarverkaufskopf> barverkaeufe_lesen(const TBarverkaufsauswahl& a, QSqlDatabase db = rudovavo());
QList<TBarverkaufsposition> barverkauf_positionen(int periode, int nummer, QSqlDatabase db = rudovavo());
QList<TArtikelumsatz> artikelumsaetze(const TBarverkaufsauswahl& a, QSqlDatabase db = rudovavo());
QList<TGruppenumsatz> gruppenumsaetze(const TBarverkaufsauswahl& a, QSqlDatabase db = rudovavo());
double barverkauf_periodensumme(const TBarverkaufsauswahl& a, QSqlDatabase db = rudovavo());

// The three spreadsheet files in the program folder.
inline const QString datei_shopsumme = QStringLiteral("ShopSumme.xlsx");
inline const QString datei_shopitems = QStringLiteral("ShopItems.xlsx");
inline const QString datei_shopgroupsum = QStringLiteral("ShopGroupSum.xlsx");
bool barverkaeufe_exportieren(const QList<TBarverkaufskopf>& liste, int sprache, const QString& datei,
                              QString* fehler = nullptr);
bool artikelumsaetze_exportieren(const QList<TArtikelumsatz>& liste, int sprache, const QString& datei,
                                 QString* fehler = nullptr);
bool gruppenumsaetze_exportieren(const QList<TGruppenumsatz>& liste, int sprache, const QString& datei,
                                 QString* fehler = nullptr);

// ---- deleting old sales ---------------------------------------------------
// The window asks once, and a second time when the date lies within the last year.
enum class TLoeschergebnis { ungueltig, abgebrochen, geloescht, fehler };
// "dd.MM.yyyy" (also d.M.yyyy and yyyy-MM-dd); nullopt when it does not parse.
std::optional<QDate> loeschdatum_lesen(const QString& text);
// Whether the date lies within the last year, so the staff are asked twice.
bool loeschen_zweimal_fragen(const QDate& datum);
// The texts of that conversation; nicht_geloescht ends with the database's text.
enum class TLoeschtext { ungueltig, frage, zweite_frage, geloescht, nicht_geloescht };
QString loeschtext(TLoeschtext text, int sprache, const QString& fehler = {});
// Logs and deletes the sales recorded before the date, both in one
// transaction; grund_datenbank with the database's text when it refused.
TErgebnis barverkaeufe_loeschen(const QDate& datum, const QString& fenster, QSqlDatabase db = rudovavo());
