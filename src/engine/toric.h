// Back-toric designs on the multi-curve design record: the toric proposal of
// the VANTO, TELK and ZU lenses (flat meridian by sag matching, steep radius
// from the corneal toricity), the steep-meridian periphery, the toric
// keratoconus zones, the toric ZU periphery and its reverse finish, and the
// TELK edge radius of the flat meridian. No operation throws.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"

namespace kepo {

// Modes of ProposeToricLens: 0 full proposal; 1 keep T.eps (MAC, stepped AS);
// 2 class 0 with positive asphericity; 3 class 1 (ZU periphery); 4 design
// code 2; 5 asphericity -0.3, design code 3; 8 keep r0fl - r0st, else as 1.
inline constexpr int kToricKeepToricity = 8;

// Nearest integer, halves to the even neighbour (the "Round" of the designs).
inline double RoundTiesEven(double x)
{
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

// `d0` from `dg` on the toric grid (6.0 .. 9.5), then d1 = d2 = d0 + 0.1.
void ToricZoneDiameters(TMultiCurveDesign& T);

// The flat meridian of a cornea as the toric proposal sees it.
struct TFlatMeridianFit {
    double rF = 0.0;  // flat central radius (ra[0] when both are equal)
    double rS = 0.0;  // steep central radius
    double t = 0.0;   // corneal toricity rF - rS
    double eF = 0.0;  // mean eccentricity of the two flat half-meridians
    double Tc = 0.0;  // corneal sag over dg - 0.6 (eF, or 0 when eF < 0)
};
TFlatMeridianFit FlatMeridianFit(const TRadSatz& ra, double dg);

// Steep central radius from the flat one: 80 % of the corneal toricity t in
// whole 0.05 steps, at least 0.2 flatter than the cornea's steep radius rS,
// at least 0.35 (then 0.3) steeper than r0fl; keepToricity > 0 replaces the
// result by r0fl - keepToricity. r0fl at most 11.0, r0st at least 4.8.
void ToricSteepRadius(TMultiCurveDesign& T, double t, double rS, double keepToricity);

// Base radii, asphericity, AS 1 and (design code > 0) the ZU periphery of the
// flat meridian. seite = -1 is a free choice and gets 0, 1 or 2.
void ProposeToricLens(const TRadSatz& ra, TMultiCurveDesign& T, int mode, bool fine, int& seite);

// r1st, r2st, r3st keeping the flat meridian's sag step at every zone
// boundary; kind 0..3 is the optic zone (round, oval 0.5, 1.5 for 3, else
// 1.0), stored in ovdi.
void ToricSteepPeripherals(TMultiCurveDesign& T, int kind);

// Toric keratoconus zones (type 2 standard, 3 advanced; types 0 and 1 derive
// d0, d1, r1fl, r2fl from the r3fl and d2 they find; type >= 4 keeps the
// zones) and the steep peripheral radii.
void KeratoconusToricDesign(int type, TMultiCurveDesign& T, int kind);

// ZU periphery of the lens record and the design record.
void ZuToricDesign(TScrolldaten& m, TMultiCurveDesign& T, bool takeDg);

// Zones of the ZU 4 Reverse design (level 0 radii and zones, 1 dg 10.2 and
// zones, 2 zones only).
void ZuToricReverseFinish(TMultiCurveDesign& T, int level);

// r2fl by the TELK edge rule; returns the new r2fl.
double TelkToricEdge(TMultiCurveDesign& T);

}  // namespace kepo
