// Surface primitives of the geometry engine: the rotationally symmetric
// aspheric model shared by cornea and lens back surface, its sag, the sag
// solvers, and the small helpers every design uses (sphere sag, guarded
// tangent, rounding grids, weighted radius, axial edge lift).
//
// Units: millimetres for radii, diameters and sags; angles in degrees unless
// named radians. A diameter D is a full chord; formulas use y = D/2.
// Eccentricity is signed: > 0 prolate, 0 sphere, < 0 oblate.
// All functions are pure and never throw.
#pragma once

#include <cstdint>

namespace kepo {

// Angle pairs (degrees) of the zone model.
inline constexpr double kZoneOuterAngle = 30.0;
inline constexpr double kZoneInnerAngle = 14.0;             // general model
inline constexpr double kKeratoconusInnerAngle = 20.0;      // keratoconus model

// Bounds of the radius scans and of every proposed radius.
inline constexpr double kRadiusMin = 4.8;
inline constexpr double kRadiusMax = 11.0;

// Rounding grids for RoundTo.
inline constexpr double kGrid005 = 20.0;    // radii, 0.05 mm
inline constexpr double kGrid01 = 10.0;     // zone diameters, eccentricities
inline constexpr double kGrid0001 = 1000.0; // computed steep radii, 0.001 mm

// One aspheric surface: apical sphere of radius R up to height P, continued by
// sag(y) = c0 + c1*t + c2*t^2 + c3*t^3 with t = y - P. Q is the height where
// the conic (R, e) has its normal inclined by the outer angle.
struct TZoneCubic {
    double P = 0.0;
    double Q = 0.0;
    double c0 = 0.0;
    double c1 = 0.0;
    double c2 = 0.0;
    double c3 = 0.0;
};

// TZoneCubic plus a quadratic flattening K*(y - Ystar)^2 beyond Ystar
// (Ystar = 100, K = 0 when no flattening applies).
struct TFlattenedZoneCubic : TZoneCubic {
    double Ystar = 100.0;
    double K = 0.0;
};

// sqrt(r^2 - y^2); 0 when y^2 >= r^2.
double CircleZ(double y, double r);

// Sag of a sphere of radius r over chord d; r when the chord is wider.
double SphereSag(double d, double r);

// tan x computed as sin x / sqrt(1 - sin^2 x); 1e30 where that is undefined.
double SafeTan(double xRadians);

// Int(x*k + 0.5)/k, Int truncating toward zero (k = 20, 10 or 1000).
double RoundTo(double x, double k);

// (2*max(a, b) + min(a, b)) / 3.
double WeightedRadius(double a, double b);

// Zone model for eccentricity e, outer and inner angle (degrees), radius R.
TZoneCubic ZoneCubic(double e, double outerAngle, double innerAngle, double R);

// Growth parameter of the oblate (integrated) model, at most 1.6.
double OblateEquivalentEcc(double e, double R);

// Sag at semi-chord D/2 of the surface (R, e).
double AsphericSag(double D, double e, double R);

// Fixed-step (0.02) scan of the apical radius for sag T at chord D.
double SolveRadiusForSag(double R, double D, double e, double T);

// Fixed-step (0.02) scan of the eccentricity for sag T at chord D.
double SolveEccForSag(double e, double D, double R, double T);

// Zone model with the keratoconus flattening when sw > 0.5.
TFlattenedZoneCubic FlattenedZoneCubic(double sw, double e, double outerAngle, double innerAngle,
                                       double R);

// Sag of the keratoconus model (flattened: fixed eccentricity 0.6, e unused).
double KeratoconusSag(bool flattened, double D, double e, double R);

// SolveRadiusForSag on the keratoconus model.
double SolveRadiusForKeratoconusSag(bool flattened, double R, double D, double e, double T);

// Axial edge lift of a spherical band of width w and radius rp that ends the
// aspheric zone (R, e) at total diameter D; positive when the band is flatter.
double AxialEdgeLift(double w, double rp, double D, double e, double R);

// Puts eps on the 0.1 grid (half away from zero) and sets its AS value.
void RoundEccentricity(double& eps, std::int32_t& asw);

}  // namespace kepo
