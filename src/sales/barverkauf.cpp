/*
 * Handles cash sales from the first tapped article to the receipt, and afterwards their lists,
 * turnover reports, exports and deletion. The sale in progress lives in
 * Artikelpositionentemporaer, from which sum and VAT are computed. Saving copies its lines to
 * Barverkaeufe under one number and books the stock in one transaction; after the commit it keeps
 * the number, empties the lines and prints. Barverkaeufe holds one row per position with the
 * sale's totals repeated on each, so reports add up Menge * Preis. Numbers count up within a
 * period, and period and last number are kept in the settings.
 */
#include "sales/barverkauf.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/programmwerte.h"
#include "core/tabellenexport.h"
#include "core/uhr.h"
#include "sales/kassabon.h"

namespace {

// These names are the keys of the stored settings. Renaming one makes the value saved under the
// old name unreachable, and the default takes its place.
const QString reg_bon = QStringLiteral("cb_printbill");
const QString reg_einmalkunde = QStringLiteral("ed_einmalkunde");
const QString reg_renummer = QStringLiteral("ed_renummer");
const QString reg_periode = QStringLiteral("ed_periode");

// Reading and writing both build their keys here, so they cannot drift apart.
QString gruppenschluessel(const QString& name)
{
    return fenstergruppe(QStringLiteral("frm_barverkauf")) + QLatin1Char('/') + name;
}

// The period runs from the first day's midnight up to, not including, the midnight after the last day.
void zeitraum_binden(QSqlQuery& q, const TBarverkaufsauswahl& a)
{
    // With the same day as von and bis the range covers exactly that day, because bis moves on to
    // the next midnight.
    q.bindValue(QStringLiteral(":pvondatum"), zu_tageszahl(a.von));
    q.bindValue(QStringLiteral(":pbisdatum"), zu_tageszahl(a.bis.addDays(1)));
    // The placeholder :pkunde exists just when zeitraum_bedingung wrote it, and both functions
    // test a.kunde for that. Change them together.
    if (a.kunde)
        q.bindValue(QStringLiteral(":pkunde"), *a.kunde);
}

// One range on Erfassung, so its index finds the period without reading the
// years before it. A chosen customer goes by the customer's index; all
// customers (numbers from 0 on) are a check on the rows found, not a range
// over every customer that would lead the search through all sales.
QString zeitraum_bedingung(const TBarverkaufsauswahl& a)
{
    // The test asks whether a customer is set, not whether the number is other than 0, so customer
    // 0 can be chosen like any other. The blanks at both ends matter: callers join this text
    // directly to the table name before it and to GROUP BY or ORDER BY after it.
    return a.kunde ? QStringLiteral(" WHERE Kunde = :pkunde AND Erfassung >= :pvondatum AND Erfassung < :pbisdatum ")
                   : QStringLiteral(" WHERE Erfassung >= :pvondatum AND Erfassung < :pbisdatum AND Kunde >= 0 ");
}

// Reads by position, so the order must match the column list in kundenfelder. A NULL in a column
// turns into 0 or an empty text.
TBarkunde kunde_aus(const QSqlQuery& q)
{
    TBarkunde k;
    k.Mitgliedsnummer = q.value(0).toInt();
    k.Nachname = q.value(1).toString();
    k.Vorname = q.value(2).toString();
    k.Umsatz1 = q.value(3).toDouble();
    k.Rabatt1 = q.value(4).toDouble();
    k.Umsatz2 = q.value(5).toDouble();
    k.Rabatt2 = q.value(6).toDouble();
    return k;
}

// Ends with a blank because the callers append their WHERE directly.
const QString kundenfelder =
    QStringLiteral("SELECT Mitgliedsnummer, Nachname, Vorname, Umsatz1, Rabatt1, Umsatz2, Rabatt2 FROM Mitglieder ");

} // namespace

// ---- connection -----------------------------------------------------------

TBarverkaufsverbindung::TBarverkaufsverbindung()
{
    // The connection has one fixed name, so a second object alive at the same time would take it
    // away from the first. A name may also be left over when open() failed below: the constructor
    // then throws, the destructor does not run, and the next attempt clears up here.
    if (QSqlDatabase::contains(barverkauf_verbindungsname))
        QSqlDatabase::removeDatabase(barverkauf_verbindungsname);
    // A clone takes over the connection settings of the main database but starts closed, hence the
    // explicit open().
    QSqlDatabase db = QSqlDatabase::cloneDatabase(rudovavo(), barverkauf_verbindungsname);
    if (!db.open())
        throw TDatenbankfehler(db.lastError().text());
}

TBarverkaufsverbindung::~TBarverkaufsverbindung()
{
    {
        // The inner block ends the life of this handle before removeDatabase, which Qt requires: a
        // connection must not be removed while a handle or query still uses it. Copies obtained
        // from db() must be gone by then too. The argument false keeps the lookup from opening a
        // closed connection just to close it.
        QSqlDatabase db = QSqlDatabase::database(barverkauf_verbindungsname, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(barverkauf_verbindungsname);
}

QSqlDatabase TBarverkaufsverbindung::db() const
{
    // With false a closed connection is returned as it is instead of being opened again silently.
    return QSqlDatabase::database(barverkauf_verbindungsname, false);
}

// ---- settings -------------------------------------------------------------

TBarverkaufseinstellungen barverkauf_einstellungen_lesen()
{
    // The defaults of the struct serve as fallback for each value that is not stored yet.
    TBarverkaufseinstellungen e;
    auto reg = registry();
    e.bon = reg->value(gruppenschluessel(reg_bon), e.bon).toBool();
    e.einmalkunde = reg->value(gruppenschluessel(reg_einmalkunde), e.einmalkunde).toString();
    // A stored value that is no number counts as 0, and one out of range is pulled to the nearest
    // limit. Too low a number does no harm, since saving also looks at the highest number stored
    // for the period.
    bool ok = false;
    const int n = reg->value(gruppenschluessel(reg_renummer), e.letzte_nummer).toInt(&ok);
    e.letzte_nummer = ok ? std::clamp(n, 0, hoechste_verkaufsnummer) : 0;
    // A period that is no date leaves the default in place, so the setting is replaced by a usable
    // text or not at all.
    const QString periode = reg->value(gruppenschluessel(reg_periode), e.periode).toString();
    if (periode_lesen(periode))
        e.periode = periode;
    return e;
}

// Writes the complete set, so the caller should pass settings read before and then changed, or
// other values are reset. The sync at the end writes out at once, so the last number does not wait
// in memory.
void barverkauf_einstellungen_schreiben(const TBarverkaufseinstellungen& e)
{
    auto reg = registry();
    reg->setValue(gruppenschluessel(reg_bon), e.bon);
    reg->setValue(gruppenschluessel(reg_einmalkunde), e.einmalkunde);
    reg->setValue(gruppenschluessel(reg_renummer), e.letzte_nummer);
    reg->setValue(gruppenschluessel(reg_periode), e.periode);
    reg->sync();
}

// Changes just the struct; the caller has to write it. Starting a new range twice on one day does
// not repeat numbers: if today's period already holds sales 1 to 12, the next save finds the 12
// and continues with 13.
void neuer_nummernkreis(TBarverkaufseinstellungen& e)
{
    e.periode = jetzt().date().toString(QStringLiteral("yyyyMMdd"));
    e.letzte_nummer = 0;
}

// Accepts eight digits that form a real calendar day, with blanks around them allowed. "20240229"
// gives the number 20240229, while "20230229" gives nothing because that day does not exist. The
// result always fits an int.
std::optional<int> periode_lesen(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 8)
        return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    if (!QDate::fromString(t, QStringLiteral("yyyyMMdd")).isValid())
        return std::nullopt;
    return t.toInt();
}

// ---- customers ------------------------------------------------------------

QString TBarkunde::kundenname() const
{
    // the walk-in customer has no name, and two blanks are none either
    if (Vorname.trimmed().isEmpty() && Nachname.trimmed().isEmpty())
        return {};
    // With just a Nachname the text begins with the two blanks. The length is limited to 60
    // characters before it goes into the sale.
    return QString(Vorname + QStringLiteral("  ") + Nachname).left(60);
}

// Sorted by number or by Nachname; the number as second key gives members with the same Nachname a
// fixed order.
QList<TBarkunde> aktuelle_mitglieder(const QDate& heute, bool nach_nummer, QSqlDatabase db)
{
    QSqlQuery q = abfrage(kundenfelder + (nach_nummer ? QStringLiteral("WHERE Austritt > :pdatum ORDER BY Mitgliedsnummer")
                                                      : QStringLiteral("WHERE Austritt > :pdatum ORDER BY Nachname, Mitgliedsnummer")),
                          db);
    // Austritt is a date: a member leaving today is no longer current.
    q.bindValue(QStringLiteral(":pdatum"), zu_tageszahl(heute));
    ausfuehren(q);
    QList<TBarkunde> r;
    while (q.next())
        r << kunde_aus(q);
    return r;
}

// Looks up by number alone and does not check Austritt, so a member who has left is still found
// here, unlike in aktuelle_mitglieder.
std::optional<TBarkunde> barkunde_lesen(int mitgliedsnummer, QSqlDatabase db)
{
    QSqlQuery q = abfrage(kundenfelder + QStringLiteral("WHERE Mitgliedsnummer = :pnummer"), db);
    q.bindValue(QStringLiteral(":pnummer"), mitgliedsnummer);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return kunde_aus(q);
}

// Turnover from midnight 30 days ago up to now, with today's stored sales included: on 31 March it
// starts with 1 March. Preis is the unit price after the discount, so this is what the customer
// was charged.
double kundenumsatz(int kunde, const QDate& heute, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Menge * Preis) AS Umsatz FROM Barverkaeufe "
                                         "WHERE Kunde = :pkunde AND Erfassung >= :pdatum"),
                          db);
    q.bindValue(QStringLiteral(":pkunde"), kunde);
    q.bindValue(QStringLiteral(":pdatum"), zu_tageszahl(heute.addDays(-30)));
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0; // NULL (no sales) counts as 0
}

// Two thresholds, of which the higher one reached replaces the lower and is not added to it. With
// 5 % from 100 and 10 % from 300, a turnover of 99 gives 0, 100 gives 5 and 300 gives 10.
double umsatzrabatt(double umsatz, double umsatz1, double rabatt1, double umsatz2, double rabatt2)
{
    double rabatt = 0;
    if (umsatz >= umsatz1)
        rabatt = rabatt1;
    // The second step counts just when its threshold lies above the first. An unset second step
    // with threshold 0 would otherwise be reached by every turnover and overwrite the first
    // discount.
    if (umsatz >= umsatz2 && umsatz2 > umsatz1)
        rabatt = rabatt2;
    return rabatt;
}

// The sale in progress does not count towards its own discount, because its lines are not in
// Barverkaeufe until they are saved.
double kundenrabatt(const TBarkunde& kunde, const QDate& heute, QSqlDatabase db)
{
    return umsatzrabatt(kundenumsatz(kunde.Mitgliedsnummer, heute, db), kunde.Umsatz1, kunde.Rabatt1, kunde.Umsatz2,
                        kunde.Rabatt2);
}

// ---- the sale in progress -------------------------------------------------

void barverkauf_leeren(QSqlDatabase db)
{
    // Deletes without a condition: the lines carry no mark of the sale they belong to, so the
    // table holds one sale at a time.
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Artikelpositionentemporaer"), db);
    ausfuehren(q);
}

QList<TBarverkaufszeile> barverkauf_zeilen(QSqlDatabase db)
{
    // The group is not kept in the scratch line and is fetched from the article master here. The
    // order, with ArtikelID deciding between equal names, becomes the position order when the sale
    // is saved.
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT Artikelpositionentemporaer.ArtikelID, Artikelpositionentemporaer.Artikel, "
                       "Artikelpositionentemporaer.Menge, Artikelpositionentemporaer.MWST, "
                       "Artikelpositionentemporaer.Betrag, Artikelgruppen.Artikelgruppebezeichnung "
                       "FROM Artikelpositionentemporaer, Artikeln, Artikelgruppen "
                       "WHERE Artikeln.Artikelnummer = Artikelpositionentemporaer.ArtikelID "
                       "AND Artikelgruppen.Artikelgruppe = Artikeln.Artikelgruppe "
                       "ORDER BY Artikelpositionentemporaer.Artikel, Artikelpositionentemporaer.ArtikelID"),
        db);
    ausfuehren(q);
    QList<TBarverkaufszeile> r;
    while (q.next()) {
        TBarverkaufszeile z;
        z.ArtikelID = q.value(0).toInt();
        z.Artikel = q.value(1).toString();
        z.Menge = q.value(2).toInt();
        z.MWST = q.value(3).toString();
        z.Betrag = q.value(4).toDouble();
        z.Gruppe = q.value(5).toString();
        r << z;
    }
    return r;
}

// Betrag is the price of one unit after the discount, so 3 units at 2.50 add 7.50. Without lines
// SUM yields NULL, which reads as 0.
double barverkauf_summe(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Menge * Betrag) AS Gesamt FROM Artikelpositionentemporaer"), db);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// Adds one unit of an article, or takes one off with weg. Returns false and writes nothing when
// the article is not in the master. Price and discount are fixed by the tap that creates the line;
// later taps change just Menge.
bool barverkauf_tippen(int artikel, bool weg, double rabatt, const QString& fenster, const QString& aktion,
                       QSqlDatabase db)
{
    const TArtikelDaten daten = artikeldaten_lesen(artikel, db);
    if (!daten.gefunden)
        return false;
    const int schritt = weg ? -1 : 1;
    QSqlQuery q = abfrage(QStringLiteral("UPDATE Artikelpositionentemporaer SET Menge = Menge + :pschritt "
                                         "WHERE ArtikelID = :partikel"),
                          db);
    q.bindValue(QStringLiteral(":pschritt"), schritt);
    q.bindValue(QStringLiteral(":partikel"), artikel);
    ausfuehren(q);
    // No row was changed, so the article has no line yet and gets one that starts with this step.
    // With weg that is a line of -1, which lowers the sum.
    if (q.numRowsAffected() == 0) {
        QSqlQuery neu = abfrage(QStringLiteral("INSERT INTO Artikelpositionentemporaer "
                                               "(ArtikelID, Artikel, Menge, MWST, Betrag, Rabatt) "
                                               "VALUES (:partikel, :pname, :pmenge, :pmwst, :pbetrag, :prabatt)"),
                                db);
        neu.bindValue(QStringLiteral(":partikel"), artikel);
        neu.bindValue(QStringLiteral(":pname"), daten.Artikelbezeichnung.left(30));
        neu.bindValue(QStringLiteral(":pmenge"), schritt);
        neu.bindValue(QStringLiteral(":pmwst"), daten.MWST);
        // The unit price is rounded, not the line: 15 % off 1.99 is 1.6915 and is kept as 1.69, so
        // ten units cost 16.90 and not 16.915. Sum, stored sale and receipt then all work with the
        // same price.
        neu.bindValue(QStringLiteral(":pbetrag"), auf_cent_runden((1.0 - rabatt / 100.0) * daten.Artikelverkaufpreis));
        neu.bindValue(QStringLiteral(":prabatt"), rabatt);
        ausfuehren(neu);
    }
    // Units taken off are logged with the user, adding is not. The entry follows the change, so a
    // failed update that throws leaves no entry.
    if (weg)
        protokoll_schreiben(-1, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(), aktion, db);
    return true;
}

QString meldung_artikel_fehlt()
{
    // Both languages at once, since this function is given no language.
    return QStringLiteral("Artikel nicht gefunden!\nItem not found!");
}

// The tax contained in a gross amount, not the tax on top of it: at 19 %, a gross of 119 contains
// 19 * 119 / 119 = 19.
double mwst_enthalten(double brutto, double satz)
{
    // At this rate the divisor below would be 0.
    if (satz == -100.0)
        return 0.0;
    return betrag_runden(satz * brutto / (100.0 + satz));
}

TMwstBetraege barverkauf_mwst(QSqlDatabase db)
{
    // The article master decides the letter, not the copy in the line.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Artikeln.MWST, SUM(Artikelpositionentemporaer.Betrag * "
                                         "Artikelpositionentemporaer.Menge) FROM Artikelpositionentemporaer, Artikeln "
                                         "WHERE Artikeln.Artikelnummer = Artikelpositionentemporaer.ArtikelID "
                                         "GROUP BY Artikeln.MWST"),
                          db);
    ausfuehren(q);
    // One base per letter. Lines with another letter enter none of the three, so they count in the
    // total of the sale but show no tax.
    double basis_a = 0, basis_b = 0, basis_c = 0;
    while (q.next()) {
        const QString buchstabe = q.value(0).toString();
        if (buchstabe == QLatin1String("A"))
            basis_a = q.value(1).toDouble();
        else if (buchstabe == QLatin1String("B"))
            basis_b = q.value(1).toDouble();
        else if (buchstabe == QLatin1String("C"))
            basis_c = q.value(1).toDouble();
    }
    TMwstBetraege m;
    // The tax is computed once from the sum of each letter, so rounding happens once and not per
    // line. A letter without a base does not ask for its rate.
    m.a = basis_a != 0 ? mwst_enthalten(basis_a, mwst_satz_a(db)) : 0.0;
    m.b = basis_b != 0 ? mwst_enthalten(basis_b, mwst_satz_b(db)) : 0.0;
    m.c = basis_c != 0 ? mwst_enthalten(basis_c, mwst_satz_c(db)) : 0.0;
    return m;
}

// ---- saving ---------------------------------------------------------------

int hoechste_gespeicherte_nummer(int periode, QSqlDatabase db)
{
    // The number is unique just within its period, hence the condition. For a period without sales
    // MAX yields NULL, which reads as 0, so the first sale gets number 1.
    QSqlQuery q = abfrage(QStringLiteral("SELECT MAX(Barverkauf_nr) FROM Barverkaeufe WHERE Periode_bv = :pperiode"), db);
    q.bindValue(QStringLiteral(":pperiode"), periode);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// Turns the scratch lines into a stored sale. The result has gespeichert and nummer on success,
// otherwise the reason in fehler. The discount is just recorded here, not applied: the line prices
// already contain it from barverkauf_tippen.
TBarverkaufsergebnis barverkauf_speichern(const TBarkunde& kunde, double rabatt, bool bon, int sprache,
                                          const QString& fenster, QSqlDatabase db)
{
    TBarverkaufsergebnis ergebnis;
    // One moment for the whole sale. barverkaeufe_lesen relies on it: if the positions differed in
    // Erfassung, one sale would appear as several.
    const double moment = jetzt_tageszahl();
    TBarverkaufseinstellungen einstellungen = barverkauf_einstellungen_lesen();
    const int kept = einstellungen.letzte_nummer;
    // Declared outside the try block because printing needs it after the commit.
    TKassabon kassabon;
    try {
        const std::optional<int> periode = periode_lesen(einstellungen.periode);
        if (!periode)
            throw TDatenbankfehler(dt_en(sprache, QStringLiteral("Periode \"%1\" ist kein Datum JJJJMMTT"),
                                         QStringLiteral("Periode \"%1\" is no date YYYYMMDD"))
                                       .arg(einstellungen.periode));

        // Number, lines and stock stand or fall together; the receipt follows
        // the commit, so a number on paper always belongs to a stored sale.
        TTransaktion transaktion(db);
        // Tax, lines and sum are read within the transaction that stores them, before anything is
        // written.
        const TMwstBetraege mwst = barverkauf_mwst(db);
        const QList<TBarverkaufszeile> zeilen = barverkauf_zeilen(db);
        const double gesamt = auf_cent_runden(barverkauf_summe(db));

        // A crash between the commit and keeping the number must not hand the
        // same number out again: the stored sales of the period count as well.
        const int n = std::max(kept, hoechste_gespeicherte_nummer(*periode, db));
        // The larger of the kept and the stored number counts: with 41 kept and 43 stored the next
        // is 44. At the limit the save stops, and a new period is needed to go on.
        if (n >= hoechste_verkaufsnummer)
            throw TDatenbankfehler(dt_en(sprache, QStringLiteral("Nummernkreis voll"), QStringLiteral("Number range full")));
        const int nummer = n + 1;

        // Prepared once and run for each line with new values. The two fixed zeros are MWSTDBetrag
        // and Tagesabrechnung.
        QSqlQuery q = abfrage(
            QStringLiteral("INSERT INTO Barverkaeufe (Periode_bv, Barverkauf_nr, Position_X, Erfassung, Kunde, "
                           "Kundenname, Artikel, Artikelname, Gruppe, Menge, Preis, Rabatt, Angestellte, "
                           "Gesamtbetrag, MWSTABetrag, MWSTBBetrag, MWSTCBetrag, MWSTDBetrag, Tagesabrechnung) "
                           "VALUES (:pperiode, :pnummer, :pposition, :perfassung, :pkunde, :pkundenname, "
                           ":partikel, :partikelname, :pgruppe, :pmenge, :ppreis, :prabatt, :pangestellte, "
                           ":pgesamt, :pmwsta, :pmwstb, :pmwstc, 0, 0)"),
            db);
        int position = 0;
        for (const TBarverkaufszeile& z : zeilen) {
            q.bindValue(QStringLiteral(":pperiode"), *periode);
            q.bindValue(QStringLiteral(":pnummer"), nummer);
            q.bindValue(QStringLiteral(":pposition"), ++position);
            q.bindValue(QStringLiteral(":perfassung"), moment);
            q.bindValue(QStringLiteral(":pkunde"), kunde.Mitgliedsnummer);
            // Names of customer, article and group are stored as copies, so a later change in the
            // master data leaves old sales as they were.
            q.bindValue(QStringLiteral(":pkundenname"), kunde.kundenname());
            q.bindValue(QStringLiteral(":partikel"), z.ArtikelID);
            q.bindValue(QStringLiteral(":partikelname"), z.Artikel.left(30));
            q.bindValue(QStringLiteral(":pgruppe"), z.Gruppe.left(30));
            q.bindValue(QStringLiteral(":pmenge"), double(z.Menge));
            q.bindValue(QStringLiteral(":ppreis"), z.Betrag);
            q.bindValue(QStringLiteral(":prabatt"), rabatt);
            q.bindValue(QStringLiteral(":pangestellte"), programmwerte().angemeldeter_benutzer.left(50));
            // Total and tax are those of the whole sale and are repeated on each position. Adding
            // them up over rows would count a sale of three positions three times.
            q.bindValue(QStringLiteral(":pgesamt"), gesamt);
            q.bindValue(QStringLiteral(":pmwsta"), auf_cent_runden(mwst.a));
            q.bindValue(QStringLiteral(":pmwstb"), auf_cent_runden(mwst.b));
            q.bindValue(QStringLiteral(":pmwstc"), auf_cent_runden(mwst.c));
            // The sign is reversed, as a sale reduces the stock; a line with a negative quantity
            // is booked with a plus. It runs on the same connection, so a failing insert takes the
            // booking back as well.
            lager_buchen(z.ArtikelID, -double(z.Menge), db);
            ausfuehren(q);
        }
        transaktion.bestaetigen();
        // Set right after the commit. If filling the receipt below throws, the flag stays true,
        // and the check further down goes by it and not by the error text.
        ergebnis.gespeichert = true;
        ergebnis.nummer = nummer;

        kassabon.nummer = nummer;
        kassabon.moment = moment;
        kassabon.waehrung = programmwerte().waehrung;
        kassabon.gesamt = gesamt;
        // The receipt gets the amounts as barverkauf_mwst returned them, while the rows above
        // store them rounded to cents.
        kassabon.mwst_a = mwst.a;
        kassabon.mwst_b = mwst.b;
        kassabon.mwst_c = mwst.c;
        for (const TBarverkaufszeile& z : zeilen)
            kassabon.zeilen.push_back(TKassabonzeile{z.Artikel, double(z.Menge), z.MWST, z.Betrag});
    } catch (const TDatenbankfehler& f) {
        ergebnis.fehler = f.text();
    } catch (const std::exception& f) {
        ergebnis.fehler = QString::fromLocal8Bit(f.what());
    }

    // The transaction object is gone by now, so the log entry is not undone together with the
    // failed sale.
    if (!ergebnis.gespeichert) {
        protokoll_schreiben(-1, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(),
                            QString(QStringLiteral("Fehler Barverkaufspeicherung: ") + ergebnis.fehler).left(150), db);
        return ergebnis;
    }

    // The sale is stored: what follows can no longer make it a failed save.
    try {
        // A failure here is swallowed because the next save finds the number among the stored
        // sales anyway.
        einstellungen.letzte_nummer = ergebnis.nummer;
        barverkauf_einstellungen_schreiben(einstellungen);
    } catch (...) {
    }
    // A try block of its own, so a problem with the settings does not keep the lines from being
    // emptied. Lines left behind would go into the next sale again.
    try {
        barverkauf_leeren(db);
    } catch (...) {
    }
    if (bon) {
        // Handed back with the result, so that the caller still has the data of the receipt if
        // printing fails. The outcome of printing is kept apart in ergebnis.bon and does not touch
        // gespeichert.
        ergebnis.kassabon = kassabon;
        ergebnis.bon = barverkauf_bon_drucken(kassabon);
    }
    return ergebnis;
}

TErgebnis barverkauf_bon_drucken(const TKassabon& bon)
{
    TKassabondrucker* drucker = kassabondrucker();
    if (!drucker)
        return TErgebnis::erfolg(); // no receipt printer installed: nothing to print
    // Exceptions of the printer become a result, because the sale is already stored when this is
    // called from saving.
    try {
        return drucker->kassabon_drucken(bon);
    } catch (const std::exception& f) {
        return TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QString::fromLocal8Bit(f.what())});
    }
}

// ---- past sales -----------------------------------------------------------

QList<TBarverkaufskopf> barverkaeufe_lesen(const TBarverkaufsauswahl& a, QSqlDatabase db)
{
    // DISTINCT folds the positions of a sale into one head. This works because the selected
    // columns have the same value on each row of a sale, so a column that varies by position must
    // not be added here.
    QSqlQuery q = abfrage(QStringLiteral("SELECT DISTINCT Erfassung, Periode_bv, Barverkauf_nr, Kunde, Kundenname, "
                                         "Gesamtbetrag, MWSTABetrag, MWSTBBetrag, MWSTCBetrag FROM Barverkaeufe") +
                              zeitraum_bedingung(a) + QStringLiteral("ORDER BY Erfassung DESC"),
                          db);
    zeitraum_binden(q, a);
    ausfuehren(q);
    QList<TBarverkaufskopf> r;
    while (q.next()) {
        TBarverkaufskopf k;
        k.Erfassung = q.value(0).toDouble();
        k.Periode_bv = q.value(1).toInt();
        k.Barverkauf_nr = q.value(2).toInt();
        k.Kunde = q.value(3).toInt();
        k.Kundenname = q.value(4).toString();
        k.Gesamtbetrag = q.value(5).toDouble();
        k.MWSTABetrag = q.value(6).toDouble();
        k.MWSTBBetrag = q.value(7).toDouble();
        k.MWSTCBetrag = q.value(8).toDouble();
        r << k;
    }
    return r;
}

QList<TBarverkaufsposition> barverkauf_positionen(int periode, int nummer, QSqlDatabase db)
{
    // Number and period are both needed, as each period starts again at 1.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Position_X, Artikel, Artikelname, Menge, Preis, Rabatt FROM Barverkaeufe "
                                         "WHERE Periode_bv = :pperiode AND Barverkauf_nr = :pnummer ORDER BY Position_X"),
                          db);
    q.bindValue(QStringLiteral(":pperiode"), periode);
    q.bindValue(QStringLiteral(":pnummer"), nummer);
    ausfuehren(q);
    QList<TBarverkaufsposition> r;
    while (q.next()) {
        TBarverkaufsposition p;
        p.Position_X = q.value(0).toInt();
        p.Artikel = q.value(1).toInt();
        p.Artikelname = q.value(2).toString();
        p.Menge = q.value(3).toDouble();
        p.Preis = q.value(4).toDouble();
        p.Rabatt = q.value(5).toDouble();
        r << p;
    }
    return r;
}

QList<TArtikelumsatz> artikelumsaetze(const TBarverkaufsauswahl& a, QSqlDatabase db)
{
    // Groups by the stored copies of the names, so an article renamed within the period appears
    // once under each name, with its turnover split between them.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Gruppe, Artikel, Artikelname, SUM(Menge) AS Anzahl, "
                                         "SUM(Menge * Preis) AS UmsatzArtikel FROM Barverkaeufe") +
                              zeitraum_bedingung(a) + QStringLiteral("GROUP BY Gruppe, Artikel, Artikelname "
                                                                  "ORDER BY Gruppe, Artikelname, Artikel"),
                          db);
    zeitraum_binden(q, a);
    ausfuehren(q);
    QList<TArtikelumsatz> r;
    while (q.next())
        r << TArtikelumsatz{q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toDouble(),
                            q.value(4).toDouble()};
    return r;
}

QList<TGruppenumsatz> gruppenumsaetze(const TBarverkaufsauswahl& a, QSqlDatabase db)
{
    // Uses the group name stored at the sale, so moving an article to another group does not shift
    // its past turnover.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Gruppe, SUM(Menge) AS Anzahl, SUM(Menge * Preis) AS UmsatzGruppe "
                                         "FROM Barverkaeufe") +
                              zeitraum_bedingung(a) + QStringLiteral("GROUP BY Gruppe ORDER BY Gruppe"),
                          db);
    zeitraum_binden(q, a);
    ausfuehren(q);
    QList<TGruppenumsatz> r;
    while (q.next())
        r << TGruppenumsatz{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()};
    return r;
}

double barverkauf_periodensumme(const TBarverkaufsauswahl& a, QSqlDatabase db)
{
    // Sums the lines rather than Gesamtbetrag, which stands on each position of a sale. Without
    // sales in the period the result is 0.
    QSqlQuery q =
        abfrage(QStringLiteral("SELECT SUM(Menge * Preis) AS Gesamt FROM Barverkaeufe") + zeitraum_bedingung(a), db);
    zeitraum_binden(q, a);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

bool barverkaeufe_exportieren(const QList<TBarverkaufskopf>& liste, int sprache, const QString& datei, QString* fehler)
{
    TTabelle t;
    t.blatt = QStringLiteral("Shop");
    // The titles and the values in the rows below match by position alone, so a new column has to
    // be added in both places.
    t.titel = {dt_en(sprache, QStringLiteral("Erfassung"), QStringLiteral("Timestamp")),
               QStringLiteral("Periode"),
               dt_en(sprache, QStringLiteral("Barverkauf Nr."), QStringLiteral("Selling Nr.")),
               dt_en(sprache, QStringLiteral("Kunde"), QStringLiteral("Customer Nr.")),
               dt_en(sprache, QStringLiteral("Kundenname"), QStringLiteral("Customer Name")),
               dt_en(sprache, QStringLiteral("Gesamtbetrag"), QStringLiteral("Amount")),
               dt_en(sprache, QStringLiteral("MWST A"), QStringLiteral("VAT A")),
               dt_en(sprache, QStringLiteral("MWST B"), QStringLiteral("VAT B")),
               dt_en(sprache, QStringLiteral("MWST C"), QStringLiteral("VAT C"))};
    // The day count becomes a real date and time for the sheet, and amounts are rounded to cents.
    for (const TBarverkaufskopf& k : liste)
        t.zeilen << QVariantList{aus_tageszahl(k.Erfassung), k.Periode_bv, k.Barverkauf_nr, k.Kunde, k.Kundenname,
                                 auf_cent_runden(k.Gesamtbetrag), auf_cent_runden(k.MWSTABetrag),
                                 auf_cent_runden(k.MWSTBBetrag), auf_cent_runden(k.MWSTCBetrag)};
    return tabelle_exportieren(datei, t, fehler);
}

bool artikelumsaetze_exportieren(const QList<TArtikelumsatz>& liste, int sprache, const QString& datei, QString* fehler)
{
    TTabelle t;
    t.blatt = QStringLiteral("Items");
    t.titel = {dt_en(sprache, QStringLiteral("Gruppe"), QStringLiteral("Group")),
               dt_en(sprache, QStringLiteral("Artikel"), QStringLiteral("Item")),
               dt_en(sprache, QStringLiteral("Artikelname"), QStringLiteral("Itemname")),
               dt_en(sprache, QStringLiteral("Anzahl"), QStringLiteral("Count")),
               dt_en(sprache, QStringLiteral("Umsatz"), QStringLiteral("Turnover"))};
    // The count stays as summed; just the turnover is rounded.
    for (const TArtikelumsatz& a : liste)
        t.zeilen << QVariantList{a.Gruppe, a.Artikel, a.Artikelname, a.Anzahl, auf_cent_runden(a.UmsatzArtikel)};
    return tabelle_exportieren(datei, t, fehler);
}

bool gruppenumsaetze_exportieren(const QList<TGruppenumsatz>& liste, int sprache, const QString& datei, QString* fehler)
{
    TTabelle t;
    t.blatt = QStringLiteral("Groups");
    t.titel = {dt_en(sprache, QStringLiteral("Gruppe"), QStringLiteral("Group")),
               dt_en(sprache, QStringLiteral("Anzahl"), QStringLiteral("Count")),
               dt_en(sprache, QStringLiteral("Umsatz"), QStringLiteral("Turnover"))};
    // Rounding happens after the database has added up the group, so the cents of single lines are
    // not rounded twice.
    for (const TGruppenumsatz& g : liste)
        t.zeilen << QVariantList{g.Gruppe, g.Anzahl, auf_cent_runden(g.UmsatzGruppe)};
    return tabelle_exportieren(datei, t, fehler);
}

// ---- deleting old sales ---------------------------------------------------

std::optional<QDate> loeschdatum_lesen(const QString& text)
{
    const QString t = text.trimmed();
    // The first format that fits decides. The forms cannot be confused, since dots go with the day
    // first and hyphens with the year first. A year needs four digits, and a day such as
    // 31.02.2024 fits none of them.
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// If today is 15 May 2025, the date 16 May 2024 asks a second time, while 15 May 2024 does not,
// because then just sales older than a year are deleted.
bool loeschen_zweimal_fragen(const QDate& datum)
{
    // a whole calendar year, so the days 360 to 365 back are not deleted after one answer
    return datum > jetzt().date().addYears(-1);
}

// The parameter fehler is used for nicht_geloescht alone, where it follows on a line of its own.
QString loeschtext(TLoeschtext text, int sprache, const QString& fehler)
{
    switch (text) {
    case TLoeschtext::ungueltig:
        return dt_en(sprache, QStringLiteral("kein gültiges Datum!"), QStringLiteral("no regular date!"));
    case TLoeschtext::frage:
        return dt_en(sprache, QStringLiteral("Barverkäufe wirklich löschen ?"), QStringLiteral("delete Cash sales?"));
    case TLoeschtext::zweite_frage:
        return dt_en(sprache, QStringLiteral("Barverkäufe die nicht älter als ein Jahr sind\nwirklich löschen?"),
                     QStringLiteral("delete Cash sales which are not older than one year for real?"));
    case TLoeschtext::geloescht:
        return dt_en(sprache, QStringLiteral("Daten wurden gelöscht."), QStringLiteral("Cash sales deleted"));
    case TLoeschtext::nicht_geloescht:
        return dt_en(sprache, QStringLiteral("Die Barverkäufe wurden nicht gelöscht."),
                     QStringLiteral("The cash sales were not deleted."))
               + QLatin1Char('\n') + fehler;
    }
    return {};
}

TErgebnis barverkaeufe_loeschen(const QDate& datum, const QString& fenster, QSqlDatabase db)
{
    // The log entry tells of a delete that happened: both in one transaction.
    try {
        TTransaktion transaktion(db);
        protokoll_eintragen(-1, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(),
                            QStringLiteral("Barverkäufe älter als ") + datum.toString(QStringLiteral("dd.MM.yyyy"))
                                + QStringLiteral(" wurden gelöscht"),
                            db);
        // The comparison is strict and starts from midnight, so sales made on the given day itself
        // stay. Stock is not booked back.
        QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Barverkaeufe WHERE Erfassung < :pdatum"), db);
        q.bindValue(QStringLiteral(":pdatum"), zu_tageszahl(datum));
        ausfuehren(q);
        transaktion.bestaetigen();
    } catch (const TDatenbankfehler& f) {
        // Reached without the commit, so neither the log entry nor the delete remains, and the
        // caller gets the database's text as the reason.
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    return TErgebnis::erfolg();
}

QString meldung_speichern_fehlgeschlagen(const QString& fehler, int sprache)
{
    return dt_en(sprache, QStringLiteral("Ein Fehler ist aufgetreten!\n\nFehler: %1\n\nTransaktion wurde zurückgesetzt."),
                 QStringLiteral("An Error occured!\n\nError: %1\n\nTransaction rolled back."))
        .arg(fehler);
}
