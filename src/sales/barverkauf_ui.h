#pragma once
// Announces the "Shop" window: a new modal window for every opening.
void barverkauf_anmelden();
