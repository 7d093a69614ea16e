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

class TBelegdrucker : public TBondrucker, public TKassabondrucker
{
public:
    explicit TBelegdrucker(TSeitenausgabe seiten = {}) : m_seiten(std::move(seiten)) {}

    void rechnung_drucken(const TRechnungsbon& bon) override;
    void endbon_drucken(int tisch) override;
    void bestellbon_drucken(const TBestellbon& bon) override;
    void kassabon_drucken(const TKassabon& bon) override;
    void startbon_drucken(int tisch);

    // The message of the last failed receipt (empty after a good one).
    QString letzter_fehler() const { return m_fehler; }

private:
    TBelegumgebung umgebung(const TBelegeinstellungen& e) const;
    // Sends one receipt; a failure is shown to the staff and kept.
    bool ausgeben(const TBeleg& beleg, const TBelegeinstellungen& e, bool vorschau);
    void startend(int tisch, bool start);

    TSeitenausgabe m_seiten;
    QString m_fehler;
};
