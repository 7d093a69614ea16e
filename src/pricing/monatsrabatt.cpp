/*
 * Looks up a member's subscription and works out the monthly discount from the minutes recorded in
 * Monatsrabatt. monatsrabatt_eintragen adds the records, monatsrabatt_minuten sums them over 30
 * days, and monatsrabatt_stufe turns the sum into a percentage. The overview does the same sum for
 * many members in one query but shares monatsrabatt_stufe, so both ways apply the same thresholds.
 * Moments are day numbers with the time as fraction, so 30.0 means 30 full days.
 */
#include "pricing/monatsrabatt.h"
#include "pricing/tarife.h"

#include <QSqlQuery>
#include <algorithm>
#include <QVariant>

// An empty ABOaktiv reads as false, the same as a member who is not found.
bool abo_aktiv(QSqlDatabase db, int mitglied)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT ABOaktiv FROM Mitglieder WHERE Mitgliedsnummer = :pmitglied"), db);
    q.bindValue(QStringLiteral(":pmitglied"), mitglied);
    ausfuehren(q);
    return q.next() && q.value(0).toBool();
}

double abo_stundenpreis(QSqlDatabase db, int mitglied)
{
    QSqlQuery q =
        abfrage(QStringLiteral("SELECT ABOpreisprostunde FROM Mitglieder WHERE Mitgliedsnummer = :pmitglied"), db);
    q.bindValue(QStringLiteral(":pmitglied"), mitglied);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// SUM without matching records still returns one row holding NULL, which toInt() turns into 0.
// Both ends of the window count: with d = 45100.5 a stay recorded at exactly 45070.5 is included.
int monatsrabatt_minuten(QSqlDatabase db, int mitglied, double d)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT SUM(Spielzeit) FROM Monatsrabatt WHERE Mitglied = :pmitglied "
                                         "AND Spieldatum BETWEEN :pvon AND :pbis"),
                          db);
    q.bindValue(QStringLiteral(":pmitglied"), mitglied);
    q.bindValue(QStringLiteral(":pvon"), d - 30.0);
    q.bindValue(QStringLiteral(":pbis"), d);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// The member's flag is checked first, so the minutes are not summed for someone who takes no part.
double monatsrabatt_prozent(QSqlDatabase db, int mitglied, double d)
{
    QSqlQuery m =
        abfrage(QStringLiteral("SELECT Monatsrabattjanein FROM Mitglieder WHERE Mitgliedsnummer = :pmitglied"), db);
    m.bindValue(QStringLiteral(":pmitglied"), mitglied);
    ausfuehren(m);
    if (!m.next() || m.value(0).toString() != QStringLiteral("Ja"))
        return 0.0;

    const int minuten = monatsrabatt_minuten(db, mitglied, d);
    const auto satz = spielsatz_lesen(db);
    if (!satz)
        return 0.0;
    return monatsrabatt_stufe(*satz, minuten);
}

// Tested from the highest step down, so the first match wins. With thresholds of 10, 20 and 40
// hours, 1200 minutes are not above 20 * 60 and give Rabatt1, while 1201 give Rabatt2. A
// Stundensatz3 of 0 would give Rabatt3 from the first minute on.
double monatsrabatt_stufe(const TSpielsatz& satz, int minuten)
{
    // thresholds are whole hours, compared strictly
    if (satz.Stundensatz3 * 60 < minuten)
        return satz.Rabatt3;
    if (satz.Stundensatz2 * 60 < minuten)
        return satz.Rabatt2;
    if (satz.Stundensatz1 * 60 < minuten)
        return satz.Rabatt1;
    return 0.0;
}

// Adds a new record each time and merges nothing; several stays on one day are added up by the SUM
// when reading.
void monatsrabatt_eintragen(QSqlDatabase db, int mitglied, int minuten, double d)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Monatsrabatt (Spielzeit, Mitglied, Spieldatum) "
                                         "VALUES (:pspielzeit, :pmitglied, :pdatum)"),
                          db);
    q.bindValue(QStringLiteral(":pspielzeit"), minuten);
    q.bindValue(QStringLiteral(":pmitglied"), mitglied);
    q.bindValue(QStringLiteral(":pdatum"), d);
    ausfuehren(q);
}

void monatsrabatt_mitglied_loeschen(QSqlDatabase db, int mitglied)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Monatsrabatt WHERE Mitglied = :pmitglied"), db);
    q.bindValue(QStringLiteral(":pmitglied"), mitglied);
    ausfuehren(q);
}

std::vector<TMonatsrabattZeile> monatsrabatt_uebersicht(QSqlDatabase db, double seit,
                                                        TMonatsrabattSortierung sortierung, double jetzt)
{
    QString ordnung;
    // Members with equal hours or equal names are ordered further down to the member number, so
    // the list keeps a stable order.
    switch (sortierung) {
    case TMonatsrabattSortierung::mitgliedsnummer:
        ordnung = QStringLiteral("m.Mitgliedsnummer");
        break;
    case TMonatsrabattSortierung::spieldauer:
        ordnung = QStringLiteral("Stunden DESC, m.Nachname, m.Vorname, m.Mitgliedsnummer");
        break;
    case TMonatsrabattSortierung::nachname:
    default:
        ordnung = QStringLiteral("m.Nachname, m.Vorname, m.Mitgliedsnummer");
        break;
    }
    // The hours since `seit` and the minutes of the discount window come out of
    // one grouped query: asking per member cost three queries each. The order
    // clause is one of the fixed texts above.
    QSqlQuery q = abfrage(QStringLiteral("SELECT m.Mitgliedsnummer, m.Nachname, m.Vorname, m.Monatsrabattjanein, "
                                         "CAST(SUM(CASE WHEN r.Spieldatum >= :pseit1 THEN r.Spielzeit ELSE 0 END) "
                                         "AS FLOAT) / 60 AS Stunden, "
                                         "SUM(CASE WHEN r.Spieldatum BETWEEN :pvon AND :pbis THEN r.Spielzeit ELSE 0 END) "
                                         "FROM Monatsrabatt r, Mitglieder m "
                                         "WHERE r.Mitglied = m.Mitgliedsnummer AND r.Spieldatum >= :pab "
                                         "GROUP BY m.Mitgliedsnummer, m.Nachname, m.Vorname, m.Monatsrabattjanein "
                                         "HAVING SUM(CASE WHEN r.Spieldatum >= :pseit2 THEN 1 ELSE 0 END) > 0 "
                                         "ORDER BY %1")
                              .arg(ordnung),
                          db);
    // the discount always looks back 30 days from now, whatever the list's look-back
    const double von = jetzt - 30.0;
    // pseit1 and pseit2 carry the same moment, once for the sum of hours and once for the HAVING
    // test; they must stay equal.
    q.bindValue(QStringLiteral(":pseit1"), seit);
    q.bindValue(QStringLiteral(":pvon"), von);
    q.bindValue(QStringLiteral(":pbis"), jetzt);
    // Reading starts at the earlier of the two limits so that both sums find their records. With
    // jetzt = 45100 and seit = 45090 it starts at 45070; a member whose last record is from 45075
    // is read but dropped again by HAVING.
    q.bindValue(QStringLiteral(":pab"), std::min(seit, von));
    q.bindValue(QStringLiteral(":pseit2"), seit);
    q.setForwardOnly(true);
    ausfuehren(q);
    // Read once for all rows; without thresholds each member keeps a discount of 0.
    const std::optional<TSpielsatz> satz = spielsatz_lesen(db);
    std::vector<TMonatsrabattZeile> zeilen;
    while (q.next()) {
        TMonatsrabattZeile z;
        z.Mitgliedsnummer = q.value(0).toInt();
        z.Nachname = q.value(1).toString();
        z.Vorname = q.value(2).toString();
        // Column 4 holds hours since seit, where the CAST keeps the fraction: 90 minutes give 1.5.
        // Column 5, used below, holds whole minutes of the 30-day window.
        z.Spielzeit = q.value(4).toDouble();
        // only the exact text "Ja" enables the monthly discount
        if (satz && q.value(3).toString() == QStringLiteral("Ja"))
            z.Monatsrabatt = monatsrabatt_stufe(*satz, q.value(5).toInt());
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// Unlike monatsrabatt_minuten there is no upper limit on the date. The CAST avoids a whole-number
// division, so 45 minutes come back as 0.75 hours.
std::vector<TMonatsrabattDetail> monatsrabatt_details(QSqlDatabase db, int mitglied, double seit)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT CAST(Spielzeit AS FLOAT) / 60, Spieldatum FROM Monatsrabatt "
                                         "WHERE Mitglied = :pmitglied AND Spieldatum >= :pseit "
                                         "ORDER BY Spieldatum DESC"),
                          db);
    q.bindValue(QStringLiteral(":pmitglied"), mitglied);
    q.bindValue(QStringLiteral(":pseit"), seit);
    ausfuehren(q);
    std::vector<TMonatsrabattDetail> details;
    while (q.next())
        details.push_back({q.value(0).toDouble(), q.value(1).toDouble()});
    return details;
}
