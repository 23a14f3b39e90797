// Soft-lens calculation rules: vertex transfer, axis tolerance and the
// orderable axes of toric lenses.
#include "refraction/soft_logic.h"

#include <gtest/gtest.h>

namespace kepo {
namespace {

TEST(SoftLensRules, VertexTransferLeavesNearPlanoPowers)
{
    EXPECT_DOUBLE_EQ(SoftVertexPower(0.1, 12), 0.1);
    EXPECT_DOUBLE_EQ(SoftVertexPower(-0.1, 12), -0.1);
    // The expected values match F / (1 - 0.012 F): -4 / 1.048 = -3.8168 and 7 / 0.916 = 7.6419,
    // while powers of ±0.1 come back unchanged.
    EXPECT_NEAR(SoftVertexPower(-4, 12), -3.8168, 0.0001);
    EXPECT_NEAR(SoftVertexPower(7, 12), 7.6419, 0.0001);
}

TEST(SoftLensRules, AxisToleranceByCylinderAndVisualAcuity)
{
    // d is the cylinder, and each row gives the tolerance for normal, low and high acuity.
    struct Case {
        double d;
        int normal, low, high;   // V = 1.0, V < 0.99, V > 1.01
    };
    // Tolerances widen as the cylinder shrinks toward zero: -6.0 and -5.75, -2.0 and -1.75, -1.5
    // and -1.25, and -1.0 and 0.0 share their values.
    const Case cases[] = {
        {-6.0, 2, 3, 1},  {-5.75, 2, 3, 1}, {-5.0, 2, 3, 2},  {-4.0, 3, 4, 3}, {-3.0, 5, 6, 4},
        {-2.0, 7, 9, 6},  {-1.75, 7, 9, 6}, {-1.5, 10, 11, 9}, {-1.25, 10, 11, 9}, {-1.0, 14, 18, 12},
        {0.0, 14, 18, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AxisTolerance(c.d, 1.0), c.normal) << c.d;
        // 0.99 itself still counts as normal, since only V below 0.99 is low.
        EXPECT_EQ(AxisTolerance(c.d, 0.99), c.normal) << c.d;
        EXPECT_EQ(AxisTolerance(c.d, 0.8), c.low) << c.d;
        EXPECT_EQ(AxisTolerance(c.d, 1.2), c.high) << c.d;
    }
}

// -4.00 / -2.00 x 20 at 12 mm: -3.82 and -5.60 at the cornea, with the
// soft-lens terms -3.60 and -5.34: sphere -3.60, cylinder -1.75 (tolerance 10).
TEST(SoftLensRules, SoftLensPower)
{
    // Tolerance 10 is the value the axis table gives -1.5, not the 7 of -1.75; the unrounded
    // cylinder -1.7459 lies above -1.75.
    const TSoftLensResult r = ComputeSoftLens(-4, -2, 20, 1.0, 12);
    EXPECT_NEAR(r.sph, -3.5969, 0.0001);
    EXPECT_NEAR(r.cyl, -1.7459, 0.0001);
    EXPECT_DOUBLE_EQ(r.axis, 20);
    EXPECT_EQ(r.tolerance, 10);
    // A plano refraction still yields nonzero soft-lens powers, and its cylinder 0.0625 takes the
    // tolerance 14 of the 0.0 row.
    const TSoftLensResult plano = ComputeSoftLens(0, 0, 0, 1.0, 12);
    EXPECT_DOUBLE_EQ(plano.sph, 0.295);
    EXPECT_DOUBLE_EQ(plano.cyl, 0.0625);
    EXPECT_EQ(plano.tolerance, 14);
}

TEST(SoftLensRules, OrderableAxesOfToricLenses)
{
    using O = TToricAxis::Outcome;
    struct Case {
        double cyl, axis;
        bool fullForm;
        O outcome;
        double classCyl;
        int ordered;
    };
    // The -1.25 class refuses 40 and 116 but orders 112 and 115 as 110, 178 and 4.9 as 0, 25 as 20
    // and 65 as 70. The -0.65 class orders 140 and 170 as 0, 100 as 90, 45 as 30 and 46 as 60.
    const Case cases[] = {
        {-1.25, 20, false, O::Ok, -1.25, 20},          {-1.25, 40, false, O::AxisRefused, -1.25, 40},
        {-1.25, 112, false, O::Ok, -1.25, 110},        {-1.25, 178, false, O::Ok, -1.25, 0},
        {-1.25, 4.9, false, O::Ok, -1.25, 0},          {-1.25, 25, false, O::Ok, -1.25, 20},
        {-1.25, 65, false, O::Ok, -1.25, 70},          {-1.25, 115, false, O::Ok, -1.25, 110},
        {-1.25, 116, false, O::AxisRefused, -1.25, 116}, {-1.25, 165, false, O::Ok, -1.25, 170},
        {-0.65, 140, false, O::Ok, -0.65, 0},          {-0.65, 170, false, O::Ok, -0.65, 0},
        {-0.65, 100, false, O::Ok, -0.65, 90},         {-0.65, 15, false, O::Ok, -0.65, 0},
        {-0.65, 45, false, O::Ok, -0.65, 30},          {-0.65, 46, false, O::Ok, -0.65, 60},
        {-2.0, 90, false, O::Ok, -1.25, 90},           // order step: every c < -1 is the -1.25 class
        {-2.0, 90, true, O::CylinderOutOfRange, -1.25, 90},
        {-1.75, 90, true, O::Ok, -1.25, 90},
    };
    for (const Case& c : cases) {
        const TToricAxis r = SnapToricAxis(c.cyl, c.axis, c.fullForm);
        EXPECT_EQ(r.outcome, c.outcome) << c.cyl << " " << c.axis;
        EXPECT_DOUBLE_EQ(r.cyl, c.classCyl) << c.cyl << " " << c.axis;
        // Refused and out-of-range outcomes have no ordered axis to check, so their last column
        // only repeats the input.
        if (r.outcome == O::Ok) {
            EXPECT_EQ(r.axis, c.ordered) << c.cyl << " " << c.axis;
        }
    }
}

TEST(SoftLensRules, DesignDisplayNames)
{
    // Known design codes map to display spellings, while an unlisted code such as VASTRA54 passes
    // through unchanged.
    EXPECT_EQ(TBRefWLSphLogic::DesignDisplayName("T-ARCSPH."), "T-ARC");
    EXPECT_EQ(TBRefWLSphLogic::DesignDisplayName("ZMIRELRUVODT"), "zMirel-RUVO-DT");
    EXPECT_EQ(TBRefWLSphLogic::DesignDisplayName("PELTODT"), "Pelto-DT");
    EXPECT_EQ(TBRefWLSphLogic::DesignDisplayName("VASTRA54"), "VASTRA54");
}

}  // namespace
}  // namespace kepo
