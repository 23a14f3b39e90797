/*
 * Builds and evaluates the back surface of a rotationally symmetric multi-curve lens.
 * BuildMultiCurveSurface chooses the centre model and completes the zone layout in the lens from
 * the number of curves. It then chains the sphere offsets so each zone meets the previous one at
 * its boundary, adds a tangent blend behind any aspheric centre and, when eps2 is given, turns
 * zone 2 into a conic. MultiCurveSag and MultiCurveSlope only read the built surface, picking the
 * zone by comparing 2y with d0, d1 and d2.
 */
#include "contour_calculator/surface_multicurve.h"

#include <cmath>

namespace kepo::contour {

namespace {

// Cubic and Growth both read the built centre zone; Sphere falls through to the circle term of
// radius r0.
double CentreOf(const TMultiCurveSurface& s, double y) {
    switch (s.Centre) {
    case TMultiCurveSurface::Cubic:
    case TMultiCurveSurface::Growth: return CentreSagFromP(s.Zone, y);
    case TMultiCurveSurface::Ellipse: return EllipseSag(s.EllipseC, y);
    case TMultiCurveSurface::Sphere: break;
    }
    return s.r0 - CircleZ(y, s.r0);
}

double SphereSlope(double y, double r) { return FDiv(y, FSqrt(FChk(r * r - y * y))); }

// Zones beyond d1/2: conic second zone or zone 2, then zone 3.
double OuterSag(const TMultiCurveSurface& s, double y) {
    // Up to d2/2 zone 2 applies, as a conic when one was built and otherwise as sphere r2; beyond
    // d2/2 sphere r3 applies.
    if (2.0 * y <= s.d2) {
        if (s.HasConic) return FChk(s.oc - s.Ac * CircleZ(FDiv(y, s.Bc), 1.0));
        return s.o2 - CircleZ(y, s.r2);
    }
    return s.o3 - CircleZ(y, s.r3);
}

}  // namespace

TMultiCurveSurface BuildMultiCurveSurface(TCalcLens& lens, const TZoneAngles& angles, int& code) {
    TMultiCurveSurface s;
    s.r0 = lens.r0;
    const bool orthoK = lens.OrthoType == 1 || lens.OrthoType == 2;
    if (lens.AsphCentreSphPeriphery) {
        const double R = lens.r0;
        const double e = lens.eps;
        const TSecondAsphere none{};
        // A first angle phi1 of 0.01 rad or less selects the ellipse centre. Otherwise the sign of
        // eps chooses the cubic (eps ≥ 0) or the oblate growth model built from the equivalent
        // eccentricity.
        if (angles.phi1 <= 0.01) {
            s.Centre = TMultiCurveSurface::Ellipse;
            s.EllipseC = BuildEllipseCentre(e, R);
        } else if (e >= 0.0) {
            s.Centre = TMultiCurveSurface::Cubic;
            s.Zone = BuildCentreZone(e, R, TCentreVariant::MultiCurve, angles, none, code);
        } else {
            s.Centre = TMultiCurveSurface::Growth;
            const double e1 = CalcOblateEquivalentEcc(e, R, angles.phi2);
            s.Zone = BuildCentreZone(e1, R, TCentreVariant::MultiCurve, angles, none, code);
            // For ortho-K the growth zone's Q is capped at 1.45·P; with P 2.0, Q becomes at most
            // 2.9.
            if (orthoK && 1.45 * s.Zone.P < s.Zone.Q) s.Zone.Q = 1.45 * s.Zone.P;
            s.Zone.Integrated = true;
            s.Zone.Oblate = true;
            SetGrowth(s.Zone, std::fabs(e1), lens);
        }
    }

    // Zone layout by the number of curves.
    switch (lens.NumCurves) {
    // Unused zones collapse: their diameters become dg and their radii copy the last given one, so
    // later zone tests never reach an undefined zone. One curve makes the whole lens a sphere of
    // radius r0. Other counts keep the input as it is.
    case 1:
        lens.d0 = lens.dg;
        lens.r1fl = lens.r2fl = lens.r3fl = lens.r0;
        lens.d1 = lens.d2 = lens.dg;
        break;
    case 2:
        lens.r2fl = lens.r3fl = lens.r1fl;
        lens.d1 = lens.d2 = lens.dg;
        break;
    case 3:
        lens.r3fl = lens.r2fl;
        lens.d2 = lens.dg;
        break;
    default: break;
    }
    s.d0 = lens.d0;
    s.d1 = lens.d1;
    s.d2 = lens.d2;
    s.r1 = lens.r1fl;
    s.r2 = lens.r2fl;
    s.r3 = lens.r3fl;

    // Zone offsets: each sphere continues the previous zone without a step.
    const double zD = CentreOf(s, s.d0 / 2.0);
    s.o1 = FChk(zD + CircleZ(s.d0 / 2.0, s.r1));
    s.o2 = FChk(s.o1 - CircleZ(s.d1 / 2.0, s.r1) + CircleZ(s.d1 / 2.0, s.r2));
    s.o3 = FChk(s.o2 - CircleZ(s.d2 / 2.0, s.r2) + CircleZ(s.d2 / 2.0, s.r3));

    if (s.Centre != TMultiCurveSurface::Sphere) {
        s.HasBlend = true;
        TTangentBlend& b = s.Blend;
        if (s.Centre == TMultiCurveSurface::Ellipse) {
            // An ellipse centre blends over ±0.1 mm around d0/2, so d0 6.0 blends from 2.9 to 3.1.
            // The other aspheric centres blend over all of zone 1, from d0/2 to d1/2.
            b.y1 = s.d0 / 2.0 - 0.1;
            b.y2 = s.d0 / 2.0 + 0.1;
        } else {
            b.y1 = s.d0 / 2.0;
            b.y2 = s.d1 / 2.0;
        }
        b.z1 = CentreOf(s, b.y1);
        b.z2 = s.o1 - CircleZ(b.y2, s.r1);
        // End slopes are one-sided differences with a 0.001 mm step, scaled by 1000: backwards
        // from y1 on the centre and forwards from y2 on sphere r1.
        b.s1 = FChk((CentreOf(s, b.y1) - CentreOf(s, b.y1 - 0.001)) * 1000.0);
        b.s2 = FChk((CircleZ(b.y2, s.r1) - CircleZ(b.y2 + 0.001, s.r1)) * 1000.0);
    }

    // eps2 without the second-asphere flag makes zone 2 a conic, with k = 1 − eps2² (eps2 0.5
    // gives k 0.75). oc is set so the conic's sag at d1/2 equals that of zone 1.
    if (lens.Eps2Present && !lens.SecondAsphere) {
        const double eps = lens.eps2;
        const double h1 = s.d1 / 2.0;
        const double k = FChk(1.0 - eps * eps);
        const double a = FSqrt(FChk(s.r2 * s.r2 - h1 * h1 * eps * eps));
        s.HasConic = true;
        s.Ac = FDiv(a, k);
        s.Bc = FChk(FSqrt(k) * s.Ac);
        s.oc = FChk(s.o1 - CircleZ(h1, s.r1) + s.Ac * CircleZ(FDiv(s.d1, 2.0 * s.Bc), 1.0));
    }
    return s;
}

double MultiCurveSag(const TMultiCurveSurface& s, double y) {
    // With an ellipse centre the blend sits around d0/2 and zone 1 follows it. Other aspheric
    // centres use the blend for all of zone 1, and a spherical centre goes straight to sphere r1.
    if (s.Centre == TMultiCurveSurface::Ellipse) {
        if (y <= s.Blend.y1) return CentreOf(s, y);
        if (y <= s.Blend.y2) return TangentBlendSag(s.Blend, y);
        if (2.0 * y <= s.d1) return s.o1 - CircleZ(y, s.r1);
        return OuterSag(s, y);
    }
    if (2.0 * y <= s.d0) return CentreOf(s, y);
    if (2.0 * y <= s.d1) return s.HasBlend ? TangentBlendSag(s.Blend, y) : s.o1 - CircleZ(y, s.r1);
    return OuterSag(s, y);
}

double MultiCurveSlope(const TMultiCurveSurface& s, double y) {
    // The centre always gets the slope of sphere r0, even when the centre is aspheric; the blend
    // is ignored as well.
    if (2.0 * y <= s.d0) return SphereSlope(y, s.r0);
    if (2.0 * y <= s.d1) return SphereSlope(y, s.r1);
    if (2.0 * y <= s.d2) {
        if (s.HasConic) {
            const double f = FDiv(y, s.Bc);
            // f = y/Bc must stay below 1, otherwise the square root's argument turns negative.
            return FDiv(FChk(FDiv(s.Ac, s.Bc) * f), FSqrt(FChk(1.0 - f * f)));
        }
        return SphereSlope(y, s.r2);
    }
    return SphereSlope(y, s.r3);
}

}  // namespace kepo::contour
