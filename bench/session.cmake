# Page refresh per family (logic, and logic applied to the main window) and
# the proposal as a whole.
add_executable(bench_session ${CMAKE_CURRENT_LIST_DIR}/session_bench.cpp)
target_link_libraries(bench_session PRIVATE kepo_workspace_ui benchmark::benchmark)
