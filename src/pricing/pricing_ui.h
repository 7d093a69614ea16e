#pragma once
#include "pricing/frm_preissetzenplayer.h"

// Announces this subsystem's windows to the main window (called once at start-up):
// "frm_preissetzenplayer", "frm_stundensaetze", "frm_spieldauersaetze", "frm_monatsrabatte".
// bilder: the tile pictures the price window shows beside its picture choice.
void pricing_fenster_anmelden(TTischbildquelle bilder = {});
