kepo_add_gtest(kepo_online_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_window_test.cpp
  LIBS kepo_workspace_ui kepo_loopback_server Qt6::Test)
target_compile_definitions(kepo_online_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
