kepo_add_gtest(localization_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/multix_test.cpp
  LIBS kepo_localization Qt6::Widgets)
target_compile_definitions(localization_tests PRIVATE
  KEPO_LOCALIZATION_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data/localization"
  KEPO_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources")
