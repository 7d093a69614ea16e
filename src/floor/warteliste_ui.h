#pragma once
// Announces the waiting list to the floor (F5, its button and popup item).
void warteliste_fenster_anmelden();
