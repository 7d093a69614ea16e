# The cash sale and the spreadsheet export.
cuebrix_test(tst_tabellenexport tst_tabellenexport.cpp core_logic libzip::zip)
cuebrix_test(tst_barverkauf tst_barverkauf.cpp sales_logic libzip::zip)
cuebrix_test(tst_frm_barverkauf tst_frm_barverkauf.cpp sales_ui)
