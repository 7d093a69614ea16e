/*
 * Starts, clears and deletes table rentals in the database and passes start receipts to an
 * installed printer function. Each of the three operations that change a table gathers its changes
 * in one transaction, which counts only once bestaetigen is reached, and announces the table after
 * that block has closed. Deleting is split: tisch_loeschen_pruefen looks and logs, tisch_loeschen
 * writes without looking again. The printer function is shared by startbon_drucker_setzen and
 * startbon_wenn_gewuenscht for the whole process.
 */
#include "floor/vermietung.h"

#include "core/datum.h"
#include "core/dienste.h"
#include "core/programmwerte.h"
#include "core/ruecksetzen.h"
#include "core/uhr.h"

namespace {
const QString p_tisch = QStringLiteral(":ptisch");

TStartbondrucker& startbondrucker()
{
    static TStartbondrucker drucker;
    // A static initialiser runs on the first call only, so the reset that empties the printer is
    // registered once; the comma expression supplies the value to initialise with.
    static const bool angemeldet = (ruecksetzer_anmelden([] { drucker = nullptr; }), true);
    Q_UNUSED(angemeldet);
    return drucker;
}

void loeschen(const QString& sql, int tisch, QSqlDatabase& db)
{
    QSqlQuery q = abfrage(sql, db);
    q.bindValue(p_tisch, tisch);
    ausfuehren(q);
}
}

std::optional<int> tischnummer_lesen(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // ok is false for empty text, "7a" and numbers too large for int, so these end like 0 and 100;
    // " 7 " gives 7 because of the trim.
    if (!ok || n < 1 || n > 99)
        return std::nullopt;
    return n;
}

QString gastname(int sprache)
{
    return dt_en(sprache, QStringLiteral("Gast"), QStringLiteral("guest"));
}

TSchnellstart tisch_schnellstarten(int tisch, int gaeste, QSqlDatabase db)
{
    const int n = tisch;
    // Read once, so the guests and the table share exactly the same start moment.
    const double t = jetzt_tageszahl();
    const QString name = gastname(sprache_lesen());
    if (hat_aktive_spieler(n, db))
        return TSchnellstart::schon_spielend;

    {
        // Guests without a running table would be lost rows: all or nothing.
        TTransaktion transaktion(db);
        TSpielerzeile gast;
        gast.Tisch = n;
        gast.Name = name;
        gast.Urstartzeit = t;
        gast.Startzeit = t;
        for (int i = 0; i < gaeste; ++i)
            spielerzeile_anfuegen(gast, db);
        if (tisch_aktivieren(n, t, db) == TAktivierung::tisch_fehlt)
            return TSchnellstart::tisch_fehlt; // rolled back
        transaktion.bestaetigen();
    }

    tischanzeige_aktualisieren(n);
    if (lichtautomatik_an() && hat_aktive_spieler(n, db))
        licht_ein_tisch(n, db);
    startbon_wenn_gewuenscht(n);
    return TSchnellstart::gestartet;
}

TNeutralisieren tisch_neutralisieren(int tisch, const QString& fenster, const QString& aktion, QSqlDatabase db)
{
    const int n = tisch;
    // Stands outside the transaction below, so a rollback there does not take the log entry back.
    protokoll_schreiben(n, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(), aktion, db);
    if (!tisch_vorhanden(n, db))
        return TNeutralisieren::tisch_fehlt;
    {
        TTransaktion transaktion(db);
        tisch_zuruecksetzen(n, db);
        loeschen(QStringLiteral("DELETE FROM Artikelpositionen WHERE Tischnummer = :ptisch"), n, db);
        offene_spielerzeilen_loeschen(n, db);
        transaktion.bestaetigen();
    }
    tischanzeige_aktualisieren(n);
    return TNeutralisieren::neutralisiert;
}

TLoeschen tisch_loeschen_pruefen(int tisch, const QString& fenster, const QString& aktion, QSqlDatabase db)
{
    const int n = tisch;
    if (tischfarbe_ermitteln(n, db) != TTischzustand::frei)
        return TLoeschen::nicht_frei;
    protokoll_schreiben(n, programmwerte().angemeldeter_benutzer, fenster, jetzt_tageszahl(), aktion, db);
    if (!tisch_vorhanden(n, db))
        return TLoeschen::tisch_fehlt;
    return TLoeschen::bereit;
}

// Does not check the state again: call it only after tisch_loeschen_pruefen gave bereit. Deleting
// a number without rows also ends as geloescht.
TLoeschen tisch_loeschen(int tisch, QSqlDatabase db)
{
    const int n = tisch;
    {
        TTransaktion transaktion(db);
        alle_spielerzeilen_loeschen(n, db);
        loeschen(QStringLiteral("DELETE FROM Artikelpositionen WHERE Tischnummer = :ptisch"), n, db);
        loeschen(QStringLiteral("DELETE FROM Tische WHERE Tischnummer = :ptisch"), n, db);
        loeschen(QStringLiteral("DELETE FROM Tischstat WHERE Tischnummer = :ptisch"), n, db);
        transaktion.bestaetigen();
    }
    tischanzeige_aktualisieren(n);
    return TLoeschen::geloescht;
}

bool warteliste_tisch_frei(QSqlDatabase db)
{
    // A wish finds its tables by text: Tischbezeichnung equals a Tischtyp, whose TypNr leads to
    // the tables. Aktiv NULL is tested by itself because NOT NULL stays NULL and would drop the
    // row. One hit is enough, hence LIMIT 1.
    QSqlQuery q = abfrage(QStringLiteral("SELECT 1 FROM Warteliste w, Tischfarben f, Tische t "
                                         "WHERE w.Tischbezeichnung = f.Tischtyp AND t.TypNr = f.TypNr "
                                         "AND (t.Aktiv IS NULL OR NOT t.Aktiv) LIMIT 1"),
                          db);
    ausfuehren(q);
    return q.next();
}

void startbon_drucker_setzen(TStartbondrucker drucker)
{
    startbondrucker() = std::move(drucker);
}

void startbon_wenn_gewuenscht(int tisch)
{
    // Calling an empty std::function throws, so the printer is tested along with the setting.
    if (programmwerte().optionen.cb_printbegincard && startbondrucker())
        startbondrucker()(tisch);
}
