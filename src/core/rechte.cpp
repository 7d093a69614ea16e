/*
 * Keeps the logged-in user's rights in one object and names the matching table fields; a reset
 * grants every right again.
 */
#include "core/rechte.h"
#include "core/ruecksetzen.h"

#include <QtGlobal>

const QStringList& rechtefeldnamen()
{
    // The position is the TRecht value: Starten is 0, Benutzerrechte 33. A name moved or added
    // here alone would shift rights onto the wrong fields.
    static const QStringList felder{
        "Starten", "Schnellabrechnung", "Schnellabrechnungprozent", "Abrechnung", "Stoppen", "Neutralisieren",
        "Loeschen", "Lichteinundaus", "DrinksundSnacks", "Statistikloeschen", "Chipkarte", "Mitglieder",
        "Kenngroessen", "Stundensaetze", "Spieldauer", "Artikelstamm", "Tischverwaltung", "Tagesabschluss",
        "Abschluesse", "Tischlichtsteuerung", "Gruppenschaltung", "Schalttafel", "Etiketten", "Tischfarben",
        "Laenderwahl", "Tischstatistik", "Archiv", "Inventar", "Lohnkalkulation", "Protokoll", "Button1",
        "Button2", "Button3", "Benutzerrechte"};
    return felder;
}

TBenutzerrechte& aktuelle_rechte()
{
    static TBenutzerrechte rechte;
    static const bool angemeldet = (ruecksetzer_anmelden([] { rechte = TBenutzerrechte{}; }), true);
    Q_UNUSED(angemeldet);
    return rechte;
}
