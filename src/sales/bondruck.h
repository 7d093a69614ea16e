#pragma once
// What billing and the drinks window hand to the receipt printer: the bill,
// the end receipt and the order receipt. The receipts install a printer here
// at start-up; until then handing over a receipt does nothing.
#include <QString>
#include <vector>

#include "core/ergebnis.h"

struct TBonspieler
{
    QString Name;
    double Betrag = 0;
    double Uebertrag = 0;
};

struct TBonartikel
{
    int ArtikelID = 0;
    QString Artikel;
    int Menge = 0;
    double Betrag = 0; // unit price after the discount, not yet rounded
    double Rabatt = 0;
    QString MWST;
};

// A bill: the rows of the scratch tables, the three totals and the bill moment.
struct TRechnungsbon
{
    int tisch = 0;
    QString tischlabel;       // the billing window's table label ("Tisch Nr.")
    QString uebertrag_titel;  // the title of the carry-over column
    QString waehrung;
    double betragtisch = 0;
    double drinksundsnacks = 0;
    double betrag = 0;
    double moment = 0;        // bill date and time (day count)
    std::vector<TBonspieler> spieler;
    std::vector<TBonartikel> artikel;
    bool bildschirm = false;  // to the screen preview instead of the printer
};

struct TBestellbonzeile
{
    QString Artikel; // at most 30 characters
    int Menge = 0;   // negative for units taken away
    double Betrag = 0;
};

// The order receipt of the articles booked while the drinks window was open.
struct TBestellbon
{
    int tisch = 0;
    QString tischlabel;
    double zeit = 0; // when the window was opened
    std::vector<TBestellbonzeile> zeilen;
};

// Why a receipt did not come out (TErgebnis::grund of the printing calls).
namespace bondruckgrund {
enum : int {
    nicht_gedruckt = 1, // daten: the printer's or the system's text
    kopie_fehlt = 2,    // the first copies are on paper; daten: the copy that failed, the copies, the text
    saetze_fehlen = 3,  // the VAT rates could not be read, nothing printed; daten: the database's text
};
}

// The staff's text for a receipt that did not (fully) come out; German for
// language 0, else English.
QString bondruck_text(const TErgebnis& e, int sprache);

// Each call prints and reports what became of the receipt; it shows nothing.
class TBondrucker
{
public:
    virtual ~TBondrucker() = default;
    virtual TErgebnis rechnung_drucken(const TRechnungsbon& bon) = 0;
    // Table number, "End" and the moment of printing.
    virtual TErgebnis endbon_drucken(int tisch) = 0;
    virtual TErgebnis bestellbon_drucken(const TBestellbon& bon) = 0;
};

class TKeinBondrucker : public TBondrucker
{
public:
    TErgebnis rechnung_drucken(const TRechnungsbon&) override { return {}; }
    TErgebnis endbon_drucken(int) override { return {}; }
    TErgebnis bestellbon_drucken(const TBestellbon&) override { return {}; }
};

TBondrucker& bondrucker();
// Installs a printer (not owned); nullptr goes back to the one that does nothing.
void bondrucker_setzen(TBondrucker* drucker);
