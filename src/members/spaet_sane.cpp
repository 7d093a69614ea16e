// SANE (and with it libusb and libxml2), loaded when a photo is first taken.
#include "core/spaetbibliothek.h"

#include <sane/sane.h>

namespace {
// The name carries interface number 1, so the library is looked up under its runtime name and the
// unversioned development link is not needed.
constexpr const char* sane = "libsane.so.1";
}

// Each entry gives the signature and then the same parameters as a bare argument list. Both must
// keep one order, and the types must agree with sane/sane.h included above.
CUEBRIX_SPAET(sane, void, sane_cancel, (SANE_Handle a), (a))
CUEBRIX_SPAET(sane, void, sane_close, (SANE_Handle a), (a))
CUEBRIX_SPAET(sane, void, sane_exit, (void), ())
CUEBRIX_SPAET(sane, SANE_Status, sane_get_devices, (const SANE_Device*** a, SANE_Bool b), (a, b))
CUEBRIX_SPAET(sane, SANE_Status, sane_get_parameters, (SANE_Handle a, SANE_Parameters* b), (a, b))
CUEBRIX_SPAET(sane, SANE_Status, sane_init, (SANE_Int * a, SANE_Auth_Callback b), (a, b))
CUEBRIX_SPAET(sane, SANE_Status, sane_open, (SANE_String_Const a, SANE_Handle* b), (a, b))
CUEBRIX_SPAET(sane, SANE_Status, sane_read, (SANE_Handle a, SANE_Byte* b, SANE_Int c, SANE_Int* d), (a, b, c, d))
CUEBRIX_SPAET(sane, SANE_Status, sane_start, (SANE_Handle a), (a))
CUEBRIX_SPAET(sane, SANE_String_Const, sane_strstatus, (SANE_Status a), (a))
