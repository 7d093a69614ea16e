#pragma once
// Announces this subsystem's windows to the main window (called once at start-up).
void floor_fenster_anmelden();

// After a login: the floor's commands follow the rights in bodenrechte().
void boden_rechte_anwenden();
