#include "pricing/pricing_ui.h"

void pricing_fenster_anmelden()
{
}
