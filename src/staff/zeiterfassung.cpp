/*
 * Keeps the employees in the table Mitarbeiter and their shifts in MitarbeiterAbrechnung, and
 * works out hours, pay and takings. mitarbeiter_anmelden() opens a shift with the employee's rates
 * copied in, mitarbeiter_abmelden() closes it with the results, and lohnsummen() and
 * schichten_im_zeitraum() evaluate the closed ones. The tables are linked here by last and first
 * name, so a rename has to touch both. Functions returning a TErgebnis turn a database error into
 * one, while those returning lists let it through. Editing and deleting need the right
 * Lohnkalkulation; checking in and out does not.
 */
#include "staff/zeiterfassung.h"

#include "core/datum.h"
#include "core/geld.h"
#include "core/rechte.h"
#include "core/uhr.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace {

// The order is binding: mitarbeiter_aus() reads the columns by position, and the INSERT in
// mitarbeiter_speichern() lists its values in the same sequence.
const QString mitarbeiterspalten =
    QStringLiteral("Nachname, Vorname, Stundenlohn, Bonus, Manko, Nachricht, Nachricht_gelesen");
// Tied in the same way to schicht_aus() and to the INSERT in schicht_speichern(). A new column has
// to be added in all three places.
const QString schichtspalten = QStringLiteral(
    "Nachname, Vorname, Anmeldung, Abmeldung, Abgemeldet, Nachricht, Stundenlohn, Bonus, Manko, Stunden, Gehalt, "
    "Gesamtumsatz, Artikelumsatz");

TMitarbeiter mitarbeiter_aus(const QSqlQuery& q)
{
    TMitarbeiter m;
    m.Nachname = q.value(0).toString();
    m.Vorname = q.value(1).toString();
    m.Stundenlohn = q.value(2).toDouble();
    m.Bonus = q.value(3).toDouble();
    m.Manko = q.value(4).toDouble();
    m.Nachricht = q.value(5).toString();
    m.Nachricht_gelesen = q.value(6).toBool();
    return m;
}

// Expects a query already placed on a row whose columns are exactly schichtspalten. A NULL column
// reads as 0, false or an empty text through QVariant.
TSchicht schicht_aus(const QSqlQuery& q)
{
    TSchicht s;
    s.Nachname = q.value(0).toString();
    s.Vorname = q.value(1).toString();
    s.Anmeldung = q.value(2).toDouble();
    s.Abmeldung = q.value(3).toDouble();
    s.Abgemeldet = q.value(4).toBool();
    s.Nachricht = q.value(5).toBool();
    s.Stundenlohn = q.value(6).toDouble();
    s.Bonus = q.value(7).toDouble();
    s.Manko = q.value(8).toDouble();
    s.Stunden = q.value(9).toDouble();
    s.Gehalt = q.value(10).toDouble();
    s.Gesamtumsatz = q.value(11).toDouble();
    s.Artikelumsatz = q.value(12).toDouble();
    return s;
}

// Article takings as a percentage of the total: 30 out of 120 gives 25. A total of exactly 0 gives
// 0 instead of a division by zero.
double anteil(double artikel, double gesamt)
{
    return gesamt == 0.0 ? 0.0 : artikel * 100.0 / gesamt;
}

TErgebnis datenbankfehler(const TDatenbankfehler& f)
{
    return TErgebnis::fehler(grund_datenbank, {f.text()});
}

// Both names must match as the database compares them. The result is empty when there is no such
// employee, which mitarbeiter_anmelden() treats as an error and mitarbeiter_speichern() as a free
// name.
std::optional<TMitarbeiter> mitarbeiter_suchen(const QString& nachname, const QString& vorname, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Mitarbeiter WHERE Nachname = :nachname AND Vorname = :vorname")
                              .arg(mitarbeiterspalten),
                          db);
    q.bindValue(QStringLiteral(":nachname"), nachname);
    q.bindValue(QStringLiteral(":vorname"), vorname);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return mitarbeiter_aus(q);
}

// The newest shift of the employee that is not checked out.
std::optional<TSchicht> offene_schicht(const QString& nachname, const QString& vorname, QSqlDatabase db)
{
    // Should several shifts be open for one name, the descending order makes the one with the
    // latest start the first row, and only that row is read.
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM MitarbeiterAbrechnung WHERE Nachname = :nachname "
                                         "AND Vorname = :vorname AND Abgemeldet = :nein ORDER BY Anmeldung DESC")
                              .arg(schichtspalten),
                          db);
    q.bindValue(QStringLiteral(":nachname"), nachname);
    q.bindValue(QStringLiteral(":vorname"), vorname);
    q.bindValue(QStringLiteral(":nein"), false);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return schicht_aus(q);
}

// Checked-out shifts that began from the first day to the end of the last.
void zeitraum_binden(QSqlQuery& q, const QDate& von, const QDate& bis)
{
    // The queries compare with >= :von and < :bis, so adding 1.0 takes in the whole last day. With
    // both dates on day 45000 the range runs from 45000 up to but not including 45001. The query
    // must contain all three placeholders.
    q.bindValue(QStringLiteral(":von"), zu_tageszahl(von));
    q.bindValue(QStringLiteral(":bis"), zu_tageszahl(bis) + 1.0);
    q.bindValue(QStringLiteral(":ja"), true);
}

bool mitarbeiter_gueltig(const TMitarbeiter& m, TErgebnis& fehler)
{
    // A name of blanks counts as empty. The parameter fehler is written only when the result is
    // false.
    if (m.Nachname.trimmed().isEmpty() || m.Vorname.trimmed().isEmpty()) {
        fehler = TErgebnis::fehler(zeitgrund::name_leer);
        return false;
    }
    const struct { const char* feld; double wert; } zahlen[] = {
        {"Stundenlohn", m.Stundenlohn}, {"Bonus", m.Bonus}, {"Manko", m.Manko}};
    // Stops at the first bad number and reports its field name, so the caller learns of one field
    // at a time.
    for (const auto& z : zahlen) {
        if (!zahl_gueltig(z.wert, satz_hoechstwert)) {
            fehler = TErgebnis::fehler(zeitgrund::zahl_ungueltig, {QString::fromLatin1(z.feld)});
            return false;
        }
    }
    return true;
}

// Checks a hand-entered shift in three steps: names, number ranges, then the order of the times.
// The first failure decides the reason that is returned.
bool schicht_gueltig(const TSchicht& s, TErgebnis& fehler)
{
    if (s.Nachname.trimmed().isEmpty() || s.Vorname.trimmed().isEmpty()) {
        fehler = TErgebnis::fehler(zeitgrund::name_leer);
        return false;
    }
    // The last member permits negative values. Pay can fall below zero when Manko exceeds wage and
    // bonus, and takings can when cancellations outweigh sales. Hours, rates and times cannot be
    // negative.
    const struct { const char* feld; double wert; double hoechst; bool negativ; } zahlen[] = {
        {"Stundenlohn", s.Stundenlohn, satz_hoechstwert, false},
        {"Bonus", s.Bonus, satz_hoechstwert, false},
        {"Manko", s.Manko, satz_hoechstwert, false},
        {"Stunden", s.Stunden, stunden_hoechstwert, false},
        {"Gehalt", s.Gehalt, betrag_hoechstwert, true},
        {"Gesamtumsatz", s.Gesamtumsatz, betrag_hoechstwert, true},
        {"Artikelumsatz", s.Artikelumsatz, betrag_hoechstwert, true},
        {"Anmeldung", s.Anmeldung, offene_stoppzeit, false},
        {"Abmeldung", s.Abmeldung, offene_stoppzeit, false}};
    for (const auto& z : zahlen) {
        if (!zahl_gueltig(z.wert, z.hoechst, z.negativ)) {
            fehler = TErgebnis::fehler(zeitgrund::zahl_ungueltig, {QString::fromLatin1(z.feld)});
            return false;
        }
    }
    // A shift needs a real start, as 0 is refused. The end is compared only for a closed shift and
    // may equal the start, which gives a shift of zero length.
    if (s.Anmeldung <= 0.0 || (s.Abgemeldet && s.Abmeldung < s.Anmeldung)) {
        fehler = TErgebnis::fehler(zeitgrund::zeit_ungueltig);
        return false;
    }
    return true;
}

} // namespace

double TSchicht::Gesamt_zu_Artikel() const
{
    return anteil(Artikelumsatz, Gesamtumsatz);
}

double TLohnsumme::Gesamt_zu_Artikel() const
{
    return anteil(Artikelumsatz, Gesamtumsatz);
}

// Times are day numbers with the time of day as the fraction, so a difference times 24 gives
// hours. From 45000.375 (09:00) to 45000.71875 (17:15) is 0.34375 days, or 8.25 hours.
double schichtstunden(double anmeldung, double abmeldung)
{
    return auf_cent_runden((abmeldung - anmeldung) * 24.0);
}

// Bonus and Manko are hourly rates like the wage, not fixed sums. With a wage of 12, a bonus of
// 1.5, a Manko of 0.5 and 8 hours the result is 13 * 8 = 104.
double schichtgehalt(double stundenlohn, double bonus, double manko, double stunden)
{
    return auf_cent_runden((bonus + stundenlohn - manko) * stunden);
}

// Formats decimal hours as hh:mm, so 5.75 becomes 05:45. Negative or non-finite input shows 00:00.
// Two digits are a minimum width, and 100 hours read 100:00.
QString dauer_text(double stunden)
{
    if (!std::isfinite(stunden) || stunden < 0.0)
        stunden = 0.0;
    const double ganze = std::floor(stunden);
    // a small allowance, so 5.75 h reads 45 minutes and not 44.99999
    const int minuten = std::min(59, int(std::floor((stunden - ganze) * 60.0 + 1e-6)));
    return QStringLiteral("%1:%2").arg(qint64(ganze), 2, 10, QLatin1Char('0')).arg(minuten, 2, 10, QLatin1Char('0'));
}

// The limits themselves are valid. With a maximum of 100, the value 100 passes, and -100 passes
// only if negative values are allowed. NaN and infinity are refused first.
bool zahl_gueltig(double wert, double hoechstwert, bool negativ_erlaubt)
{
    if (!std::isfinite(wert))
        return false;
    return wert <= hoechstwert && wert >= (negativ_erlaubt ? -hoechstwert : 0.0);
}

QList<TMitarbeiter> mitarbeiter_lesen(QSqlDatabase db)
{
    QList<TMitarbeiter> liste;
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Mitarbeiter ORDER BY Nachname || '  ' || Vorname")
                              .arg(mitarbeiterspalten),
                          db);
    ausfuehren(q);
    while (q.next())
        liste.append(mitarbeiter_aus(q));
    return liste;
}

QList<TMitarbeiter> angemeldete_mitarbeiter(QSqlDatabase db)
{
    QList<TMitarbeiter> liste;
    // EXISTS lists an employee once even if several shifts are open, where a join would repeat the
    // name. Someone with shifts but no row in Mitarbeiter does not appear.
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Mitarbeiter m WHERE EXISTS (SELECT 1 FROM "
                                         "MitarbeiterAbrechnung a WHERE a.Nachname = m.Nachname AND "
                                         "a.Vorname = m.Vorname AND a.Abgemeldet = :nein) "
                                         "ORDER BY Nachname || '  ' || Vorname")
                              .arg(mitarbeiterspalten),
                          db);
    q.bindValue(QStringLiteral(":nein"), false);
    ausfuehren(q);
    while (q.next())
        liste.append(mitarbeiter_aus(q));
    return liste;
}

TErgebnis nachricht_gelesen_setzen(const QString& nachname, const QString& vorname, bool gelesen, QSqlDatabase db)
{
    try {
        QSqlQuery q = abfrage(QStringLiteral("UPDATE Mitarbeiter SET Nachricht_gelesen = :gelesen "
                                             "WHERE Nachname = :nachname AND Vorname = :vorname"),
                              db);
        q.bindValue(QStringLiteral(":gelesen"), gelesen);
        q.bindValue(QStringLiteral(":nachname"), nachname);
        q.bindValue(QStringLiteral(":vorname"), vorname);
        ausfuehren(q);
        // No matching row means the name is unknown, since the statement itself succeeds without
        // changing anything.
        if (q.numRowsAffected() < 1)
            return TErgebnis::fehler(zeitgrund::kein_mitarbeiter);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Adds an employee when bisher is empty and otherwise changes the one stored under the names in
// bisher. Right, input and duplicate name are checked before anything is written.
TErgebnis mitarbeiter_speichern(const std::optional<TMitarbeiter>& bisher, const TMitarbeiter& eingabe,
                                QSqlDatabase db)
{
    if (!hat_recht(TRecht::Lohnkalkulation))
        return TErgebnis::fehler(zeitgrund::kein_recht);
    TMitarbeiter m = eingabe;
    // Trimming and cutting to 30 characters come before the checks, so the duplicate search uses
    // the very name that will be stored.
    m.Nachname = m.Nachname.trimmed().left(30);
    m.Vorname = m.Vorname.trimmed().left(30);
    TErgebnis fehler;
    if (!mitarbeiter_gueltig(m, fehler))
        return fehler;
    try {
        // A new employee counts as renamed, so the name is looked up then too. With an unchanged
        // name the search is skipped, because it would find the employee's own row and report a
        // duplicate.
        const bool umbenannt = !bisher || bisher->Nachname != m.Nachname || bisher->Vorname != m.Vorname;
        if (umbenannt && mitarbeiter_suchen(m.Nachname, m.Vorname, db))
            return TErgebnis::fehler(zeitgrund::name_doppelt, {m.anzeigename()});
        // Groups the employee row and the shifts, so that a rename is confirmed for both tables
        // together. Each return before bestaetigen() leaves the transaction unconfirmed.
        TTransaktion t(db);
        QSqlQuery q = abfrage(
            bisher ? QStringLiteral("UPDATE Mitarbeiter SET Nachname = :nachname, Vorname = :vorname, "
                                    "Stundenlohn = :lohn, Bonus = :bonus, Manko = :manko, Nachricht = :nachricht, "
                                    "Nachricht_gelesen = :gelesen WHERE Nachname = :altnach AND Vorname = :altvor")
                   : QStringLiteral("INSERT INTO Mitarbeiter (%1) VALUES (:nachname, :vorname, :lohn, :bonus, "
                                    ":manko, :nachricht, :gelesen)")
                         .arg(mitarbeiterspalten),
            db);
        q.bindValue(QStringLiteral(":nachname"), m.Nachname);
        q.bindValue(QStringLiteral(":vorname"), m.Vorname);
        q.bindValue(QStringLiteral(":lohn"), m.Stundenlohn);
        q.bindValue(QStringLiteral(":bonus"), m.Bonus);
        q.bindValue(QStringLiteral(":manko"), m.Manko);
        q.bindValue(QStringLiteral(":nachricht"), m.Nachricht);
        q.bindValue(QStringLiteral(":gelesen"), m.Nachricht_gelesen);
        // Only the UPDATE contains these two placeholders. They hold the old name, while :nachname
        // and :vorname carry the new one.
        if (bisher) {
            q.bindValue(QStringLiteral(":altnach"), bisher->Nachname);
            q.bindValue(QStringLiteral(":altvor"), bisher->Vorname);
        }
        ausfuehren(q);
        // The row named by bisher no longer exists, for example because it was deleted or renamed
        // after the caller read it.
        if (bisher && q.numRowsAffected() < 1)
            return TErgebnis::fehler(zeitgrund::nicht_gefunden);
        if (bisher && umbenannt) {
            // the shifts follow the renamed employee
            QSqlQuery s = abfrage(QStringLiteral("UPDATE MitarbeiterAbrechnung SET Nachname = :nachname, "
                                                 "Vorname = :vorname WHERE Nachname = :altnach AND Vorname = :altvor"),
                                  db);
            s.bindValue(QStringLiteral(":nachname"), m.Nachname);
            s.bindValue(QStringLiteral(":vorname"), m.Vorname);
            s.bindValue(QStringLiteral(":altnach"), bisher->Nachname);
            s.bindValue(QStringLiteral(":altvor"), bisher->Vorname);
            ausfuehren(s);
        }
        t.bestaetigen();
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Removes the employee only. Earlier shifts stay in MitarbeiterAbrechnung and still count in
// lohnsummen(), which does not read Mitarbeiter. An open shift blocks the deletion, and its start
// is handed back.
TErgebnis mitarbeiter_loeschen(const QString& nachname, const QString& vorname, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Lohnkalkulation))
        return TErgebnis::fehler(zeitgrund::kein_recht);
    try {
        // an employee still checked in could never check out again
        if (const auto offen = offene_schicht(nachname, vorname, db))
            return TErgebnis::fehler(zeitgrund::schon_angemeldet, {QString::number(offen->Anmeldung, 'g', 17)});
        QSqlQuery q = abfrage(
            QStringLiteral("DELETE FROM Mitarbeiter WHERE Nachname = :nachname AND Vorname = :vorname"), db);
        q.bindValue(QStringLiteral(":nachname"), nachname);
        q.bindValue(QStringLiteral(":vorname"), vorname);
        ausfuehren(q);
        if (q.numRowsAffected() < 1)
            return TErgebnis::fehler(zeitgrund::nicht_gefunden);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Opens a shift for an existing employee who has none open. If one is open, its start goes back as
// text with 17 significant digits, enough to restore the same double.
TErgebnis mitarbeiter_anmelden(const QString& nachname, const QString& vorname, bool nachricht, QSqlDatabase db)
{
    try {
        const auto m = mitarbeiter_suchen(nachname, vorname, db);
        if (!m)
            return TErgebnis::fehler(zeitgrund::kein_mitarbeiter);
        TTransaktion t(db);
        if (const auto offen = offene_schicht(nachname, vorname, db))
            return TErgebnis::fehler(zeitgrund::schon_angemeldet, {QString::number(offen->Anmeldung, 'g', 17)});
        // An open shift is marked by an end of 0 and Abgemeldet false. The three rates are copied
        // from the employee, so changing them later does not alter the pay for this shift.
        QSqlQuery q = abfrage(QStringLiteral("INSERT INTO MitarbeiterAbrechnung (Nachname, Vorname, Anmeldung, "
                                             "Abmeldung, Abgemeldet, Nachricht, Stundenlohn, Manko, Bonus) VALUES "
                                             "(:nachname, :vorname, :an, 0, :nein, :nachricht, :lohn, :manko, :bonus)"),
                              db);
        q.bindValue(QStringLiteral(":nachname"), m->Nachname);
        q.bindValue(QStringLiteral(":vorname"), m->Vorname);
        q.bindValue(QStringLiteral(":an"), jetzt_tageszahl());
        q.bindValue(QStringLiteral(":nein"), false);
        q.bindValue(QStringLiteral(":nachricht"), nachricht);
        q.bindValue(QStringLiteral(":lohn"), m->Stundenlohn);
        q.bindValue(QStringLiteral(":manko"), m->Manko);
        q.bindValue(QStringLiteral(":bonus"), m->Bonus);
        ausfuehren(q);
        t.bestaetigen();
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Closes the open shift and computes hours, pay and takings from its stored start and rates. The
// figures reach the caller through abmeldung, which may be null and is left untouched on failure.
TErgebnis mitarbeiter_abmelden(const QString& nachname, const QString& vorname, TAbmeldung* abmeldung,
                               QSqlDatabase db)
{
    try {
        // The clock is read once, so the hours, the range of the takings and the stored end all
        // use the same moment.
        const double t_ab = jetzt_tageszahl();
        TTransaktion t(db);
        const auto s = offene_schicht(nachname, vorname, db);
        if (!s)
            return TErgebnis::fehler(zeitgrund::keine_anmeldung);
        TAbmeldung a;
        a.Anmeldung = s->Anmeldung;
        a.Abmeldung = t_ab;
        // Pay is calculated from the rounded hours, so the stored Stunden and Gehalt agree with
        // each other.
        a.Stunden = schichtstunden(s->Anmeldung, t_ab);
        a.dauer = dauer_text(a.Stunden);
        a.Bonus = s->Bonus;
        a.Manko = s->Manko;
        a.Gehalt = schichtgehalt(s->Stundenlohn, s->Bonus, s->Manko, a.Stunden);

        // takings of the shift, cancellation rows (negative amounts) included
        QSqlQuery u = abfrage(QStringLiteral("SELECT COALESCE(SUM(Betrag), 0), COALESCE(SUM(DrinksundSnacks), 0) "
                                             "FROM Tischabrechnung WHERE Einschreibdatum >= :an "
                                             "AND Einschreibdatum <= :ab"),
                              db);
        u.bindValue(QStringLiteral(":an"), s->Anmeldung);
        u.bindValue(QStringLiteral(":ab"), t_ab);
        ausfuehren(u);
        // A SUM without GROUP BY always yields one row. COALESCE turns the NULL of an empty time
        // span into 0.
        u.next();
        const double tische = auf_cent_runden(u.value(0).toDouble());
        const double artikel = auf_cent_runden(u.value(1).toDouble());
        // The total contains the articles. With 80 for tables and 20 for articles the total is
        // 100, and Gesamt_zu_Artikel() returns 20 per cent.
        a.Gesamtumsatz = tische + artikel;
        a.Artikelumsatz = artikel;

        QSqlQuery q = abfrage(QStringLiteral("UPDATE MitarbeiterAbrechnung SET Abmeldung = :ab, Abgemeldet = :ja, "
                                             "Gesamtumsatz = :gesamt, Artikelumsatz = :artikel, Stunden = :stunden, "
                                             "Gehalt = :gehalt WHERE Nachname = :nachname AND Vorname = :vorname "
                                             "AND Anmeldung = :an"),
                              db);
        q.bindValue(QStringLiteral(":ab"), t_ab);
        q.bindValue(QStringLiteral(":ja"), true);
        q.bindValue(QStringLiteral(":gesamt"), a.Gesamtumsatz);
        q.bindValue(QStringLiteral(":artikel"), a.Artikelumsatz);
        q.bindValue(QStringLiteral(":stunden"), a.Stunden);
        q.bindValue(QStringLiteral(":gehalt"), a.Gehalt);
        q.bindValue(QStringLiteral(":nachname"), s->Nachname);
        q.bindValue(QStringLiteral(":vorname"), s->Vorname);
        // The start completes the key, so other shifts of the same name are left alone. It is the
        // value read from the row, bound back without any conversion.
        q.bindValue(QStringLiteral(":an"), s->Anmeldung);
        ausfuehren(q);
        t.bestaetigen();
        // Filled only after the transaction is confirmed, so the caller never sees figures that
        // were not stored.
        if (abmeldung)
            *abmeldung = a;
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Adds up closed shifts per employee. A shift belongs to the period in which it began, so one that
// starts on the last evening and ends the next morning counts in full.
QList<TLohnsumme> lohnsummen(const QDate& von, const QDate& bis, QSqlDatabase db)
{
    QList<TLohnsumme> liste;
    // Abmeldung > 1 leaves out rows that are flagged as checked out but hold no real end time,
    // such as 0.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Nachname, Vorname, SUM(Stunden), SUM(Gehalt), SUM(Gesamtumsatz), "
                                         "SUM(Artikelumsatz) FROM MitarbeiterAbrechnung WHERE Abgemeldet = :ja "
                                         "AND Abmeldung > 1 AND Anmeldung >= :von AND Anmeldung < :bis "
                                         "GROUP BY Nachname, Vorname ORDER BY Nachname, Vorname"),
                          db);
    zeitraum_binden(q, von, bis);
    ausfuehren(q);
    while (q.next()) {
        TLohnsumme s;
        s.Nachname = q.value(0).toString();
        s.Vorname = q.value(1).toString();
        s.Stunden = q.value(2).toDouble();
        s.Gehalt = q.value(3).toDouble();
        s.Gesamtumsatz = q.value(4).toDouble();
        s.Artikelumsatz = q.value(5).toDouble();
        liste.append(s);
    }
    return liste;
}

QList<TSchicht> schichten_im_zeitraum(const QString& nachname, const QString& vorname, const QDate& von,
                                      const QDate& bis, QSqlDatabase db)
{
    QList<TSchicht> liste;
    // Uses the same conditions as lohnsummen(), so the shifts listed for an employee are those
    // behind the sums for the same period. Here the latest start comes first.
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM MitarbeiterAbrechnung WHERE Nachname = :nachname AND "
                                         "Vorname = :vorname AND Abgemeldet = :ja AND Abmeldung > 1 AND "
                                         "Anmeldung >= :von AND Anmeldung < :bis ORDER BY Anmeldung DESC")
                              .arg(schichtspalten),
                          db);
    q.bindValue(QStringLiteral(":nachname"), nachname);
    q.bindValue(QStringLiteral(":vorname"), vorname);
    zeitraum_binden(q, von, bis);
    ausfuehren(q);
    while (q.next())
        liste.append(schicht_aus(q));
    return liste;
}

QList<TSchicht> alle_schichten(QSqlDatabase db)
{
    QList<TSchicht> liste;
    // Has no condition, so open shifts are included, with an end of 0. The names settle the order
    // of shifts that start at the same moment.
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT %1 FROM MitarbeiterAbrechnung ORDER BY Anmeldung DESC, Nachname, Vorname")
            .arg(schichtspalten),
        db);
    ausfuehren(q);
    while (q.next())
        liste.append(schicht_aus(q));
    return liste;
}

// Adds a shift when bisher is empty and otherwise replaces the one with that name and start.
// Stunden and Gehalt are stored as entered and not recalculated from the times, so the caller must
// supply matching values.
TErgebnis schicht_speichern(const std::optional<TSchichtschluessel>& bisher, const TSchicht& eingabe,
                            QSqlDatabase db)
{
    if (!hat_recht(TRecht::Lohnkalkulation))
        return TErgebnis::fehler(zeitgrund::kein_recht);
    TSchicht s = eingabe;
    s.Nachname = s.Nachname.trimmed().left(30);
    s.Vorname = s.Vorname.trimmed().left(30);
    TErgebnis fehler;
    if (!schicht_gueltig(s, fehler))
        return fehler;
    // Keeps the rule that an open shift has an end of 0, whatever the input held. This happens
    // after the checks, so the end must be within its range even for an open shift.
    if (!s.Abgemeldet)
        s.Abmeldung = 0.0;
    try {
        QSqlQuery q = abfrage(
            bisher ? QStringLiteral("UPDATE MitarbeiterAbrechnung SET Nachname = :nachname, Vorname = :vorname, "
                                    "Anmeldung = :an, Abmeldung = :ab, Abgemeldet = :abgemeldet, Nachricht = "
                                    ":nachricht, Stundenlohn = :lohn, Bonus = :bonus, Manko = :manko, Stunden = "
                                    ":stunden, Gehalt = :gehalt, Gesamtumsatz = :gesamt, Artikelumsatz = :artikel "
                                    "WHERE Nachname = :altnach AND Vorname = :altvor AND Anmeldung = :altan")
                   : QStringLiteral("INSERT INTO MitarbeiterAbrechnung (%1) VALUES (:nachname, :vorname, :an, :ab, "
                                    ":abgemeldet, :nachricht, :lohn, :bonus, :manko, :stunden, :gehalt, :gesamt, "
                                    ":artikel)")
                         .arg(schichtspalten),
            db);
        q.bindValue(QStringLiteral(":nachname"), s.Nachname);
        q.bindValue(QStringLiteral(":vorname"), s.Vorname);
        q.bindValue(QStringLiteral(":an"), s.Anmeldung);
        q.bindValue(QStringLiteral(":ab"), s.Abmeldung);
        q.bindValue(QStringLiteral(":abgemeldet"), s.Abgemeldet);
        q.bindValue(QStringLiteral(":nachricht"), s.Nachricht);
        q.bindValue(QStringLiteral(":lohn"), s.Stundenlohn);
        q.bindValue(QStringLiteral(":bonus"), s.Bonus);
        q.bindValue(QStringLiteral(":manko"), s.Manko);
        q.bindValue(QStringLiteral(":stunden"), s.Stunden);
        q.bindValue(QStringLiteral(":gehalt"), s.Gehalt);
        q.bindValue(QStringLiteral(":gesamt"), s.Gesamtumsatz);
        q.bindValue(QStringLiteral(":artikel"), s.Artikelumsatz);
        // The old key is needed because name and start may themselves be changed by this UPDATE.
        if (bisher) {
            q.bindValue(QStringLiteral(":altnach"), bisher->Nachname);
            q.bindValue(QStringLiteral(":altvor"), bisher->Vorname);
            q.bindValue(QStringLiteral(":altan"), bisher->Anmeldung);
        }
        ausfuehren(q);
        if (bisher && q.numRowsAffected() < 1)
            return TErgebnis::fehler(zeitgrund::nicht_gefunden);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

// Name and start together identify the shift. The start must be the exact stored double, as a
// value rebuilt from displayed text could miss the row and give nicht_gefunden.
TErgebnis schicht_loeschen(const TSchichtschluessel& s, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Lohnkalkulation))
        return TErgebnis::fehler(zeitgrund::kein_recht);
    try {
        QSqlQuery q = abfrage(QStringLiteral("DELETE FROM MitarbeiterAbrechnung WHERE Nachname = :nachname AND "
                                             "Vorname = :vorname AND Anmeldung = :an"),
                              db);
        q.bindValue(QStringLiteral(":nachname"), s.Nachname);
        q.bindValue(QStringLiteral(":vorname"), s.Vorname);
        q.bindValue(QStringLiteral(":an"), s.Anmeldung);
        ausfuehren(q);
        if (q.numRowsAffected() < 1)
            return TErgebnis::fehler(zeitgrund::nicht_gefunden);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}

TErgebnis schichten_loeschen_vor(const QDate& datum, QSqlDatabase db)
{
    if (!hat_recht(TRecht::Lohnkalkulation))
        return TErgebnis::fehler(zeitgrund::kein_recht);
    try {
        // Only the start decides. A shift that began before midnight is deleted even if it ended
        // on the given day, while one that starts exactly at midnight of that day stays.
        QSqlQuery q = abfrage(QStringLiteral("DELETE FROM MitarbeiterAbrechnung WHERE Anmeldung < :datum"), db);
        q.bindValue(QStringLiteral(":datum"), zu_tageszahl(datum));
        ausfuehren(q);
        // Reason 0 means success here, and this form is used because it can carry data: the number
        // of deleted shifts as text. Deleting none is a success as well, unlike in
        // schicht_loeschen().
        return TErgebnis::fehler(0, {QString::number(q.numRowsAffected())});
    } catch (const TDatenbankfehler& f) {
        return datenbankfehler(f);
    }
}
