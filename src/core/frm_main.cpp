#include "core/frm_main.h"
