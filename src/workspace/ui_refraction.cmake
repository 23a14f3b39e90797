# The calculation buttons of the main window open the refraction dialogs.
target_sources(kepo_workspace_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_refraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/refraction_dialogs.h)
target_link_libraries(kepo_workspace_ui PUBLIC kepo_refraction_ui)
