kepo_add_gtest(contour_pipeline_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_reading_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_stages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_run_test.cpp
  LIBS kepo_contour_calculator kepo_contour_exchange)

kepo_add_gtest(contour_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e_curvato_test.cpp
  LIBS kepo_contour_exchange Qt6::Core)
target_compile_definitions(contour_e2e_tests PRIVATE
  KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KEPO_TEST_BIN_DIR="$<TARGET_FILE_DIR:curvato>")
add_dependencies(contour_e2e_tests curvato)
