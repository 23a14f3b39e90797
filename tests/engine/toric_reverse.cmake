# Toric, quadrant-specific, soft and reverse-geometry designs.
kepo_add_gtest(kepo_engine_toric_reverse_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/toric_design_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quadrant_design_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reverse_design_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soft_design_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/toric_whole_design_test.cpp
  LIBS kepo_engine)
