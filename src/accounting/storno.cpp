/*
 * Enters and deletes cancellations, which are unsettled Tischabrechnung rows with a number above
 * hoechste_tischnummer. storno_anlegen() checks right, quantity and amount, then takes a number
 * from nummer_lesen() and inserts the row in the same transaction. storno_loeschen() removes the
 * unsettled rows of one such number. Both turn database exceptions into a TErgebnis and announce
 * abrechnungen_geaendert only after the statement has gone through.
 */
#include "accounting/storno.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "core/benachrichtiger.h"
#include "core/geld.h"
#include "core/rechte.h"
#include "core/uhr.h"

namespace {
// MAX over no rows still yields one row holding NULL, which reads as 0, so an open day without
// cancellations starts at 31001. With 31004 as the highest number the result is 31005; after 32767
// it is 0, meaning none is left. Settled rows are not looked at, so the numbers begin again after
// a closing.
int nummer_lesen(QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT MAX(Tischnummer) AS MaxTischnummer FROM Tischabrechnung "
                                         "WHERE Abgerechnet = FALSE"),
                          db);
    ausfuehren(q);
    const int hoechste = q.next() ? q.value(0).toInt() : 0;
    const int nummer = qMax(hoechste, hoechste_tischnummer) + 1;
    return nummer > letzte_stornonummer ? 0 : nummer;
}
}

// Reserves nothing: storno_anlegen() reads the number again in its own transaction, so the row may
// get a different one.
int naechste_stornonummer(QSqlDatabase db)
{
    return nummer_lesen(db);
}

TErgebnis storno_anlegen(const TStorno& storno, int* nummer, QSqlDatabase db)
{
    if (nummer)
        *nummer = 0;
    if (!hat_recht(TRecht::Tagesabschluss))
        return TErgebnis::fehler(storno_kein_recht);
    if (storno.anzahl == 0)
        return TErgebnis::fehler(storno_menge_null);
    if (storno.anzahl < 0 || storno.anzahl > storno_menge_hoechste)
        return TErgebnis::fehler(storno_menge_ungueltig, {QString::number(storno_menge_hoechste)});
    // isfinite() has to be asked as well, because NaN compares false with the limit and would slip
    // past it.
    if (!std::isfinite(storno.betrag) || storno.betrag > storno_betrag_hoechster)
        return TErgebnis::fehler(storno_betrag_ungueltig);
    // Rounded before the check for zero: 0.004 becomes 0.00 and is refused, although it is
    // positive as typed.
    const double einzel = auf_cent_runden(storno.betrag);
    if (!(einzel > 0))
        return TErgebnis::fehler(storno_betrag_nicht_positiv);

    int neu = 0;
    try {
        // number and row in one transaction: two entries never share a number
        TTransaktion t(db);
        neu = nummer_lesen(db);
        if (neu == 0)
            return TErgebnis::fehler(storno_nummern_erschoepft, {QString::number(letzte_stornonummer)});
        const double moment = jetzt_tageszahl();
        QSqlQuery q = abfrage(
            QStringLiteral("INSERT INTO Tischabrechnung (Tischnummer, Einschreibdatum, Startzeit, Stopzeit, "
                           "AnzahlStorno, BetragStorno, Betrag, DrinksundSnacks, Abgerechnet, Text1, Text2) "
                           "VALUES (:ptisch, :pjetzt, :pjetzt, :pjetzt, :panzahl, :peinzel, :pbetrag, 0, FALSE, "
                           ":perfasser, :part)"),
            db);
        q.bindValue(QStringLiteral(":ptisch"), neu);
        q.bindValue(QStringLiteral(":pjetzt"), moment);
        q.bindValue(QStringLiteral(":panzahl"), storno.anzahl);
        // Both amounts are stored negative: 3 units at 2.50 give BetragStorno -2.50 and Betrag
        // -7.50. The totals add up Betrag, so the cancellation lowers them.
        q.bindValue(QStringLiteral(":peinzel"), -einzel);
        q.bindValue(QStringLiteral(":pbetrag"), -auf_cent_runden(storno.anzahl * einzel));
        q.bindValue(QStringLiteral(":perfasser"), storno.erfasser.left(storno_textlaenge));
        q.bindValue(QStringLiteral(":part"), storno.art.left(storno_textlaenge));
        ausfuehren(q);
        t.bestaetigen();
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    // Handed out only after the commit; on a refusal or failure the caller keeps the 0 set at the
    // start.
    if (nummer)
        *nummer = neu;
    Q_EMIT benachrichtiger().abrechnungen_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis storno_loeschen(int tischnummer, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Tagesabschluss))
        return TErgebnis::fehler(storno_kein_recht);
    // a real table's bills are never removed through this button
    if (tischnummer <= hoechste_tischnummer)
        return TErgebnis::fehler(storno_keine_stornozeile);
    try {
        // Settled rows stay even if they carry the same number from an earlier closing. When no
        // row matches, the result is still success and the announcement goes out.
        QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Tischabrechnung WHERE Abgerechnet = FALSE "
                                             "AND Tischnummer = :ptisch"),
                              db);
        q.bindValue(QStringLiteral(":ptisch"), tischnummer);
        ausfuehren(q);
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    Q_EMIT benachrichtiger().abrechnungen_geaendert();
    return TErgebnis::erfolg();
}
