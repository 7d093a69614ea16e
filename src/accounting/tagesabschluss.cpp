/*
 * Reads the open day from Tischabrechnung, totals it and settles it. A row is open while
 * Abgerechnet is FALSE; tagesabschluss_machen() flips that flag and stamps number and moment, so
 * the rows leave the list, the sums and the count together. The closing number is derived from the
 * highest one stored in the rows. Number, totals, count and both updates run in one transaction,
 * and the announcement follows after the commit.
 */
#include "accounting/tagesabschluss.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/benachrichtiger.h"
#include "core/geld.h"
#include "core/rechte.h"
#include "core/uhr.h"

// abrechnungszeile_lesen() fetches by position, so a field added or moved here must change there
// too, or values land in the wrong members.
QString abrechnungsfelder()
{
    return QStringLiteral("Tischnummer, Einschreibdatum, Betrag, DrinksundSnacks, Abgerechnet, Abrechnungsfolge, "
                          "Abrechnungsdatum, Startzeit, Stopzeit, Detailfolge, Text1, Text2, AnzahlStorno, "
                          "BetragStorno");
}

// s is the column where these fields begin, for a SELECT that puts others in front: with s = 2,
// Betrag is read from column 4. NULL converts to 0, false or an empty string.
TAbrechnungszeile abrechnungszeile_lesen(const QSqlQuery& q, int s)
{
    TAbrechnungszeile z;
    z.Tischnummer = q.value(s + 0).toInt();
    z.Einschreibdatum = q.value(s + 1).toDouble();
    z.Betrag = q.value(s + 2).toDouble();
    z.DrinksundSnacks = q.value(s + 3).toDouble();
    z.Abgerechnet = q.value(s + 4).toInt() != 0;
    z.Abrechnungsfolge = q.value(s + 5).toInt();
    z.Abrechnungsdatum = q.value(s + 6).toDouble();
    z.Startzeit = q.value(s + 7).toDouble();
    z.Stopzeit = q.value(s + 8).toDouble();
    z.Detailfolge = q.value(s + 9).toInt();
    z.Text1 = q.value(s + 10).toString();
    z.Text2 = q.value(s + 11).toString();
    z.AnzahlStorno = q.value(s + 12).toInt();
    z.BetragStorno = q.value(s + 13).toDouble();
    return z;
}

// Each of the two totals is rounded once, after the last row. Cancellations carry negative amounts
// and so lower the result; an empty list gives zeros.
TSummen summen_bilden(const QList<TAbrechnungszeile>& zeilen)
{
    // Added in whole cents: thousands of bills must not drift off the cent.
    long double tisch = 0, drinks = 0;
    for (const TAbrechnungszeile& z : zeilen) {
        tisch += z.Betrag;
        drinks += z.DrinksundSnacks;
    }
    return {auf_cent_runden(double(tisch)), auf_cent_runden(double(drinks))};
}

// Cancellations come last, as their numbers lie above those of the tables. Detailfolge decides
// between rows with the same number and time.
QList<TAbrechnungszeile> offene_abrechnungen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT ") + abrechnungsfelder()
                              + QStringLiteral(" FROM Tischabrechnung WHERE Abgerechnet = FALSE "
                                               "ORDER BY Tischnummer, Einschreibdatum, Detailfolge"),
                          db);
    ausfuehren(q);
    QList<TAbrechnungszeile> r;
    while (q.next())
        r << abrechnungszeile_lesen(q);
    return r;
}

namespace {
// Uses the caller's connection, so that within tagesabschluss_machen() the sums are read inside
// its transaction.
TSummen summen_offen(QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Betrag), SUM(DrinksundSnacks) FROM Tischabrechnung "
                                         "WHERE Abgerechnet = FALSE"),
                          db);
    ausfuehren(q);
    TSummen s;
    if (q.next()) {
        // an empty set sums to NULL, which reads as 0
        s.tischbetrag = auf_cent_runden(q.value(0).toDouble());
        s.drinksundsnacks = auf_cent_runden(q.value(1).toDouble());
    }
    return s;
}

// The closing needs the count because a total of 0 does not mean an empty day: a bill of 20.00 and
// a cancellation of -20.00 even out, yet both rows have to be settled.
int offene_anzahl(QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT COUNT(*) FROM Tischabrechnung WHERE Abgerechnet = FALSE"), db);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}
}

TSummen offene_summen(QSqlDatabase db)
{
    return summen_offen(db);
}

int naechste_abrechnungsfolge(QSqlDatabase db)
{
    // the highest of all rows, asked per state so that each part is one look into an index
    QSqlQuery q = abfrage(QStringLiteral("SELECT MAX(m) FROM ("
                                         "SELECT MAX(Abrechnungsfolge) AS m FROM Tischabrechnung WHERE Abgerechnet = TRUE "
                                         "UNION ALL SELECT MAX(Abrechnungsfolge) FROM Tischabrechnung WHERE Abgerechnet = FALSE "
                                         "UNION ALL SELECT MAX(Abrechnungsfolge) FROM Tischabrechnung WHERE Abgerechnet IS NULL"
                                         ") AS hoechste"),
                          db);
    ausfuehren(q);
    // With 41 as the highest number the result is 42. An empty table gives NULL, read as 0, and
    // qMax() lifts negative values to 0, so the first closing gets 1.
    const int hoechste = q.next() ? q.value(0).toInt() : 0;
    return qMax(hoechste, 0) + 1;
}

TErgebnis tagesabschluss_machen(TTagesabschluss& ergebnis, QSqlDatabase db)
{
    ergebnis = {};
    if (!hat_recht(TRecht::Tagesabschluss))
        return TErgebnis::fehler(grund_kein_recht_tagesabschluss);
    try {
        TTransaktion t(db);
        // Number and totals are read before the updates: afterwards the rows are no longer open
        // and the sums would be zero. The moment is taken once, so bills and group sums carry the
        // same value.
        ergebnis.nummer = naechste_abrechnungsfolge(db);
        ergebnis.summen = summen_offen(db);
        ergebnis.moment = jetzt_tageszahl();
        if (offene_anzahl(db) == 0) {
            // nothing to settle: the number stays free and pending group sums stay pending
            return TErgebnis::erfolg();
        }

        QSqlQuery abrechnen = abfrage(QStringLiteral("UPDATE Tischabrechnung SET Abgerechnet = TRUE, "
                                                     "Abrechnungsfolge = :pfolge, Abrechnungsdatum = :pdatum "
                                                     "WHERE Abgerechnet = FALSE"),
                                      db);
        abrechnen.bindValue(QStringLiteral(":pfolge"), ergebnis.nummer);
        abrechnen.bindValue(QStringLiteral(":pdatum"), ergebnis.moment);
        ausfuehren(abrechnen);
        const int zeilen = abrechnen.numRowsAffected();

        // Group sums still marked with gruppensumme_offen get the same number and moment as the
        // bills, which ties them to this closing. Losing the marker also keeps the next closing
        // from taking them again.
        QSqlQuery gruppen = abfrage(QStringLiteral("UPDATE Artikelgruppensumme SET Abrechnungsfolge = :pfolge, "
                                                   "Abrechnungsdatum = :pdatum WHERE Abrechnungsfolge = :poffen"),
                                    db);
        gruppen.bindValue(QStringLiteral(":pfolge"), ergebnis.nummer);
        gruppen.bindValue(QStringLiteral(":pdatum"), ergebnis.moment);
        gruppen.bindValue(QStringLiteral(":poffen"), gruppensumme_offen);
        ausfuehren(gruppen);
        const int gruppensummen = gruppen.numRowsAffected();

        t.bestaetigen();
        // Set only after the commit, because abgeschlossen() goes by zeilen and must not report a
        // closing that was not stored.
        ergebnis.zeilen = zeilen;
        ergebnis.gruppensummen = gruppensummen;
    } catch (const TDatenbankfehler& f) {
        // The number that was tried survives the reset, while totals, moment and counts go back to
        // zero. It is 0 if the failure came before the number was read.
        const int nummer = ergebnis.nummer;
        ergebnis = {};
        ergebnis.nummer = nummer;
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    Q_EMIT benachrichtiger().abrechnungen_geaendert();
    return TErgebnis::erfolg();
}
