# Fluorescein picture and profile plot.
kepo_add_gtest(kepo_fluo_picture_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fluo_picture_test.cpp
  LIBS kepo_fluo_picture)
