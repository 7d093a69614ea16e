# Players at a table, moving and stopping players.
target_sources(floor_logic PRIVATE
  spieler.cpp spieler.h
  spielerbewegen.cpp spielerbewegen.h
)
target_sources(floor_ui PRIVATE
  frm_spielerhinzufuegen.cpp frm_spielerhinzufuegen.h
  frm_spielerbewegen.cpp frm_spielerbewegen.h
  spieler_ui.cpp spieler_ui.h
)
