/*
 * Answers what time it is through one replaceable clock pointer, which falls back to systemuhr,
 * never null.
 */
#include "core/uhr.h"
#include "core/datum.h"

namespace {
TSystemuhr systemuhr;
TUhr* aktuelle_uhr = &systemuhr;
}

TUhr& uhr() { return *aktuelle_uhr; }
void uhr_setzen(TUhr* neue_uhr) { aktuelle_uhr = neue_uhr ? neue_uhr : &systemuhr; }
QDateTime jetzt() { return aktuelle_uhr->jetzt(); }
double jetzt_tageszahl() { return zu_tageszahl(aktuelle_uhr->jetzt()); }
