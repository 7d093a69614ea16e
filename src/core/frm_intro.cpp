#include "core/frm_intro.h"
