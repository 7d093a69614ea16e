#pragma once
// The windows of the articles subsystem and the article group pictures.
#include <QIcon>
#include <QString>

// Announces this subsystem's windows to the main window (called once at start-up).
void articles_fenster_anmelden();

// The picture of an article group (Artikelgruppen.Bild 0..15), drawn for
// buttons of any size; a null icon for a number outside 0..15.
QIcon gruppenbild(int nr);
// What the picture shows, as its accessible name and tooltip
// ("Getränke" for language 0, "Drinks" otherwise); empty outside 0..15.
QString gruppenbild_name(int nr, int sprache);
