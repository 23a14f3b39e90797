#include "refraction/optics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <numbers>

namespace kepo {
namespace {

// ---------------------------------------------------------------------------
// Independent textbook optics used to derive expected values.

constexpr double kRad = std::numbers::pi / 180.0;

struct Sca {
    double s;
    double c;
    double a;
};

// Sum of sphero-cylinders through power vectors (M, J0, J45); minus-cyl result.
Sca PvSum(std::initializer_list<Sca> terms)
{
    double m = 0, j0 = 0, j45 = 0;
    for (const Sca& t : terms) {
        m += t.s + t.c / 2;
        j0 += -t.c / 2 * std::cos(2 * t.a * kRad);
        j45 += -t.c / 2 * std::sin(2 * t.a * kRad);
    }
    const double c = -2 * std::hypot(j0, j45);
    double a = 0.5 * std::atan2(j45, j0) / kRad;
    if (a < 0) a += 180;
    if (a >= 180) a -= 180;
    return {m - c / 2, c, a};
}

// Effective power of F (D) moved d metres towards the eye.
double Effective(double f, double dMetres) { return f / (1 - dMetres * f); }

// Tear lens between a lens of back radius rLens and a surface of radius rUnder (mm).
double TearLensPower(double rLens, double rUnder) { return 0.336 * (1000 / rLens - 1000 / rUnder); }

// Cylinder of a toric back surface of index n against a medium of index nOut.
double BackCyl(double nOut, double n, double rFlat, double rSteep)
{
    return (nOut - n) * (1000 / rSteep - 1000 / rFlat);
}

// Smallest difference of two axes, modulo 180.
double AxisDiff(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 180.0);
    return std::min(d, 180.0 - d);
}

// Magnitude of the crossed-cylinder error when an axis is moved to s.
double SnapError(double cyl, double axis, double s) { return 2 * std::fabs(cyl) * std::fabs(std::sin((axis - s) * kRad)); }

// Field-wise equality of two records.
bool SameRecord(const TBrefdaten& a, const TBrefdaten& b)
{
    return a.typml == b.typml && a.typbest == b.typbest && a.zuf == b.zuf && a.r0flHH == b.r0flHH &&
           a.r0stHH == b.r0stHH && a.axisHH == b.axisHH && a.astigHH == b.astigHH &&
           a.rflml == b.rflml && a.rstml == b.rstml && a.fflml == b.fflml && a.fstml == b.fstml &&
           a.sphmel == b.sphmel && a.cylml == b.cylml && a.inklml == b.inklml &&
           a.axisml == b.axisml && a.sphue == b.sphue && a.cylue == b.cylue &&
           a.axisue == b.axisue && a.hsaue == b.hsaue && a.stabue == b.stabue && a.sph0 == b.sph0 &&
           a.cyl0 == b.cyl0 && a.sphe == b.sphe && a.cyle == b.cyle && a.axise == b.axise &&
           a.rrfl == b.rrfl && a.rrst == b.rrst && a.ffle == b.ffle && a.fste == b.fste &&
           a.prise == b.prise && a.radiuse == b.radiuse && a.rfle == b.rfle && a.rste == b.rste &&
           a.briml == b.briml && a.bribest == b.bribest;
}

constexpr double kEps = 1e-9;
constexpr double kTol = 1e-4;

// ---------------------------------------------------------------------------
// Helpers

TEST(OpticsHelpers, RoundToStepAndQuarter)
{
    struct Case { double x, step, expected; };
    const Case cases[] = {
        {0.125, 0.25, 0.25},   {-0.125, 0.25, -0.25}, {0.0, 0.25, 0.0},     {0.1249, 0.25, 0.0},
        {-0.375, 0.25, -0.5},  {1.3, 0.25, 1.25},     {-1.13, 0.25, -1.25}, {4.7170, 0.25, 4.75},
        {7.83, 0.05, 7.85},    {7.82, 0.05, 7.8},     {-0.5, 1, -1},        {14.49, 1, 14},
        {2.0, 0.5, 2.0},       {-6.26, 0.5, -6.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RoundToStep(c.x, c.step), c.expected, kEps) << c.x << " step " << c.step;
    }
    EXPECT_EQ(RoundQuarter(-0.375), -0.5);
    EXPECT_EQ(RoundQuarter(0.125), 0.25);
    EXPECT_EQ(RoundQuarter(0.12), 0.0);
    EXPECT_EQ(RoundQuarter(-2.9), -3.0);
    EXPECT_EQ(RoundQuarter(0.0), 0.0);
    // The two roundings agree on a quarter step.
    for (double x = -6.0; x <= 6.0; x += 0.0625)
        EXPECT_DOUBLE_EQ(RoundQuarter(x), RoundToStep(x, 0.25)) << x;
}

TEST(OpticsHelpers, RoundToStepWithoutStepLeavesValue)
{
    // A zero step (e.g. an empty settings entry) must not divide by zero.
    EXPECT_EQ(RoundToStep(1.37, 0.0), 1.37);
    EXPECT_EQ(RoundToStep(-2.0, 0.0), -2.0);
    // A negative step is no fault and follows the rule as written:
    // h = -0.25 * Trunc(1.37 / -0.25) = 1.25; 1.37 - 1.25 >= -0.125 -> h = 1.0.
    EXPECT_NEAR(RoundToStep(-1.37, -0.25), -1.0, kEps);
    EXPECT_NEAR(RoundToStep(1.5, -0.5), 1.0, kEps);  // h = 1.5; 0 >= -0.25 -> 1.0
    EXPECT_EQ(RoundToStep(0.0, -0.25), 0.0);
}

TEST(OpticsHelpers, ZeroAndRanges)
{
    EXPECT_TRUE(IsZero(0.0));
    EXPECT_TRUE(IsZero(-9.9e-7));
    EXPECT_FALSE(IsZero(1e-6));
    EXPECT_TRUE(InRange(60, 60, 120));
    EXPECT_TRUE(InRange(60, 120, 120));
    EXPECT_FALSE(InRange(60, 120.001, 120));
    EXPECT_FALSE(InRangeOpen(45, 45, 135));
    EXPECT_FALSE(InRangeOpen(45, 135, 135));
    EXPECT_TRUE(InRangeOpen(45, 45.01, 135));
}

TEST(OpticsHelpers, ToMinusCyl)
{
    struct Case { double s, c, a, es, ec, ea; };
    const Case cases[] = {
        {1.0, 1.0, 100, 2.0, -1.0, 10},   // wrap past 180
        {-2.0, 0.5, 90, -1.5, -0.5, 0},   // 180 itself wraps to 0
        {-2.0, 0.5, 30, -1.5, -0.5, 120},
        {-2.0, -0.5, 30, -2.0, -0.5, 30}, // minus form unchanged
        {-2.0, 0.0, 30, -2.0, 0.0, 30},
    };
    for (const Case& c : cases) {
        double s = c.s, cy = c.c, a = c.a;
        ToMinusCyl(s, cy, a);
        EXPECT_DOUBLE_EQ(s, c.es);
        EXPECT_DOUBLE_EQ(cy, c.ec);
        EXPECT_DOUBLE_EQ(a, c.ea);
        double s2 = c.s, c2 = c.c;
        std::int32_t a2 = static_cast<std::int32_t>(c.a);
        ToMinusCyl(s2, c2, a2);
        EXPECT_EQ(a2, static_cast<std::int32_t>(c.ea));
        EXPECT_DOUBLE_EQ(s2, c.es);
    }
}

TEST(OpticsHelpers, AdjustPower)
{
    struct Case { double v; std::int32_t n; double expected; };
    const Case cases[] = {
        {-2.00, 0, -1.75}, {-2.00, 3, -1.75}, {-4.00, 2, -3.25}, {-4.00, 0, -3.75},
        {0.75, 2, 0.75},   {3.50, 0, 3.25},   {3.50, 1, 3.00},   {-3.105, 1, -2.855},
        {-3.10, 1, -2.85}, {3.11, 1, 2.61},   {0.90, 0, 0.90},   {-0.90, 0, -0.90},
        {1.00, 4, 0.75},   {0.0, 2, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(AdjustPower(c.v, c.n), c.expected, kEps) << c.v << " n " << c.n;
}

TEST(OpticsHelpers, CombineSpheroCylExamples)
{
    const SpheroCyl a = CombineSpheroCyl(0, -1, 90, 0, -1, 0);
    EXPECT_NEAR(a.sph, -1.0, 1e-6);
    EXPECT_NEAR(a.cyl, 0.0, 1e-6);

    const SpheroCyl b = CombineSpheroCyl(-2, -1, 10, 0, -0.5, 0);
    EXPECT_NEAR(b.sph, -2.0101, 1e-4);
    EXPECT_NEAR(b.cyl, -1.4798, 1e-4);
    EXPECT_NEAR(b.axis, 6.68, 1e-2);
}

TEST(OpticsHelpers, CombineSpheroCylAgreesWithPowerVectors)
{
    const Sca cases[][2] = {
        {{-2, -1, 10}, {0, -0.5, 0}},     {{1.5, -2.25, 45}, {-0.75, -1, 135}},
        {{0, -1, 45}, {0, 0, 0}},         {{-4, -0.75, 170}, {2, -1.5, 20}},
        {{0.25, -3, 91}, {-1, -0.5, 89}}, {{-6, -2, 179}, {0, -2, 1}},
        {{3, -0.25, 60}, {0.5, -4, 150}}, {{-1, -1.25, 0}, {-1, -0.5, 90}},
    };
    for (const auto& c : cases) {
        const Sca e = PvSum({c[0], c[1]});
        const SpheroCyl r = CombineSpheroCyl(c[0].s, c[0].c, c[0].a, c[1].s, c[1].c, c[1].a);
        EXPECT_NEAR(r.sph, e.s, 1e-9);
        EXPECT_NEAR(r.cyl, e.c, 1e-9);
        // The zero guard may tilt the axis by a few 1e-5 degrees.
        if (e.c < -1e-6) {
            EXPECT_NEAR(AxisDiff(r.axis, e.a), 0.0, 1e-4);
        }
        EXPECT_GE(r.axis, 0.0);
        EXPECT_LT(r.axis, 180.0);
    }
}

TEST(OpticsHelpers, CombineGuardPlacement)
{
    // X is zero: with the guard first it enters the magnitude, otherwise not.
    const SpheroCyl after = CombineSpheroCyl(0, -1, 90, 0, -1, 0, 0.5, false);
    EXPECT_NEAR(after.cyl, 0.0, 1e-9);
    EXPECT_NEAR(after.sph, -1.0, 1e-9);
    const SpheroCyl first = CombineSpheroCyl(0, -1, 90, 0, -1, 0, 0.5, true);
    EXPECT_NEAR(first.cyl, -0.5, 1e-9);
    EXPECT_NEAR(first.sph, -0.75, 1e-9);
    // A pure oblique cylinder (X = 0, Y != 0) keeps its axis.
    const SpheroCyl oblique = CombineSpheroCyl(0, -1, 45, 0, 0, 0);
    EXPECT_NEAR(oblique.cyl, -1.0, 1e-9);
    EXPECT_NEAR(oblique.axis, 45.0, 1e-4);
}

TEST(OpticsHelpers, TypeNames)
{
    EXPECT_EQ(TypeName(kTypRotSymm), "Rot.-symm.");
    EXPECT_EQ(TypeName(kTypBTC), "BTC");
    EXPECT_EQ(TypeName(kTypVPT), "VPT");
    EXPECT_EQ(TypeName(7), "");
    EXPECT_EQ(TypeName(-1), "");
}

// ---------------------------------------------------------------------------
// Vertex transfer

TEST(VertexTransfer, EffectivePowerAtTheCornea)
{
    struct Case { double sph, cyl, hsa, sph0, cyl0; };
    const Case cases[] = {
        {-2.75, 0, 12, -2.75, 0},      // below 3 D: not transferred
        {-5.00, 0, 12, -4.75, 0},      // -4.7170
        {-4.00, -2.00, 12, -3.75, -1.75},
        {5.00, 0, 12, 5.25, 0},        // +5.3191
        {-2.50, -1.00, 12, -2.50, -0.75},  // only the meridian above 3 D moves
        {-8.00, -1.00, 0, -8.00, -1.00},
    };
    for (const Case& c : cases) {
        TBrefdaten d;
        d.sphue = c.sph;
        d.cylue = c.cyl;
        d.hsaue = c.hsa;
        VertexTransfer(d);
        EXPECT_DOUBLE_EQ(d.sph0, c.sph0) << c.sph << "/" << c.cyl;
        EXPECT_DOUBLE_EQ(d.cyl0, c.cyl0) << c.sph << "/" << c.cyl;
        // Independently: F / (1 - dF) per meridian above 3 D, cylinder from the unrounded sphere.
        const double dm = c.hsa / 1000;
        const double s = std::fabs(c.sph) >= 3 ? Effective(c.sph, dm) : c.sph;
        const double m = std::fabs(c.sph + c.cyl) >= 3 ? Effective(c.sph + c.cyl, dm) : c.sph + c.cyl;
        EXPECT_NEAR(std::fabs(d.sph0 - s), 0.0, 0.125 + kEps);
        EXPECT_NEAR(std::fabs(d.cyl0 - (m - s)), 0.0, 0.125 + kEps);
    }
}

TEST(VertexTransfer, CylinderRoundedFromUnroundedDifference)
{
    // S = -3.8168, M = -5.5970: rounding S first would give -1.75 + ... = -2.00.
    TBrefdaten d;
    d.sphue = -4.0;
    d.cylue = -2.0;
    d.hsaue = 12;
    VertexTransfer(d);
    EXPECT_NEAR(Effective(-4, 0.012), -3.8168, 1e-4);
    EXPECT_NEAR(Effective(-6, 0.012), -5.5970, 1e-4);
    EXPECT_DOUBLE_EQ(d.sph0, -3.75);
    EXPECT_DOUBLE_EQ(d.cyl0, -1.75);
}

// ---------------------------------------------------------------------------
// Mode 2: spectacle refraction, lens chosen from the cornea

constexpr double kSentinel = 99.0;

TBrefdaten Mode2Record(double rrfl, double rrst, double sph, double cyl, double axis, double hsa)
{
    TBrefdaten d;
    d.r0flHH = 7.8;
    d.r0stHH = 7.5;
    d.rrfl = rrfl;
    d.rrst = rrst;
    d.sphue = sph;
    d.cylue = cyl;
    d.axisue = axis;
    d.hsaue = hsa;
    d.cyle = d.ffle = d.fste = d.prise = d.axise = kSentinel;
    return d;
}

TEST(Mode2, CornealAstigmatismAndTransposition)
{
    TBrefdaten d = Mode2Record(7.8, 7.75, 1.0, 1.0, 100, 12);
    RefractionCompute(2, d, false);
    EXPECT_NEAR(d.astigHH, 0.3375 * (1000 / 7.5 - 1000 / 7.8), 1e-12);
    EXPECT_DOUBLE_EQ(d.sphue, 2.0);
    EXPECT_DOUBLE_EQ(d.cylue, -1.0);
    EXPECT_DOUBLE_EQ(d.axisue, 10.0);
    EXPECT_DOUBLE_EQ(d.sph0, 2.0);
    EXPECT_DOUBLE_EQ(d.cyl0, -1.0);
    // A second call reads the transposed values and gives the same result.
    const TBrefdaten first = d;
    RefractionCompute(2, d, false);
    EXPECT_TRUE(SameRecord(first, d));
}

TEST(Mode2, SphericalBackSurface)
{
    struct Case {
        double sph, cyl, axis, hsa;
        std::int32_t zuf;
        std::int32_t typ;
        double prise;  // kSentinel: not written
    };
    const Case cases[] = {
        {-1.00, -1.00, 90, 0, 0, kTypVP, 1.0},
        {-1.00, -1.00, 60, 0, 0, kTypVP, 1.0},     // range is inclusive
        {-1.00, -1.00, 120, 0, 0, kTypVP, 1.0},
        {-1.00, -1.00, 59, 0, 0, kTypRotSymm, kSentinel},
        {-1.00, -1.00, 30, 0, 0, kTypRotSymm, kSentinel},
        {-1.00, -0.50, 90, 0, 0, kTypRotSymm, kSentinel},  // |cyl0| < 0.75
        {-2.00, 1.00, 180, 0, 0, kTypVP, 1.0},     // transposed: -1.00 / -1.00 x 90
        {-4.00, -1.00, 90, 12, 0, kTypVP, 1.25},   // sphe -3.50
        {-10.00, -1.00, 90, 12, 0, kTypVP, 1.5},   // sphe -8.75
        {-9.00, -1.00, 90, 12, 0, kTypVP, 1.25},   // sphe -7.75
        {-6.00, -1.00, 90, 0, 4, kTypVP, 1.25},    // zuf: sphe -4.75
    };
    for (const Case& c : cases) {
        TBrefdaten d = Mode2Record(7.8, 7.75, c.sph, c.cyl, c.axis, c.hsa);
        d.zuf = c.zuf;
        RefractionCompute(2, d, false);
        EXPECT_EQ(d.typbest, c.typ) << c.sph << "/" << c.cyl << "x" << c.axis;
        EXPECT_DOUBLE_EQ(d.prise, c.prise) << c.sph << "/" << c.cyl << "x" << c.axis;
        // Lens fitted on K: no tear lens, the allowance rule on the corneal sphere.
        EXPECT_DOUBLE_EQ(d.sphe, AdjustPower(d.sph0, c.zuf));
        EXPECT_EQ(d.cyle, kSentinel);
        EXPECT_EQ(d.ffle, kSentinel);
        EXPECT_EQ(d.fste, kSentinel);
        EXPECT_EQ(d.axise, kSentinel);
    }
}

TEST(Mode2, TearLensEntersTheSphere)
{
    // Lens 0.1 mm steeper than K: a plus tear lens, so the lens is weaker.
    TBrefdaten d = Mode2Record(7.7, 7.7, -2.0, 0, 0, 12);
    RefractionCompute(2, d, false);
    const double tear = TearLensPower(7.7, 7.8);
    EXPECT_NEAR(tear, 0.5594, 1e-4);
    EXPECT_NEAR(d.sphe, AdjustPower(-2.0 - tear, 0), 1e-12);
    EXPECT_NEAR(d.sphe, -2.3094, 1e-4);
    EXPECT_EQ(d.typbest, kTypRotSymm);
}

TEST(Mode2, ToricBackSurface)
{
    const double astig = 0.3375 * (1000 / 7.5 - 1000 / 7.8);  // 1.73 D
    struct Case { double cyl, axis; std::int32_t typ; };
    const Case cases[] = {
        {-1.00, 90, kTypRT},    // against the rule
        {-1.00, 60, kTypRT},
        {-1.00, 180, kTypBTC},
        {-1.00, 30, kTypBTC},
        {-1.75, 0, kTypRT},     // |cyl0| > corneal astigmatism
        {-1.50, 0, kTypBTC},
    };
    for (const Case& c : cases) {
        TBrefdaten d = Mode2Record(7.8, 7.5, -2.0, c.cyl, c.axis, 0);
        RefractionCompute(2, d, false);
        EXPECT_NEAR(d.astigHH, astig, 1e-12);
        EXPECT_EQ(d.typbest, c.typ) << c.cyl << "x" << c.axis;
        EXPECT_DOUBLE_EQ(d.sphe, AdjustPower(-2.0, 0));
        EXPECT_EQ(d.prise, kSentinel);
        if (c.typ == kTypBTC) {
            // Back-surface cylinder in air minus against tear film (n = 1.4289): -0.336 dK.
            const double cyl = BackCyl(1.0, 1.4289, 7.8, 7.5) - BackCyl(1.336, 1.4289, 7.8, 7.5);
            EXPECT_NEAR(d.cyle, cyl, 1e-9);
            EXPECT_NEAR(d.cyle, -1.7231, 1e-4);
            EXPECT_DOUBLE_EQ(d.ffle, d.sphe);
            EXPECT_DOUBLE_EQ(d.fste, d.sphe + d.cyle);
        } else {
            EXPECT_EQ(d.cyle, kSentinel);
            EXPECT_EQ(d.ffle, kSentinel);
            EXPECT_EQ(d.fste, kSentinel);
        }
    }
}

TEST(Mode2, OtherModesDoNothing)
{
    for (int mode : {0, 1, 4, 6}) {
        TBrefdaten d = Mode2Record(7.8, 7.5, 1.0, 1.0, 100, 12);
        const TBrefdaten before = d;
        RefractionCompute(mode, d, true);
        EXPECT_TRUE(SameRecord(before, d)) << mode;
    }
}

// ---------------------------------------------------------------------------
// Mode 3: spectacle refraction through a virtual measuring lens (the cornea)

TBrefdaten Mode3Record(double r0st, double rrfl, double rrst, double sph, double cyl, double axis,
                       double inkl)
{
    TBrefdaten d;
    d.r0flHH = 7.8;
    d.r0stHH = r0st;
    d.axisHH = 5;
    d.rrfl = rrfl;
    d.rrst = rrst;
    d.bribest = 1.45;
    d.sphue = sph;
    d.cylue = cyl;
    d.axisue = axis;
    d.inklml = inkl;
    d.cyle = d.ffle = d.fste = d.axise = kSentinel;
    return d;
}

TEST(Mode3, VirtualMeasuringLens)
{
    TBrefdaten d = Mode3Record(7.5, 7.8, 7.5, -2.0, -1.0, 30, 0);
    RefractionCompute(3, d, false);
    EXPECT_EQ(d.typml, kTypBTC);  // the mode-2 decision
    EXPECT_EQ(d.sphmel, 0.0);
    EXPECT_EQ(d.cylml, 0.0);
    EXPECT_EQ(d.fflml, 0.0);
    EXPECT_EQ(d.fstml, 0.0);
    EXPECT_EQ(d.briml, 1.336);
    EXPECT_EQ(d.rflml, 7.8);
    EXPECT_EQ(d.rstml, 7.5);
    EXPECT_EQ(d.axisml, 5.0);
}

TEST(Mode3, SphericalLensWithoutCylinder)
{
    // Spherical order lens, no cylinder: the corneal sphere as it is.
    TBrefdaten d = Mode3Record(7.5, 7.7, 7.7, -2.0, 0, 0, 0);
    RefractionCompute(3, d, false);
    EXPECT_EQ(d.typbest, kTypRotSymm);
    EXPECT_DOUBLE_EQ(d.sphe, -2.0);
    EXPECT_DOUBLE_EQ(d.ffle, -2.0);
    EXPECT_EQ(d.cyle, kSentinel);
    EXPECT_EQ(d.fste, kSentinel);
    EXPECT_EQ(d.axise, kSentinel);
}

TEST(Mode3, SphericalLensWithCylinderIsVPT)
{
    struct Case { double axis, inkl, axise; };
    const Case cases[] = {
        {30, 10, 20},
        {5, 10, 175},   // lens rotated past the axis
        {90, 0, 90},    // against the rule: VP from mode 2, VPT here
    };
    for (const Case& c : cases) {
        TBrefdaten d = Mode3Record(7.5, 7.7, 7.7, -2.0, -1.0, c.axis, c.inkl);
        RefractionCompute(3, d, false);
        const double expectedSph = -2.0 - TearLensPower(7.7, 7.8);
        EXPECT_EQ(d.typbest, kTypVPT) << c.axis;
        EXPECT_NEAR(d.sphe, expectedSph, 1e-12);
        EXPECT_DOUBLE_EQ(d.cyle, -1.0);
        EXPECT_DOUBLE_EQ(d.axise, c.axise);
        EXPECT_DOUBLE_EQ(d.ffle, d.sphe);
        EXPECT_DOUBLE_EQ(d.fste, d.sphe - 1.0);
    }
}

// Lens part of a back-toric order lens over the virtual lens (RT decision):
// the in-eye back cylinder of the order lens, turned to minus form at 90.
Sca Mode3LensPartRT(double rrfl, double rrst)
{
    const double change = -BackCyl(1.336, 1.45, rrfl, rrst);  // > 0 for rrst < rrfl
    return {-TearLensPower(rrfl, 7.8) + change, -change, 90};
}

TEST(Mode3, DroppedSmallCylinder)
{
    // Cornea 7.8/7.78 (0.11 D): these refractions give RT, lens part -0.58 x 90.
    struct Case { double cyl, axis; double axise; bool halfAdded; };
    const Case cases[] = {
        {-0.50, 0, 90, true},    // residual -0.08 x 90: half into the sphere
        {-0.75, 0, 0, false},    // residual -0.17 x 0: sphere unchanged
        {-0.25, 15, 90, true},   // residual -0.389 x 81: still dropped here (not in mode 5)
    };
    for (const Case& c : cases) {
        TBrefdaten d = Mode3Record(7.78, 7.8, 7.5, -2.0, c.cyl, c.axis, 0);
        RefractionCompute(3, d, false);
        ASSERT_EQ(d.typml, kTypRT);
        const Sca lens = Mode3LensPartRT(7.8, 7.5);
        const Sca raw = PvSum({{-2.0, c.cyl, c.axis}, lens});
        ASSERT_GT(raw.c, -0.399);
        const double orderEye = BackCyl(1.336, 1.45, 7.8, 7.5);
        EXPECT_EQ(d.typbest, kTypRT) << c.cyl;
        EXPECT_DOUBLE_EQ(d.cyle, 0.0);
        EXPECT_DOUBLE_EQ(d.axise, c.axise);
        EXPECT_NEAR(d.sphe, c.halfAdded ? raw.s + raw.c / 2 : raw.s, 1e-9);
        EXPECT_DOUBLE_EQ(d.ffle, d.sphe);
        EXPECT_NEAR(d.fste, d.sphe + orderEye, 1e-9);
    }
}

TEST(Mode3, AxisSnappingAndObliqueAxes)
{
    // Cornea 7.8/7.75: RT decision, lens part -0.58 x 90 (crossed with the refraction).
    const double orderEye = BackCyl(1.336, 1.45, 7.8, 7.5);
    const double axes[] = {3, 5, 8, 15, 25, 40, 60, 85, 88, 100, 150, 170, 177};
    int snapped = 0, oblique = 0;
    for (double axis : axes) {
        TBrefdaten d = Mode3Record(7.75, 7.8, 7.5, -2.0, -1.75, axis, 0);
        RefractionCompute(3, d, false);
        ASSERT_EQ(d.typml, kTypRT);
        const Sca raw = PvSum({{-2.0, -1.75, axis}, Mode3LensPartRT(7.8, 7.5)});
        const double s = (raw.a > 45 && raw.a < 135) ? 90.0 : 0.0;
        if (SnapError(raw.c, raw.a, s) < 0.37) {
            ++snapped;
            EXPECT_EQ(d.typbest, kTypBT) << axis;
            EXPECT_DOUBLE_EQ(d.axise, s);
            EXPECT_NEAR(d.sphe, raw.s, 1e-9);
            EXPECT_NEAR(d.cyle, raw.c, 1e-9);
            if (s == 0) {
                EXPECT_NEAR(d.ffle, raw.s, 1e-9);
                EXPECT_NEAR(d.fste, raw.s + raw.c + orderEye, 1e-9);
            } else {
                EXPECT_NEAR(d.ffle, raw.s + raw.c, 1e-9);
                EXPECT_NEAR(d.fste, raw.s + orderEye, 1e-9);
            }
        } else {
            ++oblique;
            EXPECT_EQ(d.typbest, kTypBTX) << axis;
            EXPECT_NEAR(d.sphe, raw.s, 1e-9);
            EXPECT_NEAR(d.cyle, raw.c, 1e-9);
            // Meridian powers of the lens with the back-surface cylinder taken off.
            const Sca lens = PvSum({raw, {0, orderEye, 0}});
            EXPECT_NEAR(d.ffle, lens.s, 1e-6);
            EXPECT_NEAR(d.fste, lens.s + lens.c, 1e-6);
            EXPECT_NEAR(AxisDiff(d.axise, lens.a), 0.0, 1e-4);
            // Here the lens part cancels: the refraction at the cornea itself.
            EXPECT_NEAR(d.ffle, -2.0, 1e-6);
            EXPECT_NEAR(d.fste, -3.75, 1e-6);
            EXPECT_NEAR(AxisDiff(d.axise, axis), 0.0, 1e-4);
        }
    }
    EXPECT_GT(snapped, 0);
    EXPECT_GT(oblique, 0);
}

TEST(Mode3, AxisAbove175_5WrapsToZero)
{
    // Cornea 7.8/7.5, refraction -2/-3.5 x 0, lens turned by `inkl`: the
    // combined axis lands just above or just below 175.5 degrees.
    struct Case { double inkl; bool wraps; };
    const Case cases[] = {{3.5, true}, {4.25, false}};
    const double orderEye = BackCyl(1.336, 1.45, 7.8, 7.5);
    for (const Case& c : cases) {
        TBrefdaten d = Mode3Record(7.5, 7.8, 7.5, -2.0, -3.5, 0, c.inkl);
        RefractionCompute(3, d, false);
        ASSERT_EQ(d.typml, kTypRT);
        const Sca raw = PvSum({{-2.0, -3.5, 180 - c.inkl}, Mode3LensPartRT(7.8, 7.5)});
        if (c.wraps) {
            ASSERT_GT(raw.a, 175.5);
            ASSERT_LT(raw.a, 176.5);
            // Left at 175.8 the axis would stay oblique (error above 0.37 D).
            ASSERT_GE(SnapError(raw.c, raw.a, 180), 0.37);
            EXPECT_EQ(d.typbest, kTypBT);
            EXPECT_DOUBLE_EQ(d.axise, 0.0);
            EXPECT_NEAR(d.fste, raw.s + raw.c + orderEye, 1e-9);
        } else {
            ASSERT_LT(raw.a, 175.5);
            EXPECT_EQ(d.typbest, kTypBTX);
            EXPECT_NEAR(d.axise, 180 - c.inkl, 1e-6);
        }
    }
}

TEST(Mode3, BitoricCompensatedAtNinety)
{
    // Residual within 0.19 D of the order lens's in-eye cylinder: BTC, but only at 90.
    const double orderEye = BackCyl(1.336, 1.45, 7.8, 7.5);  // -0.58
    struct Case { double cyl, axis; std::int32_t typ; };
    const Case cases[] = {
        {0.0, 90, kTypBTC},     // residual -0.58 x 90
        {-0.25, 90, kTypBT},    // -0.83 x 90
        {-1.25, 0, kTypBT},     // -0.67 x 0
    };
    for (const Case& c : cases) {
        // Cornea 7.8/7.75: these refractions give RT, lens part -0.58 x 90.
        TBrefdaten d = Mode3Record(7.75, 7.8, 7.5, -2.0, c.cyl, c.axis, 0);
        RefractionCompute(3, d, false);
        ASSERT_EQ(d.typml, kTypRT);
        const Sca raw = PvSum({{-2.0, c.cyl, c.axis}, Mode3LensPartRT(7.8, 7.5)});
        ASSERT_LT(raw.c, -0.399);
        EXPECT_EQ(d.typbest, c.typ) << c.cyl;
        EXPECT_NEAR(d.cyle, raw.c, 1e-9);
        if (c.axis == 90) {
            EXPECT_DOUBLE_EQ(d.axise, 90.0);
            EXPECT_NEAR(d.ffle, raw.s + raw.c, 1e-9);
            EXPECT_NEAR(d.fste, orderEye + raw.s, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(d.axise, 0.0);
            EXPECT_NEAR(d.ffle, raw.s, 1e-9);
            EXPECT_NEAR(d.fste, raw.s + raw.c + orderEye, 1e-9);
        }
    }
}

TEST(Mode3, BitoricDecisionAddsTheVirtualLensFrontCylinder)
{
    // Cornea 7.8/7.5 and -2/-1 x 180 give BTC in mode 2; the virtual lens then
    // contributes its in-air back cylinder as well: lens part +2.31 -2.31 x 90.
    TBrefdaten d = Mode3Record(7.5, 7.8, 7.5, -2.0, -1.0, 180, 0);
    RefractionCompute(3, d, false);
    ASSERT_EQ(d.typml, kTypBTC);
    const double orderEye = BackCyl(1.336, 1.45, 7.8, 7.5);
    const double lc = -BackCyl(1.0, 1.336, 7.8, 7.5) - orderEye;
    const Sca raw = PvSum({{-2.0, -1.0, 0}, {lc, -lc, 90}});
    EXPECT_NEAR(lc, 2.3077, 1e-4);
    EXPECT_EQ(d.typbest, kTypBT);
    EXPECT_NEAR(d.axise, 90.0, 1e-6);
    EXPECT_NEAR(d.sphe, raw.s, 1e-9);
    EXPECT_NEAR(d.cyle, raw.c, 1e-9);
    EXPECT_NEAR(d.ffle, raw.s + raw.c, 1e-9);
    EXPECT_NEAR(d.fste, orderEye + raw.s, 1e-9);
}

TEST(Mode3, TrialLensWithObliqueFrontCylinder)
{
    // A BTX trial lens evaluated directly: front cylinder in air plus the
    // in-air back cylinder, then the change of the in-eye back cylinders.
    TBrefdaten d;
    d.typml = kTypBTX;
    d.fflml = -3.0;
    d.fstml = -4.0;
    d.axisml = 30;
    d.cylml = -1.0;
    d.briml = 1.439;
    d.rflml = 7.8;
    d.rstml = 7.5;
    d.rrfl = 7.8;
    d.rrst = 7.5;
    d.bribest = 1.45;
    d.sph0 = -1.0;
    d.cyl0 = -0.5;
    d.axisue = 150;
    TrialLensEvaluation(d);
    const double trialAir = BackCyl(1.0, 1.439, 7.8, 7.5);
    const double change = BackCyl(1.336, 1.439, 7.8, 7.5) - BackCyl(1.336, 1.45, 7.8, 7.5);
    const Sca lens = PvSum({{-3.0, -1.0, 30}, {0, -trialAir, 0}, {0, change, 0}});
    const Sca raw = PvSum({{-1.0, -0.5, 150}, lens});
    const double s = (raw.a > 45 && raw.a < 135) ? 90.0 : 0.0;
    ASSERT_LT(raw.c, -0.399);
    ASSERT_GE(SnapError(raw.c, raw.a, s), 0.37);
    EXPECT_EQ(d.typbest, kTypBTX);
    EXPECT_NEAR(d.sphe, raw.s, 1e-6);
    EXPECT_NEAR(d.cyle, raw.c, 1e-6);
    const Sca air = PvSum({raw, {0, BackCyl(1.336, 1.45, 7.8, 7.5), 0}});
    EXPECT_NEAR(d.ffle, air.s, 1e-6);
    EXPECT_NEAR(d.fste, air.s + air.c, 1e-6);
    EXPECT_NEAR(AxisDiff(d.axise, air.a), 0.0, 1e-3);
}

// ---------------------------------------------------------------------------
// Mode 5: final lens from an over-refraction over a measuring lens

struct Mode5 : ::testing::Test {
    TBrefdaten d;
    Mode5()
    {
        d.typml = kTypRT;
        d.rflml = 7.8;
        d.rstml = 7.5;
        d.fflml = -3.0;
        d.fstml = -3.0;
        d.rfle = 7.8;
        d.rste = 7.6;
        d.sphue = -2.0;
        d.sph0 = d.cyl0 = d.astigHH = kSentinel;
    }
    void Over(double sph, double cyl, double axis, double hsa = 0, double inkl = 0)
    {
        d.sphue = sph;
        d.cylue = cyl;
        d.axisue = axis;
        d.hsaue = hsa;
        d.inklml = inkl;
    }
    // In-eye cylinder difference of the back surfaces (default index 1.439).
    double P3() const { return BackCyl(1.336, 1.439, d.rflml, d.rstml) - BackCyl(1.336, 1.439, d.rfle, d.rste); }
    double P5() const { return BackCyl(1.0, 1.439, d.rfle, d.rste); }
};

TEST_F(Mode5, PlanoOverRefractionReproducesTheMeasuringLens)
{
    // Order lens = measuring lens: the same meridian powers come back. The
    // axis shown for BTX is that of the in-eye cylinder (front + back surface).
    struct Case { std::int32_t typ; double ffl, fst, axis; std::int32_t expected; double ffle, fste, axise; };
    const double p4 = BackCyl(1.0, 1.439, 7.8, 7.5);  // -2.25
    const double inEyeAxis = PvSum({{-3.0, -1.0, 30}, {0, -p4, 0}}).a;
    const Case cases[] = {
        {kTypRT, -3.0, -3.0, 0, kTypRT, -3.0, -3.0 + RoundQuarter(p4), 0},
        {kTypBT, -3.0, -6.0, 0, kTypBT, -3.0, -6.0, 0},
        {kTypBTX, -3.0, -4.0, 30, kTypBTX, -3.0, -4.0, inEyeAxis},
    };
    for (const Case& c : cases) {
        d.typml = c.typ;
        d.fflml = c.ffl;
        d.fstml = c.fst;
        d.axisml = c.axis;
        d.rste = 7.5;
        Over(0, 0, 0);
        RefractionCompute(5, d, true);
        EXPECT_EQ(d.typbest, c.expected) << c.typ;
        EXPECT_NEAR(d.ffle, c.ffle, kEps) << c.typ;
        EXPECT_NEAR(d.fste, c.fste, kEps) << c.typ;
        EXPECT_NEAR(d.axise, c.axise, 1e-4) << c.typ;
    }
}

TEST_F(Mode5, DroppedSmallCylinderAndRestore)
{
    // RT lens 7.8/7.5 over an order lens 7.8/7.6: lens part -3 / P3 x 0.
    struct Case { double cyl, axis; double axise; bool half; };
    const Case cases[] = {
        {-0.50, 90, 90, true},   // residual -0.32 x 90
        {-0.25, 45, 0, false},   // residual -0.31 x 27
    };
    for (const Case& c : cases) {
        Over(-2.0, c.cyl, c.axis);
        RefractionCompute(5, d, true);
        const Sca raw = PvSum({{-2.0, c.cyl, c.axis}, {-3.0, P3(), 0}});
        ASSERT_GT(raw.c, -0.374);
        EXPECT_EQ(d.typbest, kTypRT) << c.axis;
        EXPECT_DOUBLE_EQ(d.cyle, 0.0);
        EXPECT_DOUBLE_EQ(d.axise, c.axise);
        // sphe never holds the added half; ffle does.
        EXPECT_NEAR(d.sphe, raw.s, 1e-9);
        EXPECT_DOUBLE_EQ(d.ffle, RoundQuarter(c.half ? raw.s + raw.c / 2 : raw.s));
        EXPECT_DOUBLE_EQ(d.fste, d.ffle + RoundQuarter(P5()));
    }
}

TEST_F(Mode5, CylinderJustAboveTheModeThreeLimitIsKept)
{
    // Residual -0.385: dropped in mode 3 (> -0.399), kept here (< -0.374).
    Over(-2.0, -0.5, 69);
    RefractionCompute(5, d, true);
    const Sca raw = PvSum({{-2.0, -0.5, 69}, {-3.0, P3(), 0}});
    ASSERT_GT(raw.c, -0.399);
    ASSERT_LT(raw.c, -0.374);
    ASSERT_GE(SnapError(raw.c, raw.a, 90), 0.37);
    EXPECT_EQ(d.typbest, kTypBTX);
    EXPECT_NEAR(d.cyle, raw.c, 1e-9);
    EXPECT_NEAR(d.sphe, raw.s, 1e-9);
}

TEST_F(Mode5, BitoricAndCompensatedBitoric)
{
    // Same radii as the measuring lens (no lens cylinder): the over-refraction
    // cylinder is the residual. With 7.8/7.5, -0.336 dK = -1.72 -> k = -1.75.
    d.rste = 7.5;
    struct Case { double cyl, axis; std::int32_t typ; };
    const Case cases[] = {
        {-0.50, 90, kTypBTC},  // steep - flat = P5 + 0.5 = -1.75
        {-1.00, 90, kTypBT},   // -1.25
        {-1.00, 180, kTypBT},  // at 0: -3.25
    };
    for (const Case& c : cases) {
        Over(-2.0, c.cyl, c.axis);
        RefractionCompute(5, d, true);
        EXPECT_EQ(d.typbest, c.typ) << c.cyl << "x" << c.axis;
        const double a = c.axis == 180 ? 0 : c.axis;
        EXPECT_DOUBLE_EQ(d.axise, a);
        const double flat = a == 0 ? -5.0 : -5.0 + c.cyl;
        const double steep = a == 0 ? -5.0 + c.cyl + P5() : -5.0 + P5();
        EXPECT_DOUBLE_EQ(d.ffle, RoundQuarter(flat));
        EXPECT_DOUBLE_EQ(d.fste, RoundQuarter(flat) + RoundQuarter(steep - flat));
    }
}

TEST_F(Mode5, ObliqueAxisIsBTX)
{
    Over(-2.0, -1.0, 30);
    RefractionCompute(5, d, true);
    const Sca raw = PvSum({{-2.0, -1.0, 30}, {-3.0, P3(), 0}});
    const Sca air = PvSum({raw, {0, P5(), 0}});
    EXPECT_EQ(d.typbest, kTypBTX);
    EXPECT_NEAR(d.sphe, raw.s, 1e-9);
    EXPECT_NEAR(d.cyle, raw.c, 1e-9);
    EXPECT_NEAR(d.axise, raw.a, 1e-6);  // the in-eye axis, not the in-air one
    EXPECT_DOUBLE_EQ(d.ffle, RoundQuarter(air.s));
    EXPECT_DOUBLE_EQ(d.fste, RoundQuarter(air.s) + RoundQuarter(air.c));
}

TEST_F(Mode5, AxisSnapping)
{
    int snapped = 0, oblique = 0;
    for (int axis : {5, 10, 20, 35, 55, 80, 100, 160, 172}) {
        Over(-2.0, -1.0, axis);
        RefractionCompute(5, d, true);
        const Sca raw = PvSum({{-2.0, -1.0, double(axis)}, {-3.0, P3(), 0}});
        const double s = (raw.a > 45 && raw.a < 135) ? 90.0 : 0.0;
        if (SnapError(raw.c, raw.a, s) < 0.37) {
            ++snapped;
            EXPECT_DOUBLE_EQ(d.axise, s) << axis;
            EXPECT_TRUE(d.typbest == kTypBT || d.typbest == kTypBTC) << axis;
        } else {
            ++oblique;
            EXPECT_EQ(d.typbest, kTypBTX) << axis;
            EXPECT_NEAR(d.axise, raw.a, 1e-6);
        }
    }
    EXPECT_GT(snapped, 0);
    EXPECT_GT(oblique, 0);
}

TEST_F(Mode5, OnlyAxesAbove179_5Wrap)
{
    // A combined axis of 176 degrees stays oblique here (it would be 0 in mode 3).
    Over(-2.0, -3.0, 176);
    RefractionCompute(5, d, true);
    const Sca raw = PvSum({{-2.0, -3.0, 176}, {-3.0, P3(), 0}});
    ASSERT_GT(raw.a, 175.5);
    ASSERT_LT(raw.a, 179.5);
    EXPECT_EQ(d.typbest, kTypBTX);
    EXPECT_NEAR(d.axise, raw.a, 1e-6);
}

TEST_F(Mode5, InclinationTurnsTheAxisIntoLensCoordinates)
{
    d.rste = 7.5;  // no lens cylinder: the residual is the over-refraction
    Over(-2.0, -2.0, 10, 0, 20);
    RefractionCompute(5, d, true);
    EXPECT_EQ(d.typbest, kTypBTX);
    EXPECT_DOUBLE_EQ(d.axise, 170.0);
}

TEST_F(Mode5, SphericalOrderLensGivesVP)
{
    // The toric flag off: rste is ignored and the order lens is spherical.
    d.rste = 7.5;
    Over(-2.0, -0.5, 90);
    RefractionCompute(5, d, false);
    EXPECT_EQ(d.typbest, kTypVP);
    EXPECT_DOUBLE_EQ(d.fste, RoundQuarter(d.cyle));
    EXPECT_DOUBLE_EQ(d.ffle, RoundQuarter(d.sphe));
}

TEST_F(Mode5, RotationallySymmetricMeasuringLens)
{
    d.typml = kTypRotSymm;
    d.rflml = d.rstml = 7.8;
    d.rfle = d.rste = 7.7;
    d.fstml = 0;
    struct Case { double sph, cyl, axis, hsa, inkl; std::int32_t typ; double axise; };
    const Case cases[] = {
        {-4.0, 0, 0, 12.9, 0, kTypVP, 0},          // vertex distance truncated to 12 mm
        {-4.0, -1.5, 30, 12, 10, kTypVPT, 20},
        {-4.0, -1.5, 5, 12, 10, kTypVPT, 175},
        {-1.0, 1.0, 100, 12, 0, kTypVPT, 10},      // plus cylinder transposed
    };
    for (const Case& c : cases) {
        Over(c.sph, c.cyl, c.axis, c.hsa, c.inkl);
        RefractionCompute(5, d, true);
        double s = c.sph, cy = c.cyl;
        if (cy > 0) { s += cy; cy = -cy; }
        const double dm = std::trunc(c.hsa) / 1000;
        const double es = std::fabs(s) >= 3 ? Effective(s, dm) : s;
        const double em = std::fabs(s + cy) >= 3 ? Effective(s + cy, dm) : s + cy;
        const double lens = -3.0 + es - TearLensPower(7.7, 7.8);
        EXPECT_EQ(d.typbest, c.typ) << c.sph << "/" << c.cyl;
        EXPECT_NEAR(d.sphe, lens, 1e-9);
        EXPECT_NEAR(d.cyle, em - es, 1e-9);
        EXPECT_DOUBLE_EQ(d.axise, c.axise);
        EXPECT_DOUBLE_EQ(d.ffle, RoundQuarter(lens));
        // The record's refraction stays as entered (only the working copy is transposed).
        EXPECT_DOUBLE_EQ(d.cylue, c.cyl);
        EXPECT_EQ(d.sph0, kSentinel);
        EXPECT_EQ(d.cyl0, kSentinel);
        EXPECT_EQ(d.astigHH, kSentinel);
    }
}

TEST_F(Mode5, FrontCylinderCrossedWithOverRefraction)
{
    d.typml = kTypRotSymm;
    d.rflml = d.rstml = d.rfle = d.rste = 7.8;
    struct Case { double front, du, cyl, axis, inkl; std::int32_t typ; };
    const Case cases[] = {
        {-0.5, 0, -0.5, 90, 0, kTypVP},     // crossed equal cylinders: a sphere
        {-0.5, 0, -0.6, 90, 0, kTypVP},     // |sum| 0.1: dropped
        {-1.0, 0, -0.5, 90, 0, kTypVPT},
        {-1.0, 20, -0.75, 60, 10, kTypVPT},
    };
    for (const Case& c : cases) {
        d.fstml = c.front;
        d.axisml = c.du;
        Over(-2.0, c.cyl, c.axis, 0, c.inkl);
        RefractionCompute(5, d, true);
        // Front cylinder turns with the lens; the result is read in lens coordinates.
        const Sca sum = PvSum({{0, c.front, c.du + c.inkl}, {0, c.cyl, c.axis}});
        const bool dropped = -sum.c < 0.25;
        EXPECT_EQ(d.typbest, dropped ? kTypVP : kTypVPT) << c.front << " " << c.cyl;
        if (dropped) {
            // The cylinder is dropped, half of the crossed cylinders goes into the sphere.
            EXPECT_NEAR(d.sphe, -3.0 - 2.0 + (c.front + c.cyl) / 2, 1e-9);
            EXPECT_DOUBLE_EQ(d.cyle, 0.0);
        } else {
            EXPECT_NEAR(d.sphe, -3.0 - 2.0 + sum.s, 1e-9);
            EXPECT_NEAR(d.cyle, sum.c, 1e-9);
            EXPECT_NEAR(AxisDiff(d.axise, sum.a - c.inkl), 0.0, 1e-4);
        }
    }
}

TEST_F(Mode5, BitoricMeasuringLensWithSphericalPowerEffect)
{
    // Meridian difference equal to -0.336 dK (within 0.125 D): computed as a
    // rotationally symmetric lens of the flat radius.
    const double spe = -TearLensPower(7.5, 7.8);  // -1.72
    d.typml = kTypBT;
    d.rfle = d.rste = 7.8;
    for (double diff : {-1.75, -1.625}) {
        d.fstml = -3.0 + diff;
        ASSERT_LT(std::fabs(diff - spe), 0.125);
        Over(-1.0, 0, 0);
        RefractionCompute(5, d, true);
        EXPECT_EQ(d.typbest, kTypVP);
        EXPECT_DOUBLE_EQ(d.sphe, -4.0);
        EXPECT_DOUBLE_EQ(d.ffle, -4.0);
    }
    // Outside the tolerance it stays a bitoric lens: the toric branch.
    d.fstml = -3.0 - 1.5;
    Over(-1.0, 0, 0);
    RefractionCompute(5, d, true);
    const double lc = (-1.5 - BackCyl(1.0, 1.439, 7.8, 7.5)) + BackCyl(1.336, 1.439, 7.8, 7.5);
    ASSERT_GT(lc, 0);
    ASSERT_GT(-lc, -0.374);
    EXPECT_EQ(d.typbest, kTypVP);  // spherical order lens
    EXPECT_NEAR(d.sphe, -4.0 + lc, 1e-9);  // restored: without the added half
    EXPECT_DOUBLE_EQ(d.ffle, RoundQuarter(d.sphe));
}

TEST_F(Mode5, FrontCylinderLensOnToricOrderIsRecomputedAsBitoric)
{
    // VPT measuring lens -3.00, plano over-refraction, toric order lens with the
    // same flat radius: a bitoric of spherical power effect, i.e. flat meridian
    // -3.00 and steep meridian -3.00 - 0.336 dK in air (BTC).
    d.typml = kTypVPT;
    d.rflml = d.rstml = 7.8;
    d.fflml = -3.0;
    d.fstml = 0.0;
    d.rfle = 7.8;
    d.rste = 7.5;
    Over(0, 0, 0);
    RefractionCompute(5, d, true);
    const double spe = -TearLensPower(7.5, 7.8);
    EXPECT_EQ(d.typbest, kTypBTC);
    EXPECT_DOUBLE_EQ(d.ffle, -3.0);
    EXPECT_DOUBLE_EQ(d.fste, -3.0 + RoundQuarter(spe));
    EXPECT_NEAR(d.axise, 90.0, 1e-9);

    // On a spherical order lens it stays a prism-ballasted lens.
    Over(-1.0, -1.0, 180);
    d.fstml = 0.0;
    RefractionCompute(5, d, false);
    EXPECT_EQ(d.typbest, kTypVPT);
    EXPECT_DOUBLE_EQ(d.sphe, -4.0);
    EXPECT_DOUBLE_EQ(d.cyle, -1.0);
}

TEST_F(Mode5, DirectWorkingRecords)
{
    TMlDat m{kTypVP, 1.439, 7.8, 7.8, 0, -3.0, 0};
    TRDat b{0, 1.439, 7.8, 7.8, 0};
    TUeDat u{-1.0, 0.0, 0, 0, 0};
    TEDat e;
    e.a = 55;
    FinalLensFromOverRefraction(m, b, u, e);
    EXPECT_EQ(e.typ, kTypVP);
    EXPECT_DOUBLE_EQ(e.sph, -4.0);
    EXPECT_DOUBLE_EQ(e.dptfr, -4.0);
    EXPECT_DOUBLE_EQ(e.a, 0.0);  // results are cleared first
}


// Whole calculations of modes 3 and 5 worked through step by step from the
// rules (outside this code), one row per resulting construction type and
// measuring-lens kind. Fields a mode does not write keep the sentinel -77.
// The mode-5 rows with a bitoric measuring lens of spherical power effect
// (typml 2, fstml - fflml within 0.125 D of the tear-film cylinder) and with
// a front-cylinder measuring lens on a toric order lens (typml 6) follow the
// rotationally symmetric reading: no front cylinder, measuring-lens power
// counted once.
TEST(ModeTable, WorkedThroughCalculations)
{
    struct Row {
        int mode;
        bool torisch;
        std::int32_t typml, zuf;
        double r0flHH, r0stHH, axisHH, rflml, rstml, fflml, fstml, inklml, axisml, sphue, cylue,
            axisue, hsaue, rrfl, rrst, rfle, rste, briml, bribest;
        std::int32_t typ;
        double sphe, cyle, axise, ffle, fste;
    };
    const Row rows[] = {
        {3, false, 4, 1, 8.15, 8.15, 85.0, 7.15, 7.15, -4.5, -5.75, 0.0, 20.0, -4.25, -1.5, 177.0, 12.0, 7.95, 7.3500000000000005, 7.4, 7.4, 1.439, 1.45,
         1, -5.002135630562132, 0.0, 0.0, -5.002135630562132, -6.172717070685348},
        {3, true, 5, 1, 8.15, 7.7, 18.0, 8.6, 8.6, -3.75, 0.5, 0.0, 174.0, 2.25, -2.75, 88.0, 12.0, 8.1, 7.75, 7.5, 7.2, 0.0, 1.439,
         2, 2.5692068615018484, -3.3231157579762045, 90.0, -0.7539088964743561, 1.9949336635727377},
        {3, false, 3, 2, 8.1, 8.0, 71.0, 7.95, 7.95, -0.25, -5.0, 0.0, 11.0, 6.0, 0.5, 83.0, 0.0, 7.25, 7.05, 8.55, 8.200000000000001, 1.439, 1.439,
         3, 2.0738578212995433, -0.45285680724134747, 90.0, 1.6210010140581959, 1.6708252950094957},
        {3, false, 5, 2, 8.45, 8.1, 122.0, 7.85, 7.85, -3.5, -2.5, 0.0, 28.0, 0.0, 1.25, 45.0, 13.5, 8.55, 8.05, 8.05, 7.550000000000001, 0.0, 1.45,
         4, 3.7815281893843657, -2.8365951659934807, 108.01830311518057, 3.0115314347739064, 0.8867724281048659},
        {3, true, 0, 1, 7.0, 6.65, 159.0, 7.6, 7.6, -6.25, 2.0, 0.0, 88.0, 2.0, -0.25, 134.0, 12.0, 8.45, 8.45, 7.3, 7.3, 1.47, 1.45,
         6, 10.23668639053254, -0.25, 134.0, 10.23668639053254, 9.98668639053254},
        {5, true, 3, 0, 7.7, 7.45, 149.0, 7.85, 7.85, 1.5, -9.0, 0.0, 169.0, -5.5, 1.0, 80.0, 0.0, 7.55, 7.5, 8.45, 7.8999999999999995, 0.0, 0.0,
         1, 0.1405151543718658, 0.0, 0.0, 0.25, -3.25},
        {5, true, 2, 0, 7.8, 7.3, 36.0, 7.5, 7.5, 2.5, -5.25, 5.0, 174.0, -0.5, 2.75, 92.0, 13.5, 7.8, 7.75, 7.35, 7.25, 1.47, 0.0,
         2, 3.8301886964640843, -10.295657711952341, 0.0, 3.75, -7.25},
        {5, true, 4, 0, 7.55, 7.0, 93.0, 7.3, 7.3, -7.0, -7.0, 0.0, 95.0, -3.25, 0.5, 174.0, 13.5, 7.25, 7.25, 7.75, 7.2, 1.439, 1.45,
         2, -5.956822166360344, -1.4858364299921, 90.0, -7.5, -10.5},
        {5, true, 6, 1, 7.7, 7.2, 49.0, 7.5, 7.0, -2.0, -1.25, -18.0, 82.0, 4.0, -1.0, 151.0, 13.5, 8.4, 8.35, 8.4, 8.05, 1.439, 1.45,
         3, 6.435640842641569, -0.5900621118012406, 90.0, 5.75, 4.0},
        {5, true, 4, 2, 7.95, 7.5, 7.0, 7.6, 7.6, -5.5, -0.75, 8.0, 166.0, -3.25, -1.25, 175.0, 0.0, 7.1, 7.05, 8.5, 8.3, 0.0, 0.0,
         4, -0.293021507410113, -3.7597363876192578, 76.71218587853303, -1.5, -4.25},
        {5, false, 2, 0, 7.15, 6.6000000000000005, 2.0, 8.45, 8.049999999999999, -7.5, 1.0, 0.0, 172.0, 4.25, -2.75, 6.0, 13.5, 8.3, 7.8500000000000005, 7.35, 7.35, 1.439, 1.45,
         5, -1.4295324168071168, -7.5685179621916525, 87.63754490856616, -1.5, -7.5},
        {5, true, 0, 0, 8.2, 7.799999999999999, 55.0, 7.6, 7.3, -1.0, -0.5, 10.0, 21.0, -1.75, 1.75, 175.0, 12.0, 8.6, 8.2, 7.05, 7.05, 0.0, 0.0,
         6, -4.741623942555821, -1.6648484194796358, 66.70178782666835, -4.75, 0.0},
        {5, false, 2, 3, 8.45, 8.1, 25.0, 7.95, 7.45, 0.25, -2.5865201975433703, 0.0, 108.0, -4.25, -2.25, 149.0, 0.0, 8.6, 8.549999999999999, 8.2, 7.699999999999999, 1.47, 0.0,
         6, -2.7114588127013386, -2.25, 149.0, -2.75, 0.0},
        {5, true, 6, 2, 7.6, 7.0, 122.0, 8.5, 8.5, 0.5, -0.25, 0.0, 96.0, 5.0, -3.0, 26.0, 13.5, 7.55, 7.5, 8.2, 7.699999999999999, 0.0, 1.439,
         4, 4.390805500070614, -2.7607656331696133, 33.914296994230625, 3.75, -1.5},
    };
    int i = 0;
    for (const Row& r : rows) {
        TBrefdaten d;
        d.typml = r.typml;
        d.zuf = r.zuf;
        d.r0flHH = r.r0flHH;
        d.r0stHH = r.r0stHH;
        d.axisHH = r.axisHH;
        d.rflml = r.rflml;
        d.rstml = r.rstml;
        d.fflml = r.fflml;
        d.fstml = r.fstml;
        d.inklml = r.inklml;
        d.axisml = r.axisml;
        d.sphue = r.sphue;
        d.cylue = r.cylue;
        d.axisue = r.axisue;
        d.hsaue = r.hsaue;
        d.rrfl = r.rrfl;
        d.rrst = r.rrst;
        d.rfle = r.rfle;
        d.rste = r.rste;
        d.briml = r.briml;
        d.bribest = r.bribest;
        d.sphe = d.cyle = d.axise = d.ffle = d.fste = -77.0;
        RefractionCompute(r.mode, d, r.torisch);
        EXPECT_EQ(d.typbest, r.typ) << "row " << i;
        EXPECT_NEAR(d.sphe, r.sphe, 1e-9) << "row " << i;
        EXPECT_NEAR(d.cyle, r.cyle, 1e-9) << "row " << i;
        EXPECT_NEAR(d.axise, r.axise, 1e-7) << "row " << i;
        EXPECT_NEAR(d.ffle, r.ffle, 1e-9) << "row " << i;
        EXPECT_NEAR(d.fste, r.fste, 1e-9) << "row " << i;
        ++i;
    }
}

}  // namespace
}  // namespace kepo
