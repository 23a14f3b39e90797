kepo_add_gtest(contour_exchange_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vocabulary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameter_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exchange_files_test.cpp
  LIBS kepo_contour_exchange)
