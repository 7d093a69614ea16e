#pragma once
// Announces the archive window, the SQL console and the translation editor.
void archiv_fenster_anmelden();
