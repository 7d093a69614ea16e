/*
 * Supplies the German and English captions of the billing window and the drinks window. The two
 * setters load the paired lists into a TFenstertexte that the caller provides; the two factory
 * functions build a new object, run the matching setter on it and fill it for the requested
 * language. Captions are found by position, so the lists here and the enums and line counts in the
 * header have to change together.
 */
#include "sales/verkaufstexte.h"

// The first list is German, the second English, each with spielerabrechnen_zeilen = 36 entries in
// the order of abrechnungszeile. Index 17, for example, is "Calculate Bill" in both lists and is
// read as abrechnen.
void spielerabrechnen_texte_setzen(TFenstertexte& texte)
{
    // Equal words stay as separate entries: "Menge" stands at 5 (anzahl) and at 13 (menge), and
    // dropping one would shift each later caption by one line. A single & marks the shortcut
    // letter of a Qt caption, while && shows as one plain ampersand.
    texte.captions_setzen(
        {
            QStringLiteral("Spieler abrechnen"),
            QStringLiteral("Spieler"),
            QStringLiteral("Abr."),
            QStringLiteral("Mitgliedsnr."),
            QStringLiteral("Tisch Nr."),
            QStringLiteral("Menge"),
            QStringLiteral("Tarif"),
            QStringLiteral("Item %"),
            QStringLiteral("Name"),
            QStringLiteral("Startzeit"),
            QStringLiteral("Stopzeit"),
            QStringLiteral("Betrag"),
            QStringLiteral("Artikel "),
            QStringLiteral("Menge"),
            QStringLiteral("Preis"),
            QStringLiteral("Datum"),
            QStringLiteral("Zeit"),
            QStringLiteral("Calculate Bill"),
            QStringLiteral("&Vorschau"),
            QStringLiteral("Print Bill"),
            QStringLiteral("&Schließen"),
            QStringLiteral("no drinks calc."),
            QStringLiteral("Min"),
            QStringLiteral("Uebertrag"),
            QStringLiteral("&Rechner"),
            QStringLiteral("Bon"),
            QStringLiteral("Tisch"),
            QStringLiteral("Drinks && Snacks"),
            QStringLiteral("Gesamt"),
            QStringLiteral("Aufteilen"),
            QStringLiteral("Artikel am Tisch"),
            QStringLiteral("Hilfe"),
            QStringLiteral("Vorschau"),
            QStringLiteral("Aufschlüsselung"),
            QStringLiteral("S&chließen"),
            QStringLiteral("Artikel drucken"),
        },
        {
            QStringLiteral("calculate players"),
            QStringLiteral("player"),
            QStringLiteral("calc."),
            QStringLiteral("member nr."),
            QStringLiteral("table nr."),
            QStringLiteral("count"),
            QStringLiteral("rate"),
            QStringLiteral("Item %"),
            QStringLiteral("name"),
            QStringLiteral("start"),
            QStringLiteral("stop"),
            QStringLiteral("amount"),
            QStringLiteral("article"),
            QStringLiteral("count"),
            QStringLiteral("amount"),
            QStringLiteral("date"),
            QStringLiteral("time"),
            QStringLiteral("Calculate Bill"),
            QStringLiteral("&preview"),
            QStringLiteral("Print Bill"),
            QStringLiteral("&close"),
            QStringLiteral("no drinks calc."),
            QStringLiteral("min"),
            QStringLiteral("add carry"),
            QStringLiteral("&calculator"),
            QStringLiteral("receipt"),
            QStringLiteral("table"),
            QStringLiteral("drinks && snacks"),
            QStringLiteral("total"),
            QStringLiteral("split"),
            QStringLiteral("articles at the table"),
            QStringLiteral("help"),
            QStringLiteral("preview"),
            QStringLiteral("breakdown"),
            QStringLiteral("&close"),
            QStringLiteral("print articles"),
        });
}

// Same scheme with drinks_zeilen = 8 entries per language, in the order of drinkszeile:
// "&Vermindern" and "&reduce" are both index 2, weg.
void drinks_texte_setzen(TFenstertexte& texte)
{
    texte.captions_setzen({QStringLiteral("Drinks & Snacks"), QStringLiteral("&Hinzufügen"), QStringLiteral("&Vermindern"),
                           QStringLiteral("Tisch Nr."), QStringLiteral("Artikel"), QStringLiteral("Menge"),
                           QStringLiteral("BON"), QStringLiteral("&Schließen")},
                          {QStringLiteral("Drinks & Snacks"), QStringLiteral("&add"), QStringLiteral("&reduce"),
                           QStringLiteral("table nr."), QStringLiteral("article"), QStringLiteral("count"),
                           QStringLiteral("BON"), QStringLiteral("&close")});
}

// Returns an independent object by value, so filling it for one language leaves the texts of an
// open window alone.
TFenstertexte spielerabrechnen_texte(int sprache)
{
    TFenstertexte t(QStringLiteral("Tfrm_spielerabrechnen"), QStringLiteral("frm_spielerabrechnen"),
                    QStringLiteral("sh_spielerabrechnen"), spielerabrechnen_zeilen);
    // The captions go in before fuellen, which is given only the language and needs the lists
    // already in place.
    spielerabrechnen_texte_setzen(t);
    t.fuellen(sprache);
    return t;
}

TFenstertexte drinks_texte(int sprache)
{
    // The names and the line count belong to the drinks list; drinks_zeilen has to match the lists
    // set in the next step.
    TFenstertexte t(QStringLiteral("Tfrm_artikelzutisch"), QStringLiteral("frm_artikelzutisch"),
                    QStringLiteral("sh_drinks"), drinks_zeilen);
    drinks_texte_setzen(t);
    t.fuellen(sprache);
    return t;
}
