#include "floor/floor_ui.h"

void floor_fenster_anmelden()
{
}
