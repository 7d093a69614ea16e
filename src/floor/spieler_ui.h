#pragma once
// Announces the player window and the move window as table windows
// ("frm_spielerhinzufuegen", "frm_spielerbewegen"); called once at start-up.
void spieler_fenster_anmelden();
