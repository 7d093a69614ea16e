/*
 * Carries out the floor's commands around the table operations: it checks what was typed, asks for
 * confirmation where a command needs it, calls the operation with the caller's database and shows
 * a message for certain failures. Each command returns the outcome, so the caller can tell a
 * refusal or a declined question from a finished operation. Checks come before the question, and
 * the question before the operation, so a declined command never reaches it.
 */
#include "floor/bodenbefehle.h"

#include "core/dialoge.h"
#include "floor/bodentexte.h"

// Spaces around the number are ignored: " 7 " gives 7, while "7a" and an empty text are no whole
// number, and 0 and 100 miss the range 1 to 99. An empty result means the message has already been
// shown, so callers return without another one.
std::optional<int> tischnummer_pruefen(const QString& text, TNummernhinweis hinweis, const TFenstertexte& texte)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) {
        QString m = texte.meldung(bodenmeldung::keine_ganze_zahl);
        if (hinweis == TNummernhinweis::nicht_auf_zahlen_klicken)
            m += QStringLiteral("\n\n") + texte.meldung(bodenmeldung::nicht_auf_zahlen_klicken);
        dialoge().meldung(m);
        return std::nullopt;
    }
    if (n < 1 || n > 99) {
        dialoge().meldung(texte.meldung(bodenmeldung::tischnummer_bereich));
        return std::nullopt;
    }
    return n;
}

TSchnellstart schnellstart_befehl(const QString& aktueller_tisch, int gaeste, const TFenstertexte& texte,
                                  QSqlDatabase db)
{
    const std::optional<int> n = tischnummer_pruefen(aktueller_tisch, TNummernhinweis::ohne, texte);
    if (!n)
        return TSchnellstart::ungueltig;
    // The number's range has been checked by now, but whether the table exists shows only in the
    // result.
    const TSchnellstart r = tisch_schnellstarten(*n, gaeste, db);
    if (r == TSchnellstart::tisch_fehlt)
        dialoge().meldung(meldung_tisch_nicht_aktivierbar());
    return r;
}

TNeutralisieren neutralisieren_befehl(const QString& aktueller_tisch, const QString& fenster, const QString& aktion,
                                      const TFenstertexte& texte, QSqlDatabase db)
{
    const std::optional<int> n = tischnummer_pruefen(aktueller_tisch, TNummernhinweis::ohne, texte);
    if (!n)
        return TNeutralisieren::ungueltig;
    const TNeutralisieren r = tisch_neutralisieren(*n, fenster, aktion, db);
    if (r == TNeutralisieren::tisch_fehlt)
        dialoge().meldung(texte.meldung(bodenmeldung::tisch_fehlt_neutral));
    return r;
}

TLoeschen loeschen_befehl(const QString& aktueller_tisch, TTischzustand kachelzustand, const QString& fenster,
                          const QString& aktion, const TFenstertexte& texte, QSqlDatabase db)
{
    const std::optional<int> n = tischnummer_pruefen(aktueller_tisch, TNummernhinweis::ohne, texte);
    if (!n)
        return TLoeschen::ungueltig;
    // The tile may lag behind the rows; open rows are never deleted either way.
    const TLoeschen pruefung =
        kachelzustand != TTischzustand::frei ? TLoeschen::nicht_frei : tisch_loeschen_pruefen(*n, fenster, aktion, db);
    // Both refusals end before the question, so staff are not asked to confirm a deletion that
    // cannot happen. Any other result goes on to the question.
    switch (pruefung) {
    case TLoeschen::nicht_frei:
        dialoge().meldung(texte.meldung(bodenmeldung::aktiver_tisch));
        return pruefung;
    case TLoeschen::tisch_fehlt:
        dialoge().meldung(texte.meldung(bodenmeldung::tisch_fehlt_loeschen));
        return pruefung;
    default:
        break;
    }
    if (!dialoge().frage(texte.meldung(bodenmeldung::wirklich_loeschen)))
        return TLoeschen::abgelehnt;
    return tisch_loeschen(*n, db);
}

namespace {
// The shared end of adding a guest or a member: it reports a missing table and hands the result on
// unchanged, so both commands react alike.
TSpielerHinzugefuegt gesetzt(const TSpielerHinzugefuegt& r)
{
    if (r.aktivierung == TAktivierung::tisch_fehlt)
        dialoge().meldung(meldung_tisch_nicht_aktivierbar());
    return r;
}
}

TSpielerHinzugefuegt gast_befehl(int tisch, const QString& name, int prozente, double start, int modus,
                                 QSqlDatabase db)
{
    return gesetzt(gast_hinzufuegen(tisch, name, prozente, start, modus, db));
}

TSpielerHinzugefuegt mitglied_befehl(int tisch, const TMitglied& mitglied, double start, int modus, QSqlDatabase db)
{
    return gesetzt(mitglied_hinzufuegen(tisch, mitglied, start, modus, db));
}

TEntfernen entfernen_befehl(int tisch, int spieler, const QString& fenster, int sprache, QSqlDatabase db)
{
    // Without a yes, spieler_entfernen is not called and the row stays.
    if (!dialoge().frage(gemeinsame_woerter().loeschen))
        return TEntfernen::abgelehnt;
    return spieler_entfernen(tisch, spieler, fenster, sprache, db);
}

TUmleitungsbericht umleiten_befehl(int quelle, int ziel, int stufe, double moment,
                                   const std::vector<TArtikeleinheit>& einheiten, int sprache,
                                   const TTischmieteFortschritt& fortschritt, QSqlDatabase db)
{
    TUmleitungsbericht b;
    // Source and target are compared before the question; in this case and after a no, the report
    // carries only its ergebnis and nothing is moved.
    if (ziel == quelle) {
        dialoge().meldung(meldung_gleicher_tisch(sprache));
        b.ergebnis = TUmleitung::gleicher_tisch;
        return b;
    }
    if (!dialoge().frage(frage_umleiten(ziel, sprache))) {
        b.ergebnis = TUmleitung::abgelehnt;
        return b;
    }
    // The whole report is replaced here, so ergebnis and ohne_tarif below come from the move
    // itself.
    b = spieler_umleiten(quelle, ziel, stufe, moment, einheiten, fortschritt, db);
    if (b.ergebnis == TUmleitung::ziel_fehlt)
        dialoge().meldung(meldung_tisch_nicht_aktivierbar());
    // once for each player priced without a type, as the pricing of each one found it
    for (int i = 0; i < b.ohne_tarif; ++i)
        dialoge().meldung(meldung_kein_tarif());
    return b;
}

TStopp stoppen_befehl(int tisch, double moment, QSqlDatabase db)
{
    // Looks at the rows still playing, whether or not they are chosen; players already stopped do
    // not count. With none left the command ends without a question or message.
    if (spielende_spielerzeilen(tisch, db).empty())
        return TStopp::keine_spieler;
    if (!dialoge().frage(frage_stoppen()))
        return TStopp::abgelehnt;
    return spieler_stoppen(tisch, moment, db);
}

TTischanlage tisch_anlegen_befehl(const QString& nummer, std::optional<int> typnr, bool vertikal,
                                  const TFenstertexte& bodentexte, QSqlDatabase db)
{
    TTischanlage r;
    // The type is checked before the number, so when both are unusable only the type is reported.
    // fehlerfeld tells the caller which input the error belongs to.
    if (!typnr) {
        dialoge().meldung(bodentexte.meldung(bodenmeldung::kein_tischtyp));
        r.fehler = TAnlagefehler::kein_typ;
        r.fehlerfeld = TTischfeld::typ;
        return r;
    }
    bool ok = false;
    // Only the form of the number is tested here: "100" passes as a whole number, and a range
    // error comes back from tisch_anlegen as bereich.
    const int n = nummer.trimmed().toInt(&ok);
    if (!ok) {
        dialoge().meldung(bodentexte.meldung(bodenmeldung::keine_ganze_zahl) + QStringLiteral("\n\n")
                          + bodentexte.meldung(bodenmeldung::tischnummer_eingeben));
        r.fehler = TAnlagefehler::keine_ganze_zahl;
        r.fehlerfeld = TTischfeld::nummer;
        return r;
    }
    // Overwrites all of r, including fehler and fehlerfeld; errors other than the two below are
    // returned without a message.
    r = tisch_anlegen(n, *typnr, vertikal, db);
    if (r.fehler == TAnlagefehler::bereich)
        dialoge().meldung(bodentexte.meldung(bodenmeldung::tischnummer_bereich));
    else if (r.fehler == TAnlagefehler::nicht_angelegt)
        dialoge().meldung(bodentexte.meldung(bodenmeldung::nicht_angelegt));
    return r;
}
