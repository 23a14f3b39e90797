// Surface primitives: sag model, solvers, rounding grids. Expected values come
// from a separate implementation of the model or from closed forms.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/surface.h"

namespace kepo {
namespace {

constexpr double kTight = 1e-12;
constexpr double kRef = 1e-9;  // against the reference implementation

double CubicAt(const TZoneCubic& z, double t) { return z.c0 + z.c1 * t + z.c2 * t * t + z.c3 * t * t * t; }
double CubicSlopeAt(const TZoneCubic& z, double t) { return z.c1 + 2 * z.c2 * t + 3 * z.c3 * t * t; }

TEST(SurfaceHelpers, CircleZAndSphereSag) {
    EXPECT_EQ(CircleZ(5, 5), 0.0);
    EXPECT_EQ(CircleZ(6, 5), 0.0);
    EXPECT_EQ(CircleZ(-6, 5), 0.0);
    EXPECT_NEAR(CircleZ(3, 5), 4.0, kTight);
    EXPECT_NEAR(CircleZ(-3, 5), 4.0, kTight);

    EXPECT_EQ(SphereSag(12, 5), 5.0);  // chord wider than the sphere
    EXPECT_NEAR(SphereSag(10, 5), 5.0, kTight);
    EXPECT_NEAR(SphereSag(6, 5), 1.0, kTight);
    EXPECT_EQ(SphereSag(0, 7.8), 0.0);
}

TEST(SurfaceHelpers, SafeTan) {
    EXPECT_EQ(SafeTan(std::numbers::pi / 2), 1e30);
    EXPECT_NEAR(SafeTan(std::numbers::pi / 4), 1.0, kTight);
    EXPECT_NEAR(SafeTan(0.4757243942160944), std::tan(0.4757243942160944), kTight);
    EXPECT_NEAR(SafeTan(-0.3), std::tan(-0.3), kTight);
}

TEST(SurfaceHelpers, RoundToTruncatesTowardZero) {
    struct Case { double x, k, expected; };
    const Case cases[] = {
        {7.87, 20, 7.85}, {7.88, 20, 7.9}, {7.824, 20, 7.8}, {7.876, 20, 7.9},
        {0.45, 10, 0.5}, {0.44, 10, 0.4}, {8.56, 10, 8.6},
        {7.8124, 1000, 7.812}, {7.8125, 1000, 7.813},
        // Negative values: Int truncates toward zero, so this is not half away.
        {-0.26, 10, -0.2}, {-0.24, 10, -0.1}, {-0.35, 10, -0.3},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RoundTo(c.x, c.k), c.expected, kTight) << c.x << " k=" << c.k;
    }
}

TEST(SurfaceHelpers, WeightedRadiusIsSymmetric) {
    EXPECT_NEAR(WeightedRadius(7.8, 7.5), 7.7, kTight);
    EXPECT_NEAR(WeightedRadius(7.5, 7.8), 7.7, kTight);
    EXPECT_NEAR(WeightedRadius(7.6, 7.6), 7.6, kTight);
}

TEST(SurfaceHelpers, RoundEccentricityHalfAwayFromZero) {
    struct Case { double in, out; int asw; };
    const Case cases[] = {
        {0.45, 0.5, 5}, {-0.25, -0.3, -3}, {0.0, 0.0, 0}, {0.04, 0.0, 0},
        {0.7, 0.7, 7}, {0.9, 0.9, 9}, {0.5734, 0.6, 6}, {-0.3, -0.3, -3}, {-0.04, 0.0, 0},
    };
    for (const Case& c : cases) {
        double eps = c.in;
        std::int32_t asw = 99;
        RoundEccentricity(eps, asw);
        EXPECT_NEAR(eps, c.out, kTight) << c.in;
        EXPECT_EQ(asw, c.asw) << c.in;
    }
}

TEST(ZoneCubicModel, MeetsSphereAtPAndOuterSlopeAtQ) {
    for (double e : {0.2, 0.5, 0.9}) {
        for (double R : {6.5, 7.8}) {
            const TZoneCubic z = ZoneCubic(e, 30, 14, R);
            const double si = std::sin(14 * std::numbers::pi / 180);
            EXPECT_NEAR(z.P, R * si, kTight);
            EXPECT_NEAR(z.Q, R * 0.5 / std::sqrt(1 - e * e * 0.25), kTight);
            EXPECT_NEAR(z.c0, R - std::sqrt(R * R - z.P * z.P), kTight);      // sphere sag at P
            EXPECT_NEAR(z.c1, z.P / std::sqrt(R * R - z.P * z.P), kTight);    // sphere slope at P
            EXPECT_NEAR(CubicSlopeAt(z, z.Q - z.P), std::tan(std::numbers::pi / 6), 1e-12);
        }
    }
}

TEST(ZoneCubicModel, ConicThatNeverReachesTheOuterSlopeStaysFinite) {
    // e*sin 30° >= 1: no height with a 30° normal; the cubic term tends to 0.
    for (double e : {2.0, 2.5}) {
        const TZoneCubic z = ZoneCubic(e, 30, 14, 7.8);
        EXPECT_TRUE(std::isfinite(z.c3)) << e;
        EXPECT_NEAR(z.c3, 0.0, 1e-9);
        EXPECT_TRUE(std::isfinite(AsphericSag(8.6, e, 7.8))) << e;
    }
}

TEST(OblateModel, EquivalentEccentricity) {
    EXPECT_EQ(OblateEquivalentEcc(0.0, 7.8), 0.0);
    EXPECT_NEAR(OblateEquivalentEcc(-0.5, 7.8), 0.5252232958619348, kRef);
    EXPECT_NEAR(OblateEquivalentEcc(-1.0, 7.8), 1.2641503911138567, kRef);
    // Never above 1.6, and finite where the formula itself breaks down (|e| >= 1.9).
    for (double e : {-1.5, -1.7, -1.8, -1.9, -2.0, -2.5, 1.99, 2.0}) {
        const double ep = OblateEquivalentEcc(e, 7.8);
        EXPECT_TRUE(std::isfinite(ep)) << e;
        EXPECT_LE(ep, 1.6) << e;
    }
}

TEST(AsphericSagModel, ReferenceValues) {
    struct Case { double D, e, R, sag; };
    const Case cases[] = {
        {8.6, 0.5, 7.8, 1.2700667352308457},       // prolate cubic
        {9.0, 0.8, 7.4, 1.4328395451178697},
        {8.6, 0.00011, 7.8, 1.2945048630658935},   // just above the switch: cubic
        {8.6, -0.4, 7.8, 1.3101175441301782},      // oblate, integrated
        {9.4, -0.9, 8.2, 1.646520033884376},
        {9.0, 0.0, 7.8, 1.4289758273034787},       // sphere: linear growth beyond Q only
        {8.6, 0.00009, 7.8, 1.2923130616330867},   // just below the switch: integrated
        {9.8, -1.5, 5.0, 179532.32841072313},      // slope guard 99999 enters the sum
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AsphericSag(c.D, c.e, c.R), c.sag, kRef * std::max(1.0, c.sag))
            << "D=" << c.D << " e=" << c.e << " R=" << c.R;
    }
}

TEST(AsphericSagModel, SwitchPointIsThePlainSphere) {
    EXPECT_NEAR(AsphericSag(8.6, 0.0001, 7.8), SphereSag(8.6, 7.8), kTight);
    EXPECT_NEAR(AsphericSag(20.0, 0.0001, 7.8), 7.8, kTight);  // CircleZ is 0 past the sphere
    // The three branches around the switch give three different values.
    const double below = AsphericSag(8.6, 0.00009, 7.8);
    const double at = AsphericSag(8.6, 0.0001, 7.8);
    const double above = AsphericSag(8.6, 0.00011, 7.8);
    EXPECT_GT(std::fabs(above - at), 1e-3);
    EXPECT_GT(std::fabs(below - at), 1e-7);
}

TEST(AsphericSagModel, InsideTheApicalZone) {
    const double R = 7.8;
    const TZoneCubic z = ZoneCubic(0.5, 30, 14, R);
    for (double y : {0.0, 0.5, z.P - 1e-9, z.P}) {
        EXPECT_NEAR(AsphericSag(2 * y, 0.5, R), z.c0, kTight) << y;  // clamped t
    }
    // Integrated model: one step of width 0 gives the sphere's sag at P.
    const TZoneCubic zs = ZoneCubic(OblateEquivalentEcc(-0.4, R), 30, 14, R);
    const double sphereAtP = R - std::sqrt(R * R - zs.P * zs.P);
    for (double D : {0.0, 1.0, 2 * zs.P}) {
        EXPECT_NEAR(AsphericSag(D, -0.4, R), sphereAtP, kTight) << D;
    }
}

TEST(AsphericSagModel, ShapeOrdersTheSags) {
    // Up to Q a sphere integrates to the sphere's sag; a prolate surface lies
    // below and an oblate one above it.
    const double R = 7.8;
    const double Q = ZoneCubic(0.0, 30, 14, R).Q;
    EXPECT_NEAR(AsphericSag(2 * Q, 0.0, R), SphereSag(2 * Q, R), 1e-6);
    for (double D : {7.0, 8.6, 9.4}) {
        const double sphere = SphereSag(D, R);
        EXPECT_LT(AsphericSag(D, 0.5, R), sphere) << D;
        EXPECT_GT(AsphericSag(D, -0.4, R), sphere) << D;
        EXPECT_GT(AsphericSag(D, 0.3, R), AsphericSag(D, 0.7, R)) << D;
    }
}

TEST(SagSolvers, RadiusScanLandsOnTheMiddleOfTheLastStep) {
    // Target between the grid radii 7.50 and 7.52: the scan from 7.8 stops at 7.50.
    const double T = AsphericSag(8.6, 0.5, 7.505);
    EXPECT_NEAR(SolveRadiusForSag(7.8, 8.6, 0.5, T), 7.51, kRef);
    // Exact hit returns the start radius unchanged.
    EXPECT_EQ(SolveRadiusForSag(7.8, 8.6, 0.5, AsphericSag(8.6, 0.5, 7.8)), 7.8);
}

TEST(SagSolvers, RadiusScanStopsAtTheBounds) {
    struct Case { double start, target, expected; };
    const Case cases[] = {
        {4.8, 100.0, 4.81}, {4.8, 0.0, 4.79},        // on the bound: no step
        {11.0, 100.0, 11.01}, {11.0, 0.0, 10.99},
        {3.0, 100.0, 3.01}, {12.0, 0.0, 11.99},      // outside: start +- 0.01
        {7.81, 100.0, 4.80},                         // first radius below 4.8 is 4.79
        {7.81, 0.0, 11.00},                          // first radius above 11.0 is 11.01
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SolveRadiusForSag(c.start, 8.6, 0.5, c.target), c.expected, kRef)
            << c.start << " -> " << c.target;
    }
}

TEST(SagSolvers, EccentricityScan) {
    // A smaller eccentricity gives a larger sag.
    EXPECT_NEAR(SolveEccForSag(0.5, 8.6, 7.8, AsphericSag(8.6, 0.705, 7.8)), 0.71, kRef);
    EXPECT_NEAR(SolveEccForSag(0.61, 8.6, 7.8, 100.0), 0.38, kRef);  // stops at 0.37
    EXPECT_NEAR(SolveEccForSag(0.61, 8.6, 7.8, 0.0), 0.94, kRef);    // stops at 0.95
    EXPECT_NEAR(SolveEccForSag(0.38, 8.6, 7.8, 100.0), 0.39, kRef);  // on the bound
    EXPECT_EQ(SolveEccForSag(0.6, 8.6, 7.8, AsphericSag(8.6, 0.6, 7.8)), 0.6);
}

TEST(KeratoconusModel, FlatteningMatchesItsSlopes) {
    const double R = 6.5;
    const TFlattenedZoneCubic f = FlattenedZoneCubic(1.52, 0.6, 30, 20, R);
    EXPECT_NEAR(f.Ystar, 3.0549866862671777, kRef);
    EXPECT_NEAR(f.K, 0.07031870559585894, kRef);
    // Slope of the cubic is tan 27.257° at Ystar; the flattened slope is tan 29.642° at Y2.
    EXPECT_NEAR(CubicSlopeAt(f, f.Ystar - f.P), std::tan(0.4757243942160944), 1e-12);
    const double s2 = std::sin(0.5173504968761592);
    const double Y2 = R * s2 / std::sqrt(1 - (1.52 * s2) * (1.52 * s2));
    EXPECT_NEAR(CubicSlopeAt(f, Y2 - f.P) - 2 * f.K * (Y2 - f.Ystar), std::tan(0.5173504968761592), 1e-12);

    const TFlattenedZoneCubic plain = FlattenedZoneCubic(0.5, 0.6, 30, 20, R);
    EXPECT_EQ(plain.K, 0.0);
    EXPECT_EQ(plain.Ystar, 100.0);
}

TEST(KeratoconusModel, Sag) {
    // Unflattened: the plain cubic, not clamped inside the apical zone.
    const TZoneCubic z = ZoneCubic(0.5, 30, 20, 7.8);
    EXPECT_NEAR(KeratoconusSag(false, 2.0, 0.5, 7.8), CubicAt(z, 1.0 - z.P), kTight);
    EXPECT_NEAR(KeratoconusSag(false, 2.0, 0.5, 7.8), 0.07555936173391099, kRef);
    EXPECT_NEAR(KeratoconusSag(false, 8.4, 0.7, 6.5), 1.4444690680051229, kRef);
    // Flattened: fixed eccentricity 0.6, the argument is ignored.
    for (double e : {0.1, 0.6, 0.7, 0.9}) {
        EXPECT_NEAR(KeratoconusSag(true, 8.4, e, 6.5), 1.3703971992208595, kRef) << e;
    }
    // Below Ystar no flattening applies.
    EXPECT_NEAR(KeratoconusSag(true, 5.0, 0.0, 6.5), KeratoconusSag(false, 5.0, 0.6, 6.5), kTight);
}

TEST(KeratoconusModel, RadiusScan) {
    const double T = KeratoconusSag(false, 8.6, 0.5, 7.505);
    EXPECT_NEAR(SolveRadiusForKeratoconusSag(false, 7.8, 8.6, 0.5, T), 7.51, kRef);
    EXPECT_NEAR(SolveRadiusForKeratoconusSag(true, 4.8, 8.6, 0.5, 100.0), 4.81, kRef);
    EXPECT_NEAR(SolveRadiusForKeratoconusSag(true, 7.81, 8.6, 0.5, 0.0), 11.0, kRef);
}

TEST(EdgeLift, BandAgainstAsphericZone) {
    // A band continuing the sphere itself has no lift.
    EXPECT_NEAR(AxialEdgeLift(0.5, 7.8, 9.6, 0.0001, 7.8), 0.0, kTight);
    EXPECT_NEAR(AxialEdgeLift(0.5, 9.0, 9.6, 0.5, 7.8), 0.039734374308494136, kRef);
    EXPECT_NEAR(AxialEdgeLift(0.4, 8.5, 9.6, -0.3, 7.7), 0.052970360839496466, kRef);
    // Flatter band, more lift.
    EXPECT_GT(AxialEdgeLift(0.5, 10.0, 9.6, 0.0001, 7.8), 0.0);
    EXPECT_LT(AxialEdgeLift(0.5, 7.0, 9.6, 0.0001, 7.8), 0.0);
}

}  // namespace
}  // namespace kepo
