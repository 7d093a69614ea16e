# Receipts: content, ESC/POS bytes, destinations (logic); settings window and printers (windows).
target_sources(sales_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/beleg.cpp ${CMAKE_CURRENT_LIST_DIR}/beleg.h
  ${CMAKE_CURRENT_LIST_DIR}/escpos.cpp ${CMAKE_CURRENT_LIST_DIR}/escpos.h
  ${CMAKE_CURRENT_LIST_DIR}/druckziel.cpp ${CMAKE_CURRENT_LIST_DIR}/druckziel.h
  ${CMAKE_CURRENT_LIST_DIR}/bondrucker_echt.cpp ${CMAKE_CURRENT_LIST_DIR}/bondrucker_echt.h
)
target_sources(sales_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/belegseiten.cpp ${CMAKE_CURRENT_LIST_DIR}/belegseiten.h
  ${CMAKE_CURRENT_LIST_DIR}/frm_bondruck.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_bondruck.h
  ${CMAKE_CURRENT_LIST_DIR}/belege_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/belege_ui.h
)
target_link_libraries(sales_ui PUBLIC Qt6::PrintSupport)
