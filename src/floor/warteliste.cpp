/*
 * Reads, writes and deletes the rows of the waiting list and matches them with inactive tables. A
 * row is known by its rowid, which travels in TWarteeintrag::id from reading to the later update
 * or delete. Saving and deleting report refused input or a vanished row as a TErgebnis and emit
 * warteliste_geaendert only after the statement has reached its row. The hand-over check compares
 * two values already read and needs no database.
 */
#include "floor/warteliste.h"
#include "core/benachrichtiger.h"
#include "core/uhr.h"
#include "floor/spieler.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// A waiting member must be able to play: a current member.
std::optional<TMitglied> mitglied_suchen(int nummer, QSqlDatabase db)
{
    return aktuelles_mitglied(nummer, jetzt_tageszahl(), db);
}
}

std::vector<TWarteeintrag> warteliste_lesen(QSqlDatabase db)
{
    // Entries with the same Zeit are ordered by rowid, so their sequence does not change from one
    // reading to the next.
    QSqlQuery q = abfrage(QStringLiteral("SELECT rowid, Tischbezeichnung, Mitglied, Name, Zeit FROM Warteliste "
                                         "ORDER BY Zeit, rowid"),
                          db);
    ausfuehren(q);
    std::vector<TWarteeintrag> liste;
    while (q.next()) {
        TWarteeintrag e;
        e.id = q.value(0).toLongLong();
        e.Tischbezeichnung = q.value(1).toString();
        // NULL means a guest here. Without the test toInt would turn it into 0, which the other
        // functions would look up as a member number.
        e.Mitglied = q.value(2).isNull() ? -1 : q.value(2).toInt();
        e.Name = q.value(3).toString();
        e.Zeit = q.value(4).toDouble();
        liste.push_back(e);
    }
    return liste;
}

std::vector<TFreierTisch> freie_tische_fuer_wartende(QSqlDatabase db)
{
    // Two people waiting for the same type join the same table twice; the grouping folds these
    // into one row. A wish without a matching Tischtyp gives no row. Aktiv NULL needs its own test
    // because NULL = 0 is not true.
    QSqlQuery q = abfrage(QStringLiteral(
                              "SELECT w.Tischbezeichnung, t.Tischnummer, t.Abrechnungsart "
                              "FROM Warteliste w JOIN Tischfarben f ON f.Tischtyp = w.Tischbezeichnung "
                              "JOIN Tische t ON t.TypNr = f.TypNr "
                              "WHERE t.Aktiv IS NULL OR t.Aktiv = 0 "
                              "GROUP BY w.Tischbezeichnung, t.Tischnummer, t.Abrechnungsart "
                              "ORDER BY w.Tischbezeichnung, t.Tischnummer"),
                          db);
    ausfuehren(q);
    std::vector<TFreierTisch> liste;
    while (q.next())
        liste.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()});
    return liste;
}

std::optional<QString> name_fuer_mitglied(int mitglied, int sprache, QSqlDatabase db)
{
    if (mitglied == -1)
        return std::nullopt;
    if (const std::optional<TMitglied> m = mitglied_suchen(mitglied, db))
        return m->Nachname;
    // An unknown number also gives a text, so a filled result does not prove that the member
    // exists.
    return sprache == 0 ? QStringLiteral("falsche Nummer!") : QStringLiteral("wrong number!");
}

TErgebnis warteeintrag_speichern(TWarteeintrag& eintrag, QSqlDatabase db)
{
    // Both checks run before any SQL, so a refused entry leaves the table and eintrag as they
    // were. They hold for updates too: an old entry is refused once its member is no longer
    // current.
    if (eintrag.Mitglied != -1 && !mitglied_suchen(eintrag.Mitglied, db))
        return TErgebnis::fehler(warteliste_mitglied_fehlt, {QString::number(eintrag.Mitglied)});
    // Exactly 60 characters still pass, 61 are refused.
    if (eintrag.Name.size() > warteliste_namenslaenge)
        return TErgebnis::fehler(warteliste_name_zu_lang);
    if (eintrag.id < 0) {
        QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Warteliste (Tischbezeichnung, Mitglied, Name, Zeit) "
                                             "VALUES (:pbezeichnung, :pmitglied, :pname, :pzeit)"),
                              db);
        q.bindValue(QStringLiteral(":pbezeichnung"), eintrag.Tischbezeichnung);
        q.bindValue(QStringLiteral(":pmitglied"), eintrag.Mitglied);
        q.bindValue(QStringLiteral(":pname"), eintrag.Name);
        q.bindValue(QStringLiteral(":pzeit"), eintrag.Zeit);
        ausfuehren(q);
        // With the id set, saving the same object again updates this row instead of appending a
        // second one.
        eintrag.id = q.lastInsertId().toLongLong();
    } else {
        QSqlQuery q = abfrage(QStringLiteral("UPDATE Warteliste SET Tischbezeichnung = :pbezeichnung, "
                                             "Mitglied = :pmitglied, Name = :pname, Zeit = :pzeit WHERE rowid = :pid"),
                              db);
        q.bindValue(QStringLiteral(":pbezeichnung"), eintrag.Tischbezeichnung);
        q.bindValue(QStringLiteral(":pmitglied"), eintrag.Mitglied);
        q.bindValue(QStringLiteral(":pname"), eintrag.Name);
        q.bindValue(QStringLiteral(":pzeit"), eintrag.Zeit);
        q.bindValue(QStringLiteral(":pid"), eintrag.id);
        ausfuehren(q);
        // A rowid matches one row at most, so another count means the row is gone. Returning here
        // also skips the notice, as nothing has changed.
        if (q.numRowsAffected() != 1)
            return TErgebnis::fehler(warteliste_eintrag_fehlt);
    }
    // the floor's notice depends on the list
    Q_EMIT benachrichtiger().warteliste_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis warteeintrag_loeschen(qint64 id, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Warteliste WHERE rowid = :pid"), db);
    q.bindValue(QStringLiteral(":pid"), id);
    ausfuehren(q);
    // Deleting the same id twice succeeds the first time and reports the missing entry the second
    // time.
    if (q.numRowsAffected() != 1)
        return TErgebnis::fehler(warteliste_eintrag_fehlt);
    Q_EMIT benachrichtiger().warteliste_geaendert();
    return TErgebnis::erfolg();
}

TErgebnis uebergabe_pruefen(const TWarteeintrag& eintrag, const TFreierTisch& tisch)
{
    // The comparison is exact, including upper and lower case.
    if (eintrag.Tischbezeichnung != tisch.Tischbezeichnung)
        return TErgebnis::fehler(warteliste_tischtyp_ungleich);
    return TErgebnis::erfolg();
}
