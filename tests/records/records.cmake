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
