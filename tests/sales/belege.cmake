cuebrix_test(tst_beleg tst_beleg.cpp sales_logic)
cuebrix_test(tst_escpos tst_escpos.cpp sales_logic Qt6::Network)
cuebrix_test(tst_frm_bondruck tst_frm_bondruck.cpp sales_ui)
