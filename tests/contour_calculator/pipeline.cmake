kepo_add_gtest(contour_pipeline_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_reading_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_stages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pipeline_run_test.cpp
  LIBS kepo_contour_calculator kepo_contour_exchange)
