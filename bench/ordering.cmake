# The order sheet of the main window with 100 000 open orders.
add_executable(bench_ordering ${CMAKE_CURRENT_LIST_DIR}/ordering_bench.cpp)
target_link_libraries(bench_ordering PRIVATE kepo_workspace_ui benchmark::benchmark)
target_compile_definitions(bench_ordering PRIVATE KEPO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
