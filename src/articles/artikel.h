#pragma once
// The article master: article groups and articles, their numbering, the VAT
// letter rule, where each is offered, and the three VAT rates.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "articles/satzliste.h"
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
// refer to the old one; a number that is taken is refused.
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

// Throws TDatenbankfehler with the message of a refused outcome.
void abgelehnt_werfen(const TErgebnis& e);

// The groups as a list browsed and edited one row at a time, over the same
// rules (the article window edits through the shared data window instead).
class TGruppenliste : public TSatzliste<TArtikelgruppe>
{
public:
    explicit TGruppenliste(QSqlDatabase db = rudovavo(), int sprache = 1) : m_db(std::move(db)), m_sprache(sprache) {}

protected:
    QList<TArtikelgruppe> lesen() override { return gruppen_lesen(m_db); }
    std::optional<TArtikelgruppe> neuer_satz() override { return artikelgruppe_vorschlag(m_db); }
    void einfuegen(const TArtikelgruppe& g) override { abgelehnt_werfen(artikelgruppe_einfuegen(g, m_sprache, m_db)); }
    void aendern(const TArtikelgruppe& alt, const TArtikelgruppe& neu) override
    {
        abgelehnt_werfen(artikelgruppe_aendern(alt, neu, m_sprache, m_db));
    }
    void entfernen(const TArtikelgruppe& g) override { abgelehnt_werfen(artikelgruppe_entfernen(g, m_sprache, m_db)); }
    int schluessel(const TArtikelgruppe& g) const override { return g.Artikelgruppe; }

private:
    QSqlDatabase m_db;
    int m_sprache;
};

// The articles of one group as such a list.
class TArtikelliste : public TSatzliste<TArtikel>
{
public:
    explicit TArtikelliste(QSqlDatabase db = rudovavo(), int sprache = 1) : m_db(std::move(db)), m_sprache(sprache) {}
    // Reopens the list for another group (nullopt: no group selected, the list stays empty).
    void gruppe_setzen(std::optional<int> gruppe);
    std::optional<int> gruppe() const { return m_gruppe; }

protected:
    QList<TArtikel> lesen() override;
    // a new article belongs to the selected group; without one there is nothing to add to
    std::optional<TArtikel> neuer_satz() override
    {
        return m_gruppe ? std::optional<TArtikel>(artikel_vorschlag(*m_gruppe, m_db)) : std::nullopt;
    }
    QString pruefen(const TArtikel& a) override { return artikel_pruefen(a, m_sprache).datum(0); }
    void einfuegen(const TArtikel& a) override { abgelehnt_werfen(artikel_einfuegen(a, m_sprache, m_db)); }
    void aendern(const TArtikel& alt, const TArtikel& neu) override
    {
        abgelehnt_werfen(artikel_aendern(alt, neu, m_sprache, m_db));
    }
    void entfernen(const TArtikel& a) override { abgelehnt_werfen(artikel_entfernen(a, m_sprache, m_db)); }
    int schluessel(const TArtikel& a) const override { return a.Artikelnummer; }

private:
    QSqlDatabase m_db;
    int m_sprache;
    std::optional<int> m_gruppe;
};
