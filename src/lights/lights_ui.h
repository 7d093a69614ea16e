#pragma once
#include <QString>
// Announces this subsystem's windows to the main window (called once at
// start-up): "frm_lichtsteuerung", "frm_schalttafel", and the light start
// and end of the main window ("lichtstart", "lichtende").
void lights_fenster_anmelden();

// "Could not initialize USB-Card !" ... as the light start shows it.
QString meldung_usb_karten();
