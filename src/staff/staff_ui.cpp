#include "staff/staff_ui.h"

void staff_fenster_anmelden()
{
}
