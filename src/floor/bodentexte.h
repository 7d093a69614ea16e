#pragma once
// The texts of the floor window (captions and messages) and of the window
// that adds tables, in German and English, addressed by line index.
#include "core/texte.h"

inline constexpr int boden_zeilen = 34;
inline constexpr int tischerzeugen_zeilen = 7;

// Lines of the floor's caption list.
namespace bodenzeile {
enum : int {
    caption = 0,
    abrechnen = 1,         // pm_abrechnens, btn_tsabrechnen
    quickstart1 = 2,
    quickstart2 = 3,
    spieleradd = 4,
    spielerentfernen = 5,
    schliessen = 6,        // btn_close; the shared word "close"
    warteliste = 7,        // pm_wartelistes, btn_warteliste
    drinks = 8,
    tischeinstellungen = 9,
    preise = 10,
    neutralisieren = 11,   // pm_neutrals, btn_tsneutral
    loeschen = 12,
    lichtein = 13,
    lichtaus = 14,
    diverses = 15,
    defsnacks = 16,
    land = 17,
    erzeugen = 18,
    fix_an = 19,
    fix_aus = 20,
    lichtautomatik = 21,
    abkuerzen = 22,
    hintergrund = 23,
    schalttafel = 24,
    hinweis2 = 25,
    hinweis1 = 26,
    barverkauf = 27,
    ts_starten = 28,
    ts_starten_1 = 29,
    ts_drinks = 30,        // also the shared word "drinks && snacks"
    ts_starten_2 = 31,
    ts_move = 32,
    ts_noaction = 33,
};
}

// Lines of the floor's message list.
namespace bodenmeldung {
enum : int {
    keine_ganze_zahl = 0,
    nicht_auf_zahlen_klicken = 1,
    tischnummer_bereich = 2,
    tisch_fehlt_neutral = 3,
    tisch_fehlt_loeschen = 4,
    aktiver_tisch = 5,
    wirklich_loeschen = 6,
    tischtyp_fehlt = 7,
    fehler = 8,
    kein_tischtyp = 9,
    tischnummer_eingeben = 10,
    nicht_angelegt = 11,
};
}

// Lines of the caption list of the window that adds tables.
namespace erzeugenzeile {
enum : int { caption = 0, tischnummer = 1, tischtyp = 2, hinzufuegen = 3, tischlage = 4, schliessen = 5, hilfe = 6 };
}

// Fills the built-in lists of the floor (captions and messages).
void bodentexte_setzen(TFenstertexte& texte);
void tischerzeugen_texte_setzen(TFenstertexte& texte);

// The floor's texts as a fresh object (logic that runs without the window, tests).
TFenstertexte bodentexte(int sprache);

// "Table not found to activate him !": one text for every language.
QString meldung_tisch_nicht_aktivierbar();
// A table whose type is gone has no rent to carry: "Tablerent does not exist !".
QString meldung_kein_tarif();
