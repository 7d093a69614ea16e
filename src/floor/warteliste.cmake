# The waiting list.
target_sources(floor_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/warteliste.cpp ${CMAKE_CURRENT_LIST_DIR}/warteliste.h)
target_sources(floor_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_warteliste.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_warteliste.h
  ${CMAKE_CURRENT_LIST_DIR}/warteliste_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/warteliste_ui.h)
