# The main window's contour run ("<< FLUO >>", "eps-Wert"), the fitting data
# list and the parameter-list window.
target_sources(kepo_workspace_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_contour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/parameter_list_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/parameter_list_window.h)
target_link_libraries(kepo_workspace_ui PUBLIC kepo_contour_action)
