kepo_add_gtest(kepo_cli_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kepo_messages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kepo_fit_test.cpp
  LIBS kepo_cli)
target_compile_definitions(kepo_cli_tests PRIVATE
  KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KEPO_BIN="$<TARGET_FILE:kepo>")
add_dependencies(kepo_cli_tests kepo curvato)
