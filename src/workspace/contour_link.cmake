# Application side of the contour exchange (QtCore only).
add_library(kepo_contour_link STATIC
  ${CMAKE_CURRENT_LIST_DIR}/contour_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contour_link.h)
target_link_libraries(kepo_contour_link PUBLIC kepo_contour_exchange kepo_platform kepo_localization_text Qt6::Core)
