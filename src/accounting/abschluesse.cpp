/*
 * Reads settled bills with their details from the database and deletes them. The closings are
 * derived from the rows of Tischabrechnung, by the pair of Abrechnungsfolge and Abrechnungsdatum,
 * and Detailfolge ties a bill to its players and articles. Both deletions check the right first,
 * do their work in one transaction, turn a TDatenbankfehler into a TErgebnis and send
 * abrechnungen_geaendert only after the commit. The reading functions catch nothing, so a database
 * error there goes on to the caller.
 */
#include "accounting/abschluesse.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/benachrichtiger.h"
#include "core/datum.h"
#include "core/dienste.h"
#include "core/geld.h"
#include "core/programmwerte.h"
#include "core/rechte.h"
#include "core/uhr.h"

double TDatumsbereich::anfang() const
{
    return zu_tageszahl(von);
}

double TDatumsbereich::ende() const
{
    // Midnight of the following day, compared with "<", takes in the whole last day: for bis = 31
    // January a closing at 23:59 counts, one at 1 February 00:00 does not.
    return zu_tageszahl(bis.addDays(1));
}

QList<TAbschluss> abschluesse_lesen(QSqlDatabase db)
{
    // DISTINCT works on the pair, so a number that occurs with two different dates gives two
    // entries.
    QSqlQuery q = abfrage(QStringLiteral("SELECT DISTINCT Abrechnungsfolge, Abrechnungsdatum FROM Tischabrechnung "
                                         "WHERE Abgerechnet = TRUE "
                                         "ORDER BY Abrechnungsfolge DESC, Abrechnungsdatum DESC"),
                          db);
    ausfuehren(q);
    QList<TAbschluss> r;
    while (q.next())
        r << TAbschluss{q.value(0).toInt(), q.value(1).toDouble()};
    return r;
}

QList<TAbrechnungszeile> abschluss_zeilen(int abrechnungsfolge, QSqlDatabase db)
{
    // abrechnungszeile_lesen expects the columns that abrechnungsfelder lists, so the two are used
    // together. Detailfolge at the end of the order gives bills of one table with the same
    // Einschreibdatum a fixed sequence.
    QSqlQuery q = abfrage(QStringLiteral("SELECT ") + abrechnungsfelder()
                              + QStringLiteral(" FROM Tischabrechnung WHERE Abrechnungsfolge = :pfolge "
                                               "AND Abgerechnet = TRUE "
                                               "ORDER BY Tischnummer, Einschreibdatum, Detailfolge"),
                          db);
    q.bindValue(QStringLiteral(":pfolge"), abrechnungsfolge);
    ausfuehren(q);
    QList<TAbrechnungszeile> r;
    while (q.next())
        r << abrechnungszeile_lesen(q);
    return r;
}

QList<TUebersichtszeile> uebersicht_lesen(const TDatumsbereich& bereich, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Abrechnungsfolge, Abrechnungsdatum, SUM(Betrag), SUM(DrinksundSnacks) "
                                         "FROM Tischabrechnung WHERE Abgerechnet = TRUE "
                                         "AND Abrechnungsdatum >= :pvon AND Abrechnungsdatum < :pbis "
                                         "GROUP BY Abrechnungsdatum, Abrechnungsfolge "
                                         "ORDER BY Abrechnungsdatum DESC, Abrechnungsfolge DESC"),
                          db);
    q.bindValue(QStringLiteral(":pvon"), bereich.anfang());
    q.bindValue(QStringLiteral(":pbis"), bereich.ende());
    ausfuehren(q);
    QList<TUebersichtszeile> r;
    while (q.next()) {
        TUebersichtszeile z;
        z.Abrechnungsfolge = q.value(0).toInt();
        z.Abrechnungsdatum = q.value(1).toDouble();
        // Rounding removes the small binary errors a sum of doubles collects: ten times 0.10 can
        // add up to 0.9999999999999999 and becomes 1.00 here.
        z.Tischbetrag = auf_cent_runden(q.value(2).toDouble());
        z.Essensbetrag = auf_cent_runden(q.value(3).toDouble());
        r << z;
    }
    return r;
}

TSummen uebersicht_summen(const QList<TUebersichtszeile>& zeilen)
{
    // Adds the lines as already rounded, so the total agrees with the figures above it. The result
    // fills TSummen by position, table amount first.
    long double tisch = 0, essen = 0;
    for (const TUebersichtszeile& z : zeilen) {
        tisch += z.Tischbetrag;
        essen += z.Essensbetrag;
    }
    return {auf_cent_runden(double(tisch)), auf_cent_runden(double(essen))};
}

TBilldetails details_lesen(int detailfolge, QSqlDatabase db)
{
    TBilldetails d;
    // Players and articles are read by two queries because a join would pair each player with each
    // article: 2 players and 3 articles would give 6 rows. An unknown detailfolge leaves both
    // lists empty and is no error.
    QSqlQuery s = abfrage(QStringLiteral("SELECT Spieler, Name, Prozente, Monatsrabatt, Startzeit, Stopzeit, Laufzeit, "
                                         "Uebertrag, Betrag FROM Detailsspieler WHERE Detailfolge = :pfolge "
                                         "ORDER BY Spieler"),
                          db);
    s.bindValue(QStringLiteral(":pfolge"), detailfolge);
    ausfuehren(s);
    while (s.next()) {
        TDetailspieler p;
        p.Spieler = s.value(0).toInt();
        p.Name = s.value(1).toString();
        p.Prozente = s.value(2).toDouble();
        p.Monatsrabatt = s.value(3).toDouble();
        p.Startzeit = s.value(4).toDouble();
        p.Stopzeit = s.value(5).toDouble();
        p.Laufzeit = s.value(6).toInt();
        p.Uebertrag = s.value(7).toDouble();
        p.Betrag = s.value(8).toDouble();
        d.spieler << p;
    }
    QSqlQuery a = abfrage(QStringLiteral("SELECT Artikel, Menge, Betrag FROM Detailartikel WHERE Detailfolge = :pfolge "
                                         "ORDER BY Artikel"),
                          db);
    a.bindValue(QStringLiteral(":pfolge"), detailfolge);
    ausfuehren(a);
    while (a.next())
        d.artikel << TDetailartikel{a.value(0).toString(), a.value(1).toInt(), a.value(2).toDouble()};
    return d;
}

namespace {
int loeschen(QSqlDatabase& db, const QString& sql, const QList<QPair<QString, QVariant>>& werte)
{
    // The values are bound by name and never become part of the SQL text. The returned row count
    // is how abrechnung_loeschen finds out whether the bill was there.
    QSqlQuery q = abfrage(sql, db);
    for (const auto& [name, wert] : werte)
        q.bindValue(name, wert);
    ausfuehren(q);
    return q.numRowsAffected();
}

// Detail rows whose bill no longer exists.
void verwaiste_details_loeschen(QSqlDatabase& db, TLoeschergebnis& e)
{
    // Has to run after the bills are deleted, since it looks for details that no longer have one.
    // The test ignores Abgerechnet, so details of open bills stay, and details left over from
    // earlier are removed as well.
    e.detailartikel = loeschen(db, QStringLiteral("DELETE FROM Detailartikel WHERE NOT EXISTS (SELECT 1 FROM "
                                                  "Tischabrechnung t WHERE t.Detailfolge = Detailartikel.Detailfolge)"),
                               {});
    e.detailspieler = loeschen(db, QStringLiteral("DELETE FROM Detailsspieler WHERE NOT EXISTS (SELECT 1 FROM "
                                                  "Tischabrechnung t WHERE t.Detailfolge = Detailsspieler.Detailfolge)"),
                               {});
}
}

TErgebnis abschluesse_loeschen_vor(const QDate& stichtag, const QString& fenster, const QString& aktion,
                                   TLoeschergebnis* ergebnis, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Abschluesse))
        return TErgebnis::fehler(grund_kein_recht_abschluesse);
    // An invalid date has no usable day count, so it is refused before anything is deleted.
    if (!stichtag.isValid())
        return TErgebnis::fehler(grund_datenbank, {QStringLiteral("?")});
    // Midnight at the start of stichtag: for 1 January a closing at 31 December 23:50 goes, one on
    // 1 January stays.
    const double d = zu_tageszahl(stichtag);
    TLoeschergebnis e;
    try {
        TTransaktion t(db);
        e.abrechnungen = loeschen(db,
                                  QStringLiteral("DELETE FROM Tischabrechnung WHERE Abgerechnet = TRUE "
                                                 "AND Abrechnungsdatum < :pdatum"),
                                  {{QStringLiteral(":pdatum"), d}});
        e.gruppensummen = loeschen(db,
                                   QStringLiteral("DELETE FROM Artikelgruppensumme WHERE Abrechnungsfolge <> :poffen "
                                                  "AND Abrechnungsdatum < :pdatum"),
                                   {{QStringLiteral(":poffen"), gruppensumme_offen}, {QStringLiteral(":pdatum"), d}});
        verwaiste_details_loeschen(db, e);
        // Reached only when all the deletions ran without an exception.
        t.bestaetigen();
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    // Filled after the commit, so a failed call leaves the caller's counts as they were.
    if (ergebnis)
        *ergebnis = e;
    // The log entry follows the commit, so a deletion that failed is not logged as done.
    protokoll_schreiben(0, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(), aktion, db);
    // Comes last so that receivers who read the tables again find the rows already gone.
    Q_EMIT benachrichtiger().abrechnungen_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis abrechnung_loeschen(int abrechnungsfolge, int detailfolge, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Abschluesse))
        return TErgebnis::fehler(grund_kein_recht_abschluesse);
    try {
        TTransaktion t(db);
        // the bill first: details are only removed with a settled bill that is really there
        const int weg = loeschen(db,
                                 QStringLiteral("DELETE FROM Tischabrechnung WHERE Abrechnungsfolge = :pfolge "
                                                "AND Detailfolge = :pdetail AND Abgerechnet = TRUE"),
                                 {{QStringLiteral(":pfolge"), abrechnungsfolge},
                                  {QStringLiteral(":pdetail"), detailfolge}});
        // Nothing matched: the bill is already deleted, still open or part of another closing.
        // Returning here leaves the details of an open bill untouched.
        if (weg == 0)
            return TErgebnis::fehler(grund_abrechnung_fehlt, {QString::number(detailfolge)});
        // The detail tables are searched by Detailfolge alone, so the check of the closing number
        // above covers them too.
        const QList<QPair<QString, QVariant>> folge{{QStringLiteral(":pdetail"), detailfolge}};
        loeschen(db, QStringLiteral("DELETE FROM Detailsspieler WHERE Detailfolge = :pdetail"), folge);
        loeschen(db, QStringLiteral("DELETE FROM Detailartikel WHERE Detailfolge = :pdetail"), folge);
        t.bestaetigen();
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
    Q_EMIT benachrichtiger().abrechnungen_geaendert();
    return TErgebnis::erfolg();
}
