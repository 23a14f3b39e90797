# Fluorescein picture and tear-layer profile plot (QtGui, no windows).
add_library(kepo_fluo_picture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fluo_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fluo_picture.h
  ${CMAKE_CURRENT_LIST_DIR}/fluo_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fluo_preview.h)
target_link_libraries(kepo_fluo_picture PUBLIC kepo_tear_layer kepo_localization_text Qt6::Gui)

# The picture of the fitting session's current lens.
add_library(kepo_fluo_session STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fluo_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fluo_session.h)
target_link_libraries(kepo_fluo_session PUBLIC kepo_fluo_picture kepo_contour_action kepo_assembly kepo_fitting_session)
