kepo_add_gtest(contour_exchange_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vocabulary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/parameter_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exchange_files_test.cpp
  LIBS kepo_contour_exchange)
target_compile_definitions(contour_exchange_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

kepo_add_gtest(contour_link_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contour_link_test.cpp
  LIBS kepo_contour_link)
target_compile_definitions(contour_link_tests PRIVATE
  KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KEPO_TEST_BIN_DIR="$<TARGET_FILE_DIR:curvato>")
add_dependencies(contour_link_tests curvato)
