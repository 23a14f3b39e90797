# The host's full run: each demo cornea proposed and handed back through
# "<< FLUO >>" in the real window with the real calculator.
kepo_add_gtest(kepo_host_fluo_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_fluo_test.cpp
  LIBS kepo_workspace_ui kepo_host_sim Qt6::Test)
target_compile_definitions(kepo_host_fluo_tests PRIVATE
  KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KEPO_TEST_BIN_DIR="$<TARGET_FILE_DIR:curvato>")
add_dependencies(kepo_host_fluo_tests curvato)
