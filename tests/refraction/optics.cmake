kepo_add_gtest(refraction_optics_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/optics_test.cpp
  LIBS kepo_optics)
