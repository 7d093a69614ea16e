/*
 * Shares one replaceable printer pointer program-wide.
 */
#include "sales/kassabon.h"

namespace {
TKassabondrucker* aktueller = nullptr;
}

TKassabondrucker* kassabondrucker() { return aktueller; }
// The previous printer is not deleted here.
void kassabondrucker_setzen(TKassabondrucker* drucker) { aktueller = drucker; }
