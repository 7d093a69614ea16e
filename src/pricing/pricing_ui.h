#pragma once
// Announces this subsystem's windows to the main window (called once at start-up):
// "frm_preissetzenplayer", "frm_stundensaetze", "frm_spieldauersaetze", "frm_monatsrabatte".
void pricing_fenster_anmelden();
