# The main window's family-page controls bound to the stepping rules.
target_sources(kepo_workspace_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_stepping.cpp)
target_link_libraries(kepo_workspace_ui PUBLIC kepo_session_stepping)
