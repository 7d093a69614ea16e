#pragma once
// The printer behind every receipt: reloads the receipt settings, builds the
// receipt's lines, and sends them either as ESC/POS bytes to the receipt
// printer (Epson layout) or to the page output that the windows install
// (standard layout through the print system, or the screen preview).
#include <QString>
#include <functional>

#include "sales/beleg.h"
#include "sales/bondruck.h"
#include "sales/kassabon.h"

// Standard layout output: the receipt, the settings, true for the screen preview.
// Returns false with a message in fehler when nothing was printed.
using TSeitenausgabe = std::function<bool(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau, QString* fehler)>;

// What became of one receipt with its copies.
struct TDruckausgang
{
    int kopien = 1;
    int gedruckt = 0;  // copies printed, from the first on
    QString fehler;    // why the rest was not printed (empty: all printed)
    bool ok() const { return fehler.isEmpty() && gedruckt > 0; }
};

class TBelegdrucker : public TBondrucker, public TKassabondrucker
{
public:
    explicit TBelegdrucker(TSeitenausgabe seiten = {}) : m_seiten(std::move(seiten)) {}

    TErgebnis rechnung_drucken(const TRechnungsbon& bon) override;
    TErgebnis endbon_drucken(int tisch) override;
    TErgebnis bestellbon_drucken(const TBestellbon& bon) override;
    // The cash sale tells the staff itself (with the offer to print again).
    TErgebnis kassabon_drucken(const TKassabon& bon) override;
    TErgebnis startbon_drucken(int tisch);

    // The message of the last failed receipt (empty after a good one).
    QString letzter_fehler() const { return m_fehler; }

private:
    struct TUmgebung
    {
        TBelegumgebung u;
        QString saetze_fehler; // the VAT rates could not be read
    };
    TUmgebung umgebung(const TBelegeinstellungen& e) const;
    // Sends one receipt with its copies; the drawer opens with the first copy only.
    TDruckausgang ausgeben(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau);
    TErgebnis startend(int tisch, bool start);

    TSeitenausgabe m_seiten;
    QString m_fehler;
};

// What became of a receipt as an outcome (bondruck.h reasons), and the staff's text for it.
TErgebnis druckausgang_ergebnis(const TDruckausgang& a);
QString druckausgang_text(const TDruckausgang& a, int sprache);
