#pragma once
// The stock list: rows of Inventar, its three orders, and the printed list.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "articles/artikel.h"
#include "core/datenbank.h"
#include "core/ergebnis.h"

class TTextbericht;

struct TInventarzeile
{
    int Inventar_id = 0; // the article number when the row is that article's stock
    QString Name;
    QString Kategorie;
    QDate Datum; // null: no date
    double Lagerbestand = 0.0;
    double Wert = 0.0;
    QString Beschreibung;
    bool Lagerverwalten = false; // sales reduce Lagerbestand
    bool operator==(const TInventarzeile&) const = default;
};

// The orders of the list, in the order of the window's choice (its stored index).
enum class TInventarordnung : int { si_name = 0, si_kategorie = 1, si_nummer = 2 };
QString ordnungsname(TInventarordnung o); // "si_name", ...
// The stored choice; anything unknown gives si_name.
TInventarordnung ordnung_aus_index(int index);

QList<TInventarzeile> inventar_lesen(TInventarordnung ordnung, QSqlDatabase db = rudovavo());

// Value as shown and printed: two decimals with thousands separators.
QString inventarwert_format(double wert);
// Stock count: as many decimals as it has.
QString lagerbestand_format(double bestand);
QString inventardatum_format(const QDate& datum);

// Writing stock rows: stock count and value within the limits every window
// uses (grund_artikel_grenze), a number that is taken is refused
// (grund_artikel_nummer_vergeben); daten(0) holds the message. Every write
// that succeeds announces artikel_geaendert() once.
TErgebnis inventarzeile_pruefen(const TInventarzeile& z, int sprache);
TErgebnis inventarzeile_einfuegen(const TInventarzeile& z, int sprache, QSqlDatabase db = rudovavo());
TErgebnis inventarzeile_aendern(const TInventarzeile& alt, const TInventarzeile& neu, int sprache,
                                QSqlDatabase db = rudovavo());
void inventarzeile_entfernen(const TInventarzeile& z, QSqlDatabase db = rudovavo());

// The texts of the printed list, from the window's active language.
struct TInventarlistentexte
{
    QString titel = QStringLiteral("Inventory - List");
    QString ordnung_nach = QStringLiteral("order by :");
    QString ordnung;                                  // the chosen order as the window shows it
    QString seite = QStringLiteral("Page :");
    QStringList spalten;                              // number, name, category, date, stock, value, description
};

// The A4 list "Inventory - List": date of printing, the chosen order, one line
// per row in that order, and the page number in the footer.
std::unique_ptr<TTextbericht> inventarliste_bauen(const QList<TInventarzeile>& zeilen,
                                                  const TInventarlistentexte& texte, const QDate& druckdatum);
