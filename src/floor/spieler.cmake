# Players at a table, moving and stopping players.
target_sources(floor_logic PRIVATE
  spieler.cpp spieler.h
  spielerbewegen.cpp spielerbewegen.h
)
