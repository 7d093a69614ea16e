# Archive and restore, the SQL console, the translation editor.
target_sources(core_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/archiv.cpp ${CMAKE_CURRENT_LIST_DIR}/archiv.h
  ${CMAKE_CURRENT_LIST_DIR}/sqlkonsole.cpp ${CMAKE_CURRENT_LIST_DIR}/sqlkonsole.h
  ${CMAKE_CURRENT_LIST_DIR}/uebersetzung.cpp ${CMAKE_CURRENT_LIST_DIR}/uebersetzung.h)
target_link_libraries(core_logic PRIVATE libzip::zip)
target_sources(core_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/archiv_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/archiv_ui.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_archiv.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_archiv.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_sql.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_sql.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_translation.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_translation.h)
