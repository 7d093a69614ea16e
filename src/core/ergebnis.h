#pragma once
// What a logic operation hands back to the window that called it: done, or
// a reason (a number the calling module defines, 0 is success) with the data
// the window's message needs. The window turns the reason into its message
// in the active language; the logic never shows anything itself.
#include <QString>
#include <QStringList>

struct TErgebnis
{
    int grund = 0;
    // data for the message: a table number, a name, the database's own text
    QStringList daten;

    bool ok() const { return grund == 0; }
    explicit operator bool() const { return ok(); }

    static TErgebnis erfolg() { return {}; }
    static TErgebnis fehler(int grund, QStringList daten = {}) { return {grund, std::move(daten)}; }
    QString datum(int i) const { return daten.value(i); }
};

// A reason every module may use: the database refused or failed; daten(0)
// holds the database's text.
inline constexpr int grund_datenbank = -1;
