#pragma once
// Program-wide services that live for the whole run: installed devices and
// hooks (receipt printer, light device, card terminal), the window register,
// the rights of the logged-in user, hand-overs between windows. Each one
// announces here how it goes back to its first state, so a test starts with
// all of them fresh and leaves nothing behind for the next (a hook that
// captured a test's locals must not be callable afterwards).
#include <functional>

// Called once by the owner of a global, next to its definition.
void ruecksetzer_anmelden(std::function<void()> zuruecksetzen);
// Puts every announced global back into its first state.
void globale_dienste_zuruecksetzen();
