// Tear layer under the lens: known answers for spherical and toric corneas
// and lenses, the layout of calculator contours, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tear_layer/tear_layer.h"

namespace kepo::tear {
namespace {

// Clearances are in mm, so 0.5 * kUm is the half-micrometre tolerance used below.
constexpr double kUm = 0.001;   // one micrometre in mm

// Gives the sag of a sphere of radius r at height y, defined only while y does not exceed r; for
// example, r 8.0 and y 4.8 give 8 - 6.4 = 1.6.
double SphereSagAt(double y, double r) { return r - std::sqrt(r * r - y * y); }

// A cornea whose peripheral radii equal the central ones: a sphere in each
// principal meridian.
TRadSatz Cornea(double flat, double steep, double axis)
{
    // ResetRadSatz fills every element first. Elements 2 and 4 then copy element 0, and 3 and 5
    // copy element 1, making every half-meridian spherical, while element 8 carries the axis.
    TRadSatz ra{};
    ResetRadSatz(ra);
    ra[0] = flat;
    ra[1] = steep;
    ra[2] = ra[4] = flat;
    ra[3] = ra[5] = steep;
    ra[8] = axis;
    return ra;
}

contour::TParameterTable LensTable(std::initializer_list<std::pair<const char*, double>> values)
{
    // bev 0 keeps the bevel off; BadContoursAndLenses sets it to 1 so that the bevel parameters
    // count.
    contour::TParameterTable table = contour::TParameterTable::FromVocabulary();
    table.SetText("typ", "V");
    table.SetText("bev", "0");
    for (const auto& [name, value] : values)
        table.SetNumber(name, value);
    return table;
}

// Builds cornea, lens and tear layer in that order, handing the lens the cornea's flat axis;
// EXPECT rather than ASSERT lets a failed step still return a layer to the checks.
TTearLayer Layer(const TRadSatz& ra, const contour::TParameterTable& table)
{
    TCornea cornea;
    EXPECT_EQ(BuildCornea(ra, cornea), kTearOk);
    TLens lens;
    EXPECT_EQ(LensFromTable(table, cornea.FlatAxis, lens), kTearOk);
    TTearLayer layer;
    EXPECT_EQ(ComputeTearLayer(cornea, lens, layer), kTearOk);
    return layer;
}

TEST(TearLayer, SphericalLensOnSphericalCornea)
{
    struct Case {
        double r0;
        double central;       // mm
        double touchRadius;   // mm
        double edge;          // mm
    };
    // Sag differences of spheres 7.8 / 8.0 and 7.6 / 7.8 over dg 9.6.
    const Case cases[] = {
        {7.8, 0.0, -1.0, 0.0},                   // alignment: touch everywhere
        {8.0, 0.0, 0.0, 0.0518295},              // flatter: central touch, edge lift
        {7.6, 0.0558025, 4.8, 0.0},              // steeper: central pool, edge touch
    };
    // At height 4.8 the 7.8 cornea sags 1.65183, the 8.0 lens 1.6 and the 7.6 lens 1.70763, giving
    // the 0.0518 edge lift and the 0.0558 central pool.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r0);
        const TTearLayer t = Layer(Cornea(7.8, 7.8, 0), LensTable({{"r0", c.r0}, {"dg", 9.6}}));
        EXPECT_NEAR(t.CentralClearance, c.central, 0.5 * kUm);
        EXPECT_NEAR(t.EdgeLiftFlat, c.edge, 0.5 * kUm);
        EXPECT_NEAR(t.EdgeLiftSteep, c.edge, 0.5 * kUm);
        EXPECT_DOUBLE_EQ(t.Minimum, 0.0);
        // A negative touch radius marks the alignment case, where the lens touches everywhere and
        // no single radius is checked.
        if (c.touchRadius >= 0) {
            EXPECT_NEAR(t.MinimumRadius, c.touchRadius, 1e-9);
        }
        // Rotationally symmetric and following the sag difference at every height.
        const double rest = std::max(0.0, SphereSagAt(4.8, c.r0) - SphereSagAt(4.8, 7.8));
        for (double r : {0.5, 1.5, 2.5, 3.5, 4.25})
            for (double theta : {0.0, 37.0, 90.0, 200.0})
                EXPECT_NEAR(t.At(r, theta), rest - (SphereSagAt(r, c.r0) - SphereSagAt(r, 7.8)), 0.5 * kUm)
                    << r << " " << theta;
    }
}

TEST(TearLayer, FlatterLensEdgeClearanceRisesWithTheSagDifference)
{
    const TTearLayer t = Layer(Cornea(7.8, 7.8, 0), LensTable({{"r0", 8.0}, {"dg", 9.6}}));
    // At height 3 the cornea sags 0.6 and the 8.0 lens 0.58380, a difference of 0.0162.
    EXPECT_NEAR(t.At(3.0, 45.0), 0.0161985, 0.5 * kUm);
    double previous = -1.0;
    // Starting below zero lets the central cell of 0 pass, and every further cell along meridian 0
    // must be strictly larger than the one before.
    for (std::size_t j = 0; j < t.Radii.size(); ++j) {
        EXPECT_GT(t.Cell(0, j), previous);
        previous = t.Cell(0, j);
    }
    EXPECT_NEAR(t.Maximum, 0.0518295, 0.5 * kUm);
}

// With-the-rule toric cornea (flat 7.9, steep 7.6): a spherical lens on flat
// K bears along the flat meridian and stands off in the steep one; a back
// toric lens of the same radii lies evenly.
TEST(TearLayer, SphericalLensOnToricCorneaIsTheDumbbell)
{
    for (double axis : {0.0, 30.0, 90.0, 175.0}) {
        SCOPED_TRACE(axis);
        // With axis 175 the offsets below pass 360, so At is also exercised on angles beyond a
        // full turn.
        const TTearLayer t = Layer(Cornea(7.9, 7.6, axis), LensTable({{"r0", 7.9}, {"dg", 9.6}}));
        EXPECT_NEAR(t.CentralClearance, 0.0, 0.5 * kUm);
        EXPECT_NEAR(t.EdgeLiftFlat, 0.0, 0.5 * kUm);
        // The steep edge lift is the 7.6 sag minus the 7.9 sag at 4.8: 1.70763 - 1.62545 = 0.0822.
        EXPECT_NEAR(t.EdgeLiftSteep, 0.0821838, 0.5 * kUm);
        for (double r : {1.0, 2.0, 3.0, 4.0, 4.8}) {
            EXPECT_NEAR(t.At(r, axis), 0.0, 0.5 * kUm);
            EXPECT_NEAR(t.At(r, axis + 180), 0.0, 0.5 * kUm);
            EXPECT_NEAR(t.At(r, axis + 90), SphereSagAt(r, 7.6) - SphereSagAt(r, 7.9), 0.5 * kUm);
        }
        // At height 3 the same difference is 0.61716 - 0.59179 = 0.02537.
        EXPECT_NEAR(t.At(3.0, axis + 270), 0.0253785, 0.5 * kUm);
        // Half way between the meridians the clearance must lie strictly inside 5 to 20 µm, below
        // the steep value.
        EXPECT_GT(t.At(3.0, axis + 45), 0.005);
        EXPECT_LT(t.At(3.0, axis + 45), 0.020);
    }
}

TEST(TearLayer, ToricLensOnToricCorneaIsEven)
{
    for (double axis : {0.0, 30.0, 90.0}) {
        SCOPED_TRACE(axis);
        const TTearLayer t =
            Layer(Cornea(7.9, 7.6, axis), LensTable({{"r0fl", 7.9}, {"r0st", 7.6}, {"dg", 9.6}}));
        // A maximum under half a micrometre means the layer is flat everywhere, not only in the
        // principal meridians.
        EXPECT_LT(t.Maximum, 0.5 * kUm);
        EXPECT_NEAR(t.EdgeLiftSteep, 0.0, 0.5 * kUm);
    }
    // The same lens turned by 90 degrees stands off in both meridians.
    const TTearLayer crossed =
        Layer(Cornea(7.9, 7.6, 90), LensTable({{"r0fl", 7.9}, {"r0st", 7.6}, {"dg", 9.6}}));
    EXPECT_LT(crossed.Maximum, 0.5 * kUm);
}

TEST(TearLayer, CorneaHalfMeridiansAndEccentricities)
{
    // Element 1 holds the larger radius, so BuildCornea reports it as the flat one and starts its
    // half-meridians there.
    TRadSatz ra = Cornea(7.6, 7.9, 20);   // element 1 is the flat one
    // 7.6 / sqrt(1 - 0.015625) is about 7.66, from which BuildCornea recovers e = 0.25 as Ecc[3].
    ra[2] = 7.6 / std::sqrt(1 - 0.25 * 0.25 / 4);   // e = 0.25 from the periphery
    ra[13] = 0.5;                                    // delivered for (element 0, element 4)
    TCornea c;
    ASSERT_EQ(BuildCornea(ra, c), kTearOk);
    EXPECT_DOUBLE_EQ(c.FlatRadius, 7.9);
    EXPECT_DOUBLE_EQ(c.SteepRadius, 7.6);
    // Going round from the flat axis: element 1/3, 0/4, 1/5, 0/2.
    EXPECT_DOUBLE_EQ(c.Radius[0], 7.9);
    EXPECT_DOUBLE_EQ(c.Radius[1], 7.6);
    EXPECT_NEAR(c.Ecc[0], 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(c.Ecc[1], 0.5);
    EXPECT_NEAR(c.Ecc[3], 0.25, 1e-12);
    // Apical sphere inside the zone start, continuous beyond.
    EXPECT_DOUBLE_EQ(CorneaSag(c, 1, 0.0), 0.0);
    EXPECT_NEAR(CorneaSag(c, 1, 1.0), SphereSagAt(1.0, 7.6), 1e-12);
    // p = 7.6 sin 14 degrees is about 1.839 mm, and a step of 1e-6 mm across it may change the sag
    // by at most 1e-6 mm.
    const double p = 7.6 * std::sin(14 * 3.14159265358979 / 180);
    EXPECT_NEAR(CorneaSag(c, 1, p + 1e-6), CorneaSag(c, 1, p), 1e-6);
    // With e = 0.5, half-meridian 1 sags less than its apical sphere at height 4.5.
    EXPECT_LT(CorneaSag(c, 1, 4.5), SphereSagAt(4.5, 7.6));   // prolate flattens
}

TEST(TearLayer, CorneaErrors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int element;
        double value;
        int code;
    };
    // Zero, NaN or negative radii in elements 0 and 1 give kTearNoCornea. A value of 45 in element
    // 0, a bad element 2 or 5, or 2.5 in element 11 give kTearBadCornea, while NaN in element 12
    // is accepted.
    const Case cases[] = {
        {0, 0.0, kTearNoCornea},  {1, 0.0, kTearNoCornea},   {0, nan, kTearNoCornea},
        {1, -7.8, kTearNoCornea}, {0, 45.0, kTearBadCornea}, {2, 0.0, kTearBadCornea},
        {5, nan, kTearBadCornea}, {11, 2.5, kTearBadCornea}, {12, nan, kTearOk},
    };
    for (const Case& c : cases) {
        TRadSatz ra = Cornea(7.8, 7.7, 0);
        // Each case changes a single element of an otherwise valid cornea.
        ra[std::size_t(c.element)] = c.value;
        TCornea cornea;
        EXPECT_EQ(BuildCornea(ra, cornea), c.code) << c.element << " " << c.value;
    }
}

TEST(TearLayer, SamplesPerMeridianFollowTheCalculator)
{
    // 49 samples at 0.1 mm steps reach 4.8, half of 9.6; 9.5 still gets 49 samples and 9.8 gets
    // 50.
    EXPECT_EQ(SamplesForDiameter(9.6), 49);
    EXPECT_EQ(SamplesForDiameter(9.5), 49);
    EXPECT_EQ(SamplesForDiameter(9.8), 50);
    TLensLayout layout;
    // A toric table with diameter 9.8 gives 25 meridians, and the axis 10 passed in becomes
    // Angle0.
    ASSERT_EQ(LensLayoutFromTable(LensTable({{"r0fl", 7.9}, {"r0st", 7.6}, {"dg", 9.8}}), 10, layout), kTearOk);
    EXPECT_EQ(layout.Meridians, 25);
    EXPECT_EQ(layout.Samples, 50);
    EXPECT_DOUBLE_EQ(layout.Angle0, 10);
}

// A quadrant lens: profile k lies on the half-meridian of its data set, the
// meridians run clockwise from profile 0.
TEST(TearLayer, QuadrantLensProfilesOnTheirHalfMeridians)
{
    struct Case {
        double phi4;
        double angle0;   // axis + 90 * data set of profile 0
    };
    // Each phi4 is also passed as the axis; the angles 100 + 270, 90 + 90 and 30 + 0 show profile
    // 0 coming from data sets 3, 1 and 0.
    for (const Case& c : {Case{100, 100 + 270}, Case{90, 90 + 90}, Case{30, 30}}) {
        contour::TParameterTable table = LensTable({{"eps1", 0.4}, {"eps2", 0.3}, {"eps3", 0.5}, {"eps4", 0.2},
                                                    {"phi1", 10}, {"phi2", 30}, {"phi4", c.phi4},
                                                    {"r0fl", 7.8}, {"r0st", 7.7}, {"dg", 9.6}});
        TLens lens;
        ASSERT_EQ(LensFromTable(table, c.phi4, lens), kTearOk);
        EXPECT_EQ(lens.Layout.Meridians, 100);
        EXPECT_DOUBLE_EQ(lens.Surface.Angle0, c.angle0);
        EXPECT_EQ(lens.Surface.Direction, -1);
    }
    // Synthetic meridians: profile k sags are k + 1 everywhere.
    TLensLayout layout{9.6, 100, 49, 40.0, -1};
    // The layout holds 100 meridians of 49 samples, with profile 0 at 40 degrees and Direction -1
    // for clockwise order.
    std::vector<double> sags;
    // Meridians 0, 25, 50 and 75 carry profiles 0 to 3 with sags 1 to 4, and all other meridians
    // are 0.
    for (int m = 0; m < 100; ++m)
        for (int j = 0; j < 49; ++j)
            sags.push_back(m % 25 == 0 ? 1.0 + m / 25 : 0.0);
    TLens lens;
    ASSERT_EQ(LensFromSags(sags, layout, lens), kTearOk);
    EXPECT_DOUBLE_EQ(BlendedSag(lens.Surface, 3, 40.0), 1.0);
    // Clockwise steps of 90 degrees from 40 reach -50, then 220 (that is, -140), then 130 (that
    // is, -230), returning sags 2, 3 and 4.
    EXPECT_DOUBLE_EQ(BlendedSag(lens.Surface, 3, -50.0), 2.0);
    EXPECT_DOUBLE_EQ(BlendedSag(lens.Surface, 3, 220.0), 3.0);
    EXPECT_DOUBLE_EQ(BlendedSag(lens.Surface, 3, 130.0), 4.0);
    // -5 lies 45 degrees past 40 toward -50, and the zero meridians between the stored profiles do
    // not pull the result down.
    EXPECT_NEAR(BlendedSag(lens.Surface, 3, -5.0), 1.5, 1e-12);   // half way from profile 0 to 1
}

TEST(TearLayer, ToricContourSteepProfileRecoveredFromTheLastMeridian)
{
    TLens lens;
    ASSERT_EQ(LensFromTable(LensTable({{"r0fl", 7.9}, {"r0st", 7.6}, {"dg", 9.6}}), 0, lens), kTearOk);
    // Z[m][j] is the sag of meridian m at height 0.1 j, reaching 4.8 at j = 48, and meridian 1
    // must match the 7.6 sphere within 2 µm.
    for (std::size_t j : {10u, 30u, 48u}) {
        const double y = 0.1 * double(j);
        EXPECT_NEAR(lens.Surface.Z[0][j], SphereSagAt(y, 7.9), 2e-6);
        EXPECT_NEAR(lens.Surface.Z[1][j], SphereSagAt(y, 7.6), 2e-6);
    }
}

TEST(TearLayer, BadContoursAndLenses)
{
    // One meridian of 49 samples makes a valid rotational contour; the short, NaN, empty and
    // 25-meridian variants below each fail.
    const TLensLayout layout{9.6, 1, 49, 0.0, 1};
    std::vector<double> sags(49);
    for (std::size_t j = 0; j < sags.size(); ++j)
        sags[j] = SphereSagAt(0.1 * double(j), 7.8);
    TLens lens;
    EXPECT_EQ(LensFromSags(sags, layout, lens), kTearOk);

    std::vector<double> shortList(sags.begin(), sags.begin() + 12);
    EXPECT_EQ(LensFromSags(shortList, layout, lens), kTearBadContour);
    std::vector<double> withNan = sags;
    withNan[7] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LensFromSags(withNan, layout, lens), kTearBadContour);
    EXPECT_EQ(LensFromSags({}, layout, lens), kTearBadContour);
    TLensLayout toric = layout;
    toric.Meridians = 25;
    EXPECT_EQ(LensFromSags(sags, toric, lens), kTearBadContour);

    // The bevel parameters rb, bb and vb are ignored while bev stays 0, but with bev 1 both of the
    // following tables fail the contour.
    EXPECT_EQ(LensFromTable(LensTable({{"r0", 7.8}}), 0, lens), kTearBadLens);          // no dg
    EXPECT_EQ(LensFromTable(LensTable({{"r0", 7.8}, {"dg", 9.6}, {"rb", 4.5}, {"bb", 0.3}, {"vb", 0.3}}),
                            0, lens),
              kTearOk);
    contour::TParameterTable bevel = LensTable({{"r0", 7.8}, {"dg", 9.6}, {"rb", 11.25}, {"bb", 0.9}, {"vb", 0.3}});
    bevel.SetText("bev", "1");
    EXPECT_EQ(LensFromTable(bevel, 0, lens), kTearContourFailed);                     // bevel out of range
    contour::TParameterTable aspheric =
        LensTable({{"r0", 7.8}, {"eps", 0.5}, {"phi1", 14}, {"phi2", 30}, {"dg", 9.6}, {"rb", 4.5}, {"bb", 0.3}, {"vb", 0.3}});
    aspheric.SetText("bev", "1");
    EXPECT_EQ(LensFromTable(aspheric, 0, lens), kTearContourFailed);                  // bevel radius < dg/2
    EXPECT_EQ(LensFromTable(LensTable({{"dg", 9.6}}), 0, lens), kTearContourFailed);  // no radius
}

// A sphere of radius 5 mm has no sag beyond a height of 5 mm, short of the 5.5 mm half diameter of
// this lens.
TEST(TearLayer, LensWiderThanTheCorneaModel)
{
    TCornea cornea;
    ASSERT_EQ(BuildCornea(Cornea(5.0, 5.0, 0), cornea), kTearOk);
    TLens lens;
    ASSERT_EQ(LensFromTable(LensTable({{"r0", 8.0}, {"dg", 11.0}}), 0, lens), kTearOk);
    TTearLayer layer;
    EXPECT_EQ(ComputeTearLayer(cornea, lens, layer), kTearCorneaTooSmall);
}

}  // namespace
}  // namespace kepo::tear
