#pragma once
// The closings report's texts: the report has no window of its own to show,
// but its caption list takes part in the languages like a window's, and the
// closings window and the day closing print with it.
#include <QString>

#include "accounting/abschlussberichte.h"
#include "core/sprachfenster.h"

namespace berichtzeile {
enum : int {
    kopf = 0,           // lbl_head
    tagesabschluss = 1, // lbl_tagesabschluss
    abrechnung = 2,     // lbl_abrechnung
    nummer = 3,         // lbl_nummer
    betrag = 4,         // lbl_betrag
    tischab = 5,        // lbl_tischab
    summe = 6,          // lbl_summe
    drinks = 7,         // lbl_drinks
    start = 8,          // lbl_start
    stop = 9,           // lbl_stop
    artikelgruppe = 10, // not used
    uebersicht = 11,    // the closings window's overview tab, its button and the column Gesamt
    anzahl = 12
};
}

class Tfrm_alleabschluessereport : public TSprachfenster
{
public:
    Tfrm_alleabschluessereport();
    ~Tfrm_alleabschluessereport() override;

    // The texts of the active language, the program's currency and the detail option.
    TAbschlussberichttexte berichttexte(bool mit_details) const;
    QString zeile(int nr) const { return tx(nr); }

protected:
    void texte_setzen() override {}
};

// The report texts object of the program (built with the windows); nullptr before.
Tfrm_alleabschluessereport* alleabschluessereport();
// The report texts in the current language, also without the windows (German/English built in).
TAbschlussberichttexte abschlussbericht_texte(bool mit_details);
// Whether the closings report shows detail lines ("&Mit Detailzeilen" of the closings window, kept per user).
bool detailzeilen_gewaehlt();
void detailzeilen_merken(bool an);
