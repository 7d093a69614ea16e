#include "core/frm_laender.h"
