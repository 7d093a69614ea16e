# The cash sale at the bar.
target_sources(sales_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/barverkauf.cpp ${CMAKE_CURRENT_LIST_DIR}/barverkauf.h)
target_sources(sales_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frm_barverkauf.cpp ${CMAKE_CURRENT_LIST_DIR}/frm_barverkauf.h
  ${CMAKE_CURRENT_LIST_DIR}/barverkauf_ui.cpp ${CMAKE_CURRENT_LIST_DIR}/barverkauf_ui.h)
