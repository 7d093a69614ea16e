#pragma once
// The light hardware's start and end with the main window: choose the
// device kind, create the USB card manager and restore the cards' states.
#include <QSqlDatabase>

#include "core/datenbank.h"
#include "core/ergebnis.h"

class TUSB8IO;

// The USB cards were found but could not all be enabled.
inline constexpr int grund_usb_karten = 1;

// The relay board when its kept address is an IP address (lichtgeraetetyp 4),
// else the USB cards (0): with Lichtschaltung set they are found, enabled
// and given their stored state bytes. The library must outlive licht_beenden.
TErgebnis licht_starten(TUSB8IO& bibliothek, QSqlDatabase db = rudovavo());
// Lets queued commands finish for a moment, then frees the USB cards.
void licht_beenden();
