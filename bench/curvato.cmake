# Whole curvato runs against a baseline that only reads and writes the files.
add_executable(curvato_bench_minimal ${CMAKE_CURRENT_LIST_DIR}/curvato_bench_minimal.cpp)
target_link_libraries(curvato_bench_minimal PRIVATE kepo_contour_exchange)

add_executable(bench_curvato ${CMAKE_CURRENT_LIST_DIR}/curvato_bench.cpp)
target_link_libraries(bench_curvato PRIVATE kepo_contour_calculator kepo_contour_exchange Qt6::Core
                      benchmark::benchmark_main)
target_compile_definitions(bench_curvato PRIVATE
  KEPO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  CURVATO_PATH="$<TARGET_FILE:curvato>"
  MINIMAL_PATH="$<TARGET_FILE:curvato_bench_minimal>")
add_dependencies(bench_curvato curvato curvato_bench_minimal)
