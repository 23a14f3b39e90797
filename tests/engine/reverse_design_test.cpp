// noxFlat reverse-geometry designs.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/reverse.h"
#include "engine/surface.h"
#include "toric_test_corneas.h"

namespace kepo {
namespace {

using testing_corneas::Cornea;

constexpr double kEps = 1e-9;

// TangentRadius(y, e, r) is checked three ways: a near-zero eccentricity must reproduce the apical
// radius at every height, the axis must return it exactly, and a prolate e must give a flatter
// tangent sphere off-axis.
TEST(TangentRadius, SphereIsItsOwnTangentSphere)
{
    for (double y : {1.0, 3.0, 4.5}) {
        // e = 0.0001 exactly is the plain sphere
        EXPECT_NEAR(TangentRadius(y, 0.0001, 7.8), 7.8, 5e-4) << y;  // 0.1 mm difference
    }
    // on the axis the finite difference is 0: the apical radius
    EXPECT_DOUBLE_EQ(TangentRadius(0.0, 0.5, 7.8), 7.8);
    // a prolate surface flattens: the tangent sphere at 4 mm is flatter
    EXPECT_GT(TangentRadius(4.0, 0.6, 7.8), 7.9);
}

// EllipticalPeripherySag(ep, r2, y1, z1, y) is the sag at height y of a periphery that starts at
// (y1, z1) with sagittal radius r2 there; both the start point and the radius at it are pinned.
TEST(EllipticalPeriphery, PassesThroughTheStartWithItsRadius)
{
    for (double ep : {0.3, 0.6, 0.9}) {
        const double y1 = 3.9, z1 = 1.0, r2 = 8.0;
        EXPECT_NEAR(EllipticalPeripherySag(ep, r2, y1, z1, y1), z1, 1e-12) << ep;
        // sagittal radius at y1: y1 * sqrt(1 + k^2) / k with k the slope there
        const double d = 1e-5;
        // A central difference with step 1e-5 has an error of order d squared, so the slope is
        // accurate enough for the 1e-4 bound below.
        const double k = (EllipticalPeripherySag(ep, r2, y1, z1, y1 + d) -
                          EllipticalPeripherySag(ep, r2, y1, z1, y1 - d)) / (2 * d);
        // The sagittal radius is the distance along the normal from the point to the axis, which
        // the periphery must match to r2 at its start.
        EXPECT_NEAR(y1 * std::sqrt(1 + k * k) / k, r2, 1e-4) << ep;
    }
    // asphericity 0 is the sphere through the start point
    EXPECT_NEAR(EllipticalPeripherySag(0.0, 8.0, 3.9, 1.0, 4.8),
                1.0 + CircleZ(3.9, 8.0) - CircleZ(4.8, 8.0), 1e-12);
    // no ellipse for ep >= 1: the sphere, not a division by zero
    EXPECT_NEAR(EllipticalPeripherySag(1.0, 8.0, 3.9, 1.0, 4.8),
                1.0 + CircleZ(3.9, 8.0) - CircleZ(4.8, 8.0), 1e-12);
    // Beyond 1 only finiteness is required, not any particular curve.
    EXPECT_TRUE(std::isfinite(EllipticalPeripherySag(1.2, 8.0, 3.9, 1.0, 4.8)));
}

// MeridianEccentricities reads the half-meridian eccentricities ra[11..14] and returns one value
// per meridian, for example (0.5 + 0.3) / 2 = 0.4 flat and (0.2 + 0.4) / 2 = 0.3 steep; the
// mixed-sign rows pin how negative values combine, and a steeper ra[0] swaps the pairs.
TEST(MeridianEccentricities, CombineHalfMeridians)
{
    struct Case { const char* what; double r0, r1, a, c, e, f, flat, steep; };
    const Case cases[] = {
        {"both positive", 7.8, 7.4, 0.5, 0.2, 0.3, 0.4, 0.4, 0.3},
        {"mixed, a positive", 7.8, 7.4, 0.4, -0.4, -0.2, 0.2, 0.2, 0.1},
        {"both negative", 7.8, 7.4, -0.4, 0.2, -0.2, 0.2, -0.3, 0.2},
        {"ra[1] flat: exchanged", 7.4, 7.8, 0.5, 0.2, 0.3, 0.4, 0.3, 0.4},
        {"equal radii: ra[0] first", 7.8, 7.8, 0.5, 0.2, 0.3, 0.4, 0.4, 0.3},
    };
    for (const Case& c : cases) {
        TRadSatz ra = Cornea(c.r0, c.r1, c.r0, c.r1, c.r0, c.r1, 11.8, 0.0);
        // These four slots override the cornea's unset eccentricities for this case.
        ra[11] = c.a; ra[12] = c.c; ra[13] = c.e; ra[14] = c.f;
        double flat = 0, steep = 0;
        MeridianEccentricities(ra, flat, steep);
        EXPECT_NEAR(flat, c.flat, kEps) << c.what;
        EXPECT_NEAR(steep, c.steep, kEps) << c.what;
    }
    // not delivered: from the peripheral radii
    const TRadSatz ra = Cornea(7.8, 7.4, 8.0, 7.4, 8.0, 7.4, 11.8, 0.0);
    double flat = 0, steep = 0;
    MeridianEccentricities(ra, flat, steep);
    // With ra[11..14] unset, the flat value comes from peripheral 8.0 against central 7.8: 2 *
    // sqrt(1 - 0.950625) = 0.4444, while the steep periphery equals its centre and gives 0.
    EXPECT_NEAR(flat, 2.0 * std::sqrt(1.0 - (7.8 / 8.0) * (7.8 / 8.0)), kEps);
    EXPECT_NEAR(steep, 0.0, kEps);
}

// A fresh record: dpt -2.0, and eps -1.0 marks the centre asphericity as not yet chosen, so the
// design must replace it.
TScrolldaten NewNoxFlat(double epshh)
{
    TScrolldaten m;
    m.dpt = -2.0;
    m.eps = -1.0;
    m.epshh = epshh;
    return m;
}

// In proposal mode (third flag true) the diameters come from the iris. dg is iris - 1.0, held
// between 9.6 and 12.0. d0 = dg - 4.1, d1 = d0 + 1.2 and d2 = d1 + 1.0. For iris 11.7 this gives
// 10.7, 6.6, 7.8, 8.8. bb and rb step up between iris 11.7 and 12.1.
TEST(NoxFlatDesign, ProposalDiameters)
{
    struct Case { double iris, dg, d0, d1, d2, bb, rb; };
    const Case cases[] = {
        {11.7, 10.7, 6.6, 7.8, 8.8, 0.5, 12.0},
        {13.5, 12.0, 7.9, 9.1, 10.1, 0.6, 12.5},  // capped at 12.0
        {10.0, 9.6, 5.5, 6.7, 7.7, 0.5, 12.0},
        {10.6, 9.6, 5.5, 6.7, 7.7, 0.5, 12.0},
        {12.1, 11.1, 7.0, 8.2, 9.2, 0.6, 12.5},
    };
    for (const Case& c : cases) {
        TScrolldaten m = NewNoxFlat(0.5);
        NoxFlatDesign(Cornea(7.8, 7.7, 8.0, 7.9, 8.0, 7.9, c.iris, 0.0), m, true, false, false, false);
        EXPECT_NEAR(m.dg, c.dg, kEps) << c.iris;
        EXPECT_NEAR(m.d0, c.d0, 1e-6) << c.iris;
        EXPECT_NEAR(m.d1, c.d1, 1e-6) << c.iris;
        EXPECT_NEAR(m.d2, c.d2, 1e-6) << c.iris;
        EXPECT_DOUBLE_EQ(m.bb, c.bb) << c.iris;
        EXPECT_DOUBLE_EQ(m.rb, c.rb) << c.iris;
        EXPECT_NEAR(m.eps, 0.4, kEps) << "unset asphericity";
        EXPECT_EQ(m.asw, 4);
        EXPECT_NEAR(m.epsper, 0.6, kEps) << "epshh + 0.1";
    }
}

// The rows trace the base curve and asphericities. dpt -2.00 flattens 7.8 by 0.55 to 8.35, and
// -1.00 flattens by 0.35 to 8.15. A given ra[10] replaces 7.8 as the start. keepR0 leaves m.r0.
// asw tracks the centre eps on a 0.1 step (0.55 gives 0.5 and 5). epsper is epshh + 0.1 truncated
// to 0.1 and clamped to 0.3..0.9, so 0.45 gives 0.5. An explicit 0.0 periphery is kept.
TEST(NoxFlatDesign, BaseCurveAndAsphericities)
{
    const TRadSatz ra = Cornea(7.8, 7.7, 8.0, 7.9, 8.0, 7.9, 11.7, 0.0);
    struct Case {
        const char* what;
        double dpt, extra, epsIn, epshh, epsperIn;
        bool keepR0;
        double r0, eps, epsper;
        int asw;
    };
    const Case cases[] = {
        {"-2.00 flattens by 0.55", -2.0, -1.0, -1.0, 0.5, -1.0, false, 8.35, 0.4, 0.6, 4},
        {"0.75 leaves the radius", 0.75, -1.0, -1.0, 0.5, -1.0, false, 7.8, 0.4, 0.6, 4},
        {"ra[10] is the start", -2.0, 7.7, -1.0, 0.5, -1.0, false, 8.25, 0.4, 0.6, 4},
        {"keep base curve", -2.0, -1.0, -1.0, 0.5, -1.0, true, 8.0, 0.4, 0.6, 4},
        {"spherical centre", -1.0, -1.0, 0.0, 0.5, -1.0, false, 8.15, 0.0, 0.6, 0},
        {"oblate centre", -1.0, -1.0, -0.3, 0.5, -1.0, false, 8.15, -0.3, 0.6, -3},
        {"0.55 truncated", -1.0, -1.0, 0.55, 0.5, -1.0, false, 8.15, 0.5, 0.6, 5},
        {"periphery at least 0.3", -1.0, -1.0, -1.0, -0.2, -1.0, false, 8.15, 0.4, 0.3, 4},
        {"periphery at most 0.9", -1.0, -1.0, -1.0, 0.95, -1.0, false, 8.15, 0.4, 0.9, 4},
        {"periphery 0.1 grid", -1.0, -1.0, -1.0, 0.45, -1.0, false, 8.15, 0.4, 0.5, 4},
        {"spherical periphery", -1.0, -1.0, -1.0, 0.5, 0.0, false, 8.15, 0.4, 0.0, 4},
    };
    for (const Case& c : cases) {
        TRadSatz r = ra;
        // -1.0 leaves ra[10] unused; any other value is the radius the flattening starts from.
        r[10] = c.extra;
        TScrolldaten m = NewNoxFlat(c.epshh);
        m.dpt = c.dpt;
        m.eps = c.epsIn;
        // A preset r0 that keepR0 must preserve and every other row must overwrite.
        m.r0 = 8.0;
        m.dg = 10.7; m.d0 = 6.6; m.d1 = 7.8; m.d2 = 8.8;
        m.epsper = c.epsperIn;
        NoxFlatDesign(r, m, false, false, false, c.keepR0);
        EXPECT_NEAR(m.r0, c.r0, kEps) << c.what;
        EXPECT_NEAR(m.eps, c.eps, kEps) << c.what;
        EXPECT_NEAR(m.epsper, c.epsper, kEps) << c.what;
        EXPECT_EQ(m.asw, c.asw) << c.what;
    }
}

TEST(NoxFlatDesign, ZonesFollowTheCornea)
{
    const TRadSatz ra = Cornea(7.8, 7.7, 8.0, 7.9, 8.0, 7.9, 11.7, 0.0);
    for (double epsper : {0.0, 0.3, 0.6}) {
        TScrolldaten m = NewNoxFlat(0.45);
        m.dg = 10.7; m.d0 = 6.6; m.d1 = 7.8; m.d2 = 8.8;
        m.epsper = epsper;
        NoxFlatDesign(ra, m, false, false, false, false);

        // the reverse curve lands on the cornea (plus 0.005) at d1
        EXPECT_NEAR(m.scht, AsphericSag(7.8, 0.45, 7.8) + 0.005, 0.01) << epsper;
        // The reverse zone must be steeper so the lens sits lower between d0 and d1 than a
        // base-curve continuation would.
        EXPECT_LT(m.r1, m.r0) << "reverse curve steeper than the base curve";
        EXPECT_NEAR(m.schtd0, AsphericSag(6.6, m.eps, m.r0), kEps);
        // An aspheric periphery takes r2 tangent at d1/2 = 3.9 and a fixed r3 of 11.0. A
        // near-spherical one takes r2 at (7.8 + 8.8) / 4 = 4.15 and r3 at (3 * 10.1 + 8.8) / 8 =
        // 4.8875, with 10.1 = dg - 0.6.
        if (epsper > 0.2) {
            EXPECT_NEAR(m.r2, RoundTo(TangentRadius(3.9, 0.45, 7.8), 20), kEps) << epsper;
            EXPECT_DOUBLE_EQ(m.r3, 11.0) << epsper;
        } else {
            EXPECT_NEAR(m.r2, RoundTo(TangentRadius(4.15, 0.45, 7.8), 20), kEps) << epsper;
            EXPECT_NEAR(m.r3, RoundTo(TangentRadius((10.1 * 3 + 8.8) / 8, 0.45, 7.8), 20), kEps);
        }
        // Below 0.1 the periphery is two chained circles: r2 from 3.9 to d2/2 = 4.4, then r3 to
        // (dg - 1) / 2 = 4.85. Otherwise one elliptical curve spans 3.9 to 4.85.
        if (epsper < 0.1) {
            const double z = CircleZ(3.9, m.r2) + m.scht - CircleZ(4.4, m.r2);
            EXPECT_NEAR(m.scht2, CircleZ(4.4, m.r3) + z - CircleZ(4.85, m.r3), 1e-12);
        } else {
            EXPECT_NEAR(m.scht2, EllipticalPeripherySag(epsper, m.r2, 3.9, m.scht, 4.85), 1e-12);
        }
        // Sags must grow outwards through the zones.
        EXPECT_LT(m.schtd0, m.scht);
        EXPECT_LT(m.scht, m.scht2);
        // Each radius must pass the helper's 0.05 check, matching the RoundTo(..., 20) used for
        // the expected values.
        for (double r : {m.r0, m.r1, m.r2, m.r3}) testing_corneas::ExpectRadius005(r, "noxFlat radius");
    }
}

TEST(NoxFlatDesign, AlignmentZoneEndAndDisplayOnly)
{
    const TRadSatz ra = Cornea(7.8, 7.7, 8.0, 7.9, 8.0, 7.9, 11.7, 0.0);
    TScrolldaten m = NewNoxFlat(0.45);
    m.dg = 10.7; m.d0 = 6.6; m.d1 = 7.8; m.d2 = 10.7;
    // A d2 that reaches the edge is pulled back to d1 + 1.0 = 8.8.
    NoxFlatDesign(ra, m, false, false, false, false);
    EXPECT_NEAR(m.d2, 8.8, kEps) << "d2 at the edge moves back to d1 + 1.0";
    // m now holds d2 = 8.8, yet the fifth flag sets d2 to dg again, so the flag overrides the
    // pull-back.
    NoxFlatDesign(ra, m, false, false, true, false);
    EXPECT_DOUBLE_EQ(m.d2, 10.7) << "alignment zone to the edge";

    // display only: radii and zones stay, sags follow them
    TScrolldaten d = m;
    // In display-only mode (fourth flag) a changed r1 and dpt must survive while the sags are
    // rebuilt from them.
    d.r1 = m.r1 - 0.2;
    d.dpt = -4.0;
    NoxFlatDesign(ra, d, true, true, false, false);
    EXPECT_DOUBLE_EQ(d.r1, m.r1 - 0.2);
    EXPECT_DOUBLE_EQ(d.r0, m.r0);
    EXPECT_DOUBLE_EQ(d.dg, m.dg);
    // The reverse sag is the r1 circle carried from d0/2 = 3.3 to d1/2 = 3.9, starting at schtd0.
    EXPECT_NEAR(d.scht, CircleZ(3.3, d.r1) + d.schtd0 - CircleZ(3.9, d.r1), 1e-12);
    EXPECT_NE(d.scht, m.scht);
}

// On a cornea with equal meridians and round zones (oz 0), the steep fields of T must copy the
// round design in m exactly, for both the aspheric (last flag true) and the spherical periphery.
TEST(NoxFlatToricPeriphery, RoundZoneOnASymmetricCorneaMatchesTheFlatMeridian)
{
    const TRadSatz ra = Cornea(7.8, 7.8, 8.0, 8.0, 8.0, 8.0, 11.7, 0.0);
    for (bool aspheric : {true, false}) {
        TScrolldaten m = NewNoxFlat(0.0);  // the toric design uses eF, not epshh
        TMultiCurveDesign T;
        if (aspheric) {
            NoxFlatToricPeriphery(ra, m, T, 0, false, false, false, true);
        } else {
            m.dg = 10.7; m.d0 = 6.6; m.d1 = 7.8; m.d2 = 8.8;
            m.epsper = 0.0;
            T.eps3 = 0.0;
            NoxFlatToricPeriphery(ra, m, T, 0, false, false, false, false);
        }
        double eF = 0, eS = 0;
        MeridianEccentricities(ra, eF, eS);
        EXPECT_DOUBLE_EQ(T.ovdi, 0.0);
        // The toric design uses the flat meridian's eccentricity; 3.9 or 4.15 follows the same
        // periphery rule as the round design.
        EXPECT_NEAR(m.r2, RoundTo(TangentRadius(aspheric ? 3.9 : 4.15, eF, 7.8), 20), kEps);
        EXPECT_DOUBLE_EQ(T.eps3, m.epsper);
        EXPECT_DOUBLE_EQ(T.r1st, m.r1);
        EXPECT_DOUBLE_EQ(T.r2st, m.r2);
        EXPECT_DOUBLE_EQ(T.r3st, m.r3);
        EXPECT_DOUBLE_EQ(T.sag[2], m.schtd0);
        EXPECT_DOUBLE_EQ(T.sag[0], m.scht);
        EXPECT_DOUBLE_EQ(T.sag[1], m.scht2);
    }
}

TEST(NoxFlatToricPeriphery, OvalZoneShortensTheSteepMeridian)
{
    struct Case { int oz; double ovdi; };
    // Each oz step shortens the steep meridian by 0.5 mm of diameter; oz 9 is expected to give
    // 1.0.
    const Case cases[] = {{0, 0.0}, {1, 0.5}, {2, 1.0}, {3, 1.5}, {9, 1.0}};
    const TRadSatz ra = testing_corneas::kCorneas[0].ra;  // with the rule, 7.9 / 7.4
    double eF = 0, eS = 0;
    MeridianEccentricities(ra, eF, eS);
    for (const Case& c : cases) {
        TScrolldaten m = NewNoxFlat(0.45);
        m.dg = 10.7; m.d0 = 6.6; m.d1 = 7.8; m.d2 = 8.8;
        TMultiCurveDesign T;
        T.eps3 = 0.55;  // kept (a stepped value), put on the 0.1 grid
        NoxFlatToricPeriphery(ra, m, T, c.oz, false, false, false, false);
        EXPECT_DOUBLE_EQ(T.ovdi, c.ovdi) << c.oz;
        EXPECT_NEAR(T.eps3, 0.5, kEps) << c.oz;
        // ovdi shortens a diameter, so heights shrink by half of it.
        const double h = c.ovdi / 2;
        EXPECT_NEAR(T.sag[2], AsphericSag(m.d0 - c.ovdi, m.eps, m.r0), 1e-12) << c.oz;
        // the steep reverse curve lands on the steep meridian's sag
        EXPECT_NEAR(T.sag[0], AsphericSag(m.d1 - c.ovdi, eS, 7.9) + 0.005, 0.01) << c.oz;
        EXPECT_NEAR(T.r2st, RoundTo(TangentRadius(m.d1 / 2 - h, eS, 7.9), 20), kEps) << c.oz;
        EXPECT_DOUBLE_EQ(T.r3st, 11.0);
        // The steep periphery runs from the shortened d1/2 to (10.7 - 1) / 2 = 4.85, starting at
        // the steep reverse sag.
        EXPECT_NEAR(T.sag[1], EllipticalPeripherySag(0.5, T.r2st, m.d1 / 2 - h, T.sag[0],
                                                     (m.dg - 1) / 2), 1e-12) << c.oz;
        for (double r : {T.r1st, T.r2st, T.r3st}) testing_corneas::ExpectRadius005(r, "steep radius");
    }
}

TEST(NoxFlatToricPeriphery, SteepPeripheryStartsFromTheSteepMeridian)
{
    TRadSatz ra = Cornea(7.9, 7.4, 7.9, 7.4, 7.9, 7.4, 11.7, 0.0);
    // The flat and steep pairs get different values, so each periphery shows which meridian it
    // started from.
    ra[11] = ra[13] = 0.62;  // flat meridian
    ra[12] = ra[14] = 0.35;  // steep meridian
    TScrolldaten m = NewNoxFlat(0.0);
    TMultiCurveDesign T;
    T.eps3 = 0.8;  // a proposal starts afresh
    NoxFlatToricPeriphery(ra, m, T, 1, false, false, false, true);
    // The flat periphery follows the round rule, 0.62 + 0.1 = 0.72 truncated.
    EXPECT_NEAR(m.epsper, 0.7, kEps);  // 0.72 on the 0.1 grid
    EXPECT_NEAR(T.eps3, 0.4, kEps);    // 0.45 + 0.49 truncates to 0.4
    // oz 1 gives 0.5, as in the oval-zone table.
    EXPECT_DOUBLE_EQ(T.ovdi, 0.5);

    // spherical steep periphery: edge curve from the shortened d2
    TScrolldaten s = m;
    s.epsper = 0.0;
    TMultiCurveDesign S;
    S.eps3 = 0.0;
    NoxFlatToricPeriphery(ra, s, S, 1, false, false, false, false);
    EXPECT_NEAR(S.r3st,
                RoundTo(TangentRadius((s.d2 - 0.5 + (s.dg - 0.6) * 3) / 8, 0.35, 7.9), 20), kEps);
    // The r2 height is (d1 + d2) / 4 moved inwards by h = 0.25.
    EXPECT_NEAR(S.r2st, RoundTo(TangentRadius((s.d1 + s.d2) / 4 - 0.25, 0.35, 7.9), 20), kEps);
}

}  // namespace
}  // namespace kepo
