# Fitting-record store (Search, Append by size) and order database (100 000 rows).
add_executable(bench_records ${CMAKE_CURRENT_LIST_DIR}/records_bench.cpp)
target_link_libraries(bench_records PRIVATE kepo_records benchmark::benchmark)
