#include "articles/articles_ui.h"

void articles_fenster_anmelden()
{
}
