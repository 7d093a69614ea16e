#include "core/frm_kenngroessen.h"
