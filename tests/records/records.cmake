# Fitting-record store: file format, operations, damaged files, kill during a write.
add_executable(kepo_records_writer ${CMAKE_CURRENT_LIST_DIR}/records_writer_main.cpp)
target_link_libraries(kepo_records_writer PRIVATE kepo_records)
set_target_properties(kepo_records_writer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

kepo_add_gtest(kepo_record_store_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kepo_dm_test.cpp ${CMAKE_CURRENT_LIST_DIR}/kepo_dm_kill_test.cpp
  LIBS kepo_records)
add_dependencies(kepo_record_store_tests kepo_records_writer)
target_compile_definitions(kepo_record_store_tests PRIVATE
  KEPO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
  KEPO_RECORDS_WRITER="$<TARGET_FILE:kepo_records_writer>")

# Order database: one table of cases against SQLite and a throw-away
# PostgreSQL server, started before the cases and stopped after them.
string(MD5 _kepo_build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${_kepo_build_hash}" 0 12 _kepo_build_hash)
set(KEPO_TEST_PG_DIR "/tmp/kepo-pg-${_kepo_build_hash}")
add_test(NAME kepo_pg_server_start
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pg_server.sh start ${KEPO_TEST_PG_DIR})
add_test(NAME kepo_pg_server_stop
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pg_server.sh stop ${KEPO_TEST_PG_DIR})
set_tests_properties(kepo_pg_server_start PROPERTIES FIXTURES_SETUP kepo_pg TIMEOUT 120)
set_tests_properties(kepo_pg_server_stop PROPERTIES FIXTURES_CLEANUP kepo_pg TIMEOUT 120)

kepo_add_gtest(kepo_order_database_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/order_database_test.cpp
  LIBS kepo_records
  FIXTURES kepo_pg)
target_compile_definitions(kepo_order_database_tests PRIVATE KEPO_TEST_PG_DIR="${KEPO_TEST_PG_DIR}")

# The main window's start with both stores (offscreen).
kepo_add_gtest(kepo_records_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/records_window_test.cpp
  LIBS kepo_workspace_ui kepo_records Qt6::Test)
target_compile_definitions(kepo_records_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
