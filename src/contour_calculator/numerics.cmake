# Contour surface numerics: rotationally symmetric, toric and quadrant contours.
target_sources(kepo_contour_calculator PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/numerics_surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_multicurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_contour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toric_contour.cpp)
