# Toric, quadrant-specific, soft and reverse-geometry designs.
target_sources(kepo_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/toric.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quadrant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reverse.cpp)
