/*
 * Writes hall, player, member and article rows by SQL, so a test can start from a chosen state
 * without running the code that would lead to it. The writing helpers share mit(), and tz()
 * supplies their times as day numbers on one fixed day, which keeps expected sums easy to work out
 * by hand. Calls that name no table meet at the same default one. abbild() is meant to be taken
 * before and after a run and compared, while TBonprotokoll stands where a receipt printer is
 * expected and keeps what it was given. The database must be open before rows are written or read.
 */
#pragma once
// A hall for billing tests: a table with its type, players, members, articles
// with stock, written straight into the test database; and a snapshot of every
// business table to prove that a run left them as they were.
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/datenbank.h"
#include "core/datum.h"
#include "sales/bondruck.h"

namespace verkaufsfixture {

inline constexpr int typnr = 10;
inline constexpr int tischnr = 5;
inline const QDate tag(2026, 12, 16);

// Values are bound by position, so their order and number must match the question marks in the
// statement.
inline void mit(const QString& sql, const QVariantList& werte = {})
{
    QSqlQuery q = abfrage(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    ausfuehren(q);
}

inline double tz(int stunde, int minute, int sekunde = 0)
{
    return zu_tageszahl(QDateTime(tag, QTime(stunde, minute, sekunde)));
}

// A type with its hourly prices and minimum charge, and table tischnr of that type, running since start.
inline void tisch_anlegen(double ein, double zwei, double drei, double vier, double mindestkosten = 0,
                          double start = tz(20, 0), int tisch = tischnr)
{
    // OR IGNORE lets a second table of the same type be added: where the type number is already
    // taken, the first prices and minimum charge stay and those of the later call have no effect.
    mit("INSERT OR IGNORE INTO Tischfarben (TypNr, Tischtyp, EinSpieler, ZweiSpieler, DreiSpieler, VierSpieler, "
        "Mindestkosten) VALUES (?,?,?,?,?,?,?)",
        {typnr, QStringLiteral("Test"), ein, zwei, drei, vier, mindestkosten});
    // The table counts as never billed so far: LetzteAbrechnung gets the same moment as Startzeit.
    mit("INSERT INTO Tische (Tischnummer, TypNr, Aktiv, Startzeit, LetzteAbrechnung) VALUES (?, ?, 1, ?, ?)",
        {tisch, typnr, start, start});
}

inline void genauigkeit_setzen(int g, int n0)
{
    // Without a WHERE this changes the rows already in Kennzahlen and adds none.
    mit("UPDATE Kennzahlen SET Genauigkeit = ?, Nichtigkeitszeit = ?", {g, n0});
}

inline void spieler_anlegen(int spieler, const QString& name, double start, double stop = offene_stoppzeit,
                            int mitglied = -1, double prozente = 0, double uebertrag = 0, int laufzeituebertrag = 0,
                            bool abrechnen = true, int tisch = tischnr)
{
    // Kategorie is fixed at 1, the value by which the billing tests count current players.
    // Urstartzeit and Startzeit both get start, so the player has not been moved or restarted.
    mit("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, Stopzeit, Prozente, "
        "Kategorie, Abrechnen, Uebertrag, Laufzeituebertrag) VALUES (?,?,?,?,?,?,?,?,1,?,?,?)",
        {tisch, spieler, name, mitglied, start, start, stop, prozente, abrechnen, uebertrag, laufzeituebertrag});
}

inline void mitglied_anlegen(int nummer, const QString& nachname, bool monatsrabatt, bool abo = false,
                             double abopreis = 0)
{
    // The monthly discount is stored as the text Ja or Nein, the subscription flag as a plain
    // bool.
    mit("INSERT INTO Mitglieder (Mitgliedsnummer, Nachname, Vorname, Monatsrabattjanein, ABOaktiv, ABOpreisprostunde) "
        "VALUES (?,?,?,?,?,?)",
        {nummer, nachname, QStringLiteral("Vorname"), monatsrabatt ? QStringLiteral("Ja") : QStringLiteral("Nein"), abo,
         abopreis});
}

inline void gruppe_anlegen(int gruppe, const QString& name, int anzeige = 0, int bild = 0)
{
    mit("INSERT INTO Artikelgruppen (Artikelgruppe, Artikelgruppebezeichnung, Anzeige, Bild) VALUES (?,?,?,?)",
        {gruppe, name, anzeige, bild});
}

inline void artikel_anlegen(int nummer, const QString& name, int gruppe, double preis, bool rabattfaehig = false,
                            const QString& mwst = QStringLiteral("A"), int anzeige = 0)
{
    mit("INSERT INTO Artikeln (Artikelnummer, Artikelbezeichnung, Artikelgruppe, Artikelverkaufpreis, MWST, "
        "Rabattfaehig, Anzeige) VALUES (?,?,?,?,?,?,?)",
        {nummer, name, gruppe, preis, mwst, rabattfaehig, anzeige});
}

inline void lager_anlegen(int artikel, double bestand, bool verwalten)
{
    // The stock row is tied to its article by using the article number as Inventar_id.
    mit("INSERT INTO Inventar (Inventar_id, Name, Lagerbestand, Lagerverwalten) VALUES (?,?,?,?)",
        {artikel, QStringLiteral("Lager %1").arg(artikel), bestand, verwalten});
}

// Puts units on the tab without going through artikel_hinzufuegen(). It is a plain insert that
// does not add to an existing quantity, so use it once for each article and table.
inline void am_tisch(int artikel, const QString& bezeichnung, int menge, int tisch = tischnr)
{
    mit("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) VALUES (?,?,?,?)",
        {tisch, artikel, bezeichnung, menge});
}

// Every row of every table but the billing scratch tables, as text.
inline QStringList abbild()
{
    QStringList r;
    for (const QString& tabelle : alle_tabellen()) {
        if (tabelle == QLatin1String("Tischspielertemporaer") || tabelle == QLatin1String("Artikelpositionentemporaer"))
            continue;
        QSqlQuery q(rudovavo());
        // A placeholder can't stand for a table name, so the name is put into the text itself.
        q.exec(QStringLiteral("SELECT * FROM %1").arg(tabelle));
        QStringList zeilen;
        while (q.next()) {
            QStringList felder;
            for (int i = 0; i < q.record().count(); ++i)
                felder << q.value(i).toString();
            // The table name in front keeps equal rows of two tables apart. NULL and empty text
            // look the same here.
            zeilen << tabelle + QLatin1Char('|') + felder.join(QLatin1Char('|'));
        }
        // A SELECT without ORDER BY promises no order, so the rows are sorted within their table;
        // otherwise two equal states could give different lists.
        zeilen.sort();
        r << zeilen;
    }
    return r;
}

// Records what billing and the drinks window hand to the receipts.
class TBonprotokoll : public TBondrucker
{
public:
    // Stores a copy of the receipt, so a test can still read it after the caller's object is gone,
    // then reports whatever antwort holds.
    TErgebnis rechnung_drucken(const TRechnungsbon& bon) override
    {
        rechnungen.push_back(bon);
        return antwort;
    }
    TErgebnis endbon_drucken(int tisch) override
    {
        endbons.push_back(tisch);
        return antwort;
    }
    TErgebnis bestellbon_drucken(const TBestellbon& bon) override
    {
        bestellbons.push_back(bon);
        return antwort;
    }
    // what every receipt reports (printed unless a test says otherwise)
    TErgebnis antwort;
    // The three lists grow in the order of the calls and are not emptied here, so a test that
    // prints twice finds both receipts.
    std::vector<TRechnungsbon> rechnungen;
    std::vector<int> endbons;
    std::vector<TBestellbon> bestellbons;
};

} // namespace verkaufsfixture
