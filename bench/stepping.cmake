# One spin-button click per family (the rule, the engine, the page refresh and
# the window update) beside a bare page refresh.
add_executable(bench_stepping ${CMAKE_CURRENT_LIST_DIR}/stepping_bench.cpp)
target_link_libraries(bench_stepping PRIVATE kepo_workspace_ui benchmark::benchmark)
