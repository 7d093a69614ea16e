#pragma once
// Money rules shared by every window that computes, shows or prints amounts.
#include <QString>

// Nearest whole number, exact halves to the even neighbour, in extended precision.
double gerade_runden(long double x);

// rundungsfaktor 1, 10 or 100 from the number of decimals; any other number gives 100.
int rundungsfaktor_aus_nachkommastellen(int nachkommastellen);

// Rounds to 1/faktor; a factor other than 1, 10 or 100 counts as 100.
double betrag_runden(double betrag, int faktor);
// The same with the program-wide rundungsfaktor (which becomes 100 when it was invalid).
double betrag_runden(double betrag);
double auf_cent_runden(double betrag);
double auf_zehn_aufrunden(double betrag);

// Amount as shown next to money: thousands separators, the decimals of the
// factor (two whenever zwei_nachkommastellen), a trailing blank after a
// non-negative amount with 0 or 2 decimals, a leading minus.
QString betrag_format(double betrag, int faktor, bool zwei_nachkommastellen);
QString betrag_format(double betrag);
