/*
 * Provides the one window registry, built on first use; a registered reset callback empties it.
 */
#include "core/fensterregister.h"
#include "core/ruecksetzen.h"

TFensterregister& fensterregister()
{
    static TFensterregister r;
    static const bool angemeldet = (ruecksetzer_anmelden([] { r = TFensterregister{}; }), true);
    Q_UNUSED(angemeldet);
    return r;
}
