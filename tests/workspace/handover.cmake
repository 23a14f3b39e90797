kepo_add_gtest(kepo_handover_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/handover_import_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fitting_string_roundtrip_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fitting_string_read_test.cpp
  LIBS kepo_handover)
