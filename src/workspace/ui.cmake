# The main window TFormLT with its navigation bar and small controls (QtWidgets);
# the logic they call lives beside this folder.
add_library(kepo_workspace_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/layout_helpers.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/main_window_widgets.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/nav_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/nav_bar.h
  ${CMAKE_CURRENT_LIST_DIR}/ui/page_apply.cpp)
target_link_libraries(kepo_workspace_ui PUBLIC
  kepo_fitting_session kepo_shell_logic kepo_model kepo_engine kepo_handover kepo_contour_link kepo_records kepo_platform kepo_platform_widgets
  kepo_localization Qt6::Widgets)

# The fitting application.
add_executable(qorfit ${CMAKE_CURRENT_LIST_DIR}/ui/qorfit_main.cpp)
target_link_libraries(qorfit PRIVATE kepo_workspace_ui)
