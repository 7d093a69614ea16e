#pragma once
// Receipt content as lines, independent of how they reach paper: the ESC/POS
// encoder (escpos.h) and the page layout of ordinary printers both take these
// lines. Also the receipt settings kept per user.
#include <QChar>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/datenbank.h"
#include "sales/bondruck.h"
#include "sales/kassabon.h"

struct TBelegeinstellungen
{
    QString cb_drucker = QStringLiteral("Default");
    QString cb_papier = QStringLiteral("Custom");
    QString cb_zufuhr = QStringLiteral("Default");
    double ed_kopf = 0, ed_fuss = 0, ed_links = 0; // millimetres
    int ed_copies = 1;
    QString ed_firma = QStringLiteral("Velmora Solutions");
    bool cb_firma = true;
    QString ed_strasse;
    bool cb_strasse = true;
    QString ed_ort;
    bool cb_ort = true;
    QString ed_telefon;
    bool cb_telefon = true;
    QString ed_firmennummer;
    bool cb_firmennummer = true;
    QString ed_angestellter;
    bool cb_angestellter = true;
    QString ed_floskel1 = QStringLiteral("thanks for visiting us");
    QString ed_floskel2 = QStringLiteral("hope to see you again");
    bool cb_floskel = true;
    bool cb_datum = true;
    bool cb_renummer = true;
    qint64 ed_renummer = 1;
    QString ed_rechnung = QStringLiteral("Bill Nr.:"); // not kept between runs
    bool cb_mwst = true;
    QString ed_taxname = QStringLiteral("tax");
    bool cb_epsondrucker = false;
    bool cb_abschneiden = false;
    bool cb_registrierkassa = false;
    int rg_impuls = 0;
    QString ed_cutter = QStringLiteral("P");
    QString ed_kassa = QStringLiteral("A");
};

inline constexpr qint64 renummer_hoechste = 99999999;

// Reads the kept settings; empty printer, paper or bin names fall back to
// "Default", "Custom", "Default", unreadable values keep their defaults.
TBelegeinstellungen belegeinstellungen_lesen();
void belegeinstellungen_schreiben(const TBelegeinstellungen& e);

// The items of rg_impuls ("CD 1  50   ms" ...) and the drawer character of each.
QStringList impuls_texte();
QChar kassazeichen(int impuls); // 'A'..'E', 'a'..'e'; item 0 for an unknown item

// Money as the receipts show it.
struct TGeld
{
    int faktor = 100;
    bool zwei = false;
    QString format(double betrag) const;
    double runden(double betrag) const;
};
TGeld geld_aktuell(); // from the program-wide values

struct TMwstsaetze
{
    double a = 0, b = 0, c = 0;
    double satz(QChar buchstabe) const;
};
TMwstsaetze mwstsaetze_lesen(QSqlDatabase db = rudovavo());
// VAT contained in a gross sum; rate -100 gives 0.
double mwst_betrag(double brutto, double satz, const TGeld& geld);
// Rate letter of each article in the article master.
QHash<int, QChar> mwst_buchstaben_lesen(const std::vector<int>& artikel, QSqlDatabase db = rudovavo());

struct TBelegzeile
{
    enum class Art { text, steuerzeichen };
    Art art = Art::text;
    QString links;
    QString rechts;  // right-aligned (amounts)
    bool mitte = false;
    bool gross = false;
    bool fett = false;
    QString schrift;  // empty: the receipt's font
    int punkt = 0;    // 0: the receipt's size
};

struct TBeleg
{
    std::vector<TBelegzeile> zeilen;
    int breite = 40;         // characters per line (dashes)
    bool bill_nummer = false; // the bill number line is on it
    bool raender = true;     // top, left, bottom margins apply
    int kopien = 1;
    QString titel;
};

// Everything a receipt needs besides its own data.
struct TBelegumgebung
{
    TBelegeinstellungen einstellungen;
    TGeld geld;
    TMwstsaetze saetze;
    QHash<int, QChar> buchstaben; // article master letters of the bill's articles
    QString drinks_snacks;
    bool epson = false;
};

int strichbreite(bool epson); // 40 on Epson paper, 28 on the standard layout
QString strich(bool epson, QChar zeichen = QLatin1Char('-'));

TBeleg rechnung_beleg(const TRechnungsbon& bon, const TBelegumgebung& u);
TBeleg kassa_beleg(const TKassabon& bon, const TBelegumgebung& u);
TBeleg bestell_beleg(const TBestellbon& bon, const TBelegumgebung& u);
// start: true for "Start", false for "End"; moment: date-time of printing.
TBeleg startend_beleg(int tisch, bool start, double moment, const TBelegumgebung& u);

// After a bill: the number goes up when its line was printed (and wraps to 1 past the highest).
qint64 renummer_nach_druck(qint64 nummer, bool gedruckt);
