// Toric designs on the multi-curve design record.
#include <gtest/gtest.h>

#include "engine/rigid.h"
#include "engine/surface.h"
#include "engine/toric.h"
#include "toric_test_corneas.h"

namespace kepo {
namespace {

using testing_corneas::Cornea;

// Shared tolerance for every near comparison in this file; it sits far below the 0.05 radius grid
// and the 0.001 steps of the steep peripheral radii, so it only absorbs floating-point noise.
constexpr double kEps = 1e-9;

TEST(ToricRound, TiesGoToEven)
{
    struct Case { double x, expected; };
    const Case cases[] = {{4.5, 4}, {5.5, 6}, {-3.5, -4}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
                          {-0.4, 0}, {0.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundTiesEven(c.x), c.expected) << c.x;
}

TEST(ToricZoneDiameters, GridByTotalDiameter)
{
    struct Case { double dg, d0; };
    const Case cases[] = {{7.0, 6.0},  {7.54, 6.0}, {7.55, 6.5},  {8.0, 6.5},  {8.05, 7.0},
                          {8.5, 7.0},  {8.55, 7.5}, {9.0, 7.5},   {9.2, 8.0},  {9.6, 8.5},
                          {10.0, 8.5}, {10.05, 9.0}, {10.4, 9.0}, {10.55, 9.5}, {12.0, 9.5}};
    for (const Case& c : cases) {
        // A default record with only dg set, so the zone diameters can depend on dg alone.
        TMultiCurveDesign T;
        T.dg = c.dg;
        ToricZoneDiameters(T);
        EXPECT_DOUBLE_EQ(T.d0, c.d0) << "dg " << c.dg;
        EXPECT_DOUBLE_EQ(T.d1, c.d0 + 0.1) << "dg " << c.dg;
        // d2 equals d1 here, so the whole-design checks must let d1 equal d2 for these proposals.
        EXPECT_DOUBLE_EQ(T.d2, T.d1) << "dg " << c.dg;
    }
}

TEST(ToricFlatMeridian, PicksTheFlatHalfMeridians)
{
    // Equal central and peripheral radii on both meridians, so the eccentricities written below
    // pick the flat meridian and the substitution path is not taken.
    TRadSatz ra = Cornea(7.8, 7.8, 7.8, 7.8, 7.8, 7.8, 12.0, 0.0);
    ra[11] = 0.6; ra[13] = 0.4;   // ra[0] meridian
    ra[12] = 0.2; ra[14] = 0.2;   // ra[1] meridian
    // A total diameter of 9.6 leads to a landing chord of 9.0 in the expected Tc.
    TFlatMeridianFit f = FlatMeridianFit(ra, 9.6);
    EXPECT_DOUBLE_EQ(f.rF, 7.8);  // equal radii: ra[0] is the flat one
    EXPECT_DOUBLE_EQ(f.t, 0.0);
    // eF is the mean of the two half-meridian values of the flat meridian: (0.6 + 0.4) / 2 = 0.5.
    EXPECT_NEAR(f.eF, 0.5, kEps);
    EXPECT_NEAR(f.Tc, AsphericSag(9.0, 0.5, 7.8), kEps);

    // The larger radius is the flatter one, so rF and rS swap and eF becomes the mean of ra[12]
    // and ra[14].
    ra[1] = 7.9;  // now the ra[1] meridian is flat
    f = FlatMeridianFit(ra, 9.6);
    EXPECT_DOUBLE_EQ(f.rF, 7.9);
    EXPECT_DOUBLE_EQ(f.rS, 7.8);
    EXPECT_NEAR(f.eF, 0.2, kEps);

    // Oblate flat meridian: the landing sag is taken as a sphere (e 0).
    ra[12] = -0.4; ra[14] = -0.2;
    f = FlatMeridianFit(ra, 9.6);
    // eF keeps the signed mean (-0.4 + -0.2) / 2 = -0.3; only the landing sag uses zero.
    EXPECT_NEAR(f.eF, -0.3, kEps);
    EXPECT_NEAR(f.Tc, AsphericSag(9.0, 0.0, 7.9), kEps);

    // Not delivered: substitute from the peripheral radius (8.0 against 7.8).
    TRadSatz sub = Cornea(7.8, 7.5, 8.0, 7.6, 8.0, 7.6, 12.0, 0.0);
    f = FlatMeridianFit(sub, 9.6);
    // With ra[2] = 8.0 and a central radius of 7.8: (7.8 / 8.0)^2 = 0.950625, the square root of
    // 0.049375 is about 0.2222, and twice that gives eF ≈ 0.4444.
    EXPECT_NEAR(f.eF, 2.0 * std::sqrt(1.0 - (7.8 / 8.0) * (7.8 / 8.0)), kEps);
}

TEST(ToricSteepRadius, MinimumRules)
{
    // t is the corneal toricity, rS the corneal steep radius, and keep a lens toricity to hold.
    // The rows that derive the step count from t pass -1; the keep rows show a value below 0.3
    // being raised to 0.3.
    struct Case { const char* what; double r0fl, t, rS, keep, expFl, expSt; };
    const Case cases[] = {
        // 0.47 * 16 + 0.01 = 7.53 -> 7 steps of 0.05 = 0.35
        {"toricity 0.47", 7.90, 0.47, 7.33, -1.0, 7.90, 7.55},
        {"toricity 0.50", 7.90, 0.50, 7.20, -1.0, 7.90, 7.50},
        // equal radii: 0.2 flatter than the cornea, then 0.35 steeper than r0fl
        {"no toricity", 7.80, 0.00, 7.80, -1.0, 7.80, 7.45},
        {"cornea bound", 7.60, 1.00, 7.20, -1.0, 7.60, 7.25},
        {"keep 0.5", 8.00, 0.20, 7.80, 0.5, 8.00, 7.50},
        {"keep 0.2 raised to 0.3", 8.00, 0.20, 7.80, 0.2, 8.00, 7.70},
        {"flat bound 11.0", 11.30, 0.50, 10.80, -1.0, 11.00, 10.70},
        // the 0.3 minimum wins over the 4.8 bound of the steep radius
        {"steep bound 4.8", 5.00, 1.50, 4.20, -1.0, 5.00, 4.70},
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.r0fl = c.r0fl;
        // ToricSteepRadius writes r0st and may also move r0fl: the flat-bound row expects 11.30 to
        // come back as 11.00.
        ToricSteepRadius(T, c.t, c.rS, c.keep);
        EXPECT_NEAR(T.r0fl, c.expFl, kEps) << c.what;
        EXPECT_NEAR(T.r0st, c.expSt, kEps) << c.what;
    }
}

// Cornea 7.8 / 7.4 with delivered eccentricities: flat meridian (ra[11],
// ra[13]) and steep meridian (ra[12], ra[14]).
TRadSatz Delivered(double flat, double steep)
{
    // The flat radius of 7.8 against the steep one of 7.4 gives a corneal toricity of 0.4, which
    // the later sag-matching test needs for its 0.35 steep step.
    TRadSatz ra = Cornea(7.8, 7.4, 7.8, 7.4, 7.8, 7.4, 12.0, 180.0);
    ra[11] = ra[13] = flat;
    ra[12] = ra[14] = steep;
    return ra;
}

TEST(ProposeToricLens, AsphericityAndDesignCode)
{
    // seiteIn of -1 lets the proposal pick the family, and the expected seite then shows which one
    // it picked (0, 1 or 2 in these rows). periphery says whether the flat peripheral zones are
    // filled in.
    struct Case {
        const char* what;
        double flat, steep;
        int mode;
        double epsIn;
        int seiteIn;
        bool fine;
        double eps;
        int as1;
        bool periphery;
        int seite;
    };
    // In the two mode-1 tie rows eps is kept but as[0] ties to even: 0.45 gives 4 and 0.65 gives
    // 6.
    const Case cases[] = {
        {"prolate, VANTO", 0.55, 0.55, 0, 0.0, -1, false, 0.5, 5, false, 0},
        {"moderate -> 0.4", 0.30, 0.30, 0, 0.0, -1, false, 0.4, 4, false, 0},
        {"moderate, fine -> TELK", 0.30, 0.30, 0, 0.0, -1, true, 0.4, 4, false, 1},
        {"near spherical -> ZU", 0.10, 0.10, 0, 0.0, -1, false, 0.4, 4, true, 2},
        {"above 0.9", 1.20, 0.90, 0, 0.0, -1, false, 0.9, 9, false, 0},
        // two negative half-meridians are zeroed in the mean (class -1), but
        // the flat meridian itself is oblate
        {"oblate flat meridian", -0.50, 0.90, 0, 0.0, -1, false, -0.3, -3, true, 0},
        {"mode 1 keeps oblate", -0.50, 0.90, 1, -0.5, -1, false, -0.5, -5, true, 0},
        {"mode 1 bound -0.9", -0.50, 0.90, 1, -0.95, 0, false, -0.9, -9, true, 0},
        {"mode 1 raises 0.3", 0.55, 0.55, 1, 0.3, 0, false, 0.4, 4, false, 0},
        {"mode 1 near zero -> class 1", 0.55, 0.55, 1, 0.0, -1, false, 0.4, 4, true, 2},
        {"mode 1 AS ties to even", 0.55, 0.55, 1, 0.45, 0, false, 0.45, 4, false, 0},
        {"mode 1 AS ties to even 0.65", 0.55, 0.55, 1, 0.65, 0, false, 0.65, 6, false, 0},
        {"mode 2 positive", -0.50, 0.90, 2, 0.0, -1, false, 0.4, 4, false, 0},
        {"mode 3 class 1", 0.55, 0.55, 3, 0.0, -1, false, 0.4, 4, true, 2},
        {"mode 4 keeps eps, code 2", 0.55, 0.55, 4, 0.6, -1, false, 0.6, 6, true, 0},
        {"mode 5 oblate", 0.55, 0.55, 5, 0.0, -1, false, -0.3, -3, true, 0},
        {"ZU page forces class 1", 0.55, 0.55, 0, 0.0, 2, false, 0.4, 4, true, 2},
    };
    for (const Case& c : cases) {
        const TRadSatz ra = Delivered(c.flat, c.steep);
        TMultiCurveDesign T;
        // -4.0 asks for the total diameter to be derived; with the iris of 12.0 from Delivered
        // every row expects 9.6.
        T.dg = -4.0;
        T.eps = c.epsIn;
        // seite is passed by reference and overwritten with the chosen family.
        int seite = c.seiteIn;
        ProposeToricLens(ra, T, c.mode, c.fine, seite);
        EXPECT_NEAR(T.eps, c.eps, kEps) << c.what;
        EXPECT_EQ(T.as[0], c.as1) << c.what;
        EXPECT_EQ(seite, c.seite) << c.what;
        EXPECT_DOUBLE_EQ(T.dg, 9.6) << c.what;
        // With a periphery, the flat zones sit 0.4, 0.8 and 1.3 flatter than r0fl. d0 and d1 equal
        // the zone grid for dg 9.6 (8.5 and 8.6).
        if (c.periphery) {
            EXPECT_NEAR(T.r1fl, T.r0fl + 0.4, kEps) << c.what;
            EXPECT_NEAR(T.r2fl, T.r0fl + 0.8, kEps) << c.what;
            EXPECT_NEAR(T.r3fl, T.r0fl + 1.3, kEps) << c.what;
            EXPECT_DOUBLE_EQ(T.d0, 8.5) << c.what;
            EXPECT_DOUBLE_EQ(T.d1, 8.6) << c.what;
        } else {
            // Without a periphery, the flat zone radii and diameters keep the record's zero
            // defaults.
            EXPECT_EQ(T.r1fl, 0.0) << c.what;
            EXPECT_EQ(T.d0, 0.0) << c.what;
        }
        // Every row keeps a lens toricity of at least 0.3, including the oblate and mode-specific
        // ones.
        EXPECT_GE(T.r0fl - T.r0st, 0.3 - kEps) << c.what;
    }
}

TEST(ProposeToricLens, FlatRadiusBySagMatching)
{
    const TRadSatz ra = Delivered(0.55, 0.55);
    // The landing sag of the flat meridian at the 9.0 chord, which each family matches with its
    // own asphericity.
    const double Tc = AsphericSag(9.0, 0.55, 7.8);
    // RoundTo with k 20 rounds to the 0.05 grid: the 0.4-asphericity radius is flattened by 0.05
    // before rounding.
    const double u = RoundTo(SolveRadiusForSag(7.8, 9.0, 0.4, Tc) + 0.05, 20);
    // VANTO solves for its own asphericity of 0.5 with no extra offset.
    const double rVanto = RoundTo(SolveRadiusForSag(7.8, 9.0, 0.5, Tc), 20);

    struct Case { const char* what; int seite; bool fine; int mode; double r0fl; };
    const Case cases[] = {
        {"VANTO: solved for its own asphericity", 0, false, 0, rVanto},
        {"class 1: the 0.4 radius + 0.05", 0, false, 3, u},
        {"TELK: 0.05 steeper than that", 1, false, 0, u - 0.05},
        // fine class of 0.55 is -2: TELK F is 0.1 steeper
        {"TELK F", 1, true, 0, u - 0.1},
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.dg = 9.6;
        int seite = c.seite;
        ProposeToricLens(ra, T, c.mode, c.fine, seite);
        EXPECT_NEAR(T.r0fl, c.r0fl, kEps) << c.what;
        // corneal toricity 0.4: Trunc(6.41) = 6 steps -> 0.3, raised to 0.35
        EXPECT_NEAR(T.r0st, c.r0fl - 0.35, kEps) << c.what;
    }
}

TEST(ProposeToricLens, TotalDiameterRequestsAndModeEight)
{
    TRadSatz ra = Delivered(0.55, 0.55);
    // A wider iris, so the derived total diameter changes from 9.6 to 10.0.
    ra[6] = 12.5;
    struct Case { double dgIn, dg; };
    // -4.0 derives 10.0 from the iris, -3.0 gives 9.2, and an explicit 9.8 is kept unchanged.
    for (const Case& c : {Case{-4.0, 10.0}, Case{-3.0, 9.2}, Case{9.8, 9.8}}) {
        TMultiCurveDesign T;
        T.dg = c.dgIn;
        int seite = 0;
        ProposeToricLens(ra, T, 0, false, seite);
        EXPECT_DOUBLE_EQ(T.dg, c.dg);
    }

    // Mode 8 keeps a toricity of 0.3 or more, raises a smaller one to 0.3.
    for (double d : {0.6, 0.3, 0.15}) {
        TMultiCurveDesign T;
        T.dg = 9.6;
        T.eps = 0.5;
        T.r0fl = 8.0;
        // These inputs set the lens toricities 0.6, 0.3 and 0.15 that mode 8 has to keep or raise.
        T.r0st = 8.0 - d;
        int seite = 0;
        ProposeToricLens(ra, T, kToricKeepToricity, false, seite);
        // Toricity 0.15 is raised to exactly 0.3, so r0st ends up at 7.7.
        EXPECT_NEAR(T.r0fl - T.r0st, d < 0.3 ? 0.3 : d, kEps) << d;
        EXPECT_NEAR(T.eps, 0.5, kEps) << "mode 8 keeps the asphericity";
    }
}

TEST(ToricSteepPeripherals, KeepsTheFlatSagSteps)
{
    // Expected radii from a separate implementation of the rule.
    struct Case { int kind; double ovdi, r1st, r2st, r3st; };
    // Kinds 0 to 3 shift the zones by ovdi 0, 0.5, 1.0 and 1.5. Kind 7 expects the same shift and
    // radii as kind 2. The three decimals show that the steep radii are kept to 0.001 steps.
    const Case cases[] = {
        {0, 0.0, 7.748, 8.092, 8.517},
        {1, 0.5, 7.814, 8.228, 8.747},  // steep zone 1 evaluated at 7.5
        {2, 1.0, 7.896, 8.399, 9.042},
        {3, 1.5, 8.000, 8.618, 9.428},
        {7, 1.0, 7.896, 8.399, 9.042},
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.r0fl = 7.8; T.r0st = 7.4;
        T.r1fl = 8.2; T.r2fl = 8.6; T.r3fl = 9.1;
        T.d0 = 8.0; T.d1 = 8.6; T.d2 = 9.0;
        ToricSteepPeripherals(T, c.kind);
        EXPECT_DOUBLE_EQ(T.ovdi, c.ovdi) << c.kind;
        EXPECT_NEAR(T.r1st, c.r1st, kEps) << c.kind;
        EXPECT_NEAR(T.r2st, c.r2st, kEps) << c.kind;
        EXPECT_NEAR(T.r3st, c.r3st, kEps) << c.kind;
        // geometric meaning: the new sphere has sag h at the shifted semi-chord
        const double d0s = 8.0 - c.ovdi;
        // The flat meridian's sag change from r0fl to r1fl at chord 8.0, added to the steep
        // central sag at the shifted chord.
        const double h = SphereSag(8.0, 8.2) + SphereSag(d0s, 7.4) - SphereSag(8.0, 7.8);
        // The 2e-4 tolerance allows for r1st having been rounded to 0.001.
        EXPECT_NEAR(SphereSag(d0s, T.r1st), h, 2e-4) << c.kind;
    }
}

TEST(ToricSteepPeripherals, ZeroSagStepKeepsTheRadius)
{
    // r1fl = r0fl and a steep radius of 0 give a sag step of 0 at every kind
    // (SphereSag of a chord wider than the sphere is its radius, 0); no sphere
    // has it, so r1st keeps its value instead of dividing by zero.
    for (int kind : {0, 1, 2, 3}) {
        TMultiCurveDesign T;
        T.r0fl = 7.8; T.r0st = 0.0; T.r1fl = 7.8;
        T.r2fl = 8.6; T.r3fl = 9.1;
        T.d0 = 8.0; T.d1 = 8.6; T.d2 = 9.0;
        // A preset value that is checked after the call; this is how the zero-step case is
        // detected.
        T.r1st = 7.55;
        ToricSteepPeripherals(T, kind);
        EXPECT_DOUBLE_EQ(T.r1st, 7.55);
        // Only finiteness is required of r2st and r3st, because their sag steps are not zero.
        EXPECT_TRUE(std::isfinite(T.r2st));
        EXPECT_TRUE(std::isfinite(T.r3st));
    }
}

TEST(KeratoconusToricDesign, Zones)
{
    struct Case { int type; double r0fl, dg, d0, d1, d2, r1fl, r2fl, r3fl; };
    // The expected values split the range into thirds. In row one, (8.6 - 7.0) / 3 places r1fl and
    // r2fl at 7.53 and 8.07, which round to 7.55 and 8.05 on the 0.05 grid. Likewise d1 = 6.5 +
    // (8.2 - 6.5) / 3 ≈ 7.07 appears as 7.1. The d2 values are 1.0 below dg for type 2 and 1.2
    // below for type 3.
    const Case cases[] = {
        {2, 7.0, 9.2, 6.5, 7.1, 8.2, 7.55, 8.05, 8.6},
        {3, 6.0, 8.8, 5.8, 6.4, 7.6, 7.05, 8.15, 9.2},
        {3, 9.5, 9.6, 7.0, 7.5, 8.4, 9.5, 9.5, 9.5},    // d0 at most 7.0; r3fl = r0fl
        {3, 4.8, 8.8, 5.0, 5.9, 7.6, 6.25, 7.75, 9.2},   // d0 at least 5.0
        {2, 5.0, 9.2, 5.5, 6.4, 8.2, 6.2, 7.4, 8.6},    // d0 at least 5.5
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.r0fl = c.r0fl;
        // The steep radius is 0.5 steeper than the flat one, giving the steep periphery a toric
        // centre to follow.
        T.r0st = c.r0fl - 0.5;
        T.dg = c.dg;
        KeratoconusToricDesign(c.type, T, 0);
        EXPECT_NEAR(T.d0, c.d0, kEps) << c.type << " " << c.r0fl;
        EXPECT_NEAR(T.d1, c.d1, kEps) << c.type << " " << c.r0fl;
        EXPECT_NEAR(T.d2, c.d2, kEps) << c.type << " " << c.r0fl;
        EXPECT_NEAR(T.r1fl, c.r1fl, kEps) << c.type << " " << c.r0fl;
        EXPECT_NEAR(T.r2fl, c.r2fl, kEps) << c.type << " " << c.r0fl;
        EXPECT_NEAR(T.r3fl, c.r3fl, kEps) << c.type << " " << c.r0fl;
        EXPECT_TRUE(std::isfinite(T.r1st) && std::isfinite(T.r2st) && std::isfinite(T.r3st));
        // The kind argument 0 gives no zone shift.
        EXPECT_DOUBLE_EQ(T.ovdi, 0.0);
    }
}

TEST(KeratoconusToricDesign, TypesBelowTwoKeepEdgeRadiusAndOuterZone)
{
    // Only types 2 and 3 set r3fl, d2 and a lower bound on d0; types 0 and 1
    // (reachable through the Pro type from KC 20 / KC 30) take d0 and the
    // thirds from the r3fl and d2 already in the record.
    struct Case { int type; double r0fl, dg, r3fl, d2, d0, d1, r1fl, r2fl; };
    const Case cases[] = {
        {1, 7.0, 9.2, 9.0, 8.0, 6.5, 7.0, 7.65, 8.35},
        {0, 6.0, 9.0, 8.0, 7.5, 5.8, 6.4, 6.65, 7.35},
        {1, 4.8, 9.0, 8.0, 7.0, 5.0, 5.7, 5.85, 6.95},   // type 2 would give d0 5.5
        {0, 9.9, 9.6, 9.5, 8.6, 7.0, 7.5, 9.75, 9.65},   // d0 at most 7.0 still applies
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.r0fl = c.r0fl;
        T.r0st = c.r0fl - 0.5;
        T.dg = c.dg;
        T.r3fl = c.r3fl;
        T.d2 = c.d2;
        KeratoconusToricDesign(c.type, T, 0);
        // The trace labels every failure in the loop with its type and radius.
        SCOPED_TRACE(testing::Message() << "type " << c.type << " r0fl " << c.r0fl);
        EXPECT_NEAR(T.r3fl, c.r3fl, kEps);
        EXPECT_NEAR(T.d2, c.d2, kEps);
        EXPECT_NEAR(T.d0, c.d0, kEps);
        EXPECT_NEAR(T.d1, c.d1, kEps);
        EXPECT_NEAR(T.r1fl, c.r1fl, kEps);
        EXPECT_NEAR(T.r2fl, c.r2fl, kEps);
    }
}

TEST(KeratoconusToricDesign, TypeFourKeepsZonesAndSetsSteepRadii)
{
    TMultiCurveDesign T;
    T.r0fl = 7.8; T.r0st = 7.4;
    T.r1fl = 8.2; T.r2fl = 8.6; T.r3fl = 9.1;
    T.d0 = 8.0; T.d1 = 8.6; T.d2 = 9.0; T.dg = 9.6;
    // The kind of 1 and the record are the same as in the kind-1 row of ToricSteepPeripherals, so
    // the expected steep radii 7.814, 8.228 and 8.747 are identical to that row.
    KeratoconusToricDesign(4, T, 1);
    EXPECT_DOUBLE_EQ(T.d0, 8.0);
    EXPECT_DOUBLE_EQ(T.r1fl, 8.2);
    EXPECT_DOUBLE_EQ(T.ovdi, 0.5);
    EXPECT_NEAR(T.r1st, 7.814, kEps);
    EXPECT_NEAR(T.r2st, 8.228, kEps);
    EXPECT_NEAR(T.r3st, 8.747, kEps);
}

TEST(ZuToricDesign, PeripheryOfBothRecords)
{
    for (bool takeDg : {true, false}) {
        TScrolldaten m;
        m.r0 = 7.7;
        m.dg = 9.2;
        TMultiCurveDesign T;
        T.r0fl = 7.8;
        T.dg = 9.6;
        // takeDg decides whether m.dg takes T's 9.6 or keeps its own 9.2. Either way T ends up
        // with m's zone diameters, and T.dg stays 9.6.
        ZuToricDesign(m, T, takeDg);
        const double dg = takeDg ? 9.6 : 9.2;
        const double d0 = takeDg ? 8.0 : 7.5;  // ZU grid 8.5 / 8.0, less 0.5
        EXPECT_DOUBLE_EQ(m.dg, dg);
        EXPECT_NEAR(m.d0, d0, kEps);
        EXPECT_NEAR(m.d1, d0 + 0.4, kEps);
        EXPECT_NEAR(m.d2, dg - 0.8, kEps);
        // Each record's periphery is built from its own central radius: m from 7.7 (8.1 and 8.5)
        // and T from 7.8 (8.2, 8.4 and 8.6).
        EXPECT_NEAR(m.r1, 8.1, kEps);
        EXPECT_NEAR(m.r3, 8.5, kEps);
        EXPECT_NEAR(T.r1fl, 8.2, kEps);
        EXPECT_NEAR(T.r2fl, 8.4, kEps);
        EXPECT_NEAR(T.r3fl, 8.6, kEps);
        EXPECT_DOUBLE_EQ(T.d0, m.d0);
        EXPECT_DOUBLE_EQ(T.d1, m.d1);
        EXPECT_DOUBLE_EQ(T.d2, m.d2);
        EXPECT_DOUBLE_EQ(T.dg, 9.6);
    }
}

TEST(ZuToricReverseFinish, Levels)
{
    struct Case { int level; double dgIn, dg, r1fl, d0, d1, d2; };
    // Level 0 keeps dg and makes r1fl 0.4 steeper than r0fl. Level 1 widens dg from 9.6 to 10.2
    // and puts d2 1.0 inside it.
    const Case cases[] = {
        {0, 9.6, 9.6, 7.4, 7.8, 8.2, 8.6},
        {1, 9.6, 10.2, 8.0, 7.8, 8.2, 9.2},
        {2, 8.8, 8.8, 8.0, 7.6, 8.0, 7.8},  // dg - 7.8 < 1.2: d0 = dg - 1.2
    };
    for (const Case& c : cases) {
        TMultiCurveDesign T;
        T.r0fl = 7.8;
        // Preset peripheral radii, so the else branch can show that levels 1 and 2 leave r2fl and
        // r3fl as they were.
        T.r1fl = 8.0; T.r2fl = 8.2; T.r3fl = 8.4;
        T.dg = c.dgIn;
        ZuToricReverseFinish(T, c.level);
        EXPECT_DOUBLE_EQ(T.dg, c.dg) << c.level;
        EXPECT_NEAR(T.r1fl, c.r1fl, kEps) << c.level;
        EXPECT_NEAR(T.d0, c.d0, kEps) << c.level;
        EXPECT_NEAR(T.d1, c.d1, kEps) << c.level;
        EXPECT_NEAR(T.d2, c.d2, kEps) << c.level;
        if (c.level == 0) {
            EXPECT_DOUBLE_EQ(T.r2fl, 7.8);
            EXPECT_NEAR(T.r3fl, 9.0, kEps);
        } else {
            EXPECT_DOUBLE_EQ(T.r2fl, 8.2);
            EXPECT_DOUBLE_EQ(T.r3fl, 8.4);
        }
    }
}

TEST(TelkToricEdge, EdgeRadiusOfTheFlatMeridian)
{
    TMultiCurveDesign T;
    T.eps = 0.3; T.dg = 9.6; T.d0 = 8.2; T.d1 = 8.4; T.r0fl = 7.8; T.r1fl = 8.3;
    T.r2fl = 0.0;
    // TelkEdgeRadius takes d1 before d0 and r1fl before r0fl. TelkToricEdge returns the same
    // radius it stores in r2fl.
    EXPECT_DOUBLE_EQ(TelkToricEdge(T), TelkEdgeRadius(0.3, 9.6, 8.4, 8.2, 8.3, 7.8));
    EXPECT_DOUBLE_EQ(T.r2fl, TelkEdgeRadius(0.3, 9.6, 8.4, 8.2, 8.3, 7.8));
    EXPECT_GT(T.r2fl, T.r1fl);
    EXPECT_DOUBLE_EQ(T.r1fl, 8.3);
}

}  // namespace
}  // namespace kepo
