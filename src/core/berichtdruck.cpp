#include "core/berichtdruck.h"
