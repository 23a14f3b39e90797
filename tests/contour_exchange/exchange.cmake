kepo_add_gtest(contour_exchange_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vocabulary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameter_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exchange_files_test.cpp
  LIBS kepo_contour_exchange)

kepo_add_gtest(contour_link_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contour_link_test.cpp
  LIBS kepo_contour_link)
add_dependencies(contour_link_tests curvato)
