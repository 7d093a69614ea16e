#include "members/members_ui.h"

void members_fenster_anmelden()
{
}
