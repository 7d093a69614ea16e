/*
 * Collects reset functions in a list created on first use, so registering works even during static
 * initialisation, and runs them in registration order.
 */
#include "core/ruecksetzen.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& ruecksetzer()
{
    static std::vector<std::function<void()>> liste;
    return liste;
}
}

void ruecksetzer_anmelden(std::function<void()> zuruecksetzen)
{
    ruecksetzer().push_back(std::move(zuruecksetzen));
}

void globale_dienste_zuruecksetzen()
{
    for (const auto& r : ruecksetzer())
        r();
}
