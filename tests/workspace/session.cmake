kepo_add_gtest(kepo_session_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/session_workflow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_display_test.cpp
  LIBS kepo_fitting_session)
target_compile_definitions(kepo_session_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(kepo_session_tests PRIVATE ${CMAKE_SOURCE_DIR})

kepo_add_gtest(kepo_session_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_window_test.cpp
  LIBS kepo_workspace_ui Qt6::Test)
target_compile_definitions(kepo_session_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
