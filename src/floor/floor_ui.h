#pragma once
// Announces this subsystem's windows to the main window (called once at start-up).
void floor_fenster_anmelden();
