kepo_add_gtest(kepo_assembly_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/assembly_test.cpp
  LIBS kepo_assembly)
