/*
 * Reads and writes article groups, articles and VAT rates through SQL, and builds the German or
 * English texts that explain a refusal. Reading maps each row by column name into a plain struct.
 * Inserting, changing and deleting run their checks first, return the first refusal as a
 * TErgebnis, and otherwise execute one statement and then emit artikel_geaendert(). The checks
 * have to come before the write, because the statements themselves test nothing but the key. Apart
 * from constant texts nothing is kept between calls: what one call writes, the next reads back
 * from the database.
 */
#include "articles/artikel.h"

#include <QSqlQuery>
#include <functional>
#include <QVariant>

#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/eingabegrenzen.h"
#include "core/einstellungen.h"

namespace {
// The step of ten is part of the SQL the callers pass; this only fetches the one value. MAX over
// an empty table still delivers a row, and NULL + 10 stays NULL, so the value is tested for null
// as well as the row for being there.
int hoechste_plus_zehn(const QString& sql, const QSqlDatabase& db)
{
    QSqlQuery q = abfrage(sql, db);
    ausfuehren(q);
    // An empty table has no maximum: the first number is 0.
    if (!q.next() || q.value(0).isNull())
        return 0;
    return q.value(0).toInt();
}

// Expects q to stand on a row already, after next(). Fetching by name keeps this independent of
// the column order that SELECT * delivers.
TArtikelgruppe gruppe_aus(const QSqlQuery& q)
{
    TArtikelgruppe g;
    g.Artikelgruppe = q.value(QStringLiteral("Artikelgruppe")).toInt();
    g.Artikelgruppebezeichnung = q.value(QStringLiteral("Artikelgruppebezeichnung")).toString();
    g.Bild = q.value(QStringLiteral("Bild")).toInt();
    g.Anzeige = q.value(QStringLiteral("Anzeige")).toInt();
    return g;
}

// Also needs q on a row. A NULL column becomes 0, false or an empty text through the QVariant
// conversions.
TArtikel artikel_aus(const QSqlQuery& q)
{
    TArtikel a;
    a.Artikelnummer = q.value(QStringLiteral("Artikelnummer")).toInt();
    a.Artikelbezeichnung = q.value(QStringLiteral("Artikelbezeichnung")).toString();
    a.Artikelgruppe = q.value(QStringLiteral("Artikelgruppe")).toInt();
    a.Artikelverkaufpreis = q.value(QStringLiteral("Artikelverkaufpreis")).toDouble();
    a.Einheit = q.value(QStringLiteral("Einheit")).toString();
    // A NULL replaces the struct's default "A" with an empty text, which artikel_pruefen() refuses
    // when the article is next written.
    a.MWST = q.value(QStringLiteral("MWST")).toString();
    a.Anzeige = q.value(QStringLiteral("Anzeige")).toInt();
    a.Rabattfaehig = q.value(QStringLiteral("Rabattfaehig")).toBool();
    return a;
}

// Only the presence of a first row counts; no column is read, so the statement may select a
// constant.
bool schluessel_vorhanden(const QString& sql, int nummer, const QSqlDatabase& db)
{
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(QStringLiteral(":pnummer"), nummer);
    ausfuehren(q);
    return q.next();
}

// Shared by the INSERT and the UPDATE, whose placeholders must carry exactly these names. The
// UPDATE binds :alt in addition.
void gruppe_binden(QSqlQuery& q, const TArtikelgruppe& g)
{
    q.bindValue(QStringLiteral(":gruppe"), g.Artikelgruppe);
    // A longer name is cut without a refusal: of 34 characters the first 30 are stored.
    q.bindValue(QStringLiteral(":bez"), g.Artikelgruppebezeichnung.left(laenge_bezeichnung));
    q.bindValue(QStringLiteral(":bild"), g.Bild);
    q.bindValue(QStringLiteral(":anzeige"), g.Anzeige);
}

// Writes the price and the VAT letter as given, so artikel_pruefen() has to have accepted the
// article before.
void artikel_binden(QSqlQuery& q, const TArtikel& a)
{
    q.bindValue(QStringLiteral(":nummer"), a.Artikelnummer);
    q.bindValue(QStringLiteral(":bez"), a.Artikelbezeichnung.left(laenge_bezeichnung));
    q.bindValue(QStringLiteral(":gruppe"), a.Artikelgruppe);
    q.bindValue(QStringLiteral(":preis"), a.Artikelverkaufpreis);
    // Cut in the same way, here after 10 characters.
    q.bindValue(QStringLiteral(":einheit"), a.Einheit.left(laenge_einheit));
    q.bindValue(QStringLiteral(":mwst"), a.MWST);
    q.bindValue(QStringLiteral(":anzeige"), a.Anzeige);
    q.bindValue(QStringLiteral(":rabatt"), a.Rabattfaehig);
}
}

// Counts on from the highest number and leaves gaps alone: groups 10, 20 and 45 give 55.
int neue_gruppennummer(QSqlDatabase db)
{
    return hoechste_plus_zehn(QStringLiteral("SELECT MAX(Artikelgruppe) + 10 AS neuenummer FROM Artikelgruppen"), db);
}

int neue_artikelnummer(QSqlDatabase db)
{
    // Over all groups: article numbers are unique in the whole table.
    return hoechste_plus_zehn(QStringLiteral("SELECT MAX(Artikelnummer) + 10 AS neuenummer FROM Artikeln"), db);
}

bool mwst_gueltig(const QString& mwst)
{
    // An exact comparison without trimming: "a", "A " and an empty text are all refused.
    return mwst == QLatin1String("A") || mwst == QLatin1String("B") || mwst == QLatin1String("C");
}

// Carries both languages at once, which is why it takes no sprache.
QString mwst_meldung()
{
    return QStringLiteral("Tax value must be A or B or C!\nMwstfeld muß Wert A oder B oder C sein !");
}

// Built at the first call and handed out by reference. The order has to follow TAngebot, since the
// position stands for the stored value.
const QStringList& anzeige_texte()
{
    static const QStringList t{QStringLiteral("Beide"), QStringLiteral("Gastro"), QStringLiteral("Shop")};
    return t;
}

// Delivers the groups whatever their Anzeige, in order of number; gruppen_im_angebot() is the
// filtered counterpart.
QList<TArtikelgruppe> gruppen_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT * FROM Artikelgruppen ORDER BY Artikelgruppe"), db);
    ausfuehren(q);
    QList<TArtikelgruppe> r;
    while (q.next())
        r << gruppe_aus(q);
    return r;
}

// No filter on Anzeige here either. A group without articles gives an empty list.
QList<TArtikel> artikel_der_gruppe(int gruppe, QSqlDatabase db)
{
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT * FROM Artikeln WHERE Artikelgruppe = :partikelgruppe ORDER BY Artikelnummer"), db);
    q.bindValue(QStringLiteral(":partikelgruppe"), gruppe);
    ausfuehren(q);
    QList<TArtikel> r;
    while (q.next())
        r << artikel_aus(q);
    return r;
}

// With ort 1, groups with Anzeige 0 or 1 are delivered and those with 2 are left out. The number
// as second sort key keeps groups of the same name in a fixed order.
QList<TArtikelgruppe> gruppen_im_angebot(int ort, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT * FROM Artikelgruppen WHERE (Anzeige = 0) OR (Anzeige = :port) "
                                         "ORDER BY Artikelgruppebezeichnung, Artikelgruppe"),
                          db);
    q.bindValue(QStringLiteral(":port"), ort);
    ausfuehren(q);
    QList<TArtikelgruppe> r;
    while (q.next())
        r << gruppe_aus(q);
    return r;
}

// Tests the article's own Anzeige, not that of its group: an article with 0 in a shop-only group
// is delivered for ort 1 too. Hiding whole groups therefore depends on choosing the group from
// gruppen_im_angebot().
QList<TArtikel> artikel_im_angebot(int gruppe, int ort, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT * FROM Artikeln WHERE Artikelgruppe = :partikelgruppe "
                                         "AND ((Anzeige = 0) OR (Anzeige = :port)) "
                                         "ORDER BY Artikelbezeichnung, Artikelnummer"),
                          db);
    q.bindValue(QStringLiteral(":partikelgruppe"), gruppe);
    q.bindValue(QStringLiteral(":port"), ort);
    ausfuehren(q);
    QList<TArtikel> r;
    while (q.next())
        r << artikel_aus(q);
    return r;
}

TMwstSaetze mwst_saetze_lesen(QSqlDatabase db)
{
    // Filled by position, so the order must match the members a, b, c of TMwstSaetze.
    return {mwst_satz_a(db), mwst_satz_b(db), mwst_satz_c(db)};
}

void mwst_saetze_schreiben(const TMwstSaetze& s, QSqlDatabase db)
{
    // Without a settings row the UPDATE below would match nothing and the rates would be lost
    // without an error. The new row takes its other settings from the defaults of TKennzahlen.
    if (!kennzahlen_lesen(db)) {
        TKennzahlen k;
        k.MWST_A = s.a;
        k.MWST_B = s.b;
        k.MWST_C = s.c;
        kennzahlen_schreiben(k, db);
        return;
    }
    // Only the rates: the other settings belong to the settings window.
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Kennzahlen SET MWST_A = :a, MWST_B = :b, MWST_C = :c"), db);
    q.bindValue(QStringLiteral(":a"), s.a);
    q.bindValue(QStringLiteral(":b"), s.b);
    q.bindValue(QStringLiteral(":c"), s.c);
    ausfuehren(q);
}

std::optional<int> ganzzahl_lesen(const QString& text)
{
    bool ok = false;
    // " 42 " gives 42, while "4,5", an empty text and "3000000000", which is too large for int,
    // clear ok. The optional keeps such input apart from a typed 0.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// The language is chosen first and the name filled in afterwards, so both texts must contain %1.
QString meldung_feld_ohne_wert(const QString& feld, int sprache)
{
    return dt_en(sprache, QStringLiteral("Feld '%1' muss einen Wert haben"), QStringLiteral("Field '%1' must have a value"))
        .arg(feld);
}

QString meldung_keine_zahl(const QString& text, int sprache)
{
    return dt_en(sprache, QStringLiteral("'%1' ist keine gültige Zahl"), QStringLiteral("'%1' is not a valid number"))
        .arg(text);
}

QString meldung_nummer_vergeben(int nummer, int sprache)
{
    return dt_en(sprache, QStringLiteral("Die Nummer %1 ist bereits vergeben."),
                 QStringLiteral("The number %1 is already in use."))
        .arg(nummer);
}

// The text is also the answer: empty means the group is free. Articles count whatever their
// Anzeige, so one that is offered only in the shop holds its group as well.
QString gruppe_verwendet(int gruppe, int sprache, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT COUNT(*) FROM Artikeln WHERE Artikelgruppe = :pgruppe"), db);
    q.bindValue(QStringLiteral(":pgruppe"), gruppe);
    ausfuehren(q);
    const int artikel = q.next() ? q.value(0).toInt() : 0;
    if (artikel == 0)
        return {};
    // The first arg() fills %1 and the second %2: group 20 with 3 articles gives "The item group
    // 20 still has 3 items."
    return dt_en(sprache, QStringLiteral("Die Artikelgruppe %1 hat noch %2 Artikel."),
                 QStringLiteral("The item group %1 still has %2 items."))
        .arg(gruppe)
        .arg(artikel);
}

// Collects the places of use and joins them into one sentence. Article 120, served at tables 3 and
// 7 and held in stock, gives "The item 120 is still in use: at table 3, 7; in the inventory."
QString artikel_verwendet(int artikel, int sprache, QSqlDatabase db)
{
    QStringList wo;
    // Positions with a Menge of 0 do not hold the article. DISTINCT names a table once, however
    // many positions it has.
    QSqlQuery tische = abfrage(QStringLiteral("SELECT DISTINCT Tischnummer FROM Artikelpositionen "
                                              "WHERE Artikel = :partikel AND Menge <> 0 ORDER BY Tischnummer"),
                               db);
    tische.bindValue(QStringLiteral(":partikel"), artikel);
    ausfuehren(tische);
    QStringList nummern;
    while (tische.next())
        nummern << tische.value(0).toString();
    if (!nummern.isEmpty())
        wo << dt_en(sprache, QStringLiteral("an Tisch %1"), QStringLiteral("at table %1")).arg(nummern.join(QStringLiteral(", ")));
    // Inventar_id is compared with the article number itself, so renumbering an article would part
    // it from its stock row.
    QSqlQuery lager = abfrage(QStringLiteral("SELECT COUNT(*) FROM Inventar WHERE Inventar_id = :partikel"), db);
    lager.bindValue(QStringLiteral(":partikel"), artikel);
    ausfuehren(lager);
    if (lager.next() && lager.value(0).toInt() > 0)
        wo << dt_en(sprache, QStringLiteral("im Inventar"), QStringLiteral("in the inventory"));
    if (wo.isEmpty())
        return {};
    return dt_en(sprache, QStringLiteral("Der Artikel %1 wird noch verwendet: %2."),
                 QStringLiteral("The item %1 is still in use: %2."))
        .arg(artikel)
        .arg(wo.join(QStringLiteral("; ")));
}

// --- writing groups and articles ---

namespace {
// The refusals in this file are built here, so a reason code and its message always travel
// together.
TErgebnis abgelehnt(int grund, const QString& text)
{
    return TErgebnis::fehler(grund, {text});
}

// Whether a row may take the number `neu` (alt: its number so far, none for a
// new row): a row that others refer to keeps its number, and a number that is
// taken is refused.
TErgebnis nummer_pruefen(std::optional<int> alt, int neu, const QString& gibt_es,
                         const std::function<QString()>& verwendet, int sprache, const QSqlDatabase& db)
{
    // Must come first: an unchanged number is in the table under the row's own key, and the test
    // for a taken number would refuse every edit that keeps it.
    if (alt && *alt == neu)
        return TErgebnis::erfolg();
    // For a new row alt is empty and verwendet is not called. The insert functions rely on this:
    // they pass an empty std::function, and calling that would throw.
    if (alt)
        if (const QString grund = verwendet(); !grund.isEmpty())
            return abgelehnt(grund_artikel_verwendet,
                             grund + QLatin1Char('\n')
                                 + dt_en(sprache, QStringLiteral("Die Nummer bleibt %1."),
                                         QStringLiteral("The number stays %1."))
                                       .arg(*alt));
    // Reached only when nothing refers to the old number, so a row that is in use and aims at a
    // taken number is refused for its use.
    if (schluessel_vorhanden(gibt_es, neu, db))
        return abgelehnt(grund_artikel_nummer_vergeben, meldung_nummer_vergeben(neu, sprache));
    return TErgebnis::erfolg();
}

// Why a row that others refer to is not deleted, or success.
TErgebnis loeschen_pruefen(const QString& grund, const QString& deutsch, int sprache)
{
    // An empty grund is how gruppe_verwendet() and artikel_verwendet() say that nothing refers to
    // the row.
    if (grund.isEmpty())
        return TErgebnis::erfolg();
    // The German sentence comes from the caller because its pronoun differs, "Sie" for a group and
    // "Er" for an article; the English "It" fits both.
    return abgelehnt(grund_artikel_verwendet,
                     grund + QLatin1Char('\n') + dt_en(sprache, deutsch, QStringLiteral("It is not deleted.")));
}

// Both statements must name their placeholder :pnummer, which schluessel_vorhanden() binds.
const QString gruppe_gibt_es = QStringLiteral("SELECT 1 FROM Artikelgruppen WHERE Artikelgruppe = :pnummer");
const QString artikel_gibt_es = QStringLiteral("SELECT 1 FROM Artikeln WHERE Artikelnummer = :pnummer");
}

TArtikelgruppe artikelgruppe_vorschlag(QSqlDatabase db)
{
    TArtikelgruppe g;
    // The number is only proposed, not reserved: a second proposal before the insert gets the same
    // one, and the insert checks it again.
    g.Artikelgruppe = neue_gruppennummer(db);
    return g;
}

TArtikel artikel_vorschlag(int gruppe, QSqlDatabase db)
{
    TArtikel a;
    a.MWST = QStringLiteral("A");
    // Numbered over the whole table, so the proposal does not depend on gruppe.
    a.Artikelnummer = neue_artikelnummer(db);
    a.Artikelgruppe = gruppe;
    return a;
}

// Only the number is checked; keeping Bild and Anzeige within their ranges is up to the caller.
TErgebnis artikelgruppe_einfuegen(const TArtikelgruppe& g, int sprache, QSqlDatabase db)
{
    if (TErgebnis e = nummer_pruefen(std::nullopt, g.Artikelgruppe, gruppe_gibt_es, {}, sprache, db); !e.ok())
        return e;
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Bild, "
                                         "Anzeige) VALUES (:gruppe, :bez, :bild, :anzeige)"),
                          db);
    gruppe_binden(q, g);
    ausfuehren(q);
    // Emitted after the write, so a directly connected listener that reads the groups again finds
    // the new row.
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis artikelgruppe_aendern(const TArtikelgruppe& alt, const TArtikelgruppe& neu, int sprache, QSqlDatabase db)
{
    // a new number would hide the group's articles everywhere
    const auto verwendet = [&] { return gruppe_verwendet(alt.Artikelgruppe, sprache, db); };
    // Name, picture and Anzeige can be changed while the group has articles, because an equal
    // number passes without asking verwendet.
    if (TErgebnis e = nummer_pruefen(alt.Artikelgruppe, neu.Artikelgruppe, gruppe_gibt_es, verwendet, sprache, db);
        !e.ok())
        return e;
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Artikelgruppen SET Artikelgruppe = :gruppe, "
                                         "Artikelgruppebezeichnung = :bez, Bild = :bild, Anzeige = :anzeige "
                                         "WHERE Artikelgruppe = :alt"),
                          db);
    gruppe_binden(q, neu);
    // The row is found by its old number: renumbering 20 to 25 binds 25 as :gruppe and 20 as :alt.
    // Of alt, nothing but the number is used.
    q.bindValue(QStringLiteral(":alt"), alt.Artikelgruppe);
    ausfuehren(q);
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis artikelgruppe_entfernen(const TArtikelgruppe& g, int sprache, QSqlDatabase db)
{
    // Asked before the DELETE, which would remove the group whether or not articles still point to
    // it.
    if (TErgebnis e = loeschen_pruefen(gruppe_verwendet(g.Artikelgruppe, sprache, db),
                                       QStringLiteral("Sie wird nicht gelöscht."), sprache);
        !e.ok())
        return e;
    // Only the number of g matters. If the group is already gone, the statement matches no row and
    // the call still reports success.
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Artikelgruppen WHERE Artikelgruppe = :gruppe"), db);
    q.bindValue(QStringLiteral(":gruppe"), g.Artikelgruppe);
    ausfuehren(q);
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis artikel_pruefen(const TArtikel& a, int sprache)
{
    // The letter is tested before the price, and only the first refusal is returned: an article
    // with both wrong reports the letter.
    if (!mwst_gueltig(a.MWST))
        return abgelehnt(grund_artikel_mwst, mwst_meldung());
    // The same eingabegrenzen::geld supplies the test and the limits in the message, so the two
    // cannot drift apart.
    if (!eingabegrenzen::geld.enthaelt(a.Artikelverkaufpreis))
        return abgelehnt(grund_artikel_grenze,
                         eingabegrenzen::meldung(dt_en(sprache, QStringLiteral("Preis"), QStringLiteral("Price")),
                                                 eingabegrenzen::geld, sprache));
    return TErgebnis::erfolg();
}

TErgebnis artikel_einfuegen(const TArtikel& a, int sprache, QSqlDatabase db)
{
    // The content check needs no database and comes first; the number is looked up only for an
    // article that passed it.
    TErgebnis e = artikel_pruefen(a, sprache);
    if (e.ok())
        e = nummer_pruefen(std::nullopt, a.Artikelnummer, artikel_gibt_es, {}, sprache, db);
    if (!e.ok())
        return e;
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, "
                                         "Artikelverkaufpreis, Einheit, MWST, Anzeige, Rabattfaehig) VALUES "
                                         "(:nummer, :bez, :gruppe, :preis, :einheit, :mwst, :anzeige, :rabatt)"),
                          db);
    artikel_binden(q, a);
    ausfuehren(q);
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis artikel_aendern(const TArtikel& alt, const TArtikel& neu, int sprache, QSqlDatabase db)
{
    // served drinks and stock rows keep the old number: they would be orphaned and never billed
    const auto verwendet = [&] { return artikel_verwendet(alt.Artikelnummer, sprache, db); };
    TErgebnis e = artikel_pruefen(neu, sprache);
    // neu is checked for its content, while the question of use concerns the number in alt, the
    // one other rows still hold.
    if (e.ok())
        e = nummer_pruefen(alt.Artikelnummer, neu.Artikelnummer, artikel_gibt_es, verwendet, sprache, db);
    if (!e.ok())
        return e;
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Artikeln SET Artikelnummer = :nummer, Artikelbezeichnung = :bez, "
                                         "Artikelgruppe = :gruppe, Artikelverkaufpreis = :preis, Einheit = :einheit, "
                                         "MWST = :mwst, Anzeige = :anzeige, Rabattfaehig = :rabatt "
                                         "WHERE Artikelnummer = :alt"),
                          db);
    artikel_binden(q, neu);
    // Bound after artikel_binden(), which sets :nummer to the new number; :alt must be the number
    // the row has in the table now.
    q.bindValue(QStringLiteral(":alt"), alt.Artikelnummer);
    ausfuehren(q);
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis artikel_entfernen(const TArtikel& a, int sprache, QSqlDatabase db)
{
    // The open table positions and the stock row are looked up at this moment, so an article can
    // be deleted once its positions are gone or at 0 and it has no stock row.
    if (TErgebnis e = loeschen_pruefen(artikel_verwendet(a.Artikelnummer, sprache, db),
                                       QStringLiteral("Er wird nicht gelöscht."), sprache);
        !e.ok())
        return e;
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Artikeln WHERE Artikelnummer = :nummer"), db);
    q.bindValue(QStringLiteral(":nummer"), a.Artikelnummer);
    ausfuehren(q);
    // Reached only after the DELETE has run; the refusal above returns without a signal.
    Q_EMIT benachrichtiger().artikel_geaendert();
    return TErgebnis::erfolg();
}
