kepo_add_gtest(kepo_stepping_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stepping_rules_test.cpp
  LIBS kepo_stepping)
kepo_add_gtest(kepo_stepping_walk_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stepping_walk_test.cpp
  LIBS kepo_session_stepping kepo_handover)
target_compile_definitions(kepo_stepping_walk_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
kepo_add_gtest(kepo_stepping_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stepping_window_test.cpp
  LIBS kepo_workspace_ui Qt6::Test)
target_compile_definitions(kepo_stepping_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
