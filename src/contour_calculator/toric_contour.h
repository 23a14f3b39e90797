// Toric and quadrant-specific contours: meridian profiles and the
// interpolated output meridians.
#pragma once

#include <array>
#include <vector>

#include "contour_calculator/calc_lens.h"
#include "contour_calculator/numerics_surface.h"

namespace kepo::contour {

// Data sets (0..3) taken by profiles 0..3 for the axis angle phi4 (radians).
std::array<int, 4> QuadrantDataSets(double phi4);

// Meridians m = 0 .. count-1 blended from neighbouring profiles:
// z_a + ((1 - cos 2b) / 2) (z_b - z_a), b = (m mod 25) * 3.6 degrees.
void WriteMeridians(const std::array<std::vector<double>, 4>& profiles, int count, std::vector<double>& out);

}  // namespace kepo::contour
