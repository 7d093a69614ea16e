cuebrix_test(tst_archiv tst_archiv.cpp core_logic libzip::zip)
cuebrix_test(tst_frm_archiv tst_frm_archiv.cpp core_ui)
cuebrix_test(tst_sqlkonsole tst_sqlkonsole.cpp core_logic libzip::zip)
cuebrix_test(tst_frm_sql tst_frm_sql.cpp core_ui)
