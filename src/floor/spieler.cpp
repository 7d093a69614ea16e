/*
 * Seats, corrects and removes players in the database and looks up the table heads and members
 * needed for that. Guests and members both become a TNeueZeile and pass through spieler_anfuegen,
 * which writes the row and starts the table in one transaction. Only after that has succeeded is
 * the waiting entry dropped and the table display refreshed. The waiting entry travels through the
 * shared slot of wartelisten_uebergabe(), which has to be filled before the seating call and is
 * emptied by the first seating whose mode matches.
 */
#include "floor/spieler.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/datum.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"
#include "core/texte.h"
#include "core/uhr.h"

namespace {
const QString p_tisch = QStringLiteral(":ptisch");

// Reads by position, so the query must select exactly the columns of mitgliederspalten in that
// order.
TMitglied mitglied_aus(const QSqlQuery& q)
{
    TMitglied m;
    m.Mitgliedsnummer = q.value(0).toInt();
    m.Nachname = q.value(1).toString();
    m.Vorname = q.value(2).toString();
    m.Rabatt = q.value(3).toDouble();
    m.Bildpfad = q.value(4).toString();
    return m;
}

const QString mitgliederspalten = QStringLiteral("Mitgliedsnummer, Nachname, Vorname, Rabatt, Bildpfad");

struct TNeueZeile
{
    QString Name;
    double Prozente = 0.0;
    // -1 marks a guest; mitglied_hinzufuegen overwrites it with the member's number.
    int Mitgliedsnummer = -1;
};

TSpielerHinzugefuegt spieler_anfuegen(int tisch, const TNeueZeile& neu, double start, QSqlDatabase& db)
{
    TSpielerHinzugefuegt r;
    // A player row on a table that cannot start would be seen by nobody:
    // the row and the start stand or fall together.
    TTransaktion transaktion(db);
    TSpielerzeile zeile;
    zeile.Tisch = tisch;
    zeile.Name = neu.Name;
    zeile.Mitgliedsnummer = neu.Mitgliedsnummer;
    zeile.Urstartzeit = start;
    zeile.Startzeit = start;
    zeile.Prozente = neu.Prozente;
    r.Spieler = spielerzeile_anfuegen(zeile, db);
    r.aktivierung = tisch_aktivieren(tisch, start, db);
    if (r.aktivierung == TAktivierung::tisch_fehlt) {
        // The row just appended vanishes with the transaction, so its number must not reach the
        // caller.
        r.Spieler = 0;
        return r; // rolled back
    }
    transaktion.bestaetigen();
    r.hinzugefuegt = true;
    return r;
}

// Acts only when the window was opened in the mode belonging to this kind of player: seating a
// member in mode 0, or anyone in mode 2 or 3, leaves the list alone.
void wartenden_entfernen(int modus, int modus_des_eintrags, QSqlDatabase& db)
{
    if (modus != modus_des_eintrags)
        return;
    std::optional<TWartelistenplatz>& platz = wartelisten_uebergabe();
    if (!platz)
        return;
    // The entry goes once; a second player added in the same opening must not
    // take the next waiting person off the list.
    const TWartelistenplatz eintrag = *platz;
    // Emptied before the delete, so the slot counts as used even when no matching row is found.
    platz.reset();
    wartelisteneintrag_loeschen(eintrag, db);
}
}

// The inner join on TypNr gives no row when either the table or its type is missing, so both cases
// end as nullopt.
std::optional<TTischkopf> tischkopf_lesen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Tischfarben.Tischtyp, Tische.Startzeit FROM Tischfarben, Tische "
                                         "WHERE Tische.Tischnummer = :ptischnummer AND Tische.TypNr = Tischfarben.TypNr"),
                          db);
    q.bindValue(QStringLiteral(":ptischnummer"), tisch);
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    TTischkopf k;
    k.Tischnummer = tisch;
    k.Tischtyp = q.value(0).toString();
    k.Startzeit = q.value(1).toDouble();
    return k;
}

std::vector<TMitglied> aktuelle_mitglieder(double heute, TMitgliederordnung ordnung, QSqlDatabase db)
{
    // The member number as second key gives members with the same surname a fixed order.
    const QString nach = ordnung == TMitgliederordnung::mitgliedsnummer ? QStringLiteral("Mitgliedsnummer")
                                                                        : QStringLiteral("Nachname, Mitgliedsnummer");
    QSqlQuery q = abfrage(
        QStringLiteral("SELECT %1 FROM Mitglieder WHERE Austritt > :pdatum ORDER BY %2").arg(mitgliederspalten, nach),
        db);
    // Cuts off the time of day: for 45000.6 the limit is 45000, so an Austritt of 45000 is out and
    // 45001 is in.
    q.bindValue(QStringLiteral(":pdatum"), std::floor(heute));
    ausfuehren(q);
    std::vector<TMitglied> mitglieder;
    while (q.next())
        mitglieder.push_back(mitglied_aus(q));
    return mitglieder;
}

std::optional<TMitglied> aktuelles_mitglied(int mitgliedsnummer, double heute, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT %1 FROM Mitglieder WHERE Mitgliedsnummer = :pnummer "
                                         "AND Austritt > :pdatum")
                              .arg(mitgliederspalten),
                          db);
    q.bindValue(QStringLiteral(":pnummer"), mitgliedsnummer);
    q.bindValue(QStringLiteral(":pdatum"), std::floor(heute));
    ausfuehren(q);
    if (!q.next())
        return std::nullopt;
    return mitglied_aus(q);
}

double moment_aus(double datum, double zeit)
{
    // Takes the day from one value and the fraction from the other: datum 45000.9 and zeit 12.25
    // give 45000.25.
    return std::floor(datum) + (zeit - std::floor(zeit));
}

std::optional<TWartelistenplatz>& wartelisten_uebergabe()
{
    static std::optional<TWartelistenplatz> platz;
    // Registers the reset once, at the first call; before that the slot cannot have been filled.
    static const bool angemeldet = (ruecksetzer_anmelden([] { platz.reset(); }), true);
    Q_UNUSED(angemeldet);
    return platz;
}

bool wartelisteneintrag_loeschen(const TWartelistenplatz& platz, QSqlDatabase db)
{
    // Everything, including preparing the query, stays inside the try, so a database error comes
    // back as false just like a row not found.
    try {
        // Warteliste has no key: the row is found by all its fields, and one
        // of several equal rows goes.
        QSqlQuery q = abfrage(QStringLiteral(
                                  "DELETE FROM Warteliste WHERE rowid = (SELECT rowid FROM Warteliste "
                                  "WHERE Tischbezeichnung IS :pbezeichnung AND Mitglied IS :pmitglied "
                                  "AND Name IS :pname AND Zeit IS :pzeit LIMIT 1)"),
                              db);
        q.bindValue(QStringLiteral(":pbezeichnung"), platz.Tischbezeichnung);
        q.bindValue(QStringLiteral(":pmitglied"), platz.Mitglied);
        q.bindValue(QStringLiteral(":pname"), platz.Name);
        q.bindValue(QStringLiteral(":pzeit"), platz.Zeit);
        ausfuehren(q);
        return q.numRowsAffected() > 0;
    } catch (...) {
        return false;
    }
}

TSpielerHinzugefuegt gast_hinzufuegen(int tisch, const QString& name, int prozente, double start, int modus,
                                      QSqlDatabase db)
{
    TNeueZeile neu;
    neu.Name = name;
    // Keeps the percentage within 0 to 100, so 130 is stored as 100 and -5 as 0.
    neu.Prozente = std::clamp(prozente, 0, 100);
    const TSpielerHinzugefuegt r = spieler_anfuegen(tisch, neu, start, db);
    if (r.hinzugefuegt) {
        // The seating is already committed here, so a waiting entry that cannot be deleted does
        // not undo it.
        wartenden_entfernen(modus, aufrufmodus::wartender_gast, db);
        tischanzeige_aktualisieren(tisch);
    }
    return r;
}

TSpielerHinzugefuegt mitglied_hinzufuegen(int tisch, const TMitglied& mitglied, double start, int modus,
                                          QSqlDatabase db)
{
    TNeueZeile neu;
    neu.Name = mitglied.Nachname;
    // Rabatt is taken over as stored, fractions included, without the limiting applied to a
    // guest's percentage.
    neu.Prozente = mitglied.Rabatt;
    neu.Mitgliedsnummer = mitglied.Mitgliedsnummer;
    const TSpielerHinzugefuegt r = spieler_anfuegen(tisch, neu, start, db);
    if (r.hinzugefuegt) {
        wartenden_entfernen(modus, aufrufmodus::wartendes_mitglied, db);
        tischanzeige_aktualisieren(tisch);
    }
    return r;
}

TErgebnis spielerzeile_korrigieren(int tisch, int spieler, const TSpielerkorrektur& werte, QSqlDatabase db)
{
    TSpieleraenderung a;
    a.Name = werte.Name;
    a.Startzeit = werte.Startzeit;
    a.Prozente = werte.Prozente;
    a.Stopzeit = werte.Stopzeit;
    const TErgebnis e = spielerzeile_aendern(tisch, spieler, a, db);
    // A refused correction leaves the display untouched, and the caller gets the reason in e.
    if (e)
        tischanzeige_aktualisieren(tisch);
    return e;
}

QString spieler_entfernt_aktion(int sprache)
{
    if (sprache == 0)
        return QStringLiteral("Spieler wurde entfernt");
    return gemeinsame_woerter().cancel + QLatin1Char(' ') + gemeinsame_woerter().player;
}

TEntfernen spieler_entfernen(int tisch, int spieler, const QString& fenster, int sprache, QSqlDatabase db)
{
    // Declared outside the block because the result is still needed after the transaction object
    // has gone.
    bool frei = false;
    {
        TTransaktion transaktion(db);
        if (!offene_spielerzeile_loeschen(tisch, spieler, db))
            return TEntfernen::nicht_gefunden;
        // Has to follow the delete within the same transaction, since the removed row would
        // otherwise still count as an open one and keep the table occupied.
        frei = tisch_freigeben_wenn_leer(tisch, db);
        transaktion.bestaetigen();
    }
    // Logged only once the removal is committed, so the log does not name a removal that was
    // rolled back.
    protokoll_schreiben(tisch, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(),
                        spieler_entfernt_aktion(sprache), db);
    tischanzeige_aktualisieren(tisch);
    return frei ? TEntfernen::entfernt_tisch_frei : TEntfernen::entfernt;
}
