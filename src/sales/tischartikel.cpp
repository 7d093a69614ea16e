/*
 * Books articles to a table as quantities and works out what changed during one visit. Both
 * writers change a single row with one statement and then announce the table through
 * benachrichtiger(). bonstart_nehmen freezes the quantities of tab_lesen, and bestellbon_zeilen
 * later reads the tab again and subtracts that snapshot, so the snapshot has to be taken before
 * the changes that the receipt should show.
 */
#include "sales/tischartikel.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/benachrichtiger.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/uhr.h"

std::vector<TTabzeile> tab_lesen(int tisch, QSqlDatabase db)
{
    // The inner join leaves out positions whose article is missing from Artikeln. Rows with Menge
    // 0 are returned too, and bestellbon_zeilen relies on that.
    QSqlQuery q = abfrage(QStringLiteral("SELECT Artikelpositionen.Artikel, Artikelpositionen.Menge, "
                                         "Artikeln.Artikelgruppe, Artikeln.Artikelbezeichnung "
                                         "FROM Artikelpositionen, Artikeln "
                                         "WHERE Artikelpositionen.Artikel = Artikeln.Artikelnummer "
                                         "AND Tischnummer = :ptischnummer "
                                         "ORDER BY Artikeln.Artikelgruppe, Artikelpositionen.Artikel"),
                          db);
    q.bindValue(QStringLiteral(":ptischnummer"), tisch);
    ausfuehren(q);
    std::vector<TTabzeile> r;
    while (q.next()) {
        TTabzeile z;
        z.Artikel = q.value(0).toInt();
        z.Menge = q.value(1).toInt();
        z.Artikelgruppe = q.value(2).toInt();
        z.Artikelbezeichnung = q.value(3).toString();
        r.push_back(z);
    }
    return r;
}

void artikel_hinzufuegen(int tisch, int artikel, const QString& bezeichnung, QSqlDatabase db)
{
    // one statement: two taps can never make two rows of one article
    QSqlQuery q = abfrage(QStringLiteral("INSERT INTO Artikelpositionen (Tischnummer, Artikel, Bezeichnung, Menge) "
                                         "VALUES (:ptischnummer, :partikel, :pbezeichnung, 1) "
                                         "ON CONFLICT (Tischnummer, Artikel) DO UPDATE SET Menge = COALESCE(Menge, 0) + 1"),
                          db);
    q.bindValue(QStringLiteral(":ptischnummer"), tisch);
    q.bindValue(QStringLiteral(":partikel"), artikel);
    q.bindValue(QStringLiteral(":pbezeichnung"), bezeichnung.left(30));
    ausfuehren(q);
    Q_EMIT benachrichtiger().tisch_geaendert(tisch);
}

bool artikel_vermindern(int tisch, int artikel, const QString& fenster, const QString& aktion, QSqlDatabase db)
{
    // Kept outside the block because the query ends there, before the log entry is written.
    bool weniger = false;
    {
        QSqlQuery q = abfrage(QStringLiteral("UPDATE Artikelpositionen SET Menge = Menge - 1 "
                                             "WHERE Tischnummer = :ptischnummer AND Artikel = :partikel AND Menge > 0"),
                              db);
        q.bindValue(QStringLiteral(":ptischnummer"), tisch);
        q.bindValue(QStringLiteral(":partikel"), artikel);
        ausfuehren(q);
        // Menge > 0 in the WHERE clause means that 0 affected rows stands for a missing row or one
        // already at 0.
        weniger = q.numRowsAffected() > 0;
    }
    protokoll_schreiben(tisch, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(), aktion, db);
    if (weniger)
        Q_EMIT benachrichtiger().tisch_geaendert(tisch);
    return weniger;
}

TBonstart bonstart_nehmen(int tisch, QSqlDatabase db)
{
    TBonstart start;
    for (const TTabzeile& z : tab_lesen(tisch, db))
        start.insert(z.Artikel, z.Menge);
    return start;
}

std::vector<TBestellbonzeile> bestellbon_zeilen(int tisch, const TBonstart& start, QSqlDatabase db)
{
    std::vector<TBestellbonzeile> r;
    for (const TTabzeile& z : tab_lesen(tisch, db)) {
        const auto vorher = start.constFind(z.Artikel);
        // An article absent from the snapshot counts in full. With 2 at the start, 5 now gives 3
        // and 0 now gives -2; the row at 0 still exists because a decrease never deletes it.
        const int menge = vorher == start.constEnd() ? z.Menge : z.Menge - *vorher;
        if (menge == 0)
            continue;
        r.push_back({z.Artikelbezeichnung.left(30), menge, artikelpreis(z.Artikel, db)});
    }
    return r;
}
