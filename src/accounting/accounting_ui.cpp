#include "accounting/accounting_ui.h"

void accounting_fenster_anmelden()
{
}
