# One fluorescein picture (600 x 600): the tear-layer kernel and the render,
# for a spherical and a toric quadrant (100-meridian) lens.
add_executable(bench_tear_layer ${CMAKE_CURRENT_LIST_DIR}/tear_layer_bench.cpp)
target_link_libraries(bench_tear_layer PRIVATE kepo_fluo_picture benchmark::benchmark)
