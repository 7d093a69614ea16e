# Players at a table, moving and stopping players.
# the logic with the windows' side of its conversation (floor/bodenbefehle)
cuebrix_test(tst_spieler tst_spieler.cpp floor_ui)
cuebrix_test(tst_spielerbewegen tst_spielerbewegen.cpp floor_ui)
cuebrix_test(tst_spielerfenster tst_spielerfenster.cpp floor_ui)
cuebrix_test(tst_spielerbewegenfenster tst_spielerbewegenfenster.cpp floor_ui)
