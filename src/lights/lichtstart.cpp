#include "lights/lichtstart.h"

#include <memory>

#include "core/einstellungen.h"
#include "core/programmwerte.h"
#include "lights/lichtanschluss.h"
#include "lights/lichtschaltung.h"
#include "lights/modulstatus.h"
#include "lights/tischanschluss.h"
#include "lights/usbkarten.h"

TErgebnis licht_starten(TUSB8IO& bibliothek, QSqlDatabase db)
{
    TProgrammwerte& w = programmwerte();
    TLichtschaltung& s = lichtschaltung();
    // every run starts with all lights off in memory; only the USB cards
    // read their stored states back
    modulstatus_leeren();
    s.zustand_zuruecksetzen();

    w.lichtgeraetetyp = geraetetyp_usb;
    if (s.relaisboard_setzen(relaisadresse_lesen()))
        w.lichtgeraetetyp = geraetetyp_relaisboard;
    s.usb_karten_setzen(std::make_unique<TMutter_USBKarten>(bibliothek));
    if (w.lichtgeraetetyp != geraetetyp_usb)
        return TErgebnis::erfolg();

    std::optional<TKennzahlen> k;
    try {
        k = kennzahlen_lesen(db);
    } catch (const TDatenbankfehler&) {
        return TErgebnis::erfolg(); // the cards stay as they are; switching still works later
    }
    if (!k)
        return TErgebnis::erfolg();
    w.schaltwartezeit = k->Wartezeit;
    if (!k->Lichtschaltung)
        return TErgebnis::erfolg();
    const bool bereit = s.mit_usb_karten([](TMutter_USBKarten* karten) {
        karten->karten_oeffnen();
        return karten->karten_aktivieren();
    });
    if (!bereit)
        return TErgebnis::fehler(grund_usb_karten);
    modulstatus_laden();
    // a card that is missing or fails is skipped: the others still get their state
    for (int karte = 1; karte <= kartenanzahl; ++karte)
        if (s.modul_schalten(befehl_setzen, karte, modulstatus(karte), geraetetyp_usb, false, 0))
            s.karte_bekannt(karte);
    return TErgebnis::erfolg();
}

void licht_beenden()
{
    lichtschaltung().beenden(2000);
}
