# The order sheet and the master-data sheet of the main window, with the
# order view dialog and the small dialogs of the order side.
target_sources(kepo_workspace_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ui/order_sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/order_sheets.h)
target_link_libraries(kepo_workspace_ui PUBLIC kepo_ordering_ui)
