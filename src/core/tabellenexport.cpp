#include "core/tabellenexport.h"
