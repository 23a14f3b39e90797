#include "engine/quadrant.h"

#include <cmath>

#include "engine/rigid.h"
#include "engine/surface.h"
#include "engine/toric.h"

namespace kepo {

namespace {

// sin 24.5 degrees: the optic zone of the "AS" lens ends where the steep base
// sphere's normal is inclined by 24.5 degrees.
const double kSinOpticZoneAngle = std::sin(0.4276056667386107);

double ClampBandBase(double r)
{
    if (r > 10.0) r = 10.0;
    if (r < 6.5) r = 6.5;
    return r;
}

// Central radius of the meridian of quadrant column c (0..3): with the flat
// meridian horizontal, columns 0 and 2 carry r0fl.
double QuadrantCentralRadius(const TMultiCurveDesign& T, bool normlage, int c)
{
    return ((c % 2 == 0) == normlage) ? T.r0fl : T.r0st;
}

}  // namespace

double QuadrantEccentricity(double rp, double rc, const TMultiCurveDesign& T)
{
    const double q = rc / rp;
    const double t = 1.0 - q * q;
    double e = t >= 0.0 ? 2.0 * std::sqrt(t) : -2.0 * std::sqrt(-t);
    e = e + 0.1;

    if (std::fabs(e) < 0.17) e = 0.0;
    if (std::fabs(e) > 0.1 && std::fabs(e) < 0.301) e = e < 0.0 ? -0.3 : 0.3;

    if (e > 1.5) e = 1.5;
    if (e < -0.9) e = -0.9;
    // The 0.1 grid is applied to the magnitude. Int(x*10 + 0.5) on a negative
    // value truncates toward zero and would turn the -0.3 just set into -0.2
    // and the -0.9 bound into -0.8, reopening the gap |e| < 0.3 that the
    // previous step closes.
    e = e < 0.0 ? -RoundTo(-e, kGrid01) : RoundTo(e, kGrid01);

    if (e < 0.0 && 0.75 * T.dg > rc) e = -0.3;
    return e;
}

void ProposePorlenLens(const TRadSatz& ra, TMultiCurveDesign& T, TScrolldaten& m,
                       bool allowNegative, bool kc, int geometry)
{
    T.ovdi = 0.5;
    if (geometry == kPorlenGeometryAuto) T.dg = kc ? 9.2 : TotalDiameterFromIris(ra[6]);
    T.d0 = kc ? 4.0 : 7.0;

    const bool flatIsFirst = !(ra[1] > ra[0]);
    const double rF = flatIsFirst ? ra[0] : ra[1];
    const double rS = flatIsFirst ? ra[1] : ra[0];
    const double t = ra[7] > 0.0 ? ra[7] : 0.8 * (rF - rS);

    if (geometry == kPorlenGeometryAuto)
        geometry = (t < 0.3 || kc) ? kPorlenGeometrySpherical : kPorlenGeometryToric;

    if (geometry == kPorlenGeometryToric) {
        int family = kFamilyPorlen;
        ProposeToricLens(ra, T, 0, false, family);
    } else if (geometry == kPorlenGeometrySpherical) {
        if (kc) {
            m.dg = 9.2;
            KeratoconusPeripheral(m, true);
            ProposeKeratoconusLens(false, ra, m, 0);
        } else {
            int family = kFamilyZu;
            ProposeRigidLens(ra, m, 0, family, false);
        }
        T.r0fl = m.r0;
        T.r0st = m.r0;
    }

    if (kc) {
        T.dg = 9.2;
        T.d0 = 4.0;
    } else {
        T.d0 = 7.0;
    }

    const double d = T.r0fl - T.r0st;
    if (d > 2.0) T.r0st = T.r0fl - 2.0;
    else if (d > 0.01 && d < 0.3) T.r0st = T.r0fl - 0.3;

    T.axis = ra[8];

    double central[4];
    if (geometry == kPorlenGeometryToric) {
        central[0] = central[2] = ra[0];
        central[1] = central[3] = ra[1];
    } else {
        central[0] = central[1] = central[2] = central[3] = (ra[0] + ra[1]) / 2.0;
    }
    double* eps[4] = {&T.eps, &T.eps2, &T.eps3, &T.eps4};
    for (int q = 0; q < 4; ++q) {
        double e = QuadrantEccentricity(ra[2 + q], central[q], T);
        if (!allowNegative && e < 0.0) e = 0.0;
        *eps[q] = e;
        T.as[q] = static_cast<std::int32_t>(RoundTiesEven(e * 10.0));
    }

    const bool horizontal = FlatMeridianHorizontal(T);
    const double a = ClampBandBase(horizontal ? T.r0fl : T.r0st);
    const double b = ClampBandBase(horizontal ? T.r0st : T.r0fl);
    T.bandRadius[0] = T.bandRadius[2] = RoundTiesEven(a * 4.0) / 4.0 + 2.5;
    T.bandRadius[1] = T.bandRadius[3] = RoundTiesEven(b * 4.0) / 4.0 + 2.5;

    while (T.d0 / T.r0st / 2.0 > kSinOpticZoneAngle) T.d0 = T.d0 - 0.1;
}

void PorlenZu4Design(const TRadSatz& ra, TMultiCurveDesign& T, TScrolldaten& m, bool& normlage,
                     bool kc, int baseMode, int diameterMode)
{
    if (diameterMode == 0) T.dg = kc ? 9.2 : TotalDiameterFromIris(ra[6]);
    // m carries the same diameter so that its proposal and ZU zones fit T.
    m.dg = T.dg;

    if (diameterMode <= 2) {
        if (baseMode == 0) {
            if (kc) {
                ProposeKeratoconusLens(false, ra, m, 0);
            } else {
                int family = kFamilyZu;
                ProposeRigidLens(ra, m, 0, family, false);
            }
            T.r0fl = m.r0;
            T.r0st = m.r0;
        } else if (baseMode == 1) {
            const TFlatMeridianFit f = FlatMeridianFit(ra, T.dg);
            T.r0fl = RoundTo(SolveRadiusForSag(f.rF, T.dg - 0.6, 0.4, f.Tc) + 0.05, kGrid005);
            ToricSteepRadius(T, f.t, f.rS, -1.0);
        }
    }

    ZuToricDesign(m, T, baseMode == 1);

    if (kc) KeratoconusToricDesign(m.kerazahl > 3 ? 3 : 2, T, 0);
    else ToricSteepPeripherals(T, 0);

    T.axis = ra[8];
    normlage = FlatMeridianHorizontal(T);

    T.r0st = RoundTo(T.r0st, kGrid005);
    T.r1st = RoundTo(T.r1st, kGrid005);
    T.r2st = RoundTo(T.r2st, kGrid005);
    T.r3st = RoundTo(T.r3st, kGrid005);

    const double flat[3] = {T.r1fl, T.r2fl, T.r3fl};
    const double steep[3] = {T.r1st, T.r2st, T.r3st};
    for (int z = 1; z <= 3; ++z) {
        const double onAxis = normlage ? flat[z - 1] : steep[z - 1];   // quadrants 1, 3
        const double across = normlage ? steep[z - 1] : flat[z - 1];   // quadrants 2, 4
        T.QuadrantRadius(z, 1) = onAxis;
        T.QuadrantRadius(z, 3) = onAxis;
        T.QuadrantRadius(z, 2) = across;
        T.QuadrantRadius(z, 4) = across;
    }
}

// The sag table gives, per quadrant, the sag (axial depth below the lens
// vertex, mm) of the back surface at the outer end of zone 0..3.
// Quadrant column c (0..3) is design quadrant c + 1; its central radius is
// r0fl when (c even) equals `normlage`, else r0st.
//  - geometry 0 ("AS"): the quadrant's back surface is the aspheric surface
//    (central radius, AS step / 10) up to d1, followed by the lift-off band
//    of the quadrant's band radius up to dg.
//      zone 0: AsphericSag(d0)       sag at the optic zone
//      zone 1: AsphericSag(d1)       sag where the band starts
//      zone 2: AsphericSag(dg)       the aspheric surface continued to dg
//      zone 3: zone 1 + CircleZ(d1/2, band) - CircleZ(dg/2, band), the edge
//    so zone 2 - zone 3 is the quadrant's axial edge lift.
//  - geometry 1 ("ZU 4"): a spherical centre (SphereSag(d0, central radius))
//    followed by the three spherical zones of the quadrant radii ending at
//    d1, d2 and dg: zone z = zone z-1 + CircleZ(D(z-1)/2, r) - CircleZ(D(z)/2, r)
//    with D = d0, d1, d2, dg and r the zone-z radius of the quadrant.
// The "hx d0 fl" / "hx d0 st" fields are zone 0 of columns 0 and 1 with
// normlage true.
TSagTable PorlenSagTable(const TMultiCurveDesign& T, bool normlage, int geometry)
{
    TSagTable s{};
    for (int c = 0; c < 4; ++c) {
        const double rc = QuadrantCentralRadius(T, normlage, c);
        if (geometry == 1) {
            const double D[4] = {T.d0, T.d1, T.d2, T.dg};
            s[0][c] = SphereSag(T.d0, rc);
            for (int z = 1; z <= 3; ++z) {
                const double r = T.QuadrantRadius(z, c + 1);
                s[z][c] = s[z - 1][c] + CircleZ(D[z - 1] / 2.0, r) - CircleZ(D[z] / 2.0, r);
            }
        } else {
            const double e = T.as[c] / 10.0;
            const double band = T.bandRadius[c];
            s[0][c] = AsphericSag(T.d0, e, rc);
            s[1][c] = AsphericSag(T.d1, e, rc);
            s[2][c] = AsphericSag(T.dg, e, rc);
            s[3][c] = s[1][c] + CircleZ(T.d1 / 2.0, band) - CircleZ(T.dg / 2.0, band);
        }
    }
    return s;
}

bool StepBandRadiusDown(TMultiCurveDesign& T, int quadrant)
{
    if (quadrant < 1 || quadrant > 4) return false;
    double& r = T.bandRadius[quadrant - 1];
    if (!(r > 7.04)) return false;
    r -= 0.25;
    return true;
}

bool StepBandRadiusUp(TMultiCurveDesign& T, int quadrant)
{
    if (quadrant < 1 || quadrant > 4) return false;
    double& r = T.bandRadius[quadrant - 1];
    if (!(r < 12.97)) return false;
    r += 0.25;
    return true;
}

bool StepBandWidthUp(TMultiCurveDesign& T)
{
    const double x = (T.dg - T.d1) / 2.0;
    if (!(x < 1.97)) return false;
    T.d1 = T.dg - 2.0 * (x + 0.1);
    return true;
}

bool StepBandWidthDown(TMultiCurveDesign& T)
{
    const double x = (T.dg - T.d1) / 2.0;
    if (!(x > 0.09)) return false;
    T.d1 = T.dg - 2.0 * (x - 0.1);
    return true;
}

bool StepAsphericityDown(TMultiCurveDesign& T, bool kc)
{
    const double limit = kc ? -0.87 : -1.43;
    if (!(T.eps > limit)) return false;
    T.eps -= T.eps < -0.06 ? 0.05 : 0.1;
    return true;
}

bool StepAsphericityUp(TMultiCurveDesign& T)
{
    if (!(T.eps < 0.89)) return false;
    T.eps += T.eps < -0.12 ? 0.05 : 0.1;
    return true;
}

}  // namespace kepo
