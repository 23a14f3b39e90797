# Offscreen picture of the main window (make run without a display).
add_executable(kepo_snapshot ${CMAKE_CURRENT_LIST_DIR}/snapshot/snapshot_main.cpp)
target_link_libraries(kepo_snapshot PRIVATE kepo_workspace_ui Qt6::Test)
