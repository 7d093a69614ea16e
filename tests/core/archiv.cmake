cuebrix_test(tst_archiv tst_archiv.cpp core_logic libzip::zip)
