# Fluorescein picture and profile plot.
kepo_add_gtest(kepo_fluo_picture_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fluo_picture_test.cpp
  LIBS kepo_fluo_picture)
kepo_add_gtest(kepo_fluo_panel_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fluo_panel_window_test.cpp
  LIBS kepo_workspace_ui Qt6::Test)
target_compile_definitions(kepo_fluo_panel_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
