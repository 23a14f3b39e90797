# Rigid-lens proposal benchmark.
add_executable(bench_engine_rigid ${CMAKE_CURRENT_LIST_DIR}/engine_rigid_bench.cpp)
target_link_libraries(bench_engine_rigid PRIVATE kepo_engine benchmark::benchmark_main)
