kepo_add_gtest(localization_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp
  LIBS kepo_localization Qt6::Widgets)
