#include "sales/bondruck.h"

namespace {
TKeinBondrucker kein_drucker;
TBondrucker* aktueller_drucker = &kein_drucker;
}

TBondrucker& bondrucker()
{
    return *aktueller_drucker;
}

void bondrucker_setzen(TBondrucker* drucker)
{
    aktueller_drucker = drucker ? drucker : &kein_drucker;
}
