#include "core/core_ui.h"
#include "core/fensterregister.h"

void core_fenster_anmelden()
{
}
