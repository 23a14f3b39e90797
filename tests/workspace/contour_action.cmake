kepo_add_gtest(kepo_contour_action_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contour_action_test.cpp
  LIBS kepo_contour_action)
target_compile_definitions(kepo_contour_action_tests PRIVATE
  KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KEPO_TEST_BIN_DIR="$<TARGET_FILE_DIR:curvato>")
add_dependencies(kepo_contour_action_tests curvato)
