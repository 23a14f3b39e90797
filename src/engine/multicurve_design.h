// The multi-curve design record: radii and zone diameters of the toric, MAC,
// multi-curve, quadrant-specific and reverse-geometry designs.
#pragma once

#include <array>
#include <cstdint>

namespace kepo {

struct TMultiCurveDesign {
    double r0fl = 0.0;   // flat central (base) radius
    double r0st = 0.0;   // steep central radius
    double eps = 0.0;    // central asphericity; PORLEN "AS": quadrant 1
    double eps2 = 0.0;   // PORLEN "AS": quadrants 2..4
    double eps3 = 0.0;
    double eps4 = 0.0;
    double r1st = 0.0;
    double r1fl = 0.0;
    double r2fl = 0.0;
    double r2st = 0.0;
    double r3fl = 0.0;
    double r3st = 0.0;
    double dg = 0.0;     // -3 / -4 are requests as for TScrolldaten::dg
    double d0 = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    double ovdi = 0.0;   // steep meridian's zones end this much earlier
    std::array<double, 4> bandRadius{};  // PORLEN lift-off band, quadrants 1..4
    std::array<double, 4> lift{};        // PORLEN axial edge lift, quadrants 1..4
    double axis = 0.0;                   // flat meridian, degrees (from ra[8])
    std::array<double, 4> sag{};         // steep-meridian sags; reverse design writes 1..3
    std::array<std::int32_t, 4> as{};    // AS values of quadrants 1..4 (eps * 10, rounded)
    // PORLEN "ZU 4": radius of zone z (1..3) in quadrant q (1..4), zone-major.
    std::array<double, 12> quadrantRadius{};

    double& QuadrantRadius(int zone, int quadrant) { return quadrantRadius[(zone - 1) * 4 + (quadrant - 1)]; }
    double QuadrantRadius(int zone, int quadrant) const { return quadrantRadius[(zone - 1) * 4 + (quadrant - 1)]; }
};

// True when the flat meridian lies near the horizontal (the `normlage` flag).
bool FlatMeridianHorizontal(const TMultiCurveDesign& design);

}  // namespace kepo
