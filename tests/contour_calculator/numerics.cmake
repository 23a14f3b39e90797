# Contour surface numerics.
kepo_add_gtest(kepo_contour_numerics_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/numerics_surface_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/numerics_contour_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/numerics_toric_test.cpp
  LIBS kepo_contour_calculator)
