#include "core/frm_progress.h"
