# The migration program's logic against SQLite and the throw-away PostgreSQL
# server of the order-database tests (fixture kepo_pg), from a previous SQLite
# installation and from a Jet file written by the test.
string(MD5 _kepo_build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_kepo_build_hash}" 0 12 _kepo_build_hash)
kepo_add_gtest(kepo_migration_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kepo_updater_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/jet_writer.cpp
          ${CMAKE_CURRENT_LIST_DIR}/jet_writer.h
  LIBS kepo_migration
  FIXTURES kepo_pg)
target_compile_definitions(kepo_migration_tests PRIVATE KEPO_TEST_PG_DIR="/tmp/kepo-pg-${_kepo_build_hash}")
target_include_directories(kepo_migration_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/records)
add_dependencies(kepo_migration_tests kepoupdater)
target_compile_definitions(kepo_migration_tests PRIVATE KEPO_UPDATER="$<TARGET_FILE:kepoupdater>")
