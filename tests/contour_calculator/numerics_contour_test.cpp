// Rotationally symmetric contours: sampling, zone offsets, bevel, aspheric
// centre, optic-zone note, failures.
#include <gtest/gtest.h>

#include <cmath>

#include "contour_calculator/contour_numerics.h"

namespace kepo::contour {
namespace {

double Sphere(double y, double r) { return r - std::sqrt(r * r - y * y); }

// A spherical one-curve lens as the reading stage leaves it (dg stored - 0.001).
TCalcLens SphericalLens(double r0, double dg) {
    TCalcLens lens;
    lens.r0 = r0;
    lens.CutRadius = r0;
    lens.dg = dg - 0.001;
    lens.NumCurves = 1;
    lens.SampleStep = 0.1;
    lens.IntegrationStep = 0.01;
    lens.GrowthOffset = 0.01;
    lens.IntegrationThreshold = 0.05;
    lens.GrowthSlopeFactor = 2;
    return lens;
}

TEST(NumericsMultiCurve, SphericalLensSampling) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_EQ(r.Code, 0);
    EXPECT_FALSE(r.Fault);
    EXPECT_EQ(r.Message, " ");
    ASSERT_EQ(r.Sags.size(), 49u);  // y = 0 ... 4.8, limit 4.8995
    EXPECT_EQ(r.SamplesPerMeridian, 49);
    EXPECT_EQ(r.Meridians, 1);
    for (int i = 0; i < 49; ++i) EXPECT_NEAR(r.Sags[i], Sphere(0.1 * i, 7.8), 1e-12) << i;
    // One curve: d0 = d1 = d2 = dg, all zone radii r0.
    EXPECT_DOUBLE_EQ(lens.d0, 9.599);
    EXPECT_DOUBLE_EQ(lens.d2, 9.599);
    EXPECT_DOUBLE_EQ(lens.r3fl, 7.8);
}

TEST(NumericsMultiCurve, SampleCounts) {
    struct Case {
        double dg;
        std::size_t samples;
    };
    // limit = (dg - 0.001)/2 + 0.1
    for (const Case& c : {Case{9.6, 49}, Case{8.0, 41}, Case{4.0, 21}, Case{9.7, 50}, Case{9.8, 50}}) {
        TCalcLens lens = SphericalLens(7.8, c.dg);
        EXPECT_EQ(MultiCurveContour(lens, 0, "").Sags.size(), c.samples) << c.dg;
    }
}

TEST(NumericsMultiCurve, MoreThan2001SamplesIsMinus2) {
    TCalcLens lens = SphericalLens(300.0, 401.0);  // limit 200.5995: 2006 heights
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_EQ(r.Code, -2);
    EXPECT_EQ(r.Message, "Probleme beim Rechnen");
    EXPECT_EQ(r.Sags.size(), 2001u);
    TCalcLens fits = SphericalLens(300.0, 399.8);  // limit 199.9995: 2000 heights
    const TContourResult ok = MultiCurveContour(fits, 0, "");
    EXPECT_EQ(ok.Code, 0);
    EXPECT_EQ(ok.Sags.size(), 2000u);
}

// Spherical three-zone lens: each zone is a sphere joined to the previous one
// without a step.
TEST(NumericsMultiCurve, ZoneOffsetsOfSphericalMultiCurve) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.NumCurves = 3;
    lens.r1fl = 8.5;
    lens.d0 = 7.0;
    lens.r2fl = 9.5;
    lens.d1 = 8.6;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    ASSERT_EQ(r.Code, 0);
    ASSERT_EQ(r.Sags.size(), 49u);
    const double z0 = Sphere(3.5, 7.8);
    auto zone1 = [&](double y) { return z0 + (Sphere(y, 8.5) - Sphere(3.5, 8.5)); };
    const double z1 = zone1(4.3);
    auto zone2 = [&](double y) { return z1 + (Sphere(y, 9.5) - Sphere(4.3, 9.5)); };
    for (int i = 0; i < 49; ++i) {
        const double y = 0.1 * i;
        const double expected = i <= 35 ? Sphere(y, 7.8) : i <= 43 ? zone1(y) : zone2(y);
        EXPECT_NEAR(r.Sags[i], expected, 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(lens.r3fl, 9.5);  // three curves: r3fl = r2fl, d2 = dg
    EXPECT_DOUBLE_EQ(lens.d2, 9.599);
}

TEST(NumericsMultiCurve, OutermostRadiusBelowHalfDiameterIsMinus3) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.NumCurves = 4;
    lens.r1fl = 8.5;
    lens.d0 = 7.0;
    lens.r2fl = 9.5;
    lens.d1 = 8.0;
    lens.r3fl = 4.7;
    lens.d2 = 9.0;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_EQ(r.Code, -3);
    EXPECT_TRUE(r.Sags.empty());
    EXPECT_EQ(r.Message, "Probleme beim Rechnen");
}

// The conic second zone with eps2 = 0 is the zone-2 sphere.
TEST(NumericsMultiCurve, ConicSecondZone) {
    TCalcLens sph = SphericalLens(7.8, 9.6);
    sph.NumCurves = 3;
    sph.r1fl = 8.5;
    sph.d0 = 7.0;
    sph.r2fl = 9.5;
    sph.d1 = 8.6;
    TCalcLens conic0 = sph;
    conic0.Eps2Present = true;
    conic0.eps2 = 0.0;
    TCalcLens conic = sph;
    conic.Eps2Present = true;
    conic.eps2 = 0.6;
    const TContourResult a = MultiCurveContour(sph, 0, "");
    const TContourResult b = MultiCurveContour(conic0, 0, "");
    const TContourResult c = MultiCurveContour(conic, 0, "");
    ASSERT_EQ(b.Sags.size(), a.Sags.size());
    for (std::size_t i = 0; i < a.Sags.size(); ++i) EXPECT_NEAR(b.Sags[i], a.Sags[i], 1e-12) << i;
    // eps2 = 0.6 changes zone 2 only (2y <= d2 = 9.599), and flattens it; zone 3
    // keeps the offset of the spherical zone 2.
    for (std::size_t i = 0; i <= 43; ++i) EXPECT_DOUBLE_EQ(c.Sags[i], a.Sags[i]);
    for (std::size_t i = 44; i <= 47; ++i) EXPECT_LT(c.Sags[i], a.Sags[i]);
    EXPECT_DOUBLE_EQ(c.Sags[48], a.Sags[48]);
    // Ellipse of eccentricity 0.6 with sagittal radius 9.5 at 4.3, through zone 1 there.
    const double eps = 0.6, h = 4.3;
    const double Ac = std::sqrt(9.5 * 9.5 - h * h * eps * eps) / (1 - eps * eps);
    const double Bc = std::sqrt(1 - eps * eps) * Ac;
    auto ell = [&](double y) { return -Ac * std::sqrt(1 - (y / Bc) * (y / Bc)); };
    const double zJoin = Sphere(3.5, 7.8) + Sphere(h, 8.5) - Sphere(3.5, 8.5);
    EXPECT_NEAR(c.Sags[47], zJoin + ell(4.7) - ell(h), 1e-12);
}

TEST(NumericsBevel, BevelSphereThroughSurfacePoint) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.bev = true;
    lens.rb = 9.0;
    lens.bb = 0.6;
    lens.vb = 0.6;
    lens.spt = 0.33333;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    ASSERT_EQ(r.Code, 0);
    ASSERT_EQ(r.Sags.size(), 49u);
    const double yb = 4.7995 - 0.6;
    const double y1 = yb - (1 - 0.33333) * 0.6, y2 = yb + 0.33333 * 0.6;
    const double zc = Sphere(yb, 7.8) + std::sqrt(81 - yb * yb);
    for (int i = 0; i < 49; ++i) {
        const double y = 0.1 * i;
        if (y <= y1 - 1e-9) {
            EXPECT_NEAR(r.Sags[i], Sphere(y, 7.8), 1e-12) << i;
        } else if (y >= y2 + 1e-9) {
            EXPECT_NEAR(r.Sags[i], zc - std::sqrt(81 - y * y), 1e-12) << i;
        } else {  // blend: rising from the surface to the bevel sphere
            EXPECT_GT(r.Sags[i], r.Sags[i - 1]) << i;
            EXPECT_GT(r.Sags[i], Sphere(y1, 7.8)) << i;
            EXPECT_LT(r.Sags[i], zc - std::sqrt(81 - y2 * y2)) << i;
        }
    }
}

TEST(NumericsBevel, BevelRadiusBelowOutermostZoneIsRaised) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.bev = true;
    lens.rb = 7.0;  // below r3fl = r0 = 7.8: 8.8 is used
    lens.bb = 0.6;
    lens.vb = 0.6;
    lens.spt = 0.33333;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    ASSERT_EQ(r.Code, 0);
    const double yb = 4.7995 - 0.6;
    const double zc = Sphere(yb, 7.8) + std::sqrt(8.8 * 8.8 - yb * yb);
    EXPECT_NEAR(r.Sags[48], zc - std::sqrt(8.8 * 8.8 - 4.8 * 4.8), 1e-12);
}

TEST(NumericsBevel, BevelRadiusNotAboveHalfDiameterIsMinus1) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.AsphericCentre = true;
    lens.eps = 0.4;
    lens.phi1 = 14;
    lens.phi2 = 30;
    lens.bev = true;
    lens.rb = 4.5;
    lens.bb = 0.6;
    lens.vb = 0.6;
    const TContourResult r = AsphericContour(lens, 0, "");
    EXPECT_EQ(r.Code, -1);
    EXPECT_TRUE(r.Sags.empty());
    EXPECT_EQ(r.Message, "Probleme beim Rechnen");
    EXPECT_FALSE(r.Fault);
}

TCalcLens AsphericLens(double eps) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.AsphericCentre = true;
    lens.eps = eps;
    lens.phi1 = 14;
    lens.phi2 = 30;
    return lens;
}

TEST(NumericsAspheric, ProlateCubic) {
    TCalcLens lens = AsphericLens(0.5);
    const TContourResult r = AsphericContour(lens, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_EQ(r.Message, "  ");
    ASSERT_EQ(r.Sags.size(), 49u);
    const double P = 7.8 * std::sin(14 * std::acos(-1.0) / 180);
    for (int i = 0; i < 49; ++i) {
        const double y = 0.1 * i;
        if (y <= P) EXPECT_NEAR(r.Sags[i], Sphere(y, 7.8), 1e-12) << i;
        else EXPECT_LT(r.Sags[i], Sphere(y, 7.8)) << i;  // flatter than the apical sphere
    }
    EXPECT_NEAR(lens.phi2, 30 * std::acos(-1.0) / 180, 1e-15);  // angles converted in place
}

TEST(NumericsAspheric, SmallAndOblateEccentricitiesUseGrowthModel) {
    // 0.03: growth in prolate form with e_g 0.03 -> slightly flatter than the sphere.
    TCalcLens small = AsphericLens(0.03);
    const TContourResult a = AsphericContour(small, 0, "");
    ASSERT_EQ(a.Code, 0);
    EXPECT_LT(a.Sags[48], Sphere(4.8, 7.8));
    EXPECT_GT(a.Sags[48], Sphere(4.8, 7.8) - 0.01);
    // -0.03: oblate form -> deeper than the sphere; |eps| left in the lens.
    TCalcLens ob = AsphericLens(-0.03);
    const TContourResult b = AsphericContour(ob, 0, "");
    ASSERT_EQ(b.Code, 0);
    EXPECT_GT(b.Sags[48], Sphere(4.8, 7.8));
    EXPECT_DOUBLE_EQ(ob.eps, 0.03);
    // Growth model with a second asphere: -3, nothing sampled.
    TCalcLens both = AsphericLens(-0.2);
    both.SecondAsphere = true;
    both.eps2 = 0.8;
    both.phi3 = 20;
    both.phi4 = 35;
    const TContourResult c = AsphericContour(both, 0, "");
    EXPECT_EQ(c.Code, -3);
    EXPECT_TRUE(c.Sags.empty());
    EXPECT_EQ(c.Message, "Probleme beim Rechnen");
}

TCalcLens AsphericCentreMultiCurve(double eps, double r1fl) {
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.AsphCentreSphPeriphery = true;
    lens.eps = eps;
    lens.phi1 = 30;
    lens.phi2 = 40;
    lens.NumCurves = 2;
    lens.r1fl = r1fl;
    lens.d0 = 7.0;
    return lens;
}

TEST(NumericsMultiCurve, AsphericCentreBlendIsContinuous) {
    TCalcLens lens = AsphericCentreMultiCurve(-0.3, 8.4);
    lens.NumCurves = 3;
    lens.r2fl = 9.0;
    lens.d1 = 8.4;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    ASSERT_EQ(r.Code, 0);
    ASSERT_EQ(r.Sags.size(), 49u);
    for (int i = 1; i < 49; ++i) {
        const double step = r.Sags[i] - r.Sags[i - 1];
        EXPECT_GT(step, 0.0) << i;
        EXPECT_LT(step, 0.1) << i;
    }
    // Zone 2 beyond 4.2 is a sphere of radius 9.0.
    EXPECT_NEAR(r.Sags[48] - r.Sags[44], Sphere(4.8, 9.0) - Sphere(4.4, 9.0), 1e-12);
}

// With d0/2 inside the apical sphere the normal at d0/2 passes through the
// sphere's centre: rs = r0.
TEST(NumericsMultiCurve, OpticZoneEdgeNote) {
    TCalcLens lens = AsphericCentreMultiCurve(0.6, 7.8);
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.EdgeNote);
    EXPECT_EQ(r.Message, " Achtung am Rand der ROZ: rs =  7.80");
    EXPECT_EQ(r.Sags.size(), 49u);

    TCalcLens clear = AsphericCentreMultiCurve(0.6, 7.82);
    const TContourResult c = MultiCurveContour(clear, 0, "");
    EXPECT_FALSE(c.EdgeNote);
    EXPECT_EQ(c.Message, " ");

    // The note never turns a failure into success: -3 (outermost radius below
    // dg/2) stays, nothing was sampled.
    TCalcLens small = AsphericCentreMultiCurve(0.6, 7.8);
    small.NumCurves = 4;
    small.r2fl = 8.0;
    small.d1 = 8.0;
    small.r3fl = 4.7;
    small.d2 = 9.0;
    const TContourResult s = MultiCurveContour(small, 0, "");
    EXPECT_EQ(s.Code, -3);
    EXPECT_TRUE(s.Sags.empty());
    EXPECT_FALSE(s.EdgeNote);
    EXPECT_EQ(s.Message, "Probleme beim Rechnen");

    // Oblate centre: no check.
    TCalcLens ob = AsphericCentreMultiCurve(-0.3, 7.0);
    EXPECT_FALSE(MultiCurveContour(ob, 0, "").EdgeNote);
}

TEST(NumericsMultiCurve, OrthoKLensGetsSearchedEccentricity) {
    TCalcLens lens = AsphericCentreMultiCurve(-0.3, 8.4);
    lens.phi1 = 14;
    lens.phi2 = 30;
    lens.d0 = 6.0;
    lens.OrthoType = 2;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.HasOrthoKEps);
    EXPECT_LT(lens.eps, -0.1);
    EXPECT_DOUBLE_EQ(r.OrthoKEps, lens.eps);
    // Deeper than the sphere by at least the type-2 target at d0/2 = 3.0.
    EXPECT_GE(r.Sags[30], Sphere(3.0, 7.8) + 0.025 - 1e-9);
}

TEST(NumericsFaults, FaultEndsStageWithContourFailure) {
    // e * sin(phi2) > 1: the square root of a negative number in the centre zone.
    TCalcLens lens = AsphericLens(2.5);
    const TContourResult r = AsphericContour(lens, 0, "");
    EXPECT_TRUE(r.Fault);
    EXPECT_EQ(r.Code, -3);
    EXPECT_EQ(r.Message, "Probleme beim Rechnen");
    EXPECT_TRUE(r.Sags.empty());
}

// The optic-zone note at d0/2 = 0 divides 0 by a slope of 0: the contour is
// complete, but the computation did not end, so it is no success.
TEST(NumericsFaults, FaultInOpticZoneNoteIsAFailure) {
    TCalcLens lens = AsphericCentreMultiCurve(0.3, 8.3);
    lens.d0 = 0.0;
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_TRUE(r.Fault);
    EXPECT_EQ(r.Code, -3);
    EXPECT_FALSE(r.EdgeNote);
    EXPECT_EQ(r.Message, "Probleme beim Rechnen");
}

TEST(NumericsFaults, FaultDuringSamplingIsAFailureWithEarlierSamples) {
    // Bevel sphere of radius 4.7998 just above dg/2 = 4.7995: the sample at
    // 4.8 lies beyond the sphere.
    TCalcLens lens = SphericalLens(7.8, 9.6);
    lens.NumCurves = 4;
    lens.r1fl = 7.8;
    lens.d0 = 9.0;
    lens.r2fl = 7.8;
    lens.d1 = 9.2;
    lens.r3fl = 4.79975;
    lens.d2 = 9.4;
    lens.bev = true;
    lens.rb = 4.7998;
    lens.bb = 0.5;
    lens.vb = 0.5;
    lens.spt = 0.33333;
    const TContourResult r = MultiCurveContour(lens, 0, " ");
    EXPECT_TRUE(r.Fault);
    EXPECT_EQ(r.Code, -3);
    EXPECT_EQ(r.Message, "Probleme beim Rechnen");
    EXPECT_EQ(r.Sags.size(), 48u);
}

// A slightly oblate centre below the multi-curve sphere limit: P = R exceeds Q
// and the growth coefficient takes the square root of a negative number.
TEST(NumericsFaults, SlightlyOblateMultiCurveCentreFaults) {
    TCalcLens lens = AsphericCentreMultiCurve(-0.03, 8.4);
    const TContourResult r = MultiCurveContour(lens, 0, "");
    EXPECT_TRUE(r.Fault);
    EXPECT_EQ(r.Code, -3);
    EXPECT_TRUE(r.Sags.empty());
    TCalcLens fine = AsphericCentreMultiCurve(-0.1, 8.4);
    EXPECT_FALSE(MultiCurveContour(fine, 0, "").Fault);
}

// Sags worked through step by step from the model definitions (outside this
// code): R 7.8, phi1 14, phi2 30 deg, dg 9.6. Aspheric: cubic for 0.5, growth
// model (chained from sample to sample) for 0.03, -0.03 (oblate, equivalent
// eccentricity) and -0.4. Multi-curve, aspheric centre, d0 7.0, r1fl 8.4:
// cubic centre (0.6) or oblate growth centre (-0.3), tangent blend up to dg/2.
TEST(NumericsReference, SagsAtChosenHeights) {
    struct Row {
        bool multiCurve;
        double eps;
        int j;
        double sag;
    };
    const Row rows[] = {
        {false, 0.5, 20, 0.26076876004379285},   {false, 0.5, 30, 0.5988892257093046},
        {false, 0.5, 40, 1.0907375458758786},    {false, 0.5, 48, 1.602981165926411},
        {false, 0.03, 30, 0.5999938613747177},   {false, 0.03, 48, 1.6515011519428497},
        {false, -0.03, 30, 0.6000059836026856},  {false, -0.03, 48, 1.6521575778626718},
        {false, -0.4, 40, 1.1141153638894226},   {false, -0.4, 48, 1.6937867406658995},
        {true, 0.6, 20, 0.26076776179662403},    {true, 0.6, 30, 0.597935567394438},
        {true, 0.6, 36, 0.8710045461085794},     {true, 0.6, 40, 1.0778645257785067},
        {true, 0.6, 47, 1.4963241964408427},     {true, 0.6, 48, 1.564566402938473},
        {true, -0.3, 30, 0.6006145483067428},    {true, -0.3, 35, 0.8314574635378819},
        {true, -0.3, 36, 0.8824123556502339},    {true, -0.3, 47, 1.506313442410864},
        {true, -0.3, 48, 1.5740807679372484},
    };
    for (const Row& row : rows) {
        TContourResult r;
        if (row.multiCurve) {
            TCalcLens lens = AsphericCentreMultiCurve(row.eps, 8.4);
            lens.phi1 = 14;
            lens.phi2 = 30;
            r = MultiCurveContour(lens, 0, "");
        } else {
            TCalcLens lens = AsphericLens(row.eps);
            r = AsphericContour(lens, 0, "");
        }
        ASSERT_EQ(r.Code, 0);
        ASSERT_EQ(r.Sags.size(), 49u);
        EXPECT_NEAR(r.Sags[row.j], row.sag, 1e-10) << row.multiCurve << " eps " << row.eps << " j " << row.j;
    }
}

TEST(NumericsDispatch, ContourStageChoosesComputation) {
    TCalcToric toric;
    TCalcLens asph = AsphericLens(0.5);
    TCalcLens asphCopy = AsphericLens(0.5);
    EXPECT_EQ(ContourStage(asph, toric, 0, "").Sags, AsphericContour(asphCopy, 0, "").Sags);
    TCalcLens sph = SphericalLens(7.8, 9.6);
    EXPECT_EQ(ContourStage(sph, toric, 0, "").Message, " ");
}

}  // namespace
}  // namespace kepo::contour
