# Start-up and lifecycle decisions of the main window (QtCore only).
add_library(kepo_shell_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shell_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_logic.h)
target_link_libraries(kepo_shell_logic PUBLIC kepo_model Qt6::Core)

# The main window TFormLT with its navigation bar and small controls.
add_library(kepo_workspace_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.h
  ${CMAKE_CURRENT_LIST_DIR}/main_window_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_widgets.h
  ${CMAKE_CURRENT_LIST_DIR}/nav_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nav_bar.h)
target_link_libraries(kepo_workspace_ui PUBLIC
  kepo_shell_logic kepo_model kepo_engine kepo_handover kepo_contour_link kepo_platform kepo_platform_widgets kepo_localization Qt6::Widgets)

# The fitting application.
add_executable(qorfit ${CMAKE_CURRENT_LIST_DIR}/qorfit_main.cpp)
target_link_libraries(qorfit PRIVATE kepo_workspace_ui)
