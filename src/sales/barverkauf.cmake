# The cash sale at the bar.
target_sources(sales_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/barverkauf.cpp ${CMAKE_CURRENT_LIST_DIR}/barverkauf.h)
