#pragma once
// Adding a table to the floor: the checks of the entries and the new row.
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"

// A type as the lists of table types offer it (name and picture only).
struct TTischtypwahl
{
    int TypNr = 0;
    QString Tischtyp;
    int Tischbild = 0;
};

// The types offered, ordered by name.
QList<TTischtypwahl> tischtypen_lesen(QSqlDatabase db = rudovavo());

enum class TTischfeld { keins, typ, nummer };

// Why a table was not added.
enum class TAnlagefehler { keiner, kein_typ, keine_ganze_zahl, bereich, nicht_angelegt };

struct TTischanlage
{
    bool angelegt = false;
    int Tischnummer = 0;
    TTischfeld fehlerfeld = TTischfeld::keins; // the field to focus after a message
    TAnlagefehler fehler = TAnlagefehler::keiner;
};

// Appends the Tische row of table n (1..99, else bereich) of the type: not
// active, no times, at (0, 0), Winkel 90 standing or 0 lying, Abrechnungsart
// 2, and announces the table (the floor adds its tile). A number in use (or
// a refusing database) gives nicht_angelegt. The window checks the typed
// entries first (tisch_anlegen_befehl, floor/bodenbefehle.h).
TTischanlage tisch_anlegen(int tisch, int typnr, bool vertikal, QSqlDatabase db = rudovavo());
