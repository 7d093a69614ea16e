// libxlsxwriter (and with it libminizip and libcrypto), loaded at the first
// spreadsheet export.
#include "core/spaetbibliothek.h"

#include <xlsxwriter.h>

namespace {
// The soname carries the major version, so the loader finds the runtime library without the
// unversioned development link. The number has to go with the ABI of the header included above.
constexpr const char* xlsxwriter = "libxlsxwriter.so.4";
}

// Each use of the macro defines a function under the library's own name with C linkage, so the
// program's calls land here. The first call looks up the real function and keeps its address;
// later calls go straight on. The letters a to e only carry the arguments through in order, so
// both lists must agree.
CUEBRIX_SPAET(xlsxwriter, void, format_set_bold, (lxw_format * a), (a))
CUEBRIX_SPAET(xlsxwriter, void, format_set_font_color, (lxw_format * a, lxw_color_t b), (a, b))
CUEBRIX_SPAET(xlsxwriter, void, format_set_num_format, (lxw_format * a, const char* b), (a, b))
CUEBRIX_SPAET(xlsxwriter, char*, lxw_strerror, (lxw_error a), (a))
CUEBRIX_SPAET(xlsxwriter, lxw_format*, workbook_add_format, (lxw_workbook * a), (a))
CUEBRIX_SPAET(xlsxwriter, lxw_worksheet*, workbook_add_worksheet, (lxw_workbook * a, const char* b), (a, b))
CUEBRIX_SPAET(xlsxwriter, lxw_error, workbook_close, (lxw_workbook * a), (a))
CUEBRIX_SPAET(xlsxwriter, lxw_workbook*, workbook_new, (const char* a), (a))
CUEBRIX_SPAET(xlsxwriter, lxw_error, worksheet_set_column,
              (lxw_worksheet * a, lxw_col_t b, lxw_col_t c, double d, lxw_format* e), (a, b, c, d, e))
CUEBRIX_SPAET(xlsxwriter, lxw_error, worksheet_write_boolean,
              (lxw_worksheet * a, lxw_row_t b, lxw_col_t c, int d, lxw_format* e), (a, b, c, d, e))
CUEBRIX_SPAET(xlsxwriter, lxw_error, worksheet_write_datetime,
              (lxw_worksheet * a, lxw_row_t b, lxw_col_t c, lxw_datetime* d, lxw_format* e), (a, b, c, d, e))
CUEBRIX_SPAET(xlsxwriter, lxw_error, worksheet_write_number,
              (lxw_worksheet * a, lxw_row_t b, lxw_col_t c, double d, lxw_format* e), (a, b, c, d, e))
CUEBRIX_SPAET(xlsxwriter, lxw_error, worksheet_write_string,
              (lxw_worksheet * a, lxw_row_t b, lxw_col_t c, const char* d, lxw_format* e), (a, b, c, d, e))
