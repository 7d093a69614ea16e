#pragma once
// Adding a table to the floor: the checks of the entries and the new row.
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/datenbank.h"
#include "core/texte.h"

struct TTischtyp
{
    int TypNr = 0;
    QString Tischtyp;
    int Tischbild = 0;
};

// The types offered, ordered by name.
QList<TTischtyp> tischtypen_lesen(QSqlDatabase db = rudovavo());

enum class TTischfeld { keins, typ, nummer };

struct TTischanlage
{
    bool angelegt = false;
    int Tischnummer = 0;
    TTischfeld fehlerfeld = TTischfeld::keins; // the field to focus after a message
};

// Checks the entries (type first, then the number) and appends the Tische
// row: not active, no times, at (0, 0), Winkel 90 standing or 0 lying,
// Abrechnungsart 2. Messages come from the floor's list; a number in use
// is refused with "Tisch konnte nicht angelegt werden".
TTischanlage tisch_anlegen(const QString& nummer, std::optional<int> typnr, bool vertikal,
                           const TFenstertexte& bodentexte, QSqlDatabase db = rudovavo());
