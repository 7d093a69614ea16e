#include "sales/sales_ui.h"

void sales_fenster_anmelden()
{
}
