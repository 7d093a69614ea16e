#pragma once
// Texts of the light windows that their caption lists do not hold: what the
// device answered, and that the relay board's states are unknown after a start.
#include <QString>

// "Relaisboard 192.168.0.200: antwortet nicht" / "USB cards: answer" ...
QString geraetezustand_text(int sprache);
// Empty unless the relay board is used: its relays are never read.
QString zustaende_unbekannt_text(int sprache);
// "Licht 12" / "Light 12"
QString licht_name(int sprache, int anschluss);
