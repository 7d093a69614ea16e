#pragma once
// What the translation editor does with a window's texts: which lists it
// offers, how many lines each must keep, and taking a translation over into
// the window's own lists and the own language file.
#include <QString>
#include <QStringList>

#include "core/ergebnis.h"
#include "core/texte.h"

// The list's text has fewer lines than the window needs.
inline constexpr int grund_zu_wenig_zeilen = 1;
// The language file could not be written; daten(0) names it.
inline constexpr int grund_sprachdatei = 2;

// The lines of a memo as a list: a last line break does not start another
// line; "\n" in a line is a line break within it.
QStringList memozeilen(const QString& text);
// The memo text of a list, each line on its own (breaks within a line as "\n").
QString memotext(const QStringList& zeilen);

// The window's second own list (messages, memo lines or report titles) as
// stored in a language file: "sh_sm_own", "sh_memo_own" or "sh_titel_own";
// empty when the window has none.
QString zweite_liste(const TFenstertexte& t);
// The own list and the English list behind a stored list name.
QStringList eigene_zeilen(const TFenstertexte& t, const QString& liste);
QStringList englische_zeilen(const TFenstertexte& t, const QString& liste);
// The lines a list must have: the window's caption lines, the length of the
// English second list, 10 navigator hints.
int benoetigte_zeilen(const TFenstertexte& t, const QString& liste);

// Puts `zeilen` into the window's own list `liste` when they are enough,
// writes every stored list of the window into `datei` (its sections are
// replaced) and reads them back from there.
TErgebnis uebersetzung_uebernehmen(TFenstertexte& t, const QString& liste, const QStringList& zeilen,
                                   const QString& datei);
