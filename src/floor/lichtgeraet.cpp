/*
 * Keeps the one device pointer behind lichtgeraet(); it is never null, since nullptr and a reset
 * both select kein_geraet.
 */
#include "floor/lichtgeraet.h"
#include "core/ruecksetzen.h"

namespace {
TKeinLichtgeraet kein_geraet;
TLichtgeraet* aktuelles_geraet = &kein_geraet;
const bool angemeldet = (ruecksetzer_anmelden([] { aktuelles_geraet = &kein_geraet; }), true);
}

TLichtgeraet& lichtgeraet()
{
    return *aktuelles_geraet;
}

void lichtgeraet_setzen(TLichtgeraet* geraet)
{
    aktuelles_geraet = geraet ? geraet : &kein_geraet;
}
