# The whole "<< FLUO >>" round trip beside a bare curvato run on the same ANPASS.DAT.
add_executable(bench_fluo_roundtrip ${CMAKE_CURRENT_LIST_DIR}/fluo_roundtrip_bench.cpp)
target_link_libraries(bench_fluo_roundtrip PRIVATE kepo_contour_action Qt6::Core benchmark::benchmark_main)
target_compile_definitions(bench_fluo_roundtrip PRIVATE
  KEPO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  CURVATO_PATH="$<TARGET_FILE:curvato>")
add_dependencies(bench_fluo_roundtrip curvato)
