# Surface primitives and the rigid-lens proposal.
kepo_add_gtest(kepo_engine_surface_rigid_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/surface_primitives_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rigid_operations_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rigid_proposal_test.cpp
  LIBS kepo_engine)
