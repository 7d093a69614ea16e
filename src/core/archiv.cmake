# Archive and restore, the SQL console, the translation editor.
target_sources(core_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/archiv.cpp ${CMAKE_CURRENT_LIST_DIR}/archiv.h
  ${CMAKE_CURRENT_LIST_DIR}/sqlkonsole.cpp ${CMAKE_CURRENT_LIST_DIR}/sqlkonsole.h
  ${CMAKE_CURRENT_LIST_DIR}/uebersetzung.cpp ${CMAKE_CURRENT_LIST_DIR}/uebersetzung.h
  ${CMAKE_CURRENT_LIST_DIR}/spaet_zip.cpp)
# libzip is opened when an archive is first written or read: its header only
target_include_directories(core_logic PRIVATE $<TARGET_PROPERTY:libzip::zip,INTERFACE_INCLUDE_DIRECTORIES>)
target_sources(core_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/archiv_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/archiv_ui.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_archiv.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_archiv.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_sql.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_sql.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_translation.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_translation.h)

# The shipped language files go next to the program ("Languages" in the program folder).
file(GLOB cuebrix_sprachdateien CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Languages/*.ini)
if(cuebrix_sprachdateien)
  add_custom_target(cuebrix_sprachdateien ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Languages
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${cuebrix_sprachdateien} ${CMAKE_BINARY_DIR}/Languages/
    DEPENDS ${cuebrix_sprachdateien}
    COMMENT "Language files next to the program")
endif()
