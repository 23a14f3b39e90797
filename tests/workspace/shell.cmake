kepo_add_gtest(kepo_shell_logic_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_logic_test.cpp
  LIBS kepo_shell_logic)
kepo_add_gtest(kepo_shell_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_window_test.cpp
  LIBS kepo_workspace_ui Qt6::Test)
# Fallback when the environment does not name the source folder.
target_compile_definitions(kepo_shell_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
