#include "core/frm_rechner.h"
