# Players at a table, moving and stopping players.
cuebrix_test(tst_spieler tst_spieler.cpp floor_logic)
cuebrix_test(tst_spielerbewegen tst_spielerbewegen.cpp floor_logic)
