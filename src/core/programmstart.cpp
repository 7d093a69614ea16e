#include "core/programmstart.h"
