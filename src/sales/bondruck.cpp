#include "sales/bondruck.h"
#include "core/ruecksetzen.h"

namespace {
TKeinBondrucker kein_drucker;
TBondrucker* aktueller_drucker = &kein_drucker;
const bool angemeldet = (ruecksetzer_anmelden([] { aktueller_drucker = &kein_drucker; }), true);
}

TBondrucker& bondrucker()
{
    return *aktueller_drucker;
}

void bondrucker_setzen(TBondrucker* drucker)
{
    aktueller_drucker = drucker ? drucker : &kein_drucker;
}
