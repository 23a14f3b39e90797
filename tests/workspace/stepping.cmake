kepo_add_gtest(kepo_stepping_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stepping_rules_test.cpp
  LIBS kepo_stepping)
