kepo_add_gtest(kepo_handover_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/handover_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/handover_host_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fitting_string_roundtrip_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fitting_string_read_test.cpp
  LIBS kepo_handover kepo_host_sim)
target_compile_definitions(kepo_handover_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
