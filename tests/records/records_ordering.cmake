# (After records.cmake: uses its PostgreSQL fixture and folder.)
# Ordering: the logic without a screen, then the real windows on SQLite and
# on the throw-away PostgreSQL server of the order-database tests.
kepo_add_gtest(kepo_ordering_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ordering_logic_test.cpp
  LIBS kepo_ordering)

kepo_add_gtest(kepo_ordering_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ordering_window_test.cpp
  LIBS kepo_workspace_ui kepo_ordering_ui Qt6::Test
  FIXTURES kepo_pg)
target_compile_definitions(kepo_ordering_window_tests PRIVATE
  KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KEPO_TEST_PG_DIR="${KEPO_TEST_PG_DIR}")

# Renders the ordering windows in German and English into PNG files (not a test).
add_executable(ordering_snapshots ${CMAKE_CURRENT_LIST_DIR}/ordering_snapshots.cpp)
target_link_libraries(ordering_snapshots PRIVATE kepo_workspace_ui kepo_ordering_ui)
target_compile_definitions(ordering_snapshots PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
