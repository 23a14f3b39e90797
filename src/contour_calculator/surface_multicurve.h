// The multi-curve surface of a rotationally symmetric lens: centre (sphere,
// cubic or growth model, ellipse), spherical zones 1-3, transition blend and
// conic second zone.
#pragma once

#include "contour_calculator/calc_lens.h"
#include "contour_calculator/numerics_surface.h"

namespace kepo::contour {

struct TMultiCurveSurface {
    enum TCentre { Sphere, Cubic, Growth, Ellipse };
    TCentre Centre = Sphere;
    double r0 = 0.0;
    TCentreZone Zone;          // Cubic / Growth
    TEllipseCentre EllipseC;   // Ellipse
    double d0 = 0.0, d1 = 0.0, d2 = 0.0;
    double r1 = 0.0, r2 = 0.0, r3 = 0.0;
    double o1 = 0.0, o2 = 0.0, o3 = 0.0;
    bool HasBlend = false;     // aspheric centre (cubic, growth or ellipse)
    TTangentBlend Blend;
    bool HasConic = false;     // conic second zone
    double Ac = 0.0, Bc = 0.0, oc = 0.0;
};

// Centre model, zone layout (written into the lens), zone offsets, transition
// blend and conic second zone. Angles in radians.
TMultiCurveSurface BuildMultiCurveSurface(TCalcLens& lens, const TZoneAngles& angles, int& code);
double MultiCurveSag(const TMultiCurveSurface& s, double y);
// Slope as the bevel setup uses it (sphere slopes by zone, conic in zone 2).
double MultiCurveSlope(const TMultiCurveSurface& s, double y);

}  // namespace kepo::contour
