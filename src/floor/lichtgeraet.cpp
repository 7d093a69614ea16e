#include "floor/lichtgeraet.h"

namespace {
TKeinLichtgeraet kein_geraet;
TLichtgeraet* aktuelles_geraet = &kein_geraet;
}

TLichtgeraet& lichtgeraet()
{
    return *aktuelles_geraet;
}

void lichtgeraet_setzen(TLichtgeraet* geraet)
{
    aktuelles_geraet = geraet ? geraet : &kein_geraet;
}
