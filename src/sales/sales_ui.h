#pragma once
// Announces this subsystem's windows to the main window (called once at start-up).
void sales_fenster_anmelden();

class TFenstertexte;
// The billing window's texts as the current language shows them (the bill
// details window of the closings uses lines of them); nullptr before start-up.
const TFenstertexte* spielerabrechnen_fenstertexte();
