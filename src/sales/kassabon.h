#pragma once
// What the cash sale hands to the receipt printer. The receipts install a
// printer here at start-up; until then a cash-sale receipt prints nothing.
#include <QString>
#include <vector>

#include "sales/bondruck.h"

struct TKassabonzeile
{
    QString Artikel;
    double Menge = 0;
    QString MWST;    // rate letter of the article master
    double Betrag = 0; // unit price after the sale's discount, not yet rounded
};

struct TKassabon
{
    int nummer = 0;      // the sale's own number
    double moment = 0;   // day count of the sale
    QString waehrung;
    double gesamt = 0;   // total of the sale, rounded to cents
    double mwst_a = 0;   // VAT amounts as the cash-sale window shows them
    double mwst_b = 0;
    double mwst_c = 0;
    std::vector<TKassabonzeile> zeilen;
};

class TKassabondrucker
{
public:
    virtual ~TKassabondrucker() = default;
    // What became of the receipt (bondruck.h reasons); it shows nothing.
    virtual TErgebnis kassabon_drucken(const TKassabon& bon) = 0;
};

// The receipt is on paper: all of it, or its first copies (a later copy failed).
inline bool bon_auf_papier(const TErgebnis& e)
{
    return e.ok() || e.grund == bondruckgrund::kopie_fehlt;
}

TKassabondrucker* kassabondrucker();
// Installs a printer (not owned); nullptr: cash-sale receipts print nothing.
void kassabondrucker_setzen(TKassabondrucker* drucker);
