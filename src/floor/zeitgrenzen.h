#pragma once
// The moment limits live beside the player rows they check.
#include "core/zeitgrenzen.h"
