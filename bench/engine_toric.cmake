# Toric proposal and noxFlat toric periphery: time per call.
add_executable(bench_engine_toric ${CMAKE_CURRENT_LIST_DIR}/engine_toric_bench.cpp)
target_link_libraries(bench_engine_toric PRIVATE kepo_engine benchmark::benchmark_main)
