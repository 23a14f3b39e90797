// Surface primitives of the contour calculator: guarded arithmetic, centre
// zone, growth model, tangent blend, oblate equivalent, orthokeratology search.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contour_calculator/numerics_surface.h"

namespace kepo::contour {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

double Sphere(double y, double r) { return r - std::sqrt(r * r - y * y); }

TCalcLens Constants() {
    TCalcLens lens;  // computation constants as the reading stage sets them
    lens.SampleStep = 0.1;
    lens.IntegrationStep = 0.01;
    lens.GrowthOffset = 0.01;
    lens.IntegrationThreshold = 0.05;
    lens.GrowthSlopeFactor = 2;
    return lens;
}

TEST(NumericsPrimitives, CircleZAndSafeTan) {
    struct Case {
        double y, r, expected;
    };
    for (const Case& c : {Case{5, 5, 0}, Case{6, 5, 0}, Case{3, 5, 4}, Case{-3, 5, 4}, Case{0, 7.8, 7.8}})
        EXPECT_DOUBLE_EQ(CircleZ(c.y, c.r), c.expected) << c.y << " " << c.r;
    EXPECT_EQ(SafeTan(std::numbers::pi / 2), 1e30);
    EXPECT_NEAR(SafeTan(std::numbers::pi / 4), 1.0, 1e-12);
    EXPECT_NEAR(SafeTan(30 * kDeg), 1 / std::sqrt(3.0), 1e-12);
}

TEST(NumericsPrimitives, GuardedArithmeticThrowsOnFaults) {
    EXPECT_THROW(FSqrt(-1e-9), TArithmeticFault);
    EXPECT_THROW(FDiv(1.0, 0.0), TArithmeticFault);
    EXPECT_THROW(FDiv(0.0, 0.0), TArithmeticFault);
    EXPECT_THROW(FDiv(1e300, 1e-300), TArithmeticFault);  // overflow
    EXPECT_THROW(FChk(std::nan("")), TArithmeticFault);
    EXPECT_DOUBLE_EQ(FSqrt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(FDiv(1.0, 4.0), 0.25);
}

TEST(NumericsPrimitives, FpGuardSeesRaisedFlags) {
    TFpGuard guard;
    EXPECT_NO_THROW(guard.Check());
    volatile double zero = 0.0;
    volatile double q = 1.0 / zero;
    (void)q;
    EXPECT_THROW(guard.Check(), TArithmeticFault);
}

// The cubic continues the apical sphere at P (sag and slope) and reaches the
// outer angle's slope at Q.
TEST(NumericsCentreZone, CubicJoinsSphereAndReachesOuterSlope) {
    const TZoneAngles a{14 * kDeg, 30 * kDeg, 0, 0};
    int code = 0;
    const double R = 7.8, e = 0.5;
    const TCentreZone z = BuildCentreZone(e, R, TCentreVariant::Aspheric, a, {}, code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(z.P, R * std::sin(14 * kDeg), 1e-12);
    const double s = std::sin(30 * kDeg);
    EXPECT_NEAR(z.Q, R * s / std::sqrt(1 - e * e * s * s), 1e-12);
    EXPECT_NEAR(CentreSagFromP(z, z.P + 1e-9), Sphere(z.P, R), 1e-8);
    EXPECT_NEAR(CentreSlope(z, z.P + 1e-9), std::tan(14 * kDeg), 1e-7);
    EXPECT_NEAR(CentreSlope(z, z.Q), std::tan(30 * kDeg), 1e-9);
    for (double y : {0.0, 1.0, z.P})
        EXPECT_NEAR(CentreSagFromP(z, y), Sphere(y, R), 1e-12);
}

TEST(NumericsCentreZone, VariantsForNearSphericalCentres) {
    const TZoneAngles a{14 * kDeg, 30 * kDeg, 0, 0};
    int code = 0;
    const TCentreZone mc = BuildCentreZone(0.04, 7.8, TCentreVariant::MultiCurve, a, {}, code);
    EXPECT_DOUBLE_EQ(mc.P, 7.8);
    const TCentreZone mc2 = BuildCentreZone(0.06, 7.8, TCentreVariant::MultiCurve, a, {}, code);
    EXPECT_LT(mc2.P, 7.8);
    const TCentreZone me = BuildCentreZone(0.004, 7.8, TCentreVariant::Meridian, a, {}, code);
    EXPECT_DOUBLE_EQ(me.P, 7.8);
    EXPECT_DOUBLE_EQ(me.Q, 15.6);
    const TCentreZone me2 = BuildCentreZone(0.04, 7.8, TCentreVariant::Meridian, a, {}, code);
    EXPECT_LT(me2.P, 7.8);
    EXPECT_EQ(code, 0);
}

// The flattening of the second asphere starts where the cubic's slope reaches
// tan phi3 and gives the slope tan phi4 at Y4.
TEST(NumericsCentreZone, SecondAsphereFlattening) {
    const TZoneAngles a{10 * kDeg, 30 * kDeg, 20 * kDeg, 35 * kDeg};
    const double R = 7.8, eps2 = 0.8;
    int code = 0;
    TCentreZone z = BuildCentreZone(0.4, R, TCentreVariant::Aspheric, a, TSecondAsphere{true, eps2}, code);
    EXPECT_EQ(code, 0);
    z.FlattenSlope = true;
    EXPECT_GT(z.Ystar, z.P);
    EXPECT_NEAR(CentreSlope(z, z.Ystar), std::tan(20 * kDeg), 1e-9);
    const double s4 = std::sin(35 * kDeg);
    const double Y4 = R * s4 / std::sqrt(1 - eps2 * eps2 * s4 * s4);
    EXPECT_NEAR(CentreSlope(z, Y4), std::tan(35 * kDeg), 1e-9);
}

TEST(NumericsCentreZone, FlatteningInsideTheSphereSetsCode) {
    // phi3 below phi1: the cubic's slope reaches tan phi3 before P.
    const TZoneAngles a{20 * kDeg, 30 * kDeg, 5 * kDeg, 35 * kDeg};
    int code = 0;
    BuildCentreZone(0.4, 7.8, TCentreVariant::Aspheric, a, TSecondAsphere{true, 0.8}, code);
    EXPECT_EQ(code, -1);
    code = 0;
    BuildCentreZone(0.4, 7.8, TCentreVariant::Meridian, a, TSecondAsphere{true, 0.8}, code);
    EXPECT_EQ(code, -3);
}

TEST(NumericsGrowth, OblateEquivalentEccentricity) {
    EXPECT_DOUBLE_EQ(CalcOblateEquivalentEcc(0.0, 7.8, 30 * kDeg), 0.0);
    // e*sin(phi2) = 0.8: c = 0.6, d = 3, sqrt(8) > 0.999 -> cap 0.999 / 0.5.
    EXPECT_NEAR(CalcOblateEquivalentEcc(1.6, 7.8, 30 * kDeg), 1.998, 1e-12);
    EXPECT_NEAR(CalcOblateEquivalentEcc(-1.6, 7.8, 30 * kDeg), 1.998, 1e-12);
    // e = -0.4, phi2 = 40 deg by hand: c = sqrt(1 - 0.16 s^2), d = c / (2c - 1).
    const double s = std::sin(40 * kDeg);
    const double c = std::sqrt(1 - 0.16 * s * s);
    const double d = c / (2 * c - 1);
    EXPECT_NEAR(CalcOblateEquivalentEcc(-0.4, 7.8, 40 * kDeg), std::sqrt(d * d - 1) / s, 1e-12);
    // c below 1/3 has no equivalent: invalid operation.
    EXPECT_THROW(CalcOblateEquivalentEcc(1.95, 7.8, 30 * kDeg), TArithmeticFault);
}

// With no growth the integrated model is the sphere; oblate growth deepens it,
// prolate growth flattens it; chained integration matches integration from P.
TEST(NumericsGrowth, IntegratedModel) {
    const TZoneAngles a{14 * kDeg, 30 * kDeg, 0, 0};
    const TCalcLens lens = Constants();
    const double R = 7.8;
    int code = 0;
    TCentreZone z = BuildCentreZone(0.0, R, TCentreVariant::Aspheric, a, {}, code);
    z.Integrated = true;
    SetGrowth(z, 0.0, lens);
    EXPECT_DOUBLE_EQ(z.B, 0.02);
    for (double y : {1.0, 2.0, z.Q})
        EXPECT_NEAR(CentreSagFromP(z, y), Sphere(y, R), 2e-6) << y;

    TCentreZone ob = BuildCentreZone(0.3, R, TCentreVariant::Aspheric, a, {}, code);
    ob.Integrated = true;
    ob.Oblate = true;
    SetGrowth(ob, 0.3, lens);
    TCentreZone pr = ob;
    pr.Oblate = false;
    for (double y : {3.0, 4.0, 4.5}) {
        EXPECT_GT(CentreSagFromP(ob, y), Sphere(y, R) + 1e-4) << y;
        EXPECT_LT(CentreSagFromP(pr, y), Sphere(y, R) - 1e-4) << y;
    }
    double ys = 0, zs = 0;
    for (double y = 0.0; y < 4.6; y += 0.1) {
        zs = CentreSag(ob, y, ys, zs);
        ys = y;
        EXPECT_NEAR(zs, CentreSagFromP(ob, y), 1e-6) << y;
    }
}

// No integration runs longer than the sampling reaches (2001 samples of 0.1
// mm in steps of 0.01 mm), nor backwards: the widest sampled height still
// integrates, a span beyond it is an arithmetic fault, not a long loop or an
// integer overflow.
TEST(NumericsGrowth, IntegrationBoundedBySampling) {
    const TZoneAngles a{14 * kDeg, 30 * kDeg, 0, 0};
    const TCalcLens lens = Constants();
    int code = 0;
    TCentreZone z = BuildCentreZone(0.3, 300.0, TCentreVariant::Aspheric, a, {}, code);
    z.Integrated = true;
    z.Oblate = true;
    SetGrowth(z, 0.3, lens);
    EXPECT_NO_THROW(CentreSag(z, z.P + 200.0, z.P, 0.0));
    EXPECT_THROW(CentreSag(z, z.P + 200.2, z.P, 0.0), TArithmeticFault);
    EXPECT_THROW(CentreSag(z, 1e9, z.P, 0.0), TArithmeticFault);
    EXPECT_THROW(CentreSag(z, 1e300, z.P, 0.0), TArithmeticFault);
    EXPECT_THROW(CentreSag(z, z.P + 1.0, z.P + 2.0, 0.0), TArithmeticFault);
}

TEST(NumericsGrowth, SlopeGuardAndMeridianCap) {
    TCentreZone z;
    z.R = 7.8;
    z.P = 1.0;
    z.Q = 2.0;
    z.Integrated = true;
    z.Oblate = true;
    z.A = 1e9;
    EXPECT_EQ(GrowthSlope(z, 3.0), 99999.0);  // radicand <= 0
    z.GrowthGuard = true;                      // |g| > 1e6 counts as no growth
    EXPECT_NEAR(GrowthSlope(z, 3.0), 3.0 / std::sqrt(7.8 * 7.8 - 9.0), 1e-12);
}

// A quadratic Bezier with the control point at the tangents' intersection:
// between two points of the parabola z = y^2 it is the parabola itself.
TEST(NumericsBlend, TangentBlendReproducesParabola) {
    const TTangentBlend b{1.0, 1.0, 2.0, 2.0, 4.0, 4.0};
    for (double y : {1.0, 1.25, 1.5, 1.9, 2.0})
        EXPECT_NEAR(TangentBlendSag(b, y), y * y, 1e-12) << y;
}

TEST(NumericsBlend, TangentBlendEndsAndSlopes) {
    const TTangentBlend b{3.5, 0.85, 0.5, 4.3, 1.3, 0.62};
    EXPECT_NEAR(TangentBlendSag(b, 3.5), 0.85, 1e-12);
    EXPECT_NEAR(TangentBlendSag(b, 4.3), 1.3, 1e-12);
    EXPECT_NEAR((TangentBlendSag(b, 3.5 + 1e-6) - 0.85) / 1e-6, 0.5, 1e-4);
    EXPECT_NEAR((1.3 - TangentBlendSag(b, 4.3 - 1e-6)) / 1e-6, 0.62, 1e-4);
}

TEST(NumericsBlend, EqualSlopesAreLoweredNotDividedByZero) {
    // Straight line z = 0.5 y: equal slopes (within 1e-7) -> end slope 0.5 - 0.005.
    const TTangentBlend b{1.0, 0.5, 0.5, 2.0, 1.0, 0.5 + 5e-8};
    double z = 0;
    EXPECT_NO_THROW(z = TangentBlendSag(b, 1.5));
    EXPECT_TRUE(std::isfinite(z));
    EXPECT_NEAR(TangentBlendSag(b, 1.0), 0.5, 1e-9);
}

TEST(NumericsEllipse, EllipseCentre) {
    // e = 0: the ellipse is the sphere.
    const TEllipseCentre s = BuildEllipseCentre(0.0, 7.8);
    for (double y : {0.0, 2.0, 4.0}) EXPECT_NEAR(EllipseSag(s, y), Sphere(y, 7.8), 1e-12);
    // e = 0.6: Ae = R / 0.64, Be = 0.8 Ae; 99 beyond Be.
    const TEllipseCentre p = BuildEllipseCentre(0.6, 7.8);
    EXPECT_NEAR(p.Ae, 7.8 / 0.64, 1e-12);
    EXPECT_NEAR(p.Be, 0.8 * 7.8 / 0.64, 1e-12);
    EXPECT_EQ(EllipseSag(p, p.Be + 0.01), 99.0);
    // e = -0.5: a = 1 + 0.25 / 0.75.
    const TEllipseCentre o = BuildEllipseCentre(-0.5, 7.8);
    EXPECT_NEAR(o.Ae, 7.8 / (1 + 1.0 / 3), 1e-12);
    EXPECT_GT(EllipseSag(o, 4.0), Sphere(4.0, 7.8));
}

TEST(NumericsOrthoK, Search) {
    TCalcLens lens = Constants();
    const TZoneAngles a{14 * kDeg, 30 * kDeg, 0, 0};
    const double R = 7.8;
    auto sagFor = [&](double e) {
        const double e1 = CalcOblateEquivalentEcc(e, R, a.phi2);
        TCentreZone z;
        z.R = R;
        z.P = R * std::sin(a.phi1);
        const double s = std::sin(a.phi2);
        z.Q = s * e1 >= 1 ? 3 * z.P : R * s / std::sqrt(1 - e1 * e1 * s * s);
        if (1.45 * z.P < z.Q) z.Q = 1.45 * z.P;
        z.Integrated = z.Oblate = true;
        SetGrowth(z, e1, lens);
        return CentreSagFromP(z, lens.d0 / 2);
    };
    // d0/2 inside the apical sphere: the target is never reached.
    lens.d0 = 3.0;
    lens.OrthoType = 1;
    const double none = OrthoKEccentricity(lens, a, R);
    EXPECT_LT(none, -1.8);
    EXPECT_NEAR(none, -1.8, 1e-9);

    // A wide optic zone with a small inner angle: the first trial is already deep enough.
    const TZoneAngles small{5 * kDeg, 30 * kDeg, 0, 0};
    lens.d0 = 9.0;
    EXPECT_DOUBLE_EQ(OrthoKEccentricity(lens, small, R), -0.1);

    // Type 2 asks 0.025; the answer is the first trial that reaches it.
    for (int type : {1, 2}) {
        lens.OrthoType = type;
        lens.d0 = 6.0;
        const double target = Sphere(3.0, R) + (type == 2 ? 0.025 : 0.013);
        const double e = OrthoKEccentricity(lens, a, R);
        EXPECT_LT(e, -0.1);
        EXPECT_GT(e, -1.8);
        EXPECT_GE(sagFor(e), target);
        EXPECT_LT(sagFor(e + 0.01), target);
    }
}

}  // namespace
}  // namespace kepo::contour
