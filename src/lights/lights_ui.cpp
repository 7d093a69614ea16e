#include "lights/lights_ui.h"

void lights_fenster_anmelden()
{
}
