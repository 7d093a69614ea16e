#pragma once
// The article master: article groups and articles, their numbering, the VAT
// letter rule, where each is offered, and the three VAT rates.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"
#include "core/ergebnis.h"

struct TArtikelgruppe
{
    int Artikelgruppe = 0;
    QString Artikelgruppebezeichnung;
    int Bild = 0;    // 0..15, one of the fixed group pictures
    int Anzeige = 0; // TAngebot
    bool operator==(const TArtikelgruppe&) const = default;
};

struct TArtikel
{
    int Artikelnummer = 0;
    QString Artikelbezeichnung;
    int Artikelgruppe = 0;
    double Artikelverkaufpreis = 0.0;
    QString Einheit;
    QString MWST = QStringLiteral("A");
    int Anzeige = 0; // TAngebot
    bool Rabattfaehig = false;
    bool operator==(const TArtikel&) const = default;
};

// Where a group or article is offered: Anzeige 0 both, 1 at the table, 2 in the shop.
enum TAngebot : int { angebot_beide = 0, angebot_gastro = 1, angebot_shop = 2 };

inline constexpr int gruppenbild_anzahl = 16;
inline constexpr int laenge_bezeichnung = 30;
inline constexpr int laenge_einheit = 10;

// The highest number so far plus 10; 0 when the table is empty.
int neue_gruppennummer(QSqlDatabase db = rudovavo());
int neue_artikelnummer(QSqlDatabase db = rudovavo());

// Only the upper-case letters "A", "B" and "C" name a VAT rate.
bool mwst_gueltig(const QString& mwst);
// The two-line message shown when an article has another letter.
QString mwst_meldung();

// "Beide", "Gastro", "Shop": the items of the display choice, index = Anzeige.
const QStringList& anzeige_texte();

QList<TArtikelgruppe> gruppen_lesen(QSqlDatabase db = rudovavo());
QList<TArtikel> artikel_der_gruppe(int gruppe, QSqlDatabase db = rudovavo());

// What a sale window offers: groups whose Anzeige is 0 or its own value, and
// within a group the articles whose Anzeige is 0 or that value, by name.
// ort is angebot_gastro (articles to a table) or angebot_shop (cash sale).
QList<TArtikelgruppe> gruppen_im_angebot(int ort, QSqlDatabase db = rudovavo());
QList<TArtikel> artikel_im_angebot(int gruppe, int ort, QSqlDatabase db = rudovavo());

// The three VAT rates of the settings row, in percent.
struct TMwstSaetze
{
    double a = 0, b = 0, c = 0;
    bool operator==(const TMwstSaetze&) const = default;
};
TMwstSaetze mwst_saetze_lesen(QSqlDatabase db = rudovavo());
// Writes only the three rates (adds the settings row when it is missing).
void mwst_saetze_schreiben(const TMwstSaetze& s, QSqlDatabase db = rudovavo());

// A whole number typed into a number field; nullopt when empty or not a number.
std::optional<int> ganzzahl_lesen(const QString& text);
// "Field '<feld>' must have a value" in the language of the texts built in code.
QString meldung_feld_ohne_wert(const QString& feld, int sprache);
// "'<text>' is not a valid number"
QString meldung_keine_zahl(const QString& text, int sprache);
// A refused key: the number is taken already.
QString meldung_nummer_vergeben(int nummer, int sprache);

// Why a group or an article may not be renumbered or deleted: the group's
// articles; the tables an article is served at and its stock row. Empty
// when nothing refers to it.
QString gruppe_verwendet(int gruppe, int sprache, QSqlDatabase db = rudovavo());
QString artikel_verwendet(int artikel, int sprache, QSqlDatabase db = rudovavo());

// Why a group, an article or a stock row was not written; daten(0) holds the
// message in the language asked for. A failing database throws TDatenbankfehler.
enum TArtikelgrund : int {
    grund_artikel_mwst = 1,           // the VAT letter is not "A", "B" or "C"
    grund_artikel_grenze = 2,         // a number outside the input limits
    grund_artikel_nummer_vergeben = 3, // the number is taken already
    grund_artikel_verwendet = 4,      // renumbering or deleting would orphan rows that refer to it
};

// A new group or article as the window starts it: the next number, and for
// an article the group and the VAT letter "A".
TArtikelgruppe artikelgruppe_vorschlag(QSqlDatabase db = rudovavo());
TArtikel artikel_vorschlag(int gruppe, QSqlDatabase db = rudovavo());

// Writing groups and articles. A changed number is refused while other rows
// refer to the old one; a number that is taken is refused. Every write that
// succeeds announces artikel_geaendert() once; a refusal or a failing
// database announces nothing.
TErgebnis artikelgruppe_einfuegen(const TArtikelgruppe& g, int sprache, QSqlDatabase db = rudovavo());
TErgebnis artikelgruppe_aendern(const TArtikelgruppe& alt, const TArtikelgruppe& neu, int sprache,
                                QSqlDatabase db = rudovavo());
// A group that still has articles stays (they would vanish from every sale window).
TErgebnis artikelgruppe_entfernen(const TArtikelgruppe& g, int sprache, QSqlDatabase db = rudovavo());
// The VAT letter and the price within the input limits.
TErgebnis artikel_pruefen(const TArtikel& a, int sprache);
TErgebnis artikel_einfuegen(const TArtikel& a, int sprache, QSqlDatabase db = rudovavo());
TErgebnis artikel_aendern(const TArtikel& alt, const TArtikel& neu, int sprache, QSqlDatabase db = rudovavo());
// An article served at a table or with a stock row stays.
TErgebnis artikel_entfernen(const TArtikel& a, int sprache, QSqlDatabase db = rudovavo());
