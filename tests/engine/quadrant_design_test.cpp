// PORLEN quadrant designs, sag table and design-record steppers.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/quadrant.h"
#include "engine/rigid.h"
#include "engine/surface.h"
#include "engine/toric.h"
#include "toric_test_corneas.h"

namespace kepo {
namespace {

using testing_corneas::Cornea;

// Tolerance for values the code computes exactly rather than by iteration.
constexpr double kEps = 1e-9;
// Limit for d0 / (2 * r0st), the 0.41469 in the ZU test comment below; checked in GeometryChoice.
const double kSin245 = std::sin(24.5 * 3.14159265358979323846 / 180.0);

// Peripheral radius whose substitute eccentricity against rc is `raw`.
double PeripheralFor(double raw, double rc)
{
    // Inverts the substitute eccentricity: with h = raw / 2, raw 0.46 against rc 7.8 gives 7.8 /
    // sqrt(1 - 0.0529) = 8.015; a negative raw gives a radius steeper than rc.
    const double h = raw / 2.0;
    return raw >= 0.0 ? rc / std::sqrt(1.0 - h * h) : rc / std::sqrt(1.0 + h * h);
}

TEST(QuadrantEccentricity, ThresholdsAndGrid)
{
    struct Case { const char* what; double raw, dg, expected; };
    // Each label shows the raw value, the value shifted by 0.1 and the expected result: shifted
    // 0.15 still gives 0 but 0.22 gives 0.3, -0.1 gives 0 but -0.25 gives -0.3, other values go to
    // the 0.1 grid (0.54 to 0.5, 0.56 to 0.6), and results stay within -0.9 and 1.5.
    const Case cases[] = {
        {"0.05 (0.15) -> 0", 0.05, 9.6, 0.0},
        {"0.12 (0.22) -> 0.3", 0.12, 9.6, 0.3},
        {"-0.2 (-0.1) -> 0", -0.20, 9.6, 0.0},
        {"-0.35 (-0.25) -> -0.3", -0.35, 9.6, -0.3},
        {"equal radii (0.1) -> 0", 0.0, 9.6, 0.0},
        {"0.44 (0.54) -> 0.5", 0.44, 9.6, 0.5},
        {"0.46 (0.56) -> 0.6", 0.46, 9.6, 0.6},
        {"upper bound", 1.60, 9.6, 1.5},
        {"lower bound", -1.20, 9.6, -0.9},
        {"-0.5 (-0.4) -> -0.4", -0.50, 9.6, -0.4},
        {"-0.62 (-0.52) -> -0.5", -0.62, 9.6, -0.5},
        // 0.75 * dg above the central radius: every negative value is -0.3
        {"large lens, negative", -0.50, 10.6, -0.3},
        {"large lens, positive", 0.46, 10.6, 0.6},
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        // Only dg is set, so besides the two radii the result depends on the lens diameter alone.
        T.dg = c.dg;
        EXPECT_NEAR(QuadrantEccentricity(PeripheralFor(c.raw, 7.8), 7.8, T), c.expected, kEps)
            << c.what;
    }
}

TEST(ProposePorlenLens, SphericalBaseShrinksTheOpticZone)
{
    // toricity 0.8 * 0.05 < 0.3: spherical base from the ZU proposal
    const TRadSatz ra = Cornea(7.40, 7.35, 7.60, 7.55, 7.60, 7.55, 11.0, 10.0);
    TMultiCurveDesign T;
    TScrolldaten m;
    m.dg = -4.0;
    // The arguments after m are the negative-value switch, the keratoconus switch and the geometry
    // choice.
    ProposePorlenLens(ra, T, m, false, false, kPorlenGeometryAuto);

    TScrolldaten ref;
    ref.dg = -4.0;
    int family = kFamilyZu;
    // The ZU proposal gets the same request (dg -4.0), so its r0 is the base the PORLEN lens must
    // copy.
    ProposeRigidLens(ra, ref, 0, family, false);
    EXPECT_DOUBLE_EQ(T.r0fl, ref.r0);
    EXPECT_DOUBLE_EQ(T.r0st, T.r0fl);
    ASSERT_NEAR(T.r0st, 7.5, kEps);
    EXPECT_NEAR(T.d0, 6.2, 1e-6);  // 7.5 * 2 * 0.41469 = 6.22
    EXPECT_DOUBLE_EQ(T.dg, 9.2);   // iris 11.0
    EXPECT_DOUBLE_EQ(T.ovdi, 0.5);
    EXPECT_DOUBLE_EQ(T.axis, 10.0);
}

TEST(ProposePorlenLens, GeometryChoice)
{
    struct Case { const char* what; TRadSatz ra; bool kc; bool toricBase; };
    TRadSatz toric = Cornea(7.90, 7.40, 8.10, 7.60, 8.15, 7.60, 11.8, 5.0);
    TRadSatz toricLowValue = toric;
    // ra[7] is the delivered toricity; these cases show it decides the base over the radii, in
    // both directions.
    toricLowValue[7] = 0.2;  // a delivered toricity overrides the radii
    TRadSatz sphere = Cornea(7.80, 7.75, 8.00, 7.95, 8.05, 8.00, 11.8, 5.0);
    TRadSatz sphereHighValue = sphere;
    sphereHighValue[7] = 0.5;
    const Case cases[] = {
        {"toric cornea", toric, false, true},
        {"delivered toricity 0.2", toricLowValue, false, false},
        {"spherical cornea", sphere, false, false},
        {"delivered toricity 0.5", sphereHighValue, false, true},
        {"keratoconus fitting", toric, true, false},
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        TScrolldaten m;
        m.dg = -4.0;
        // The proposal reads the corneal eccentricity from m, so it is filled as the caller would
        // fill it.
        m.epshh = MeanCornealEccentricity(c.ra);
        ProposePorlenLens(c.ra, T, m, false, c.kc, kPorlenGeometryAuto);
        if (c.toricBase) {
            // A toric base differs by at least 0.3 between r0fl and r0st, and eps2 is taken
            // against the steep radius ra[1], never below 0.
            EXPECT_GE(T.r0fl - T.r0st, 0.3 - kEps) << c.what;
            // quadrants 1 and 3 against ra[0], 2 and 4 against ra[1]
            EXPECT_NEAR(T.eps2, std::max(0.0, QuadrantEccentricity(c.ra[3], c.ra[1], T)), kEps)
                << c.what;
        } else {
            EXPECT_DOUBLE_EQ(T.r0st, T.r0fl) << c.what;
            const double mean = (c.ra[0] + c.ra[1]) / 2.0;
            // A spherical base has equal radii, and eps2 is taken against the mean of both central
            // radii.
            EXPECT_NEAR(T.eps2, std::max(0.0, QuadrantEccentricity(c.ra[3], mean, T)), kEps)
                << c.what;
        }
        if (c.kc) {
            EXPECT_DOUBLE_EQ(T.dg, 9.2) << c.what;
            EXPECT_DOUBLE_EQ(T.d0, 4.0) << c.what;
        } else {
            EXPECT_DOUBLE_EQ(T.dg, 9.6) << c.what;
            EXPECT_LE(T.d0 / T.r0st / 2.0, kSin245) << c.what;
            // d0 keeps within the 24.5 degree limit, and either it reached 7.0 or one more 0.1
            // step would pass the limit.
            EXPECT_TRUE(T.d0 > 7.0 - 1e-6 || (T.d0 + 0.1) / T.r0st / 2.0 > kSin245) << c.what;
        }
    }
}

TEST(ProposePorlenLens, QuadrantValuesAndBands)
{
    // Flat meridian ra[0] = 7.8 with an oblate half-meridian (ra[4]).
    TRadSatz ra = Cornea(7.80, 7.30, PeripheralFor(0.46, 7.8), PeripheralFor(0.44, 7.3),
                         PeripheralFor(-0.62, 7.8), PeripheralFor(0.12, 7.3), 11.8, 5.0);
    for (bool allowNegative : {false, true}) {
        TMultiCurveDesign T;
        T.dg = -4.0;  // a chosen geometry keeps T.dg: here a request
        TScrolldaten m;
        ProposePorlenLens(ra, T, m, allowNegative, false, kPorlenGeometryToric);
        EXPECT_NEAR(T.eps, 0.6, kEps);
        EXPECT_NEAR(T.eps2, 0.5, kEps);
        EXPECT_NEAR(T.eps3, allowNegative ? -0.5 : 0.0, kEps);
        EXPECT_NEAR(T.eps4, 0.3, kEps);
        // as[] holds each quadrant eccentricity times ten as an integer; without the negative
        // switch eps3 is cut to 0 and as[2] to 0.
        EXPECT_EQ(T.as[0], 6);
        EXPECT_EQ(T.as[1], 5);
        EXPECT_EQ(T.as[2], allowNegative ? -5 : 0);
        EXPECT_EQ(T.as[3], 3);
        // axis 5: flat meridian horizontal, bands 1/3 from r0fl, 2/4 from r0st
        EXPECT_DOUBLE_EQ(T.bandRadius[0], std::nearbyint(T.r0fl * 4.0) / 4.0 + 2.5);
        EXPECT_DOUBLE_EQ(T.bandRadius[1], std::nearbyint(T.r0st * 4.0) / 4.0 + 2.5);
        EXPECT_DOUBLE_EQ(T.bandRadius[2], T.bandRadius[0]);
        EXPECT_DOUBLE_EQ(T.bandRadius[3], T.bandRadius[1]);
    }

    ra[8] = 95.0;  // flat meridian vertical: the band bases swap
    TMultiCurveDesign T;
    T.dg = 9.6;
    TScrolldaten m;
    ProposePorlenLens(ra, T, m, false, false, kPorlenGeometryToric);
    EXPECT_DOUBLE_EQ(T.bandRadius[0], std::nearbyint(T.r0st * 4.0) / 4.0 + 2.5);
    EXPECT_DOUBLE_EQ(T.bandRadius[1], std::nearbyint(T.r0fl * 4.0) / 4.0 + 2.5);
}

TEST(ProposePorlenLens, ToricityCappedAtTwo)
{
    // 2.6 corneal toricity: the toric proposal gives 2.05, capped to 2.0;
    // band bases are bounded to [6.5, 10.0].
    const TRadSatz ra = Cornea(8.60, 6.00, 8.80, 6.10, 8.80, 6.10, 11.8, 0.0);
    TMultiCurveDesign T;
    TScrolldaten m;
    ProposePorlenLens(ra, T, m, false, false, kPorlenGeometryAuto);
    EXPECT_NEAR(T.r0fl - T.r0st, 2.0, kEps);
    // The same bounds the band bases are kept to, so the capped radii land on the expected band
    // radii.
    const double a = std::min(10.0, std::max(6.5, T.r0fl));
    const double b = std::min(10.0, std::max(6.5, T.r0st));
    EXPECT_DOUBLE_EQ(T.bandRadius[0], std::nearbyint(a * 4.0) / 4.0 + 2.5);
    EXPECT_DOUBLE_EQ(T.bandRadius[1], std::nearbyint(b * 4.0) / 4.0 + 2.5);
}

TEST(PorlenZu4Design, QuadrantRadiiFollowTheOrientation)
{
    for (double axis : {5.0, 100.0, 180.0, 300.0}) {
        const TRadSatz ra = Cornea(7.90, 7.40, 8.10, 7.60, 8.15, 7.60, 11.8, axis);
        TMultiCurveDesign T;
        TScrolldaten m;
        // The value passed in comes from a default design; PorlenZu4Design overwrites it, and the
        // test compares the result with the axis.
        bool normlage = !FlatMeridianHorizontal(TMultiCurveDesign{});
        PorlenZu4Design(ra, T, m, normlage, false, 1, 0);

        // Axes within 45 degrees of 0 or 180, ends included, count as horizontal: 5 and 180 do,
        // 100 and 300 do not.
        const bool horizontal = axis <= 45.0 || axis >= 315.0 || (axis >= 135.0 && axis <= 225.0);
        EXPECT_EQ(normlage, horizontal) << axis;
        EXPECT_DOUBLE_EQ(T.axis, axis);
        EXPECT_DOUBLE_EQ(T.dg, 9.6);
        EXPECT_DOUBLE_EQ(m.dg, 9.6);
        // At dg 9.6 the zone diameters are 8.0, 8.4 and 8.8.
        EXPECT_NEAR(T.d0, 8.0, kEps);
        EXPECT_NEAR(T.d1, 8.4, kEps);
        EXPECT_NEAR(T.d2, 8.8, kEps);
        const double flat[3] = {T.r1fl, T.r2fl, T.r3fl};
        const double steep[3] = {T.r1st, T.r2st, T.r3st};
        for (int z = 1; z <= 3; ++z) {
            // QuadrantRadius(zone, quadrant): quadrants 1 and 3 take the flat radii when the flat
            // meridian is horizontal and the steep radii when it is vertical; 2 and 4 take the
            // other.
            EXPECT_DOUBLE_EQ(T.QuadrantRadius(z, 1), horizontal ? flat[z - 1] : steep[z - 1]);
            EXPECT_DOUBLE_EQ(T.QuadrantRadius(z, 2), horizontal ? steep[z - 1] : flat[z - 1]);
            EXPECT_DOUBLE_EQ(T.QuadrantRadius(z, 3), T.QuadrantRadius(z, 1));
            EXPECT_DOUBLE_EQ(T.QuadrantRadius(z, 4), T.QuadrantRadius(z, 2));
            testing_corneas::ExpectRadius005(steep[z - 1], "steep zone radius");
        }
    }
}

TEST(PorlenZu4Design, BaseModes)
{
    const TRadSatz ra = Cornea(7.90, 7.40, 8.10, 7.60, 8.15, 7.60, 11.8, 5.0);

    // Mode 1: the toric proposal's class-1 radii (mode 3) at the same diameter.
    TMultiCurveDesign ref;
    ref.dg = 9.6;
    int seite = kFamilyPorlen;
    // Mode 3 of the toric proposal at the same diameter gives the base that mode 1 must copy.
    ProposeToricLens(ra, ref, 3, false, seite);
    TMultiCurveDesign T;
    TScrolldaten m;
    bool normlage = false;
    PorlenZu4Design(ra, T, m, normlage, false, 1, 0);
    EXPECT_NEAR(T.r0fl, ref.r0fl, kEps);
    EXPECT_NEAR(T.r0st, ref.r0st, kEps);
    // The flat zone radii lie 0.4, 0.6 and 0.8 above r0fl.
    EXPECT_NEAR(T.r1fl, T.r0fl + 0.4, kEps);
    EXPECT_NEAR(T.r2fl, T.r0fl + 0.6, kEps);
    EXPECT_NEAR(T.r3fl, T.r0fl + 0.8, kEps);

    // Mode 0: spherical base from the ZU proposal; the steep zones equal the
    // flat ones.
    TMultiCurveDesign S;
    TScrolldaten ms;
    PorlenZu4Design(ra, S, ms, normlage, false, 0, 0);
    EXPECT_DOUBLE_EQ(S.r0fl, ms.r0);
    EXPECT_DOUBLE_EQ(S.r0st, ms.r0);
    EXPECT_NEAR(S.r1st, S.r1fl, kEps);
    EXPECT_NEAR(S.r3st, S.r3fl, kEps);

    // Mode 2 keeps the radii; diameter mode 3 keeps radii whatever the base
    // mode, and the diameter.
    for (int baseMode : {2, 0}) {
        TMultiCurveDesign K;
        K.r0fl = 8.1; K.r0st = 7.6; K.dg = 10.0;
        TScrolldaten mk;
        // Base mode 2 with diameter mode 1, and base mode 0 with diameter mode 3, must both keep
        // the preset 8.1 / 7.6 and dg 10.0; r1fl then follows as 8.1 + 0.4 = 8.5.
        PorlenZu4Design(ra, K, mk, normlage, false, baseMode, baseMode == 2 ? 1 : 3);
        EXPECT_DOUBLE_EQ(K.r0fl, 8.1) << baseMode;
        EXPECT_NEAR(K.r0st, 7.6, kEps) << baseMode;
        EXPECT_DOUBLE_EQ(K.dg, 10.0) << baseMode;
        EXPECT_NEAR(K.r1fl, 8.5, kEps) << baseMode;
    }
}

TEST(PorlenZu4Design, KeratoconusZones)
{
    const TRadSatz ra = Cornea(6.90, 6.20, 7.40, 6.50, 7.60, 6.80, 11.5, 100.0);
    for (int stage : {2, 5}) {
        TMultiCurveDesign T;
        TScrolldaten m;
        m.kerazahl = stage;
        m.epshh = MeanCornealEccentricity(ra);
        bool normlage = true;
        // The keratoconus design uses dg 9.2 and sets normlage to false even when true is passed
        // in.
        PorlenZu4Design(ra, T, m, normlage, true, 0, 0);
        EXPECT_DOUBLE_EQ(T.dg, 9.2);
        EXPECT_FALSE(normlage);
        // stage above 3: the advanced design (edge zone 9.2, d2 = dg - 1.2)
        EXPECT_NEAR(T.r3fl, stage > 3 ? 9.2 : 8.6, kEps) << stage;
        EXPECT_NEAR(T.d2, stage > 3 ? 8.0 : 8.2, kEps) << stage;
        EXPECT_GT(T.d1, T.d0);
        EXPECT_GT(T.d2, T.d1);
    }
}

TEST(PorlenSagTable, ZuFourIsTheSphereWhenAllRadiiAgree)
{
    TMultiCurveDesign T;
    T.r0fl = T.r0st = 7.8;
    T.d0 = 7.0; T.d1 = 8.0; T.d2 = 8.8; T.dg = 9.6;
    T.quadrantRadius.fill(7.8);
    T.as = {5, 5, 5, 5};  // not used by the spherical ZU 4 centre
    // With every radius 7.8, each row z of the table is the sphere's sag at the diameter D[z], in
    // all four columns.
    const TSagTable s = PorlenSagTable(T, true, 1);
    const double D[4] = {7.0, 8.0, 8.8, 9.6};
    for (int z = 0; z < 4; ++z)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(s[z][c], SphereSag(D[z], 7.8), 1e-12) << z << c;
}

TEST(PorlenSagTable, OrientationAndZones)
{
    TMultiCurveDesign T;
    T.r0fl = 7.9; T.r0st = 7.5;
    T.d0 = 7.0; T.d1 = 8.0; T.d2 = 8.8; T.dg = 9.6;
    for (int q = 1; q <= 4; ++q) {
        T.QuadrantRadius(1, q) = 8.3 + 0.01 * q;
        T.QuadrantRadius(2, q) = 8.5 + 0.01 * q;
        T.QuadrantRadius(3, q) = 8.7 + 0.01 * q;
    }
    for (bool normlage : {true, false}) {
        const TSagTable s = PorlenSagTable(T, normlage, 1);
        // Row 0 holds the central sag; with normlage true column 0 uses r0fl and column 1 r0st,
        // and false swaps them.
        EXPECT_NEAR(s[0][0], SphereSag(7.0, normlage ? 7.9 : 7.5), 1e-12);
        EXPECT_NEAR(s[0][1], SphereSag(7.0, normlage ? 7.5 : 7.9), 1e-12);
        // zone 1 of column 2: the zone-1 radius of quadrant 3 from d0 to d1
        const double r = 8.33;
        EXPECT_NEAR(s[1][2] - s[0][2], CircleZ(3.5, r) - CircleZ(4.0, r), 1e-12);
        for (int c = 0; c < 4; ++c)
            for (int z = 1; z < 4; ++z) EXPECT_GT(s[z][c], s[z - 1][c]);
    }
}

TEST(PorlenSagTable, AsGeometryEdgeLiftIsZoneTwoMinusZoneThree)
{
    TMultiCurveDesign T;
    T.r0fl = 7.9; T.r0st = 7.5;
    T.d0 = 6.2; T.d1 = 8.0; T.dg = 9.6;
    T.as = {6, 4, 0, -3};
    T.bandRadius = {10.5, 10.0, 10.25, 9.75};
    const TSagTable s = PorlenSagTable(T, false, 0);
    for (int c = 0; c < 4; ++c) {
        // With normlage false the even columns take r0st (7.5) and the odd ones r0fl (7.9); e is
        // the quadrant's as value divided by ten.
        const double rc = (c % 2 == 0) ? 7.5 : 7.9;  // normlage false
        const double e = T.as[c] / 10.0;
        EXPECT_NEAR(s[0][c], AsphericSag(6.2, e, rc), 1e-12) << c;
        EXPECT_NEAR(s[1][c], AsphericSag(8.0, e, rc), 1e-12) << c;
        // 0.8 is the band width (9.6 - 8.0) / 2; d2 stays unset in this geometry.
        EXPECT_NEAR(s[2][c] - s[3][c], AxialEdgeLift(0.8, T.bandRadius[c], 9.6, e, rc), 1e-9) << c;
    }
}

TEST(DesignSteppers, BandRadius)
{
    struct Case { double r; bool up; bool changed; double after; };
    // Steps are 0.25 and must stay within 6.8 to 13.0: 12.97 cannot step up, 7.04 cannot step
    // down, while 7.05 may step down to exactly 6.8.
    const Case cases[] = {{12.75, true, true, 13.0}, {12.97, true, false, 12.97},
                          {7.25, false, true, 7.0},  {7.04, false, false, 7.04},
                          {7.05, false, true, 6.8}};
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.bandRadius = {9.0, 9.0, 9.0, 9.0};
        T.bandRadius[2] = c.r;
        // The band index counts from 1, so band 3 is bandRadius[2]; the other bands must keep 9.0.
        const bool changed = c.up ? StepBandRadiusUp(T, 3) : StepBandRadiusDown(T, 3);
        EXPECT_EQ(changed, c.changed) << c.r;
        EXPECT_NEAR(T.bandRadius[2], c.after, kEps) << c.r;
        EXPECT_DOUBLE_EQ(T.bandRadius[0], 9.0);
    }
    TMultiCurveDesign T;
    // Bands 0 and 5 are out of range and change nothing.
    EXPECT_FALSE(StepBandRadiusUp(T, 0));
    EXPECT_FALSE(StepBandRadiusDown(T, 5));
}

TEST(DesignSteppers, BandWidth)
{
    struct Case { double d1; bool up; bool changed; double after; };
    const Case cases[] = {
        {8.0, true, true, 7.8},     // 0.8 -> 0.9
        {5.7, true, true, 5.5},     // 1.95 -> 2.05
        {5.6, true, false, 5.6},    // 2.0 is the widest
        {9.4, false, true, 9.6},    // 0.1 -> 0.0
        {9.5, false, false, 9.5},   // 0.05 is the narrowest
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.dg = 9.6;
        T.d1 = c.d1;
        // The width is (dg - d1) / 2 and steps by 0.1, so d1 moves by 0.2, e.g. 8.0 to 7.8 on the
        // way up.
        const bool changed = c.up ? StepBandWidthUp(T) : StepBandWidthDown(T);
        EXPECT_EQ(changed, c.changed) << c.d1;
        EXPECT_NEAR(T.d1, c.after, 1e-9) << c.d1;
    }
}

TEST(DesignSteppers, Asphericity)
{
    struct Case { double eps; bool up; bool kc; bool changed; double after; };
    const Case cases[] = {
        {0.4, false, false, true, 0.3},    // -0.1 above -0.06
        {-0.1, false, false, true, -0.15}, // -0.05 below -0.06
        {-0.05, false, false, true, -0.15},
        {-0.85, false, true, true, -0.9},
        {-0.9, false, true, false, -0.9},  // keratoconus limit -0.87
        {-0.9, false, false, true, -0.95}, // general limit -1.43
        {-1.45, false, false, false, -1.45},
        {-0.3, true, false, true, -0.25},  // +0.05 below -0.12
        {-0.1, true, false, true, 0.0},
        {0.85, true, false, true, 0.95},
        {0.9, true, false, false, 0.9},
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.eps = c.eps;
        // Only eps is set, so step size and limits depend on eps and the keratoconus switch alone;
        // when a step would pass a limit, changed is false and eps is kept.
        const bool changed = c.up ? StepAsphericityUp(T) : StepAsphericityDown(T, c.kc);
        EXPECT_EQ(changed, c.changed) << c.eps << (c.up ? " up" : " down");
        EXPECT_NEAR(T.eps, c.after, 1e-9) << c.eps << (c.up ? " up" : " down");
    }
}

}  // namespace
}  // namespace kepo
