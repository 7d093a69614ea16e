// libzip, loaded when an archive is first written or read.
#include "core/spaetbibliothek.h"

#include <zip.h>

namespace {
// Every wrapper below passes this same name, which is the key of the shared handle: whichever
// function is called first opens the library, and the others find it open.
constexpr const char* libzip = "libzip.so.4";
}

// The return in the macro also serves the void functions, since C++ allows returning a void
// expression. If the lookup throws, the static pointer stays uninitialised and the next call tries
// again. Callbacks and their state pointers are handed on unchanged, so their lifetime is a matter
// between the caller and libzip. The exception can come out of any of these functions, cleanup
// calls included, so a caller must expect it even where the C interface itself reports no error.
CUEBRIX_SPAET(libzip, int, zip_close, (zip_t * a), (a))
CUEBRIX_SPAET(libzip, void, zip_discard, (zip_t * a), (a))
CUEBRIX_SPAET(libzip, void, zip_error_fini, (zip_error_t * a), (a))
CUEBRIX_SPAET(libzip, void, zip_error_init_with_code, (zip_error_t * a, int b), (a, b))
CUEBRIX_SPAET(libzip, const char*, zip_error_strerror, (zip_error_t * a), (a))
CUEBRIX_SPAET(libzip, int, zip_fclose, (zip_file_t * a), (a))
CUEBRIX_SPAET(libzip, zip_int64_t, zip_file_add, (zip_t * a, const char* b, zip_source_t* c, zip_flags_t d),
              (a, b, c, d))
CUEBRIX_SPAET(libzip, zip_error_t*, zip_file_get_error, (zip_file_t * a), (a))
CUEBRIX_SPAET(libzip, int, zip_file_get_external_attributes,
              (zip_t * a, zip_uint64_t b, zip_flags_t c, zip_uint8_t* d, zip_uint32_t* e), (a, b, c, d, e))
CUEBRIX_SPAET(libzip, zip_file_t*, zip_fopen_index, (zip_t * a, zip_uint64_t b, zip_flags_t c), (a, b, c))
CUEBRIX_SPAET(libzip, zip_int64_t, zip_fread, (zip_file_t * a, void* b, zip_uint64_t c), (a, b, c))
CUEBRIX_SPAET(libzip, zip_error_t*, zip_get_error, (zip_t * a), (a))
CUEBRIX_SPAET(libzip, const char*, zip_get_name, (zip_t * a, zip_uint64_t b, zip_flags_t c), (a, b, c))
CUEBRIX_SPAET(libzip, zip_int64_t, zip_get_num_entries, (zip_t * a, zip_flags_t b), (a, b))
CUEBRIX_SPAET(libzip, zip_t*, zip_open, (const char* a, int b, int* c), (a, b, c))
CUEBRIX_SPAET(libzip, int, zip_register_progress_callback_with_state,
              (zip_t * a, double b, zip_progress_callback c, void (*d)(void*), void* e), (a, b, c, d, e))
CUEBRIX_SPAET(libzip, int, zip_set_file_compression, (zip_t * a, zip_uint64_t b, zip_int32_t c, zip_uint32_t d),
              (a, b, c, d))
CUEBRIX_SPAET(libzip, zip_source_t*, zip_source_file, (zip_t * a, const char* b, zip_uint64_t c, zip_int64_t d),
              (a, b, c, d))
CUEBRIX_SPAET(libzip, void, zip_source_free, (zip_source_t * a), (a))
CUEBRIX_SPAET(libzip, int, zip_stat_index, (zip_t * a, zip_uint64_t b, zip_flags_t c, zip_stat_t* d), (a, b, c, d))
CUEBRIX_SPAET(libzip, void, zip_stat_init, (zip_stat_t * a), (a))
