# Tear-layer kernel: cornea, lens from the contour, thickness map.
kepo_add_gtest(kepo_tear_layer_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tear_layer_test.cpp
  LIBS kepo_tear_layer)
