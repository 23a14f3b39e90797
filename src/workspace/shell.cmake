# Start-up and lifecycle decisions of the main window (QtCore only).
add_library(kepo_shell_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shell_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_logic.h)
target_link_libraries(kepo_shell_logic PUBLIC kepo_model Qt6::Core)
