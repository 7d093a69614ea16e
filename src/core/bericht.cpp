#include "core/bericht.h"
