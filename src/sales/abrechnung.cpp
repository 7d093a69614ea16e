/*
 * Turns the chosen players and articles of one table into a bill, or into a preview of it, and
 * words the outcome for the staff. The core run prices each chosen player with one shared tariff,
 * collects the results in two work tables, adds the articles, applies the minimum charge and then
 * writes bill, details and statistics. A preview takes the same path but skips those writes. The
 * run works inside one transaction, so the closing steps (light, floor display, notification,
 * receipts) come after the commit. The remaining functions read or edit the open players and
 * articles beforehand, or turn results into messages.
 */
#include "sales/abrechnung.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>

#include "core/datum.h"
#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/einstellungen.h"
#include "core/geld.h"
#include "core/programmwerte.h"
#include "core/uhr.h"
#include "floor/tischdienste.h"
#include "core/tischspieler.h"
#include "core/zeitgrenzen.h"
#include "pricing/monatsrabatt.h"
#include "pricing/tarife.h"

namespace {
// Shared by the statements that filter or store by table; it must stay equal to the :ptisch
// written in their SQL, or the value is not bound.
const QString p_tisch = QStringLiteral(":ptisch");


// The step a failure happened in, as its message names it.
QString schritt_text(TAbrechnungsschritt schritt, int sprache)
{
    // Both texts go through fromUtf8 because the German ones hold umlauts; dt_en then picks one by
    // language.
    auto t = [sprache](const char* deutsch, const char* englisch) {
        return dt_en(sprache, QString::fromUtf8(deutsch), QString::fromUtf8(englisch));
    };
    switch (schritt) {
    case TAbrechnungsschritt::einstellungen:
        return t("Einstellungen lesen", "reading the settings");
    case TAbrechnungsschritt::tarif:
        return t("Tischtarif lesen", "reading the table's tariff");
    case TAbrechnungsschritt::zeitpunkt:
        return t("Abrechnungszeitpunkt prüfen", "checking the bill moment");
    case TAbrechnungsschritt::arbeitstabellen:
        return t("Arbeitstabellen leeren", "emptying the work tables");
    case TAbrechnungsschritt::spieler:
        return t("Spieler abrechnen (Tischspieler, Monatsrabatt)", "billing the players (Tischspieler, Monatsrabatt)");
    case TAbrechnungsschritt::artikel:
        return t("Artikel abrechnen (Artikelpositionen, Inventar)", "billing the articles (Artikelpositionen, Inventar)");
    case TAbrechnungsschritt::mindestbetrag:
        return t("Mindestbetrag (Tischabrechnung)", "minimum charge (Tischabrechnung)");
    case TAbrechnungsschritt::rechnung:
        return t("Abrechnung schreiben (Tischabrechnung)", "writing the bill (Tischabrechnung)");
    case TAbrechnungsschritt::spielerdetails:
        return t("Spielerdetails schreiben (Detailsspieler)", "writing the player details (Detailsspieler)");
    case TAbrechnungsschritt::artikeldetails:
        return t("Artikeldetails schreiben (Detailartikel)", "writing the article details (Detailartikel)");
    case TAbrechnungsschritt::tischstatistik:
        return t("Tischstatistik schreiben (Tischstat)", "writing the table statistics (Tischstat)");
    case TAbrechnungsschritt::freigeben:
        return t("Tisch freigeben (Tische)", "freeing the table (Tische)");
    case TAbrechnungsschritt::abschliessen:
        return t("Abrechnung abschließen", "committing the bill");
    }
    // Reached only by a value outside the cases above; the message then has an empty step name.
    return {};
}

// The defaults are what an article missing from the master is billed with: price 0, code "A" and
// no discount.
struct TArtikelstamm
{
    bool gefunden = false;
    double preis = 0;
    QString mwst = QStringLiteral("A");
    bool rabattfaehig = false;
};

TArtikelstamm artikelstamm_lesen(QSqlDatabase& db, int artikel)
{
    // The values are fetched by position: Artikelgruppe takes place 1, so MWST is 2 and
    // Rabattfaehig 3. Changing the column list means changing the indexes below.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Artikelverkaufpreis, Artikelgruppe, MWST, Rabattfaehig FROM Artikeln "
                                         "WHERE Artikelnummer = :partikel"),
                          db);
    q.bindValue(QStringLiteral(":partikel"), artikel);
    ausfuehren(q);
    TArtikelstamm s;
    if (!q.next())
        return s;
    s.gefunden = true;
    s.preis = q.value(0).toDouble();
    // A NULL in the row replaces the default "A" with an empty text; the default survives only
    // when no row was found.
    s.mwst = q.value(2).toString();
    s.rabattfaehig = q.value(3).toBool();
    return s;
}

// Adds one player to the work table, in a preview as well as in a real bill. It opens no
// transaction of its own and relies on the one abrechnen holds.
void spieler_scratch_schreiben(QSqlDatabase& db, const TAbgerechneterSpieler& s)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Tischspielertemporaer (Spieler, Name, Startzeit, Stopzeit, "
                                         "Prozente, Betrag, Laufzeit, Uebertrag, Monatsrabatt, ABO) VALUES (:spieler, "
                                         ":name, :start, :stop, :prozente, :betrag, :laufzeit, :uebertrag, :monat, :abo)"),
                          db);
    q.bindValue(QStringLiteral(":spieler"), s.Spieler);
    q.bindValue(QStringLiteral(":name"), s.Name.left(30));
    q.bindValue(QStringLiteral(":start"), s.Startzeit);
    q.bindValue(QStringLiteral(":stop"), s.Stopzeit);
    q.bindValue(QStringLiteral(":prozente"), s.Prozente);
    q.bindValue(QStringLiteral(":betrag"), s.Betrag);
    q.bindValue(QStringLiteral(":laufzeit"), s.Laufzeit);
    q.bindValue(QStringLiteral(":uebertrag"), s.Uebertrag);
    q.bindValue(QStringLiteral(":monat"), s.Monatsrabatt);
    q.bindValue(QStringLiteral(":abo"), s.ABO);
    ausfuehren(q);
}

// Expects one call per article number, with the quantity already summed; abrechnen merges the
// single lines before it calls this.
void artikel_scratch_schreiben(QSqlDatabase& db, const TAbgerechneterArtikel& a)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Artikelpositionentemporaer (ArtikelID, Artikel, Menge, Betrag, "
                                         "Rabatt, MWST) VALUES (:id, :artikel, :menge, :betrag, :rabatt, :mwst)"),
                          db);
    q.bindValue(QStringLiteral(":id"), a.ArtikelID);
    // The shortened name is what artikelergebnis_lesen hands back, so the receipt and the detail
    // rows show it too.
    q.bindValue(QStringLiteral(":artikel"), a.Artikel.left(30));
    q.bindValue(QStringLiteral(":menge"), a.Menge);
    q.bindValue(QStringLiteral(":betrag"), a.Betrag);
    q.bindValue(QStringLiteral(":rabatt"), a.Rabatt);
    q.bindValue(QStringLiteral(":mwst"), a.MWST.left(1));
    ausfuehren(q);
}

// The article result as shown: with the group name, by discount and name. An
// article that left the master meanwhile keeps its row, with an empty group.
std::vector<TAbgerechneterArtikel> artikelergebnis_lesen(QSqlDatabase& db)
{
    // ArtikelID as the last sort key keeps the order fixed when two articles share discount and
    // name.
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT t.ArtikelID, t.Artikel, t.Menge, t.Betrag, t.Rabatt, t.MWST, g.Artikelgruppebezeichnung "
                       "FROM Artikelpositionentemporaer t "
                       "LEFT JOIN Artikeln a ON a.Artikelnummer = t.ArtikelID "
                       "LEFT JOIN Artikelgruppen g ON g.Artikelgruppe = a.Artikelgruppe "
                       "ORDER BY t.Rabatt, t.Artikel, t.ArtikelID"),
        db);
    ausfuehren(q);
    std::vector<TAbgerechneterArtikel> r;
    while (q.next()) {
        TAbgerechneterArtikel a;
        a.ArtikelID = q.value(0).toInt();
        a.Artikel = q.value(1).toString();
        a.Menge = q.value(2).toInt();
        a.Betrag = q.value(3).toDouble();
        a.Rabatt = q.value(4).toDouble();
        a.MWST = q.value(5).toString();
        a.Gruppe = q.value(6).toString();
        r.push_back(a);
    }
    return r;
}


// The table totals of the bills written for the table's current rental
// (since its start; every part of a partial billing keeps that start).
double frueher_abgerechnet(QSqlDatabase& db, int tisch)
{
    const TMietstand miete = mietstand_lesen(tisch, db);
    // Without a running rental nothing counts as billed before. Written as a negated comparison,
    // the test also catches a start that is not a number.
    if (!miete.Aktiv || !(miete.Startzeit > 0))
        return 0.0;
    // The start is compared for exact equality, so bills belong to the rental only while they
    // store the very same number. SUM over no rows is NULL, which COALESCE turns into 0.
    QSqlQuery q = abfrage(QStringLiteral("SELECT COALESCE(SUM(Betrag), 0) FROM Tischabrechnung "
                                         "WHERE Tischnummer = :ptisch AND Startzeit = :pstart"),
                          db);
    q.bindValue(p_tisch, tisch);
    q.bindValue(QStringLiteral(":pstart"), miete.Startzeit);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// Takes label, title, currency and screen choice from the order and the amounts from the finished
// result, so it has to be called once the result is complete.
TRechnungsbon rechnungsbon(const TAbrechnungsauftrag& a, const TAbrechnung& e)
{
    TRechnungsbon b;
    b.tisch = e.tisch;
    b.tischlabel = a.tischlabel;
    b.uebertrag_titel = a.uebertrag_titel;
    b.waehrung = a.einstellungen.waehrung;
    b.betragtisch = e.betragtisch;
    b.drinksundsnacks = e.drinksundsnacks;
    b.betrag = e.betrag;
    // The receipt carries the moment billed up to, not the time of printing.
    b.moment = e.bis;
    b.bildschirm = a.rechnung_auf_bildschirm;
    for (const TAbgerechneterSpieler& s : e.spieler)
        b.spieler.push_back({s.Name, s.Betrag, s.Uebertrag});
    for (const TAbgerechneterArtikel& x : e.artikel)
        b.artikel.push_back({x.ArtikelID, x.Artikel, x.Menge, x.Betrag, x.Rabatt, x.MWST});
    return b;
}
}

// Splits each position into single units, because abrechnen bills and books one unit per line: a
// row with Menge 3 gives three equal lines. The join leaves out positions whose article is not in
// the master.
std::vector<TArtikellinie> artikellinien_lesen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Artikelpositionen.Artikel, Artikelpositionen.Menge, "
                                         "Artikeln.Artikelbezeichnung FROM Artikelpositionen, Artikeln "
                                         "WHERE Artikelpositionen.Artikel = Artikeln.Artikelnummer "
                                         "AND Tischnummer = :ptisch "
                                         "ORDER BY Artikeln.Artikelgruppe, Artikelpositionen.Artikel"),
                          db);
    q.bindValue(p_tisch, tisch);
    ausfuehren(q);
    std::vector<TArtikellinie> r;
    while (q.next()) {
        // A quantity that is NULL, 0 or negative yields no line.
        const int menge = q.value(1).toInt();
        for (int i = 0; i < menge; ++i)
            r.push_back({q.value(0).toInt(), q.value(2).toString()});
    }
    return r;
}

std::vector<TSpielerzeile> offene_spieler_lesen(int tisch, QSqlDatabase db)
{
    return offene_spielerzeilen(tisch, db);
}

void abrechnen_setzen(int tisch, int spieler, bool abrechnen, QSqlDatabase db)
{
    spieler_abrechnen_setzen(tisch, spieler, abrechnen, db);
}

void alle_abrechnen_setzen(int tisch, bool abrechnen, QSqlDatabase db)
{
    offene_abrechnen_setzen(tisch, abrechnen, db);
}

// Puts just the edited field into the change record and passes it on. Text that cannot be read as
// a number is handled here, before the row is changed.
TErgebnis spielerfeld_setzen(int tisch, int spieler, TSpielerfeld feld, const QVariant& wert, QSqlDatabase db)
{
    TSpieleraenderung a;
    switch (feld) {
    case TSpielerfeld::Name:
        a.Name = wert.toString();
        break;
    case TSpielerfeld::Startzeit:
    case TSpielerfeld::Stopzeit: {
        bool ok = false;
        const double t = wert.toDouble(&ok);
        // not a moment at all: refused like a stop before the start
        const double moment = ok ? t : std::numeric_limits<double>::quiet_NaN();
        if (feld == TSpielerfeld::Startzeit)
            a.Startzeit = moment;
        else
            a.Stopzeit = moment;
        break;
    }
    case TSpielerfeld::Mitgliedsnummer: {
        bool ok = false;
        // Text such as "12a" fails the conversion and is returned with the error; -1, the number
        // of a guest, converts like any other.
        const int nr = wert.toInt(&ok);
        if (!ok)
            return TErgebnis::fehler(tischspieler::mitglied_ungueltig, {wert.toString()});
        a.Mitgliedsnummer = nr;
        break;
    }
    }
    // A refusal goes back to the caller unchanged, and the tile is redrawn only after a success.
    // spielerfeld_text words the refusal.
    const TErgebnis e = spielerzeile_aendern(tisch, spieler, a, db);
    // the tile shows the players' names and times
    if (e)
        tischanzeige_aktualisieren(tisch);
    return e;
}

// The edited field is needed as well as the reason, since the same conflict between start and stop
// reads differently depending on which of the two was typed.
QString spielerfeld_text(const TErgebnis& e, TSpielerfeld feld, int sprache)
{
    switch (e.grund) {
    case tischspieler::nicht_offen:
        return dt_en(sprache, QStringLiteral("Der Spieler ist nicht mehr offen."),
                     QStringLiteral("The player is no longer open."));
    case tischspieler::mitglied_ungueltig:
        return dt_en(sprache, QStringLiteral("Die Mitgliedsnummer ist ungültig (-1 für einen Gast)."),
                     QStringLiteral("The member number is not valid (-1 for a guest)."));
    case tischspieler::mitglied_fehlt:
        return dt_en(sprache, QStringLiteral("Es gibt kein Mitglied mit der Nummer %1 (-1 für einen Gast)."),
                     QStringLiteral("There is no member with the number %1 (-1 for a guest)."))
            .arg(e.datum(0));
    case zeitgrenzen::stop_vor_start:
        // said from the side of the time that was edited
        if (feld == TSpielerfeld::Startzeit)
            return dt_en(sprache, QStringLiteral("Die Startzeit muss vor der Stopzeit liegen."),
                         QStringLiteral("The start must lie before the stop."));
        return dt_en(sprache, QStringLiteral("Die Stopzeit darf nicht vor der Startzeit liegen."),
                     QStringLiteral("The stop must not lie before the start."));
    case zeitgrenzen::vor_dem_start:
    case zeitgrenzen::zu_spaet:
    case zeitgrenzen::zu_frueh:
        return zeitgrenzen::text(e, sprache);
    // For other reasons the first data entry of the result is shown as it stands.
    default:
        return e.datum(0);
    }
}

// Deletes without a table number: the two work tables hold a single billing at a time, and a new
// run, preview included, replaces the one before.
void abrechnung_leeren(QSqlDatabase db)
{
    QSqlQuery a = abfrage(QStringLiteral("DELETE FROM Tischspielertemporaer"), db);
    ausfuehren(a);
    QSqlQuery b = abfrage(QStringLiteral("DELETE FROM Artikelpositionentemporaer"), db);
    ausfuehren(b);
}

// Copies the program values once into the order, so that one run keeps the same options, currency
// and print choice from its first step to its last.
TAbrechnungseinstellungen TAbrechnungseinstellungen::aus_programmwerten(int sprache)
{
    TAbrechnungseinstellungen e;
    e.sprache = sprache;
    e.optionen = TTischmieteOptionen::aus_programmwerten();
    e.waehrung = programmwerte().waehrung;
    e.endbon_drucken = programmwerte().optionen.cb_printendcard;
    return e;
}

// The order is fixed: missing articles, then the outcome, then print failures. A finished bill
// without any of these gives an empty list.
QStringList abrechnung_meldungen(const TAbrechnung& e, int sprache)
{
    QStringList r;
    // The list has one entry per billed line, so an article missing twice is named twice.
    for (const int artikel : e.fehlende_artikel)
        r << QStringLiteral("article nr. :") + QString::number(artikel) + QStringLiteral(" not found !");
    switch (e.status) {
    case TAbrechnungsstatus::fertig:
        break;
    case TAbrechnungsstatus::kein_tarif:
        r << QStringLiteral("Tablerent does not exist !");
        break;
    case TAbrechnungsstatus::zeit_ungueltig:
        r << zeitgrenzen::text(e.zeit, sprache);
        break;
    case TAbrechnungsstatus::fehler:
        // The step and the error text are filled in together by the two-argument arg, so a percent
        // sign with a digit inside the error text is not taken for a placeholder.
        r << dt_en(sprache,
                   QStringLiteral("Die Abrechnung von Tisch %1 ist fehlgeschlagen (%2). Es wurde nichts gespeichert, "
                                  "der Tisch ist unverändert.\n\n%3"),
                   QStringLiteral("Billing table %1 failed (%2). Nothing was saved; the table is unchanged.\n\n%3"))
                 .arg(e.tisch)
                 .arg(schritt_text(e.schritt, sprache), e.fehler);
        break;
    }
    // Print failures can stand beside a finished status, because the bill is already saved when
    // printing starts.
    for (const TErgebnis& d : e.druckfehler)
        r << bondruck_text(d, sprache);
    return r;
}

// Returns early with a status when there is no tariff or the moment is refused, both before the
// transaction opens. Later failures that derive from std::exception come back as status fehler
// with the step and its text. The caller therefore has to look at the status before using the
// amounts.
TAbrechnung abrechnen(const TAbrechnungsauftrag& auftrag, QSqlDatabase db, const TAbrechnungsfortschritt& fortschritt)
{
    const int sprache = auftrag.einstellungen.sprache;
    const int n = auftrag.tisch;
    const bool vorschau = auftrag.vorschau;
    // Moved on before each step begins and read only in the catch block. If it were set after a
    // step's first call, the message would name the step before.
    TAbrechnungsschritt schritt = TAbrechnungsschritt::einstellungen;
    // Kept outside the result because a failure returns a fresh result, and the staff should still
    // learn which articles were missing.
    std::vector<int> fehlende_artikel;
    bool fortschritt_offen = false;
    // Called after the player loop and again on failure; the flag makes the second call do
    // nothing.
    auto fortschritt_zu = [&] {
        if (fortschritt_offen && fortschritt.schliessen)
            fortschritt.schliessen();
        fortschritt_offen = false;
    };

    TAbrechnung e;
    e.vorschau = vorschau;
    e.tisch = n;
    e.bis = auftrag.bis;
    try {
        const std::optional<TKennzahlen> kennzahlen = kennzahlen_lesen(db);
        // Without a settings row the grace time is 0 and the drinks amount is stored with the
        // bill.
        e.nichtigkeitszeit = kennzahlen ? kennzahlen->Nichtigkeitszeit : 0;
        const bool essen_nicht_archivieren = kennzahlen && kennzahlen->Essennichtarchivieren;

        schritt = TAbrechnungsschritt::tarif;
        // Built once for the whole run, so every player is priced with the same tariff.
        const TTischmieteRechner rechner(db, n);
        const std::optional<TTischtyp> typ = tischtyp_fuer_tisch(db, n);
        // The type is needed besides the calculator because its Mindestkosten are used further
        // down.
        if (!rechner.typ_vorhanden() || !typ) {
            e.status = TAbrechnungsstatus::kein_tarif;
            return e;
        }
        TTischmieteOptionen optionen = auftrag.einstellungen.optionen;
        // Overrides whatever the order says: a preview must not record the stay for the monthly
        // discount.
        optionen.monatsrabatt_schreiben = !vorschau;

        // A bill moment before a chosen player's start, or far ahead, would
        // bill minutes nobody played: refused before anything is computed.
        schritt = TAbrechnungsschritt::zeitpunkt;
        {
            // Only chosen players are checked, so one who started after the bill moment but is not
            // being billed does not block the run.
            std::vector<TSpielerzeile> gewaehlte;
            for (const TSpielerzeile& z : offene_spieler_lesen(n, db))
                if (z.Abrechnen)
                    gewaehlte.push_back(z);
            if (const TErgebnis zeit = zeitgrenzen::moment_pruefen(auftrag.bis, gewaehlte); !zeit) {
                e.status = TAbrechnungsstatus::zeit_ungueltig;
                e.zeit = zeit;
                return e;
            }
        }

        // Everything from here on stands or falls together: a failure rolls
        // back players, member minutes, articles, stock and the bill alike.
        TTransaktion transaktion(db);
        // Emptied inside the transaction, so a failed run also brings back what the work tables
        // held before.
        schritt = TAbrechnungsschritt::arbeitstabellen;
        abrechnung_leeren(db);

        schritt = TAbrechnungsschritt::spieler;
        // Read again within the transaction, so the players billed are the rows as they stand now
        // and not those of the check above.
        const std::vector<TSpielerzeile> zeilen = offene_spieler_lesen(n, db);
        const auto gewaehlt = std::count_if(zeilen.begin(), zeilen.end(), [](const TSpielerzeile& z) { return z.Abrechnen; });
        // With no open players this is false, and so no minimum is added. Two chosen out of three
        // is false as well.
        e.alle_gewaehlt = gewaehlt > 0 && size_t(gewaehlt) == zeilen.size();

        const QString fortschrittstext =
            dt_en(sprache, QStringLiteral("Spieler werden abgerechnet"), QStringLiteral("calculate players"));
        if (!zeilen.empty() && fortschritt.zeigen) {
            fortschritt.zeigen(0, fortschrittstext);
            fortschritt_offen = true;
        }
        for (size_t i = 0; i < zeilen.size(); ++i) {
            // Counts every open row, also the ones skipped below: three rows give 33, 66 and 100.
            if (fortschritt_offen)
                fortschritt.zeigen(int((i + 1) * 100 / zeilen.size()), fortschrittstext);
            const TSpielerzeile& z = zeilen[i];
            if (!z.Abrechnen)
                continue;
            TAbgerechneterSpieler s;
            s.miete = rechner.berechnen(z, auftrag.stufe, auftrag.bis, optionen);
            e.tischminuten += s.miete.tischminuten;
            // The player owes the amount carried along plus this stay. Betrag below holds the stay
            // alone, so the rent is the sum of both columns.
            e.mietsumme += z.Uebertrag + s.miete.betrag;
            // a stopped player is charged up to the stop
            const double ende = std::min(auftrag.bis, z.Stopzeit);
            if (!vorschau)
                spieler_abgerechnet_schreiben(n, z.Spieler, s.miete.betrag, ende, db);
            s.Spieler = z.Spieler;
            s.Name = z.Name;
            s.Mitgliedsnummer = z.Mitgliedsnummer;
            // Guests have a negative number and are sorted out before the subscription is looked
            // up.
            s.ABO = z.Mitgliedsnummer >= 0 && abo_aktiv(db, z.Mitgliedsnummer) ? QStringLiteral("A") : QString();
            s.Prozente = z.Prozente;
            s.Monatsrabatt = s.miete.monatsrabatt;
            // The bill shows the original start, while the rent runs from Startzeit. Stop minus
            // start therefore need not match the minutes charged.
            s.Startzeit = z.Urstartzeit;
            s.Stopzeit = ende;
            s.Laufzeituebertrag = z.Laufzeituebertrag;
            // 45 minutes charged now and 30 carried along are shown as 75.
            s.Laufzeit = s.miete.minuten + z.Laufzeituebertrag;
            s.Uebertrag = z.Uebertrag;
            s.Betrag = s.miete.betrag;
            spieler_scratch_schreiben(db, s);
            e.spieler.push_back(s);
        }
        fortschritt_zu();
        // The chosen rows are closed only after the loop has priced them all; a preview leaves
        // them open.
        if (!vorschau)
            gewaehlte_offene_schliessen(n, db);

        schritt = TAbrechnungsschritt::artikel;
        double artikelsumme = 0;
        // When drinks are left out, the articles stay on the table, their sum is 0 and the result
        // list is empty.
        if (!auftrag.ohne_drinks) {
            std::vector<TAbgerechneterArtikel> scratch;
            // Maps an article number to its place in scratch. An index stays valid when the vector
            // grows; a pointer into it would not.
            QHash<int, size_t> stelle;
            // Prepared once and run per line, each time taking one unit off. The quantity stops at
            // 0, and NULL counts as 0.
            QSqlQuery vom_tisch = abfrage(
                QStringLiteral("UPDATE Artikelpositionen SET Menge = MAX(COALESCE(Menge, 0) - 1, 0) "
                               "WHERE Tischnummer = :ptisch AND Artikel = :partikel"),
                db);
            const double p = auftrag.artikelrabatt;
            for (const TArtikellinie& linie : auftrag.artikel) {
                const TArtikelstamm stamm = artikelstamm_lesen(db, linie.Artikelnummer);
                // A missing article does not stop the bill: its line goes on with price 0 and is
                // reported at the end.
                if (!stamm.gefunden)
                    fehlende_artikel.push_back(linie.Artikelnummer);
                // With a discount of 10, a price of 2.50 becomes 90 * 2.50 / 100 = 2.25; an
                // article that allows no discount keeps 2.50.
                const double einzelpreis = stamm.rabattfaehig ? (100.0 - p) * stamm.preis / 100.0 : stamm.preis;
                // Each unit is rounded before it is added, so three units are three rounded prices
                // and not one rounded total.
                artikelsumme += betrag_runden(einzelpreis);
                if (!vorschau) {
                    vom_tisch.bindValue(p_tisch, n);
                    vom_tisch.bindValue(QStringLiteral(":partikel"), linie.Artikelnummer);
                    ausfuehren(vom_tisch);
                    lager_buchen(linie.Artikelnummer, -1, db);
                }
                const auto gefunden = stelle.constFind(linie.Artikelnummer);
                // A repeated article only raises the quantity: three lines of one number end as
                // one row with Menge 3, under the text of the first line.
                if (gefunden != stelle.constEnd()) {
                    ++scratch[*gefunden].Menge;
                    continue;
                }
                TAbgerechneterArtikel a;
                a.ArtikelID = linie.Artikelnummer;
                a.Artikel = linie.text;
                a.Menge = 1;
                a.Rabatt = stamm.rabattfaehig ? p : 0.0;
                // This is the price of one unit and stays so when Menge grows; the total is kept
                // apart in artikelsumme.
                a.Betrag = einzelpreis;
                a.MWST = stamm.mwst;
                // Must come before push_back: the size is then exactly the index the new entry
                // will get.
                stelle.insert(linie.Artikelnummer, scratch.size());
                scratch.push_back(a);
            }
            // Written after the loop, because the quantities are final only then.
            for (const TAbgerechneterArtikel& a : scratch)
                artikel_scratch_schreiben(db, a);
        }
        // Reading the rows back adds the group names and the sort order, which scratch does not
        // have.
        e.artikel = artikelergebnis_lesen(db);
        e.drinksundsnacks = betrag_runden(artikelsumme);
        if (!vorschau) {
            // Removes only used-up positions. With Menge 3 and two units billed, the row stays
            // with 1.
            QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Artikelpositionen WHERE Tischnummer = :ptisch AND Menge <= 0"),
                                  db);
            q.bindValue(p_tisch, n);
            ausfuehren(q);
        }

        // The minimum charge belongs to a whole table only; a table whose
        // players all stayed within the grace time stays free of charge.
        // Every part is whole cents; the binary sum is not (0.10 + 0.20 gives
        // 0.30000000000000004), and the bill keeps what the guest is told.
        e.mietsumme = auf_cent_runden(e.mietsumme);
        e.mindestkosten = betrag_runden(typ->Mindestkosten);
        e.betragtisch = e.mietsumme;
        // A partial bill is never raised to the minimum; the bill that takes all the players still
        // open settles it.
        if (e.alle_gewaehlt) {
            // It is the rental's minimum: the parts billed before, since the
            // table was started, count, and only what is missing is added.
            schritt = TAbrechnungsschritt::mindestbetrag;
            // Has to run before the new bill is inserted, or this bill would count as an earlier
            // one.
            e.frueher_abgerechnet = auf_cent_runden(frueher_abgerechnet(db, n));
            const double miete = auf_cent_runden(e.frueher_abgerechnet + e.mietsumme);
            // Minimum 10, billed before 4, now 3: the rent is 7, so this bill becomes 10 - 4 = 6
            // and both together reach 10. With a grace time set and a rent of 0 so far, nothing is
            // added.
            if (e.mindestkosten > miete && (e.nichtigkeitszeit < 1 || miete > 0)) {
                e.betragtisch = auf_cent_runden(e.mindestkosten - e.frueher_abgerechnet);
                e.mindestkosten_angewendet = true;
            }
        }
        e.betrag = e.betragtisch + e.drinksundsnacks;
        // Only the stored figure becomes 0; the amount due and the receipt still contain the
        // drinks.
        e.drinksundsnacks_gespeichert = essen_nicht_archivieren ? 0.0 : e.drinksundsnacks;

        if (!vorschau) {
            // Taken once, so the bill, its details and the statistics row carry the same moment.
            const double jetzt = jetzt_tageszahl();
            schritt = TAbrechnungsschritt::rechnung;
            // Read before the table may be freed below. Later parts of the same rental find this
            // bill by its start.
            const double mietbeginn = mietbeginn_lesen(n, db);

            QSqlQuery rechnung = abfrage(
                QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Betrag, DrinksundSnacks, "
                               "Abgerechnet, Startzeit, Stopzeit) VALUES (:ptisch, :pjetzt, :pbetrag, :pdrinks, 0, "
                               ":pstart, :pstop)"),
                db);
            rechnung.bindValue(p_tisch, n);
            rechnung.bindValue(QStringLiteral(":pjetzt"), jetzt);
            // The rent alone, without drinks, which have their own column. frueher_abgerechnet
            // sums this column against the minimum.
            rechnung.bindValue(QStringLiteral(":pbetrag"), e.betragtisch);
            rechnung.bindValue(QStringLiteral(":pdrinks"), e.drinksundsnacks_gespeichert);
            rechnung.bindValue(QStringLiteral(":pstart"), mietbeginn);
            // The bill's stop is the bill moment, even if a player stopped earlier; each player's
            // own stop is in the detail rows.
            rechnung.bindValue(QStringLiteral(":pstop"), auftrag.bis);
            ausfuehren(rechnung);
            // The new row's key ties the player and article details to this bill, so the bill has
            // to be inserted first.
            e.Detailfolge = rechnung.lastInsertId().toInt();

            schritt = TAbrechnungsschritt::spielerdetails;
            QSqlQuery ds = abfrage(
                QStringLiteral("INSERT INTO Detailsspieler (Detailfolge, Spieler, Name, Startzeit, Stopzeit, Prozente, "
                               "Betrag, Laufzeit, Uebertrag, Monatsrabatt, Abrechnungsdatum) VALUES (:pfolge, :pspieler, "
                               ":pname, :pstart, :pstop, :pprozente, :pbetrag, :plaufzeit, :puebertrag, :pmonat, :pjetzt)"),
                db);
            for (const TAbgerechneterSpieler& s : e.spieler) {
                ds.bindValue(QStringLiteral(":pfolge"), e.Detailfolge);
                ds.bindValue(QStringLiteral(":pspieler"), s.Spieler);
                ds.bindValue(QStringLiteral(":pname"), s.Name.left(30));
                ds.bindValue(QStringLiteral(":pstart"), s.Startzeit);
                ds.bindValue(QStringLiteral(":pstop"), s.Stopzeit);
                ds.bindValue(QStringLiteral(":pprozente"), s.Prozente);
                ds.bindValue(QStringLiteral(":pbetrag"), s.Betrag);
                ds.bindValue(QStringLiteral(":plaufzeit"), s.Laufzeit);
                ds.bindValue(QStringLiteral(":puebertrag"), s.Uebertrag);
                ds.bindValue(QStringLiteral(":pmonat"), s.Monatsrabatt);
                ds.bindValue(QStringLiteral(":pjetzt"), jetzt);
                ausfuehren(ds);
            }

            schritt = TAbrechnungsschritt::artikeldetails;
            QSqlQuery da = abfrage(
                QStringLiteral("INSERT INTO Detailartikel (Detailfolge, Artikel, Gruppe, Menge, Betrag, Rabatt, "
                               "Abrechnungsdatum) VALUES (:pfolge, :partikel, :pgruppe, :pmenge, :pbetrag, :prabatt, :pjetzt)"),
                db);
            // Uses the list read back from the work table, which has the group names filled in.
            for (const TAbgerechneterArtikel& a : e.artikel) {
                da.bindValue(QStringLiteral(":pfolge"), e.Detailfolge);
                da.bindValue(QStringLiteral(":partikel"), a.Artikel.left(30));
                da.bindValue(QStringLiteral(":pgruppe"), a.Gruppe.left(30));
                da.bindValue(QStringLiteral(":pmenge"), a.Menge);
                da.bindValue(QStringLiteral(":pbetrag"), a.Betrag);
                da.bindValue(QStringLiteral(":prabatt"), a.Rabatt);
                da.bindValue(QStringLiteral(":pjetzt"), jetzt);
                ausfuehren(da);
            }

            // Each player adds 1 / players per minute: two players together for 60 minutes give 30
            // each, so the table gets 60 and not 120. Less than one minute leaves no statistics
            // row.
            if (e.tischminuten >= 1) {
                schritt = TAbrechnungsschritt::tischstatistik;
                QSqlQuery st = abfrage(QStringLiteral("INSERT INTO Tischstat (Tischnummer, Laufzeitmin, Eintragungsdatum) "
                                                      "VALUES (:ptisch, :pminuten, :pjetzt)"),
                                       db);
                st.bindValue(p_tisch, n);
                st.bindValue(QStringLiteral(":pminuten"), int(gerade_runden(e.tischminuten)));
                st.bindValue(QStringLiteral(":pjetzt"), jetzt);
                ausfuehren(st);
            }

            // Comes after the chosen players were closed and the used-up articles deleted, so that
            // only what is still open can keep the table occupied.
            schritt = TAbrechnungsschritt::freigeben;
            e.tisch_frei = tisch_freigeben_wenn_leer(n, db);
        }
        // A preview commits too: its work tables are meant to stay filled, while the billing
        // tables were not written.
        schritt = TAbrechnungsschritt::abschliessen;
        transaktion.bestaetigen();
    } catch (const std::exception& f) {
        // The transaction object is already gone here, since leaving the try block destroys it
        // before the handler runs. What remains is to close the progress display and build the
        // report.
        fortschritt_zu();
        // nothing of the run is kept but what the staff must be told
        TAbrechnung leer;
        leer.status = TAbrechnungsstatus::fehler;
        leer.vorschau = vorschau;
        leer.tisch = n;
        leer.bis = auftrag.bis;
        leer.schritt = schritt;
        // The database error type carries its own text; other exceptions offer only what(), read
        // in the local encoding.
        if (const auto* d = dynamic_cast<const TDatenbankfehler*>(&f))
            leer.fehler = d->text();
        else
            leer.fehler = QString::fromLocal8Bit(f.what());
        leer.fehlende_artikel = fehlende_artikel;
        return leer;
    }
    e.fehlende_artikel = fehlende_artikel;

    // Only what the database now holds is shown and switched: the light
    // follows the committed players, the floor rereads the table, the day's
    // open bills are read again.
    if (!vorschau) {
        licht_nach_spielern(n, db);
        tischanzeige_aktualisieren(n);
        Q_EMIT benachrichtiger().abrechnungen_geaendert();
    }
    // Receipts never undo a bill that is written; one that did not come out is told.
    auto drucken = [&e](const std::function<TErgebnis()>& druck) {
        // Runs one print job and turns a refusal or any exception into an entry in druckfehler, so
        // a printer problem cannot make a saved bill look failed.
        TErgebnis r;
        try {
            r = druck();
        } catch (const std::exception& f) {
            r = TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QString::fromLocal8Bit(f.what())});
        } catch (...) {
            r = TErgebnis::fehler(bondruckgrund::nicht_gedruckt, {QStringLiteral("?")});
        }
        if (!r)
            e.druckfehler.push_back(r);
    };
    // The receipt is built inside the call, so an exception while filling it is caught like one
    // from the printer.
    if (!vorschau && auftrag.rechnung_drucken)
        drucken([&] { return bondrucker().rechnung_drucken(rechnungsbon(auftrag, e)); });
    if (auftrag.einstellungen.endbon_drucken)
        drucken([&] { return bondrucker().endbon_drucken(n); });
    return e;
}
