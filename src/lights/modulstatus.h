#pragma once
// The light state of each card 1..5 as one byte (bit kanal-1 set: light on),
// kept in the per-user store as "modul_1" .. "modul_5". Read and written on
// the user-interface thread only.
#include <QString>
#include <QtGlobal>

// 0 for a card outside 1..5
quint8 modulstatus(int karte);
// Sets the card's byte and stores it (when the event loop next runs, so
// that answers arriving together cost one write); other card numbers change
// nothing. Announces the change (modulstatus_geaendert).
void modulstatus_speichern(int karte, quint8 wert);
// Writes the bytes not yet stored now.
void modulstatus_sichern();
// Reads the five stored values; a missing or unreadable one reads as 0.
void modulstatus_laden();
// All five bytes to 0 in memory (what every run starts with); bytes not yet
// stored are dropped.
void modulstatus_leeren();

// The stored state of one connection's light.
bool modulstatus_an(int anschluss);

QString modulstatus_schluessel(int karte); // "modul_3"
