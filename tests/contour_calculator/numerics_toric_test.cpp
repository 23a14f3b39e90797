// Toric and quadrant contours: meridian counts, interpolation, axis sectors,
// profile radii, range codes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contour_calculator/contour_numerics.h"
#include "contour_calculator/toric_contour.h"

namespace kepo::contour {
namespace {

constexpr double kPi = std::numbers::pi;

double Sphere(double y, double r) { return r - std::sqrt(r * r - y * y); }

TCalcLens BaseLens(double dg) {
    TCalcLens lens;
    lens.dg = dg - 0.001;
    lens.phi1 = 14;
    lens.phi2 = 30;
    lens.SampleStep = 0.1;
    lens.IntegrationStep = 0.01;
    lens.GrowthOffset = 0.01;
    lens.IntegrationThreshold = 0.05;
    lens.GrowthSlopeFactor = 2;
    return lens;
}

// Sag of meridian m, sample j.
double At(const TContourResult& r, int m, int j) { return r.Sags[m * r.SamplesPerMeridian + j]; }

// Profile b recovered from a meridian: z = za cos^2 b + zb sin^2 b.
double OtherProfile(const TContourResult& r, int m, int j, int a) {
    const double beta = (m % 25) * 2 * kPi / 100;
    const double c2 = std::cos(beta) * std::cos(beta), s2 = std::sin(beta) * std::sin(beta);
    return (At(r, m, j) - At(r, a, j) * c2) / s2;
}

TEST(NumericsToric, WriteMeridiansInterpolates) {
    std::array<std::vector<double>, 4> p = {std::vector<double>{1.0, 2.0}, {3.0, 6.0}, {5.0, 10.0}, {7.0, 14.0}};
    std::vector<double> out;
    WriteMeridians(p, 25, out);
    ASSERT_EQ(out.size(), 50u);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    const double s2 = std::pow(std::sin(10 * 3.6 * kPi / 180), 2);
    EXPECT_NEAR(out[20], 1.0 + 2.0 * s2, 1e-12);
    EXPECT_NEAR(out[21], 2.0 + 4.0 * s2, 1e-12);
    out.clear();
    WriteMeridians(p, 100, out);
    ASSERT_EQ(out.size(), 200u);
    EXPECT_DOUBLE_EQ(out[50], 3.0);   // meridian 25 = profile 1
    EXPECT_DOUBLE_EQ(out[150], 7.0);  // meridian 75 = profile 3
    const double s24 = std::pow(std::sin(24 * 3.6 * kPi / 180), 2);
    EXPECT_NEAR(out[198], 7.0 + (1.0 - 7.0) * s24, 1e-12);  // quarter 3 -> 0
}

TEST(NumericsToric, QuadrantAxisSectors) {
    struct Case {
        double deg;
        std::array<int, 4> sets;
    };
    const Case cases[] = {{100, {3, 2, 1, 0}}, {300, {3, 2, 1, 0}}, {90, {1, 0, 3, 2}}, {60, {1, 0, 3, 2}},
                          {270, {1, 0, 3, 2}}, {30, {0, 3, 2, 1}},  {170, {0, 3, 2, 1}}, {45, {0, 3, 2, 1}},
                          {135, {0, 3, 2, 1}}, {350, {0, 3, 2, 1}}, {0, {0, 3, 2, 1}}};
    for (const Case& c : cases) EXPECT_EQ(QuadrantDataSets(c.deg * kPi / 180), c.sets) << c.deg;
}

TEST(NumericsToric, ToricAsphericWrites25Meridians) {
    TCalcLens lens = BaseLens(9.6);
    TCalcToric toric;
    toric.Toric = true;
    toric.eps1 = 0.4;
    toric.r0fl = 7.8;
    toric.r0st = 7.5;
    toric.NumCurves = 0;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_EQ(r.Message, "  ");
    EXPECT_EQ(r.Meridians, 25);
    EXPECT_EQ(r.SamplesPerMeridian, 49);
    EXPECT_EQ(r.Sags.size(), 25u * 49u);
    const double P = 7.8 * std::sin(14 * kPi / 180);
    for (int j = 0; j * 0.1 <= P; ++j) EXPECT_NEAR(At(r, 0, j), Sphere(j * 0.1, 7.8), 1e-12);
    // Steep profile recovered from meridian 24: sphere 7.5 up to its P.
    const double Pst = 7.5 * std::sin(14 * kPi / 180);
    for (int j = 1; j * 0.1 <= Pst; ++j) EXPECT_NEAR(OtherProfile(r, 24, j, 0), Sphere(j * 0.1, 7.5), 1e-9);
    EXPECT_DOUBLE_EQ(lens.d1, 15.0);
    EXPECT_DOUBLE_EQ(lens.IntegrationThreshold, 0.0);
}

// dg 15.01: the last sample (7.6) lies beyond d1/2 = 7.5, where the profile
// has no second-zone sphere; the centre model carries on to the edge. The
// flat profile (7.8, eps 0.4, 14/30 deg) is the cubic there:
// P = 1.886991, Q = 3.980421; sag(7.5) = 4.3023203, sag(7.6) = 4.4317737.
TEST(NumericsToric, ToricAsphericBeyondSevenAndAHalfKeepsCentreModel) {
    TCalcLens lens = BaseLens(15.01);
    TCalcToric toric;
    toric.Toric = true;
    toric.eps1 = 0.4;
    toric.r0fl = 7.8;
    toric.r0st = 7.7;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_FALSE(r.Fault);
    ASSERT_EQ(r.SamplesPerMeridian, 77);
    EXPECT_NEAR(At(r, 0, 75), 4.302320283734, 1e-9);
    EXPECT_NEAR(At(r, 0, 76), 4.431773672615, 1e-9);
}

TEST(NumericsToric, Eps3PresentMakesSteepMeridianSpherical) {
    TCalcLens lens = BaseLens(9.6);
    TCalcToric toric;
    toric.Toric = true;
    toric.eps1 = 0.4;
    toric.Eps3Present = true;
    toric.r0fl = 7.8;
    toric.r0st = 7.5;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    for (int j = 1; j < 49; ++j) EXPECT_NEAR(OtherProfile(r, 24, j, 0), Sphere(j * 0.1, 7.5), 1e-9) << j;
    // Flat meridian: growth with -0.4 in prolate form: flatter than the sphere.
    EXPECT_LT(At(r, 0, 48), Sphere(4.8, 7.8));
}

// Steep meridian with e = 0 (eps3 present) and the second asphere on: P = R,
// Q = 2R, but Ystar and Kf come from the cubic of the unchanged P; the
// flattening is subtracted from the sphere beyond Ystar.
// By hand (R 7.5, phi 10/30/20/35 deg, eps2 0.8): P = 1.302361, Q = 3.75,
// a3 = +0.0099039, Ystar = 2.538166, Y4 = 4.841626, Kf = 0.0204605.
TEST(NumericsToric, SteepSphericalMeridianIsFlattenedBeyondYstar) {
    TCalcLens lens = BaseLens(9.6);
    lens.phi1 = 10;
    lens.phi2 = 30;
    lens.phi3 = 20;
    lens.phi4 = 35;
    lens.SecondAsphere = true;
    lens.eps2 = 0.8;
    TCalcToric toric;
    toric.Toric = true;
    toric.eps1 = 0.4;
    toric.Eps3Present = true;
    toric.r0fl = 7.8;
    toric.r0st = 7.5;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    ASSERT_EQ(r.SamplesPerMeridian, 49);
    const struct {
        int j;
        double z;
    } rows[] = {{10, 0.0669656263}, {20, 0.2715838526}, {25, Sphere(2.5, 7.5)},
                {30, 0.6217724120}, {40, 1.1119879109}, {48, 1.6325142921}};
    for (const auto& row : rows) EXPECT_NEAR(OtherProfile(r, 24, row.j, 0), row.z, 1e-8) << row.j;
}

TCalcToric QuadrantLens(TCalcLens& lens, double eps) {
    lens = BaseLens(9.6);
    lens.phi4 = 30;
    lens.d1 = 9.549;  // r2fl not given: 13.0, then cut to dg - 0.05
    TCalcToric toric;
    toric.Toric = true;
    toric.Quadrant = true;
    toric.eps1 = toric.eps2 = toric.eps3 = toric.eps4 = eps;
    toric.r0fl = 7.8;
    toric.r0st = 7.78;
    toric.NumCurves = 0;
    toric.r2fl = toric.r21 = toric.r22 = toric.r23 = 13.0;
    return toric;
}

TEST(NumericsToric, QuadrantRadiiCloseTogetherUseFlatRadius) {
    TCalcLens lens;
    TCalcToric toric = QuadrantLens(lens, 0.4);
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_EQ(r.Meridians, 100);
    EXPECT_EQ(r.Sags.size(), 100u * 49u);
    EXPECT_DOUBLE_EQ(toric.r0st, 7.8);
    for (int m = 1; m < 100; ++m)
        for (int j = 0; j < 49; ++j) ASSERT_NEAR(At(r, m, j), At(r, 0, j), 1e-12) << m << " " << j;
}

TEST(NumericsToric, QuadrantEccentricitiesFollowAxisSector) {
    TCalcLens lens;
    TCalcToric toric = QuadrantLens(lens, 0.2);
    toric.r0st = 7.5;
    toric.eps3 = 0.7;  // data set 2: profile 2 in sector C (30 deg)
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    // Meridian 50 is profile 2 (radius r0fl, eps 0.7), flatter than meridian 0 (eps 0.2).
    EXPECT_LT(At(r, 50, 48), At(r, 0, 48) - 1e-3);
    TCalcLens lens2;
    TCalcToric toric2 = QuadrantLens(lens2, 0.2);
    toric2.r0st = 7.5;
    toric2.eps3 = 0.7;
    lens2.phi4 = 100;  // sector A: profile 1 takes data set 2
    const TContourResult r2 = ToricContour(lens2, toric2, 0, "");
    ASSERT_EQ(r2.Code, 0);
    EXPECT_NEAR(At(r2, 50, 48), At(r2, 0, 48), 1e-12);  // profiles 0 and 2 both eps 0.2
}

// Quadrant lens, axis 100 deg (sector A: profiles take data sets 3, 2, 1, 0),
// eps1..eps4 = 0.4, 0.2, -0.2, 0.6, zone-2 radii 8.6, 8.8, 9.0, 9.2 from
// d1 = 8.0, r0fl 7.8 / r0st 7.6. Sags worked out by hand from the model
// (cubic, or oblate growth with |e| itself, integrated sample to sample; the
// zone-2 sphere through the centre sag at d1/2). Meridians 0, 25, 50, 75 are
// profiles 0-3.
TEST(NumericsToric, QuadrantEccentricityReference) {
    TCalcLens lens;
    TCalcToric toric = QuadrantLens(lens, 0.0);
    lens.phi4 = 100;
    lens.d1 = 8.0;
    toric.eps1 = 0.4;
    toric.eps2 = 0.2;
    toric.eps3 = -0.2;
    toric.eps4 = 0.6;
    toric.r0st = 7.6;
    toric.r2fl = 8.6;
    toric.r21 = 8.8;
    toric.r22 = 9.0;
    toric.r23 = 9.2;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    ASSERT_EQ(r.Meridians, 100);
    ASSERT_EQ(r.SamplesPerMeridian, 49);
    const struct {
        int profile, j;
        double sag;
    } rows[] = {
        {0, 25, 0.4112052536817495},  {0, 40, 1.0842122427201808}, {0, 44, 1.2895343629137095},
        {0, 48, 1.5205715654639373},  {1, 25, 0.4230127270066093}, {1, 40, 1.1407173541723363},
        {1, 44, 1.351860531914677},   {1, 48, 1.589828578201173},  {2, 40, 1.1043688682713846},
        {2, 48, 1.5671004793432433},  {3, 40, 1.1287761490489139}, {3, 44, 1.352741392554159},
        {3, 48, 1.6060975633541155},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(At(r, 25 * row.profile, row.j), row.sag, 1e-9) << row.profile << " " << row.j;
}

TEST(NumericsToric, QuadrantSampleOutOfRange) {
    // Strongly oblate quadrants on a small radius: the growth slope runs into
    // its guard value and the sags leave the range.
    TCalcLens lens;
    TCalcToric toric = QuadrantLens(lens, -1.5);
    toric.r0fl = toric.r0st = 5.0;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    EXPECT_FALSE(r.Fault);
    EXPECT_EQ(r.Code, -12);
    EXPECT_EQ(r.Message, "Negativer AS-Wert zu gro\xc3\x9f f\xc3\xbcr Radius bzw. dg oder ");
    EXPECT_TRUE(r.Sags.empty());
}

TCalcToric QuadrantRadiiLens(TCalcLens& lens) {
    lens = BaseLens(9.6);
    lens.phi4 = 30;
    lens.d0 = 7.0;
    lens.d1 = 8.2;
    lens.d2 = 9.0;
    lens.bev = true;  // ignored
    lens.rb = 4.0;
    TCalcToric toric;
    toric.Toric = true;
    toric.QuadrantRadii = true;
    toric.NumCurves = 3;
    toric.r0fl = 7.8;
    toric.r0st = 7.6;
    toric.r1fl = 8.3, toric.r2fl = 9.0, toric.r3fl = 10.0;
    toric.r11 = 8.4, toric.r21 = 9.1, toric.r31 = 10.1;
    toric.r12 = 8.5, toric.r22 = 9.2, toric.r32 = 10.2;
    toric.r13 = 8.6, toric.r23 = 9.3, toric.r33 = 10.3;
    return toric;
}

TEST(NumericsToric, QuadrantRadiiProfiles) {
    TCalcLens lens;
    TCalcToric toric = QuadrantRadiiLens(lens);
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_EQ(r.Meridians, 100);
    EXPECT_FALSE(lens.bev);
    // Sector C (30 deg): profile 0 data set 0, profile 2 data set 2 (radius r0fl).
    auto profile = [](double R, double r1, double r2, double r3, double y) {
        const double z1 = Sphere(3.5, R) - Sphere(3.5, r1);
        const double z2 = z1 + Sphere(4.1, r1) - Sphere(4.1, r2);
        const double z3 = z2 + Sphere(4.5, r2) - Sphere(4.5, r3);
        if (y <= 3.5) return Sphere(y, R);
        if (y <= 4.1) return z1 + Sphere(y, r1);
        if (y <= 4.5) return z2 + Sphere(y, r2);
        return z3 + Sphere(y, r3);
    };
    for (int j = 0; j < 49; ++j) {
        const double y = 0.1 * j;
        if (std::fabs(y - 3.5) < 1e-9 || std::fabs(y - 4.1) < 1e-9 || std::fabs(y - 4.5) < 1e-9) continue;
        EXPECT_NEAR(At(r, 0, j), profile(7.8, 8.3, 9.0, 10.0, y), 1e-12) << j;
        EXPECT_NEAR(At(r, 50, j), profile(7.8, 8.5, 9.2, 10.2, y), 1e-12) << j;
        EXPECT_NEAR(At(r, 25, j), profile(7.6, 8.6, 9.3, 10.3, y), 1e-12) << j;
    }
}

TCalcToric ToricMultiCurveLens(TCalcLens& lens, double ovdi) {
    lens = BaseLens(9.6);
    lens.NumCurves = 3;
    lens.d0 = 7.0;
    lens.d1 = 8.4;
    TCalcToric toric;
    toric.Toric = true;
    toric.ToricByRadii = true;
    toric.NumCurves = 3;
    toric.r0fl = 7.8;
    toric.r0st = 7.4;
    toric.r1fl = 8.4, toric.r2fl = 9.4;
    toric.r1st = 8.0, toric.r2st = 9.0;
    toric.ovdi = ovdi;
    return toric;
}

TEST(NumericsToric, ToricMultiCurveSteepZonesShiftInwards) {
    TCalcLens lens;
    TCalcToric toric = ToricMultiCurveLens(lens, 0.5);
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_EQ(r.Meridians, 25);
    EXPECT_DOUBLE_EQ(toric.r3st, 9.0);  // three curves: r3 = r2, d2 = dg
    // Steep profile: centre up to 3.25, zone 1 up to 3.95, zone 2 beyond.
    const double z1 = Sphere(3.25, 7.4) - Sphere(3.25, 8.0);
    const double z2 = z1 + Sphere(3.95, 8.0) - Sphere(3.95, 9.0);
    for (int j = 1; j < 49; ++j) {
        const double y = 0.1 * j;
        const double e = y <= 3.25 ? Sphere(y, 7.4) : y <= 3.95 ? z1 + Sphere(y, 8.0) : z2 + Sphere(y, 9.0);
        EXPECT_NEAR(OtherProfile(r, 24, j, 0), e, 1e-9) << j;
    }
    // Flat profile: boundaries at 3.5 and 4.2.
    const double f1 = Sphere(3.5, 7.8) - Sphere(3.5, 8.4);
    EXPECT_NEAR(At(r, 0, 38), f1 + Sphere(3.8, 8.4), 1e-12);
}

// Toric by eps1 with one peripheral curve, aspheric centre (phi 14/30 deg),
// d0 7.0, dg 9.6; flat 7.8/8.4, steep 7.6/8.2 with ovdi 0.4. Worked out by
// hand from the model: both builds of the centre zone take the equivalent
// eccentricity; 0.3 keeps the cubic, 0.02 (< 0.04) the oblate growth model.
TEST(NumericsToric, ToricMultiCurveAsphericCentreReference) {
    struct Row {
        double eps;
        bool steep;
        int j;
        double sag;
    };
    const Row rows[] = {
        {0.3, false, 20, 0.2607702947179599},  {0.3, false, 34, 0.7801907819616596},
        {0.3, false, 36, 0.8759404984406389},  {0.3, false, 48, 1.5719317069991128},
        {0.3, true, 20, 0.26788193615313877},  {0.3, true, 33, 0.7540111466492068},
        {0.3, true, 34, 0.7987716105126808},   {0.3, true, 48, 1.6123667975458664},
        {0.02, false, 34, 0.780035722851029},  {0.02, false, 48, 1.571979584212782},
        {0.02, true, 33, 0.7538400147713826},  {0.02, true, 48, 1.6121956656680423},
    };
    for (const Row& row : rows) {
        TCalcLens lens = BaseLens(9.6);
        lens.AsphCentreSphPeriphery = true;
        lens.d0 = 7.0;
        TCalcToric toric;
        toric.Toric = true;
        toric.NumCurves = 2;
        toric.eps1 = row.eps;
        toric.r0fl = 7.8;
        toric.r0st = 7.6;
        toric.r1fl = 8.4;
        toric.r1st = 8.2;
        toric.ovdi = 0.4;
        const TContourResult r = ToricContour(lens, toric, 0, "");
        ASSERT_EQ(r.Code, 0);
        ASSERT_EQ(r.SamplesPerMeridian, 49);
        const double z = row.steep ? OtherProfile(r, 24, row.j, 0) : At(r, 0, row.j);
        EXPECT_NEAR(z, row.sag, 1e-9) << row.eps << (row.steep ? " steep " : " flat ") << row.j;
    }
}

TEST(NumericsToric, ToricMultiCurveSteepOuterRadiusTooSmall) {
    TCalcLens lens;
    TCalcToric toric = ToricMultiCurveLens(lens, 0.0);
    toric.r2st = 4.7;  // r3st = 4.7: 2 r3st < dg
    const TContourResult r = ToricContour(lens, toric, 0, "");
    EXPECT_EQ(r.Code, -1);
    EXPECT_EQ(r.Message, "Probleme beim Rechnen ");
    EXPECT_TRUE(r.Sags.empty());
}

TEST(NumericsToric, ToricOrthoKSearchesBothMeridians) {
    TCalcLens lens;
    TCalcToric toric = ToricMultiCurveLens(lens, 0.0);
    lens.OrthoType = 1;
    lens.AsphCentreSphPeriphery = true;
    lens.d0 = 6.0;
    toric.eps1 = -0.3;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    ASSERT_EQ(r.Code, 0);
    EXPECT_TRUE(r.HasOrthoKEps);
    EXPECT_LT(toric.eps1, -0.1);
    EXPECT_LT(toric.eps2, -0.1);
    EXPECT_DOUBLE_EQ(r.OrthoKEps, toric.eps1);
}

TEST(NumericsToric, BevelRadiusNotAboveHalfDiameter) {
    TCalcLens lens;
    TCalcToric toric = ToricMultiCurveLens(lens, 0.0);
    lens.bev = true;
    lens.rb = 4.5;
    lens.bb = 0.6;
    lens.vb = 0.6;
    lens.spt = 0.33333;
    const TContourResult r = ToricContour(lens, toric, 0, "");
    EXPECT_EQ(r.Code, -1);
    EXPECT_TRUE(r.Sags.empty());
}

// A profile needing more than the 651 samples of the profile table is cut
// short: -2, nothing written.
TEST(NumericsToric, ProfileBeyondTheTableIsASamplingFailure) {
    for (const double dg : {130.0, 130.2}) {
        TCalcLens lens;
        TCalcToric toric = ToricMultiCurveLens(lens, 0.0);
        lens.dg = dg - 0.001;
        toric.r0fl = 100.0, toric.r0st = 99.0;
        toric.r1fl = 100.0, toric.r2fl = 100.0;
        toric.r1st = 99.0, toric.r2st = 99.0;
        const TContourResult r = ToricContour(lens, toric, 0, "");
        if (dg < 130.1) {
            EXPECT_EQ(r.Code, 0);
            EXPECT_EQ(r.SamplesPerMeridian, 651);
        } else {
            EXPECT_EQ(r.Code, -2);
            EXPECT_EQ(r.Message, "Probleme beim Rechnen ");
            EXPECT_TRUE(r.Sags.empty());
        }
    }
}

TEST(NumericsToric, ArithmeticFaultIsReportedNotThrown) {
    TCalcLens lens;
    TCalcToric toric = QuadrantLens(lens, 2.5);  // e sin(phi2) > 1: invalid square root
    const TContourResult r = ToricContour(lens, toric, 0, " ");
    EXPECT_TRUE(r.Fault);
    EXPECT_EQ(r.Code, -3);
    EXPECT_EQ(r.Message, "Probleme beim Rechnen ");
    EXPECT_TRUE(r.Sags.empty());
}

}  // namespace
}  // namespace kepo::contour
