# Calculator pipeline (reading, feasibility, dispatch, closure, files, log)
# and the curvato program.
target_sources(kepo_contour_calculator PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipeline_log.cpp)

add_executable(curvato ${CMAKE_CURRENT_LIST_DIR}/curvato_main.cpp)
target_link_libraries(curvato PRIVATE kepo_contour_calculator kepo_contour_exchange)
