/*
 * Tests whether a design's flat-meridian axis lies near horizontal.
 */
#include "engine/multicurve_design.h"

namespace kepo {

bool FlatMeridianHorizontal(const TMultiCurveDesign& design)
{
    const double a = design.axis;
    // Bounds are inclusive: 45, 135, 225 and 315 degrees count as horizontal.
    return a <= 45.0 || a >= 315.0 || (a >= 135.0 && a <= 225.0);
}

}  // namespace kepo
