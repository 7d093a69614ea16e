/*
 * Moves chosen players and single article units from one table to another, stops players, and lays
 * out the small plan of tables that can take them. The choice of players is kept in the database
 * as a flag on their rows: spieler_waehlen and auswahl_setzen write it, and spieler_umleiten and
 * spieler_stoppen later act on the rows that carry it. A move runs in one transaction, and the
 * views hear of it after the commit. bewegen_abschliessen comes last and ends the rental of a
 * table left empty.
 */
#include "floor/spielerbewegen.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/datum.h"
#include "core/dienste.h"
#include "floor/vermietung.h"

namespace {
const QString p_tisch = QStringLiteral(":ptisch");


// One unit from quelle to ziel; false when the source has none left.
bool einheit_umbuchen(int quelle, int ziel, const TArtikeleinheit& einheit, QSqlDatabase& db)
{
    // Test and removal are one statement: Menge > 0 in the WHERE clause means the number of
    // changed rows tells whether a unit was there to take. A row that reaches 0 stays in the
    // table; artikeleinheiten_lesen then gives no unit for it.
    const QString p_artikel = QStringLiteral(":partikel");
    QSqlQuery ab = abfrage(QStringLiteral("UPDATE Artikelpositionen SET Menge = Menge - 1 "
                                          "WHERE Tischnummer = :ptisch AND Artikel = :partikel AND Menge > 0"),
                           db);
    ab.bindValue(p_tisch, quelle);
    ab.bindValue(p_artikel, einheit.Artikel);
    ausfuehren(ab);
    // A unit the source no longer has must not appear on another bill.
    if (ab.numRowsAffected() < 1)
        return false;

    // The target's existing row is raised first and a new one is added when none matched, so a
    // table that already has 2 of an article ends with one row of 3. A row that has sunk to Menge
    // 0 is used again in this way.
    QSqlQuery zu = abfrage(QStringLiteral("UPDATE Artikelpositionen SET Menge = Menge + 1 "
                                          "WHERE Tischnummer = :ptisch AND Artikel = :partikel"),
                           db);
    zu.bindValue(p_tisch, ziel);
    zu.bindValue(p_artikel, einheit.Artikel);
    ausfuehren(zu);
    if (zu.numRowsAffected() < 1) {
        QSqlQuery neu = abfrage(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) "
                                               "VALUES (:ptisch, :partikel, :pbezeichnung, 1)"),
                                db);
        neu.bindValue(p_tisch, ziel);
        neu.bindValue(p_artikel, einheit.Artikel);
        neu.bindValue(QStringLiteral(":pbezeichnung"), einheit.Bezeichnung);
        ausfuehren(neu);
    }
    return true;
}
}

void spieler_waehlen(int tisch, int spieler, bool an, QSqlDatabase db)
{
    spieler_abrechnen_setzen(tisch, spieler, an, db);
}

void auswahl_setzen(int tisch, bool alle, QSqlDatabase db)
{
    if (alle)
        spielende_abrechnen_waehlen(tisch, db);
    else
        offene_abrechnen_setzen(tisch, false, db);
}

std::vector<TArtikeleinheit> artikeleinheiten_lesen(int tisch, QSqlDatabase db)
{
    // The join drops a position whose article number is missing from Artikeln, so its units do not
    // appear in the list.
    QSqlQuery q = abfrage(QStringLiteral("SELECT p.Artikel, a.Artikelbezeichnung, p.Menge "
                                         "FROM Artikelpositionen p, Artikeln a "
                                         "WHERE p.Tischnummer = :ptisch AND a.Artikelnummer = p.Artikel "
                                         "ORDER BY a.Artikelgruppe, p.Artikel"),
                          db);
    q.bindValue(p_tisch, tisch);
    ausfuehren(q);
    std::vector<TArtikeleinheit> einheiten;
    while (q.next()) {
        // Units of one row are equal copies: Menge 3 gives three entries, while Menge 0 or null
        // gives none.
        const TArtikeleinheit e{q.value(0).toInt(), q.value(1).toString()};
        for (int i = 0, menge = q.value(2).toInt(); i < menge; ++i)
            einheiten.push_back(e);
    }
    return einheiten;
}

QString meldung_gleicher_tisch(int sprache)
{
    return dt_en(sprache, QStringLiteral("Sie können nicht auf denselben Tisch transferieren !!"),
                 QStringLiteral("this is the table where the player actually plays\nor the items are !"));
}

QString frage_umleiten(int ziel, int sprache)
{
    return dt_en(sprache, QStringLiteral("Spieler und/oder Artikeln transferieren nach\nTisch Nr. "),
                 QStringLiteral("add player(s) and or item(s) to\nTable Nr. "))
           + QString::number(ziel);
}

QString frage_stoppen()
{
    return QStringLiteral("stop runtime of selected player(s) ?");
}

QString text_umleitung()
{
    return QStringLiteral("players- and itemtsransfer");
}

TUmleitungsbericht spieler_umleiten(int quelle, int ziel, int stufe, double moment,
                                    const std::vector<TArtikeleinheit>& einheiten,
                                    const TTischmieteFortschritt& fortschritt, QSqlDatabase db)
{
    TUmleitungsbericht bericht;
    if (ziel == quelle) {
        bericht.ergebnis = TUmleitung::gleicher_tisch;
        return bericht;
    }

    {
        // Each way out of this block without bestaetigen gives up the writes made in it, including
        // a stay recorded by tischmiete_berechnen.
        TTransaktion transaktion(db);
        // Players or articles on a table that is gone could never be billed.
        if (!tisch_vorhanden(ziel, db)) {
            bericht.ergebnis = TUmleitung::ziel_fehlt;
            return bericht;
        }

        const TTischmieteOptionen optionen = TTischmieteOptionen::aus_programmwerten();
        const std::vector<TSpielerzeile> gewaehlt = gewaehlte_spielende_spielerzeilen(quelle, db);
        for (const TSpielerzeile& alt : gewaehlt) {
            // Also records a member's stay for the monthly discount, inside this transaction.
            const TTischmiete miete = tischmiete_berechnen(db, alt, quelle, stufe, moment, optionen, fortschritt);
            if (!miete.typ_vorhanden)
                ++bericht.ohne_tarif;
            // The new row starts as a copy, so fields not set below go along unchanged. The old
            // stay is added to what the player already brought: a carry of 4.00 and 20 minutes
            // plus a rent of 6.50 for 45 minutes gives 10.50 and 65 minutes. Startzeit is the
            // moment the old row is closed with, so the two stays neither overlap nor leave a gap.
            TSpielerzeile neu = alt;
            neu.Tisch = ziel;
            neu.Startzeit = moment;
            neu.Stopzeit = offene_stoppzeit;
            neu.Uebertrag = alt.Uebertrag + miete.betrag;
            neu.Laufzeituebertrag = alt.Laufzeituebertrag + miete.minuten;
            bericht.neue_spieler.push_back(spielerzeile_anfuegen(neu, db));
            // The flag is set here and not cleared again, since for the second player the target
            // may already be running. When no player is chosen the loop does not run, so moving
            // articles alone does not start the target's rental.
            if (tisch_aktivieren(ziel, moment, db) == TAktivierung::aktiviert)
                bericht.ziel_aktiviert = true;
        }
        // This must come before tisch_freigeben_wenn_leer below: while the old rows still count as
        // playing, the source is not empty.
        gewaehlte_spielende_schliessen(quelle, moment, db);

        // Units that are gone by now are skipped without ending the move. With three requested and
        // two left at the source, einheiten becomes 2.
        for (const TArtikeleinheit& e : einheiten)
            if (einheit_umbuchen(quelle, ziel, e, db))
                ++bericht.einheiten;

        // The source's rental ends with the move that took its last player, in the
        // same commit: a crash before the window closes must not leave it running
        // with nobody on it.
        bericht.quelle_frei = tisch_freigeben_wenn_leer(quelle, db);
        transaktion.bestaetigen();
    }
    bericht.ergebnis = TUmleitung::umgeleitet;
    // Placed after the block because views read the table again when told, and must find the
    // committed rows.
    tischanzeige_aktualisieren(ziel);
    tischanzeige_aktualisieren(quelle);
    return bericht;
}

TStopp spieler_stoppen(int tisch, double moment, QSqlDatabase db)
{
    // The test is whether anybody plays, not whether anybody is chosen, so gestoppt is also the
    // answer when no playing row carries the flag.
    if (spielende_spielerzeilen(tisch, db).empty())
        return TStopp::keine_spieler;
    gewaehlte_spieler_stoppen(tisch, moment, db);
    tischanzeige_aktualisieren(tisch);
    return TStopp::gestoppt;
}

bool bewegen_abschliessen(int tisch, QSqlDatabase db)
{
    // Read before the release, because afterwards the state no longer tells whether a rental was
    // running. Closing the window on a table that was already idle thus gives false and no
    // announcement.
    const TMietstand vorher = mietstand_lesen(tisch, db);
    const bool beendet = tisch_freigeben_wenn_leer(tisch, db) && (vorher.Aktiv || vorher.Startzeit != 0.0);
    if (beendet)
        tischanzeige_aktualisieren(tisch);
    return beendet;
}

int runden_halb_gerade(double x)
{
    return int(std::nearbyint(x)); // the default rounding mode sends halves to the even neighbour
}

QPoint minifeld_position(int xposition, int yposition, QSize boden)
{
    // The margins of 40 and 50 are taken off the floor before scaling, and the lower limit of 1
    // prevents a division by zero on a tiny floor. On a floor 832 wide and 626 high, the place
    // (400, 300) becomes 400 * 391 / 782 = 200 and 300 * 293 / 586 = 150.
    const double hoehe = std::max(1, boden.height() - 40);
    const double breite = std::max(1, boden.width() - 50);
    return {runden_halb_gerade(double(xposition) * minifeld_groesse.width() / breite),
            runden_halb_gerade(double(yposition) * minifeld_groesse.height() / hoehe)};
}

std::vector<TMinitisch> minifeld_tische(QSize boden, QSqlDatabase db)
{
    // The LEFT JOIN keeps tables whose type row is missing. Their Tischbild reads as 0, so they
    // get the small form below.
    QSqlQuery q = abfrage(QStringLiteral("SELECT t.Tischnummer, t.XPosition, t.YPosition, t.Winkel, f.Tischbild "
                                         "FROM Tische t LEFT JOIN Tischfarben f ON f.TypNr = t.TypNr "
                                         "WHERE t.Abrechnungsart = 2 ORDER BY t.Tischnummer"),
                          db);
    ausfuehren(q);
    std::vector<TMinitisch> tische;
    while (q.next()) {
        TMinitisch t;
        t.Tischnummer = q.value(0).toInt();
        // Size of the small form; picture kind 1 replaces it with an upright or a flat rectangle,
        // depending on whether Winkel is non-zero.
        QSize groesse(30, 35);
        if (q.value(4).toInt() == 1) {
            t.form = q.value(3).toInt() != 0 ? TMiniform::stehend : TMiniform::liegend;
            groesse = t.form == TMiniform::stehend ? QSize(30, 45) : QSize(47, 28);
        }
        t.platz = QRect(minifeld_position(q.value(1).toInt(), q.value(2).toInt(), boden), groesse);
        tische.push_back(t);
    }
    return tische;
}
