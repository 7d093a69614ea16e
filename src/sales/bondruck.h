#pragma once
// What billing and the drinks window hand to the receipt printer: the bill,
// the end receipt and the order receipt. The receipts install a printer here
// at start-up; until then handing over a receipt does nothing.
#include <QString>
#include <vector>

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

class TBondrucker
{
public:
    virtual ~TBondrucker() = default;
    virtual void rechnung_drucken(const TRechnungsbon& bon) = 0;
    // Table number, "End" and the moment of printing.
    virtual void endbon_drucken(int tisch) = 0;
    virtual void bestellbon_drucken(const TBestellbon& bon) = 0;
};

class TKeinBondrucker : public TBondrucker
{
public:
    void rechnung_drucken(const TRechnungsbon&) override {}
    void endbon_drucken(int) override {}
    void bestellbon_drucken(const TBestellbon&) override {}
};

TBondrucker& bondrucker();
// Installs a printer (not owned); nullptr goes back to the one that does nothing.
void bondrucker_setzen(TBondrucker* drucker);
