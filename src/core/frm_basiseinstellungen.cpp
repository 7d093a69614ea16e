#include "core/frm_basiseinstellungen.h"
