/*
 * Reads and saves the card-reader switches, writes member and staff cards, and words the outcome
 * for the memo. Both card writers build a layout and hand it to one shared routine, which erases
 * and writes the card through TKartenterminal::befehl. A staff card needs one step more: the
 * secret goes into the layout, and its hash goes to the database once the card write has
 * succeeded. Failures on either side come back in TKartenschreiben, which kartenmemo_fehler turns
 * into text.
 */
#include "members/kartenleser.h"

#include "core/angestelltenkarte.h"
#include "core/geheimnis.h"
#include "core/kartenterminal.h"
#include "core/mitgliedskarte.h"
#include "members/mitglieder.h"

// With an empty table the defaults of the structure stand, so all three switches are off.
TKartenleserEinstellung kartenleser_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Aktiv, FuerMitglieder, FuerAngestellte FROM Kartenleser"), db);
    ausfuehren(q);
    TKartenleserEinstellung e;
    if (q.next()) {
        e.Aktiv = q.value(0).toBool();
        e.FuerMitglieder = q.value(1).toBool();
        e.FuerAngestellte = q.value(2).toBool();
    }
    return e;
}

void kartenleser_speichern(const TKartenleserEinstellung& e, QSqlDatabase db)
{
    TTransaktion t(db);
    QSqlQuery zaehlen = abfrage(QStringLiteral("SELECT COUNT(*) FROM Kartenleser"), db);
    ausfuehren(zaehlen);
    const bool vorhanden = zaehlen.next() && zaehlen.value(0).toInt() > 0;
    // Ends the count's result set before the same connection writes and commits.
    zaehlen.finish();
    // The UPDATE has no WHERE because the table holds a single settings row. Both statements name
    // the same three placeholders, so the binds below fit either one.
    QSqlQuery q = abfrage(vorhanden ? QStringLiteral("UPDATE Kartenleser SET Aktiv = :aktiv, FuerMitglieder = :mitglieder, "
                                                     "FuerAngestellte = :angestellte")
                                    : QStringLiteral("INSERT INTO Kartenleser (Aktiv, FuerMitglieder, FuerAngestellte) "
                                                     "VALUES (:aktiv, :mitglieder, :angestellte)"),
                          db);
    q.bindValue(QStringLiteral(":aktiv"), e.Aktiv);
    q.bindValue(QStringLiteral(":mitglieder"), e.FuerMitglieder);
    q.bindValue(QStringLiteral(":angestellte"), e.FuerAngestellte);
    ausfuehren(q);
    t.bestaetigen();
}

namespace {
// The length in the command text must equal the size of the data, or befehl refuses it. The layout
// is sent only after the erase succeeded; bytes behind a shorter layout keep the value 0xFF. Any
// refusal by befehl counts as a card error.
TKartenschreiben schreiben(TKartenterminal& terminal, const QByteArray& layout)
{
    TKartenschreiben s;
    TKartenantwort a = terminal.befehl(QStringLiteral("Card,MemWrite,0,%1").arg(kartenbefehl_hoechstlaenge),
                                       QByteArray(kartenbefehl_hoechstlaenge, char(0xFF)));
    if (a.ok())
        a = terminal.befehl(QStringLiteral("Card,MemWrite,0,%1").arg(layout.size()), layout);
    s.ok = a.ok();
    s.kartenfehler = !a.ok();
    s.fehler = a.fehler;
    return s;
}
}

TKartenschreiben mitgliedskarte_schreiben(TKartenterminal& terminal, const TMitgliedDaten& mitglied)
{
    return schreiben(terminal, mitgliedskarte_bauen(mitglied.Mitgliedsnummer, mitglied.Nachname, mitglied.Vorname));
}

TKartenschreiben angestelltenkarte_schreiben(TKartenterminal& terminal, const QString& benutzer, QSqlDatabase db)
{
    TKartenschreiben s;
    const QString geheimnis = kartengeheimnis_erzeugen();
    const QString hash = geheimnis_hashen(geheimnis);
    // Checked before the card is touched: a failure here leaves the old card content intact, and
    // kartenfehler stays false.
    if (geheimnis.size() != 30 || hash.isEmpty()) {
        s.fehler = QStringLiteral("No card secret could be made.");
        return s;
    }
    s = schreiben(terminal, angestelltenkarte_bauen(benutzer, geheimnis));
    if (!s.ok)
        return s;
    try {
        const TErgebnis e = kartengeheimnis_speichern(benutzer, hash, db);
        if (!e.ok()) {
            // The card is already written at this point, so only ok is taken back; with
            // kartenfehler false the memo begins with "Exception: ".
            s.ok = false;
            s.fehler = QStringLiteral("Unknown user: %1").arg(benutzer);
        }
    } catch (const TDatenbankfehler& f) {
        s.ok = false;
        s.fehler = f.text();
    }
    return s;
}

QStringList kartenbenutzer_lesen(QSqlDatabase db)
{
    QSqlQuery q = abfrage(QStringLiteral("SELECT Benutzer FROM Rechte ORDER BY Benutzer"), db);
    ausfuehren(q);
    QStringList liste;
    while (q.next())
        liste << q.value(0).toString();
    return liste;
}

// Language 0 gives the German lines, every other value the English ones.
QStringList kartenmemo_erfolg(bool mitgliedskarte, int sprache)
{
    if (sprache == 0)
        return {QString(),
                mitgliedskarte ? QStringLiteral("Mitgliedskarte wurde erstellt.")
                               : QStringLiteral("Angestelltenkarte wurde erstellt."),
                QString(), QStringLiteral("Um eine neue Karte zu erstellen"),
                QStringLiteral("stecken sie eine neue Karte ein.")};
    return {QString(), mitgliedskarte ? QStringLiteral("Membercard generated.") : QStringLiteral("Employecard generated."),
            QString(), QStringLiteral("To generate a new card insert"), QStringLiteral("a new card.")};
}

QStringList kartenmemo_fehler(const TKartenschreiben& s)
{
    return {QString(), (s.kartenfehler ? QStringLiteral("SmartcardException: ") : QStringLiteral("Exception: ")) + s.fehler};
}

QString kartenleser_hardwaremeldung()
{
    return QStringLiteral("To run Cardreader you have to install the hardware !\n\n"
                          "Support: the supplier of your card terminal");
}
