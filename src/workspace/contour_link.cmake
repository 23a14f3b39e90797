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

# The contour-run action on the fitting session (QtCore only).
add_library(kepo_contour_action STATIC
  ${CMAKE_CURRENT_LIST_DIR}/contour_action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contour_action.h)
target_link_libraries(kepo_contour_action PUBLIC kepo_assembly kepo_contour_link kepo_fitting_session kepo_handover Qt6::Core)
