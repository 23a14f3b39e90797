kepo_add_gtest(platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ini_file_test.cpp
  LIBS kepo_platform)
