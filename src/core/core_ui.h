#pragma once
// Announces the core's own windows (settings, currency, first-start settings).
void core_fenster_anmelden();
