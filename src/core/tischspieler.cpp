/*
 * Reads and changes the player rows of the tables (Tischspieler) and the rental state of the
 * tables themselves (Tische). A row is open while its Kategorie is offen, and its player is
 * playing while the Stopzeit also equals offene_stoppzeit; an open row with an earlier stop is
 * stopped but not yet closed. Rows are appended as open, marked with Abrechnen, then stopped and
 * closed, in one step or in two. A table is set free once it has no open row left. Most statements
 * pass through tischabfrage, which binds the shared values, and whole rows come back through
 * spielerzeile_aus.
 */
#include "core/tischspieler.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "core/zeitgrenzen.h"

namespace {
// tischabfrage searches the statement text for some of these names, so a statement has to spell
// them exactly like this.
const QString p_tisch = QStringLiteral(":ptisch");
const QString p_spieler = QStringLiteral(":pspieler");
const QString p_offen = QStringLiteral(":poffen");
const QString p_kategorie = QStringLiteral(":pkategorie");
constexpr int offen = int(TKategorie::offen);
constexpr int geschlossen = int(TKategorie::geschlossen);

// A statement about one table; binds the table, the open stop and the open
// Kategorie where the statement names them.
QSqlQuery tischabfrage(const QString& sql, int tisch, QSqlDatabase& db)
{
    // The table is bound in each case, so the statement must name :ptisch; queries across tables
    // use abfrage directly. Further placeholders are left for the caller to bind before the query
    // runs.
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(p_tisch, tisch);
    if (sql.contains(p_offen))
        q.bindValue(p_offen, offene_stoppzeit);
    if (sql.contains(p_kategorie))
        q.bindValue(p_kategorie, offen);
    return q;
}

// Runs the query itself, so all values must be bound before. The rows keep the order the statement
// gives them.
std::vector<TSpielerzeile> zeilen(QSqlQuery& q)
{
    ausfuehren(q);
    std::vector<TSpielerzeile> r;
    while (q.next())
        r.push_back(spielerzeile_aus(q));
    return r;
}

bool gibt_es(const QString& sql, int tisch, QSqlDatabase& db)
{
    QSqlQuery q = tischabfrage(sql, tisch, db);
    ausfuehren(q);
    return q.next();
}

int geaendert(QSqlQuery& q)
{
    // The driver may report -1 when it does not know the number, so callers compare with "> 0" or
    // "< 1" instead of testing for 0.
    ausfuehren(q);
    return q.numRowsAffected();
}

bool mitglied_vorhanden(int nummer, QSqlDatabase& db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT 1 FROM Mitglieder WHERE Mitgliedsnummer = :pnummer"), db);
    q.bindValue(QStringLiteral(":pnummer"), nummer);
    ausfuehren(q);
    return q.next();
}
}

// spielerzeile_aus reads these columns by position, so a change of order or a new column must be
// made in both places.
const QString spielerspalten = QStringLiteral(
    "Tisch, Spieler, Name, Mitgliedsnummer, Urstartzeit, Startzeit, Stopzeit, Prozente, Kategorie, Abrechnen, "
    "Betrag, Uebertrag, Laufzeituebertrag");

TSpielerzeile spielerzeile_aus(const QSqlQuery& q)
{
    TSpielerzeile z;
    z.Tisch = q.value(0).toInt();
    z.Spieler = q.value(1).toInt();
    z.Name = q.value(2).toString();
    // A null would read as 0 and look like a member number; -1 stands for no member. In the other
    // columns a null simply becomes 0, false or an empty text.
    z.Mitgliedsnummer = q.value(3).isNull() ? -1 : q.value(3).toInt();
    z.Urstartzeit = q.value(4).toDouble();
    z.Startzeit = q.value(5).toDouble();
    z.Stopzeit = q.value(6).toDouble();
    z.Prozente = q.value(7).toDouble();
    z.Kategorie = q.value(8).toInt();
    z.Abrechnen = q.value(9).toBool();
    z.Betrag = q.value(10).toDouble();
    z.Uebertrag = q.value(11).toDouble();
    z.Laufzeituebertrag = q.value(12).toInt();
    return z;
}

namespace {
// The table's player rows meeting a condition (on top of the table), by player.
std::vector<TSpielerzeile> spielerzeilen_mit(const QString& bedingung, int tisch, QSqlDatabase& db,
                                             std::optional<int> spieler = std::nullopt)
{
    // The condition becomes part of the SQL text, so it has to be a fixed fragment that begins
    // with " AND" and names its values as placeholders. A condition with :pspieler needs the
    // argument spieler, because tischabfrage does not bind that one.
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT %1 FROM Tischspieler WHERE Tisch = :ptisch%2 ORDER BY Spieler")
                                   .arg(spielerspalten, bedingung),
                               tisch, db);
    if (spieler)
        q.bindValue(p_spieler, *spieler);
    return zeilen(q);
}
}

// Finds the row whether it is open or closed; callers that need an open one check that themselves,
// as spielerzeile_aendern does.
std::optional<TSpielerzeile> spielerzeile_lesen(QSqlDatabase db, int tisch, int spieler)
{
    const std::vector<TSpielerzeile> r = spielerzeilen_mit(QStringLiteral(" AND Spieler = :pspieler"), tisch, db, spieler);
    if (r.empty())
        return std::nullopt;
    return r.front();
}

std::vector<TSpielerzeile> spielerzeilen_lesen(QSqlDatabase db, int tisch)
{
    return spielerzeilen_mit(QString(), tisch, db);
}

// Includes players who have stopped but are not yet closed; spielende_spielerzeilen leaves those
// out.
std::vector<TSpielerzeile> offene_spielerzeilen(int tisch, QSqlDatabase db)
{
    return spielerzeilen_mit(QStringLiteral(" AND Kategorie = :pkategorie"), tisch, db);
}

// Compares a floating point column for equality. This works because a playing row carries exactly
// offene_stoppzeit; a value merely close to it would count as stopped or not be found.
std::vector<TSpielerzeile> spielende_spielerzeilen(int tisch, QSqlDatabase db)
{
    return spielerzeilen_mit(QStringLiteral(" AND Kategorie = :pkategorie AND Stopzeit = :poffen"), tisch, db);
}

std::vector<TSpielerzeile> gewaehlte_spielende_spielerzeilen(int tisch, QSqlDatabase db)
{
    return spielerzeilen_mit(QStringLiteral(" AND Kategorie = :pkategorie AND Stopzeit = :poffen AND Abrechnen = 1"),
                             tisch, db);
}

int anzahl_aktive_spieler(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT COUNT(*) FROM Tischspieler WHERE Tisch = :ptisch "
                                              "AND Stopzeit = :poffen AND Kategorie = :pkategorie"),
                               tisch, db);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// Asks for one row instead of counting them all, as the answer is known with the first match.
bool hat_aktive_spieler(int tisch, QSqlDatabase db)
{
    return gibt_es(QStringLiteral("SELECT 1 FROM Tischspieler WHERE Tisch = :ptisch "
                                  "AND Stopzeit = :poffen AND Kategorie = :pkategorie LIMIT 1"),
                   tisch, db);
}

// Relies on offene_stoppzeit being greater than any real stop time. A player who stopped stays in
// this group until the row is closed or deleted.
bool hat_gestoppte_spieler(int tisch, QSqlDatabase db)
{
    return gibt_es(QStringLiteral("SELECT 1 FROM Tischspieler WHERE Tisch = :ptisch "
                                  "AND Stopzeit < :poffen AND Kategorie = :pkategorie LIMIT 1"),
                   tisch, db);
}

bool hat_offene_spieler(int tisch, QSqlDatabase db)
{
    return gibt_es(QStringLiteral("SELECT 1 FROM Tischspieler WHERE Tisch = :ptisch AND Kategorie = :pkategorie "
                                  "LIMIT 1"),
                   tisch, db);
}

std::vector<int> tische_mit_aktiven_spielern(QSqlDatabase db)
{
    // There is no :ptisch here, so the two shared values are bound by hand instead of by
    // tischabfrage.
    QSqlQuery q = abfrage(QStringLiteral("SELECT DISTINCT Tisch FROM Tischspieler WHERE Stopzeit = :poffen "
                                         "AND Kategorie = :pkategorie ORDER BY Tisch"),
                          db);
    q.bindValue(p_offen, offene_stoppzeit);
    q.bindValue(p_kategorie, offen);
    ausfuehren(q);
    std::vector<int> r;
    while (q.next())
        r.push_back(q.value(0).toInt());
    return r;
}

// MAX over no rows still returns one row holding null, which reads as 0, so the first player of a
// table gets number 1. Closed rows count too: with players 1 and 3 the highest is 3, and the next
// becomes 4.
int hoechster_spieler(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT MAX(Spieler) FROM Tischspieler WHERE Tisch = :ptisch"), tisch, db);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}

namespace {
// Both ends belong to the playing time. If one player has 10 to 12 and another 12 to 15, the count
// is 1 at 11, 2 at exactly 12 and 1 at 13. Kategorie is not asked, so closed players still count
// for the time they played, and players without a stop count from their start onwards.
const QString anzahl_sql = QStringLiteral("SELECT COUNT(*) FROM Tischspieler "
                                          "WHERE Tisch = :ptisch AND Startzeit <= :pzeit1 AND Stopzeit >= :pzeit2");

int anzahl_zaehlen(QSqlQuery& q, double t)
{
    q.bindValue(QStringLiteral(":pzeit1"), t);
    q.bindValue(QStringLiteral(":pzeit2"), t);
    ausfuehren(q);
    return q.next() ? q.value(0).toInt() : 0;
}
}

int spieleranzahl(QSqlDatabase db, int tisch, double t)
{
    QSqlQuery q = tischabfrage(anzahl_sql, tisch, db);
    return anzahl_zaehlen(q, t);
}

// Keeps the query between calls, so that many moments of one table can be counted without building
// the statement anew.
struct TSpieleranzahlAbfrage::TDaten
{
    QSqlQuery q;
};

// The table is bound here once and stays bound; anzahl replaces just the two times before each
// run.
TSpieleranzahlAbfrage::TSpieleranzahlAbfrage(QSqlDatabase db, int tisch)
    : m_d(new TDaten{tischabfrage(anzahl_sql, tisch, db)})
{
}

TSpieleranzahlAbfrage::~TSpieleranzahlAbfrage()
{
    // The object owns its query, which ends here; it should be gone before the database connection
    // is removed.
    delete m_d;
}

int TSpieleranzahlAbfrage::anzahl(double t)
{
    return anzahl_zaehlen(m_d->q, t);
}

std::vector<std::pair<double, double>> spielzeiten_lesen(QSqlDatabase db, int tisch)
{
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT Startzeit, Stopzeit FROM Tischspieler WHERE Tisch = :ptisch"),
                               tisch, db);
    // Has to be set before the query runs. The rows are read once from front to back, so the
    // driver need not keep earlier ones.
    q.setForwardOnly(true);
    ausfuehren(q);
    std::vector<std::pair<double, double>> r;
    while (q.next()) {
        // A null would read as 0 and turn into a playing time that begins or ends at zero, so such
        // rows are left out. The list has no fixed order, as the statement does not sort.
        if (q.value(0).isNull() || q.value(1).isNull())
            continue;
        r.emplace_back(q.value(0).toDouble(), q.value(1).toDouble());
    }
    return r;
}

// Looks at all tables. A member who has stopped but whose row is still open counts as playing
// here, unlike in hat_aktive_spieler.
bool mitglied_spielt(int mitgliedsnummer, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT 1 FROM Tischspieler WHERE Mitgliedsnummer = :pnummer "
                                         "AND Kategorie = :pkategorie LIMIT 1"),
                          db);
    q.bindValue(QStringLiteral(":pnummer"), mitgliedsnummer);
    q.bindValue(p_kategorie, offen);
    ausfuehren(q);
    return q.next();
}

// Closed rows count as well, so this can be true for a member for whom mitglied_spielt is false.
bool mitglied_hat_spielerzeilen(int mitgliedsnummer, QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT 1 FROM Tischspieler WHERE Mitgliedsnummer = :pnummer LIMIT 1"), db);
    q.bindValue(QStringLiteral(":pnummer"), mitgliedsnummer);
    ausfuehren(q);
    return q.next();
}

// The values of Spieler, Kategorie, Abrechnen and Betrag in neu are ignored: the row gets the next
// free number above the highest, is open and not chosen, and has the amount 0. The number given is
// returned, since the caller needs it to address the row.
int spielerzeile_anfuegen(const TSpielerzeile& neu, QSqlDatabase db)
{
    const int nummer = hoechster_spieler(neu.Tisch, db) + 1;
    QSqlQuery q = tischabfrage(QStringLiteral("INSERT INTO Tischspieler (Tisch, Spieler, Name, Mitgliedsnummer, "
                                              "Urstartzeit, Startzeit, Stopzeit, Prozente, Kategorie, Abrechnen, "
                                              "Betrag, Uebertrag, Laufzeituebertrag) VALUES (:ptisch, :pspieler, "
                                              ":pname, :pmitglied, :purstart, :pstart, :pstop, :pprozente, "
                                              ":pkategorie, 0, 0, :puebertrag, :plaufzeit)"),
                               neu.Tisch, db);
    q.bindValue(p_spieler, nummer);
    q.bindValue(QStringLiteral(":pname"), neu.Name);
    q.bindValue(QStringLiteral(":pmitglied"), neu.Mitgliedsnummer);
    q.bindValue(QStringLiteral(":purstart"), neu.Urstartzeit);
    q.bindValue(QStringLiteral(":pstart"), neu.Startzeit);
    q.bindValue(QStringLiteral(":pstop"), neu.Stopzeit);
    q.bindValue(QStringLiteral(":pprozente"), neu.Prozente);
    q.bindValue(QStringLiteral(":puebertrag"), neu.Uebertrag);
    q.bindValue(QStringLiteral(":plaufzeit"), neu.Laufzeituebertrag);
    ausfuehren(q);
    return nummer;
}

void spieler_abrechnen_setzen(int tisch, int spieler, bool abrechnen, QSqlDatabase db)
{
    // The condition on Kategorie keeps closed rows as they are; for a closed or unknown player
    // nothing happens.
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Abrechnen = :pabrechnen "
                                              "WHERE Tisch = :ptisch AND Spieler = :pspieler AND Kategorie = :pkategorie"),
                               tisch, db);
    q.bindValue(QStringLiteral(":pabrechnen"), abrechnen);
    q.bindValue(p_spieler, spieler);
    ausfuehren(q);
}

// Reaches stopped players too, as long as their rows are open.
void offene_abrechnen_setzen(int tisch, bool abrechnen, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Abrechnen = :pabrechnen "
                                              "WHERE Tisch = :ptisch AND Kategorie = :pkategorie"),
                               tisch, db);
    q.bindValue(QStringLiteral(":pabrechnen"), abrechnen);
    ausfuehren(q);
}

// Chooses the playing ones without clearing the others: a stopped player chosen before stays
// chosen. To have the playing ones alone, offene_abrechnen_setzen with false has to come first.
void spielende_abrechnen_waehlen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Abrechnen = 1 WHERE Tisch = :ptisch "
                                              "AND Kategorie = :pkategorie AND Stopzeit = :poffen"),
                               tisch, db);
    ausfuehren(q);
}

TErgebnis spielerzeile_aendern(int tisch, int spieler, const TSpieleraenderung& a, QSqlDatabase db, double jetzt)
{
    const std::optional<TSpielerzeile> alt = spielerzeile_lesen(db, tisch, spieler);
    if (!alt || !alt->offen())
        return TErgebnis::fehler(tischspieler::nicht_offen);
    // The changes are gathered in a copy and checked there. Nothing is written before all checks
    // have passed, so a refused change leaves the whole row as it was.
    TSpielerzeile z = *alt;
    // Cut to 30 characters without an error. The name is set first, so the messages about the
    // times below already show the new one.
    if (a.Name)
        z.Name = a.Name->left(30);
    if (a.Startzeit)
        z.Startzeit = *a.Startzeit;
    if (a.Stopzeit)
        z.Stopzeit = *a.Stopzeit;
    // The pair is checked even if only one time changes: with a start of 5, a new stop of 4 is
    // refused, while 5 is accepted. The comparisons are negated so that NaN, for which each
    // comparison is false, is refused as well. Without a new time the check is skipped, and a name
    // can be changed whatever times the row holds.
    if (a.Startzeit || a.Stopzeit) {
        // a stop before the start would bill nothing and drop the player from the counts
        if (!(z.Startzeit > 0) || !(z.Stopzeit >= z.Startzeit))
            return TErgebnis::fehler(zeitgrenzen::stop_vor_start, {z.Name, zeitgrenzen::zeit_text(z.Startzeit)});
        if (const TErgebnis e = zeitgrenzen::spielerzeiten_pruefen(z.Name, z.Startzeit, z.Stopzeit, jetzt); !e)
            return e;
    }
    if (a.Prozente) {
        // 0 and 100 are both allowed. NaN would pass the two comparisons, hence the separate test
        // for a finite number.
        if (!std::isfinite(*a.Prozente) || *a.Prozente < 0 || *a.Prozente > 100)
            return TErgebnis::fehler(tischspieler::prozente_ungueltig, {QString::number(*a.Prozente)});
        z.Prozente = *a.Prozente;
    }
    if (a.Mitgliedsnummer) {
        // -1 takes the member off the player and needs no lookup; 0 and above must exist in
        // Mitglieder.
        const int nr = *a.Mitgliedsnummer;
        if (nr < -1)
            return TErgebnis::fehler(tischspieler::mitglied_ungueltig, {QString::number(nr)});
        // a number nobody has would bill the player as a member that does not exist
        if (nr != -1 && !mitglied_vorhanden(nr, db))
            return TErgebnis::fehler(tischspieler::mitglied_fehlt, {QString::number(nr)});
        z.Mitgliedsnummer = nr;
    }
    // Asks for the open Kategorie once more, so a row closed or deleted since it was read is not
    // changed and is reported as nicht_offen.
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Name = :pname, Startzeit = :pstart, "
                                              "Stopzeit = :pstop, Prozente = :pprozente, Mitgliedsnummer = :pmitglied "
                                              "WHERE Tisch = :ptisch AND Spieler = :pspieler AND Kategorie = :pkategorie"),
                               tisch, db);
    q.bindValue(QStringLiteral(":pname"), z.Name);
    q.bindValue(QStringLiteral(":pstart"), z.Startzeit);
    q.bindValue(QStringLiteral(":pstop"), z.Stopzeit);
    q.bindValue(QStringLiteral(":pprozente"), z.Prozente);
    q.bindValue(QStringLiteral(":pmitglied"), z.Mitgliedsnummer);
    q.bindValue(p_spieler, spieler);
    if (geaendert(q) < 1)
        return TErgebnis::fehler(tischspieler::nicht_offen);
    return TErgebnis::erfolg();
}

// False means there was no open row of that number; a closed one is kept.
bool offene_spielerzeile_loeschen(int tisch, int spieler, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("DELETE FROM Tischspieler WHERE Tisch = :ptisch AND Spieler = :pspieler "
                                              "AND Kategorie = :pkategorie"),
                               tisch, db);
    q.bindValue(p_spieler, spieler);
    return geaendert(q) > 0;
}

int offene_spielerzeilen_loeschen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("DELETE FROM Tischspieler WHERE Tisch = :ptisch AND Kategorie = :pkategorie"),
                               tisch, db);
    return geaendert(q);
}

// Takes closed rows too, so the next player appended to this table gets number 1 again.
int alle_spielerzeilen_loeschen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("DELETE FROM Tischspieler WHERE Tisch = :ptisch"), tisch, db);
    return geaendert(q);
}

// Clears the player rows of all tables. Tische is not touched, so a table marked active remains so
// until tisch_zuruecksetzen.
int saemtliche_spielerzeilen_loeschen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("DELETE FROM Tischspieler"), db);
    return geaendert(q);
}

// The rows stay open and chosen, so gewaehlte_offene_schliessen can still find them. Players who
// had stopped earlier keep their own stop time.
int gewaehlte_spieler_stoppen(int tisch, double moment, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Stopzeit = :pmoment WHERE Tisch = :ptisch "
                                              "AND Stopzeit = :poffen AND Kategorie = :pkategorie AND Abrechnen = 1"),
                               tisch, db);
    q.bindValue(QStringLiteral(":pmoment"), moment);
    return geaendert(q);
}

int gewaehlte_spielende_schliessen(int tisch, double moment, QSqlDatabase db)
{
    // Stop and Kategorie change in one statement, because the condition asks for the old values of
    // both: after a first update of either, a second with the same condition would no longer find
    // the rows.
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Kategorie = :pgeschlossen, Stopzeit = :pmoment "
                                              "WHERE Tisch = :ptisch AND Stopzeit = :poffen AND Kategorie = :pkategorie "
                                              "AND Abrechnen = 1"),
                               tisch, db);
    // Needs its own placeholder, since :pkategorie is bound to the open value for the condition.
    q.bindValue(QStringLiteral(":pgeschlossen"), geschlossen);
    q.bindValue(QStringLiteral(":pmoment"), moment);
    return geaendert(q);
}

// Does not ask for the Kategorie, so it writes to open and closed rows alike, and it does not
// close the row.
void spieler_abgerechnet_schreiben(int tisch, int spieler, double betrag, double stopzeit, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Betrag = :pbetrag, Stopzeit = :pstop "
                                              "WHERE Tisch = :ptisch AND Spieler = :pspieler"),
                               tisch, db);
    q.bindValue(QStringLiteral(":pbetrag"), betrag);
    q.bindValue(QStringLiteral(":pstop"), stopzeit);
    q.bindValue(p_spieler, spieler);
    ausfuehren(q);
}

// Takes playing and stopped players and leaves Stopzeit alone. The real stop therefore has to be
// written before, by gewaehlte_spieler_stoppen or spieler_abgerechnet_schreiben; a row closed
// while playing would keep the open stop and go on counting in spieleranzahl.
int gewaehlte_offene_schliessen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("UPDATE Tischspieler SET Kategorie = :pgeschlossen "
                                              "WHERE Tisch = :ptisch AND Kategorie = :pkategorie AND Abrechnen"),
                               tisch, db);
    q.bindValue(QStringLiteral(":pgeschlossen"), geschlossen);
    return geaendert(q);
}

TAktivierung tisch_aktivieren(int tisch, double zeit, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT Aktiv FROM Tische WHERE Tischnummer = :ptisch"), tisch, db);
    ausfuehren(q);
    if (!q.next())
        return TAktivierung::tisch_fehlt;
    // A running rental is left alone, as a new Startzeit would lose the time since its beginning.
    if (q.value(0).toBool())
        return TAktivierung::war_aktiv;
    QSqlQuery u = tischabfrage(QStringLiteral("UPDATE Tische SET Aktiv = 1, Startzeit = :pzeit, "
                                              "LetzteAbrechnung = :pzeit, Stopzeit = 0 WHERE Tischnummer = :ptisch"),
                               tisch, db);
    // One bind fills both places of :pzeit, so the start and LetzteAbrechnung begin with the same
    // moment.
    u.bindValue(QStringLiteral(":pzeit"), zeit);
    ausfuehren(u);
    return TAktivierung::aktiviert;
}

bool tisch_vorhanden(int tisch, QSqlDatabase db)
{
    return gibt_es(QStringLiteral("SELECT 1 FROM Tische WHERE Tischnummer = :ptisch"), tisch, db);
}

TMietstand mietstand_lesen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT Aktiv, Startzeit FROM Tische WHERE Tischnummer = :ptisch"), tisch, db);
    ausfuehren(q);
    // For an unknown table this goes back as constructed; vorhanden separates that case from a
    // table whose Startzeit is 0.
    TMietstand m;
    if (!q.next())
        return m;
    m.vorhanden = true;
    m.Aktiv = q.value(0).toBool();
    m.Startzeit = q.value(1).toDouble();
    return m;
}

// Gives 0 for an unknown table as well as for one that was reset; mietstand_lesen tells the two
// apart.
double mietbeginn_lesen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(QStringLiteral("SELECT Startzeit FROM Tische WHERE Tischnummer = :ptisch"), tisch, db);
    ausfuehren(q);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// LetzteAbrechnung keeps its value here; tisch_aktivieren overwrites it with the next start.
void tisch_zuruecksetzen(int tisch, QSqlDatabase db)
{
    QSqlQuery q = tischabfrage(
        QStringLiteral("UPDATE Tische SET Aktiv = 0, Startzeit = 0, Stopzeit = 0 WHERE Tischnummer = :ptisch"), tisch, db);
    ausfuehren(q);
}

// Stopped players hold the table too until they are closed, while closed rows do not. True means
// that no open row was found, also when the table was already free.
bool tisch_freigeben_wenn_leer(int tisch, QSqlDatabase db)
{
    if (hat_offene_spieler(tisch, db))
        return false;
    tisch_zuruecksetzen(tisch, db);
    return true;
}

TAltzeilen alte_spielerzeilen_loeschen(double grenze, QSqlDatabase db)
{
    TAltzeilen r;
    {
        // The tables must be noted before the DELETE, because afterwards nothing shows which ones
        // had such rows. The block ends the query first, so no read is pending while rows are
        // deleted.
        QSqlQuery q = abfrage(QStringLiteral("SELECT DISTINCT Tisch FROM Tischspieler "
                                             "WHERE Startzeit <= :pstartzeit AND Kategorie = :pkategorie"),
                              db);
        q.bindValue(QStringLiteral(":pstartzeit"), grenze);
        q.bindValue(p_kategorie, offen);
        ausfuehren(q);
        while (q.next())
            r.tische.push_back(q.value(0).toInt());
    }
    // Deletes closed rows as well as open ones, including those that started exactly at the limit.
    // With a limit of 100 and open starts of 90 and 120 at table 4, the row of 90 goes, table 4 is
    // in the list, and the row of 120 keeps it active. So tische names the tables that lost open
    // players, which are not necessarily free now.
    QSqlQuery d = abfrage(QStringLiteral("DELETE FROM Tischspieler WHERE Startzeit <= :pstartzeit"), db);
    d.bindValue(QStringLiteral(":pstartzeit"), grenze);
    r.geloescht = geaendert(d);
    // A table whose open players went with them ends its rental here: left
    // running, its old start would be taken by the next quick start and billed.
    for (int tisch : r.tische)
        tisch_freigeben_wenn_leer(tisch, db);
    return r;
}
