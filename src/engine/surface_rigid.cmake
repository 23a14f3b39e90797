# Surface primitives and the rigid-lens proposal.
target_sources(kepo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rigid.cpp)
