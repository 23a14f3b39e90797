# Parameter vocabulary, parameter table and exchange files (standard C++ only).
add_library(kepo_contour_exchange STATIC
  ${CMAKE_CURRENT_LIST_DIR}/vocabulary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameter_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_files.cpp)
