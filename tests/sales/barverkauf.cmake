# The cash sale and the spreadsheet export.
cuebrix_test(tst_tabellenexport tst_tabellenexport.cpp core_logic libzip::zip)
