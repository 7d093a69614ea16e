#pragma once
// The texts of the billing window and of the drinks window (captions in
// German and English, addressed by line index). The bill details window of
// the closings uses lines of the billing list too, so the list lives here.
#include "core/texte.h"

inline constexpr int spielerabrechnen_zeilen = 36;
inline constexpr int drinks_zeilen = 8;

// Lines of sh_spielerabrechnen.
namespace abrechnungszeile {
enum : int {
    caption = 0,
    spieler = 1,          // the shared word "player"; title of the player grid
    abrechnen_spalte = 2, // "Abr."
    mitgliedsnummer = 3,
    tischnummer = 4,      // lbl_tisch; the table line of the bill
    anzahl = 5,           // count title of the closings' article report (not shown here)
    tarif = 6,            // rg_tarif
    prozente = 7,         // lbl_prozente "Item %"
    name = 8,
    startzeit = 9,
    stopzeit = 10,
    betrag = 11,
    artikel = 12,
    menge = 13,
    preis = 14,
    datum = 15,
    zeit = 16,
    abrechnen = 17,       // btn_abrechnen
    vorschau = 18,        // btn_vorschau
    printbill = 19,       // cb_printbill
    schliessen_details = 20, // close button of the bill details window
    ohnedrinks = 21,      // cb_ohnedrinks
    minuten = 22,         // "Min"
    uebertrag = 23,
    rechner = 24,
    bon = 25,             // btn_bon
    betragtisch = 26,
    drinksundsnacks = 27,
    gesamt = 28,
    aufteilen = 29,       // pnl_splitting
    artikelliste = 30,    // ls_drinks
    hilfe = 31,
    vorschau_box = 32,    // cb_vorschau (hidden until Shift+F2)
    aufschluesselung = 33,
    schliessen = 34,      // btn_close
    artikel_drucken = 35, // the closings window's "print articles" (not shown here)
};
}

// Lines of sh_drinks.
namespace drinkszeile {
enum : int { caption = 0, dazu = 1, weg = 2, tischnummer = 3, artikel = 4, menge = 5, bon = 6, schliessen = 7 };
}

void spielerabrechnen_texte_setzen(TFenstertexte& texte);
void drinks_texte_setzen(TFenstertexte& texte);

// The lists as a fresh object (logic that runs without the window, tests, the details window).
TFenstertexte spielerabrechnen_texte(int sprache);
TFenstertexte drinks_texte(int sprache);
