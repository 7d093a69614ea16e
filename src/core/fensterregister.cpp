#include "core/fensterregister.h"

TFensterregister& fensterregister()
{
    static TFensterregister r;
    return r;
}
