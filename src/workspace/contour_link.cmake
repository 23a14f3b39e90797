# Application side of the contour exchange (QtCore only).
add_library(kepo_contour_link STATIC
  ${CMAKE_CURRENT_LIST_DIR}/contour_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contour_link.h)
target_link_libraries(kepo_contour_link PUBLIC kepo_contour_exchange kepo_platform kepo_localization_text Qt6::Core)

# Lens order data assembly: parameter table and fitting data list (QtCore only).
add_library(kepo_assembly STATIC
  ${CMAKE_CURRENT_LIST_DIR}/assembly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assembly.h)
target_link_libraries(kepo_assembly PUBLIC kepo_contour_exchange kepo_model kepo_engine kepo_platform Qt6::Core)
