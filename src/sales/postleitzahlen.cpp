/*
 * Keeps a tally of postcodes in the table Postleitzahlen, one row per postcode. Recording goes
 * through a single upsert, while the list and the edit function serve a view in which a row can be
 * renamed or its count corrected. Recording and editing clean the text alike, so both arrive at
 * the same key. Only the edit turns database errors into a TErgebnis.
 */
#include "sales/postleitzahlen.h"

#include <QSqlQuery>
#include <QVariant>

void postleitzahl_erfassen(const QString& text, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Postleitzahlen (Postleitzahl, Anzahl) VALUES (:pplz, 1) "
                                         "ON CONFLICT (Postleitzahl) DO UPDATE SET Anzahl = COALESCE(Anzahl, 0) + 1"),
                          db);
    // Trimming comes before the cut, so outer blanks do not use up the 100 characters, and " 80331
    // " raises the same row as "80331".
    q.bindValue(QStringLiteral(":pplz"), text.trimmed().left(100));
    ausfuehren(q);
}

QList<TPostleitzahl> postleitzahlen_lesen(QSqlDatabase db)
{
    QList<TPostleitzahl> liste;
    QSqlQuery q = abfrage(QStringLiteral("SELECT Postleitzahl, Anzahl FROM Postleitzahlen ORDER BY Postleitzahl"), db);
    ausfuehren(q);
    while (q.next())
        liste.append({q.value(0).toString(), q.value(1).toInt()});
    return liste;
}

TErgebnis postleitzahl_aendern(const QString& bisher, const TPostleitzahl& neu, QSqlDatabase db)
{
    if (neu.Anzahl < 0 || neu.Anzahl > 1000000000)
        return TErgebnis::fehler(1);
    const QString plz = neu.Postleitzahl.trimmed().left(100);
    try {
        // Skipped when only the count changes, as the row would otherwise find itself as a
        // duplicate.
        if (plz != bisher) {
            QSqlQuery da = abfrage(QStringLiteral("SELECT COUNT(*) FROM Postleitzahlen WHERE Postleitzahl = :plz"), db);
            da.bindValue(QStringLiteral(":plz"), plz);
            ausfuehren(da);
            if (da.next() && da.value(0).toInt() > 0)
                return TErgebnis::fehler(2, {plz});
        }
        QSqlQuery q = abfrage(QStringLiteral("UPDATE Postleitzahlen SET Postleitzahl = :plz, Anzahl = :anzahl "
                                             "WHERE Postleitzahl = :bisher"),
                              db);
        q.bindValue(QStringLiteral(":plz"), plz);
        q.bindValue(QStringLiteral(":anzahl"), neu.Anzahl);
        q.bindValue(QStringLiteral(":bisher"), bisher);
        ausfuehren(q);
        // An UPDATE that matches no row is no SQL error; only the row count shows it.
        if (q.numRowsAffected() < 1)
            return TErgebnis::fehler(3);
        return TErgebnis::erfolg();
    } catch (const TDatenbankfehler& f) {
        return TErgebnis::fehler(grund_datenbank, {f.text()});
    }
}
