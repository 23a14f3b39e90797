// Fluorescein picture: size, PNG, and colours that follow the thickness at
// chosen points; the colour ramp; the profile plot.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "workspace/fluo_picture.h"
#include "workspace/fluo_preview.h"

namespace kepo {
namespace {

void EnsureApp()
{
    // The argument count and name are static because QGuiApplication keeps references to argc and
    // argv, which must stay valid for as long as the application object exists.
    static int argc = 1;
    static char name[] = "fluo_picture_test";
    static char* argv[] = {name, nullptr};
    // Creating the application only when none exists lets every rendering test call this first, in
    // any order, without making a second one.
    if (QGuiApplication::instance() == nullptr)
        new QGuiApplication(argc, argv);   // lives until exit
}

// Spherical lens 7.9 on a with-the-rule cornea 7.9 / 7.6: touch along the
// flat meridian, pooling in the steep one.
tear::TTearLayer Dumbbell(double axis)
{
    // The set is value-initialised and reset first, then only the six radii and the axis are set.
    // Indices 0, 2 and 4 take 7.9 and indices 1, 3 and 5 take 7.6, so each pair differs by 0.3 mm
    // and index 8 carries the axis.
    TRadSatz ra{};
    ResetRadSatz(ra);
    ra[0] = ra[2] = ra[4] = 7.9;
    ra[1] = ra[3] = ra[5] = 7.6;
    ra[8] = axis;
    // The lens is spherical with bev off, its r0 of 7.9 equal to the flat radius, and a dg of 9.6,
    // so its half diameter is 4.8 mm.
    contour::TParameterTable table = contour::TParameterTable::FromVocabulary();
    table.SetText("bev", "0");
    table.SetNumber("r0", 7.9);
    table.SetNumber("dg", 9.6);
    tear::TCornea cornea;
    tear::TLens lens;
    tear::TTearLayer layer;
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros can only return from a void
    // function, and this helper returns the layer.
    EXPECT_EQ(tear::BuildCornea(ra, cornea), tear::kTearOk);
    EXPECT_EQ(tear::LensFromTable(table, axis, lens), tear::kTearOk);
    EXPECT_EQ(tear::ComputeTearLayer(cornea, lens, layer), tear::kTearOk);
    return layer;
}

// Red, green and blue are compared separately, each within the tolerance, and alpha is ignored;
// where labels the point that failed.
void ExpectColourNear(QRgb actual, QRgb expected, int tolerance, const char* where)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance) << where;
}

TEST(FluoPicture, ColourRampIsDarkThenRisesAndSaturates)
{
    // Zero, the dark threshold itself and a negative thickness all give the touch colour, so
    // anything at or below kFluoDarkBelow reads as touch.
    EXPECT_EQ(FluoColour(0.0), kFluoTouch);
    EXPECT_EQ(FluoColour(kFluoDarkBelow), kFluoTouch);
    EXPECT_EQ(FluoColour(-0.01), kFluoTouch);
    int previous = qGreen(kFluoTouch);
    // The loop works in micrometres and divides by 1000 because FluoColour takes millimetres, as
    // 0.020 for 20 µm shows; green must never fall from 14 µm up to 150 µm in 4 µm steps.
    for (double um = 14; um <= 150; um += 4) {
        const int green = qGreen(FluoColour(um / 1000));
        EXPECT_GE(green, previous) << um;
        previous = green;
    }
    EXPECT_LT(qGreen(FluoColour(0.020)), 140);
    ExpectColourNear(FluoColour(kFluoSaturated), kFluoBright, 14, "saturated");
    ExpectColourNear(FluoColour(1.0), kFluoBright, 1, "far beyond");
}

TEST(FluoPicture, PngOfTheRequestedSizeWithColoursFollowingTheThickness)
{
    EnsureApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two axes and two sizes give four renders, so the same checks hold for a rotated lens and for
    // a smaller picture.
    for (double axis : {0.0, 30.0}) {
        for (int size : {600, 240}) {
            SCOPED_TRACE(size);
            const tear::TTearLayer layer = Dumbbell(axis);
            // Every render is saved under the same name, so each save replaces the last and the
            // pixels read are those of this render.
            const QString file = dir.filePath(QStringLiteral("fluo.png"));
            ASSERT_TRUE(RenderFluoPicture(layer, size).save(file, "PNG"));
            const QImage png(file);
            ASSERT_FALSE(png.isNull());
            EXPECT_EQ(png.size(), QSize(size, size));

            const TFluoView view = FluoPictureView(layer, size);
            // Points are given as a radius in millimetres and an angle in degrees and are placed
            // through the view of the same layer and size, so they scale with the picture; 5.3
            // lies beyond the lens edge at 9.6 / 2 = 4.8.
            auto pixel = [&](double r, double theta) { return png.pixel(view.Point(r, theta).toPoint()); };
            // Touch just beside the flat meridian (the meridian line itself is drawn over).
            ExpectColourNear(pixel(3.0, axis + 5.0), kFluoTouch, 2, "flat");
            // The angle axis + 185 is the flat meridian on the other side, offset by 5° for the
            // same reason as the point above.
            ExpectColourNear(pixel(2.0, axis + 185.0), kFluoTouch, 2, "flat, other side");
            // Pooling in the steep meridian, brighter towards the edge (the
            // lower half, clear of the legend).
            for (double r : {2.5, 3.5, 4.3})
                ExpectColourNear(pixel(r, axis + 270.0), FluoColour(layer.At(r, axis + 270.0)), 6, "steep");
            // The pooling must deepen towards the edge: green at 4.3 mm must exceed green at 2.5
            // mm by more than 40.
            EXPECT_GT(qGreen(pixel(4.3, axis + 270.0)), qGreen(pixel(2.5, axis + 270.0)) + 40);
            // Outside the lens: the dark background.
            EXPECT_EQ(pixel(5.3, axis + 60.0), kFluoBackground);
        }
    }
}

TEST(FluoPicture, LegendCarriesTheKeyNumbers)
{
    const tear::TTearLayer layer = Dumbbell(0);
    const QStringList lines = FluoLegendLines(layer);
    // The four legend lines and their end values, 0 µm first and 82 µm last, are tied to the layer
    // of Dumbbell(0), so any change to that lens or cornea changes them.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 0 \u00b5m"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" 82 \u00b5m"))) << lines[3].toStdString();
}

TEST(FluoPicture, ProfilePlotHasTheRequestedSizeAndBothCurves)
{
    EnsureApp();
    const tear::TTearLayer layer = Dumbbell(0);
    const QImage image = RenderTearProfile(layer, QSize(600, 300));
    EXPECT_EQ(image.size(), QSize(600, 300));
    // Each pixel is counted as flat when its red and green are both within 10 of kFluoBright, and
    // as steep when its blue is near 255 and its red near 90. Each count must pass 200 to show
    // that both curves were drawn.
    int flat = 0, steep = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            flat += std::abs(qGreen(c) - qGreen(kFluoBright)) < 10 && std::abs(qRed(c) - qRed(kFluoBright)) < 10;
            steep += std::abs(qBlue(c) - 255) < 10 && std::abs(qRed(c) - 90) < 10;
        }
    EXPECT_GT(flat, 200);
    EXPECT_GT(steep, 200);
}

TRadSatz SphericalCornea()
{
    TRadSatz ra{};
    ResetRadSatz(ra);
    // All six radii are 7.8, so the cornea is spherical; the lens below, with an r0 of 8.0, is 0.2
    // mm flatter.
    ra[0] = ra[1] = ra[2] = ra[3] = ra[4] = ra[5] = 7.8;
    return ra;
}

contour::TParameterTable SphericalLens()
{
    contour::TParameterTable table = contour::TParameterTable::FromVocabulary();
    table.SetText("bev", "0");
    table.SetNumber("r0", 8.0);
    table.SetNumber("dg", 9.6);
    return table;
}

TEST(FluoPreview, ComputedOrGivenContourGivesBothImages)
{
    EnsureApp();
    // The options are the picture size, the profile size and a pointer to given sags; nullptr
    // makes DrawFluo compute the contour itself.
    const TFluoResult computed = DrawFluo(SphericalCornea(), SphericalLens(), {300, QSize(400, 200), nullptr});
    ASSERT_TRUE(computed.Ok()) << computed.Message.toStdString();
    EXPECT_EQ(computed.Picture.size(), QSize(300, 300));
    EXPECT_EQ(computed.Profile.size(), QSize(400, 200));
    EXPECT_NEAR(computed.Layer.EdgeLiftFlat, 0.0518, 0.0005);

    // The contour of a steeper lens drawn instead of the computed one.
    std::vector<double> sags;
    // There are 49 sags of a sphere of radius 7.6 at 0.1 mm steps, since 0.01·j² = (0.1·j)²,
    // running from 0 to the 4.8 mm half diameter. For example, j = 48 gives 7.6 − √(57.76 − 23.04)
    // ≈ 1.708.
    for (int j = 0; j < 49; ++j)
        sags.push_back(7.6 - std::sqrt(7.6 * 7.6 - 0.01 * j * j));
    // An empty profile size gives no profile image, while the picture is still drawn from the
    // given contour.
    const TFluoResult given = DrawFluo(SphericalCornea(), SphericalLens(), {300, QSize(), &sags});
    ASSERT_TRUE(given.Ok());
    EXPECT_NEAR(given.Layer.CentralClearance, 0.0558, 0.0005);
    EXPECT_TRUE(given.Profile.isNull());
}

TEST(FluoPreview, BadInputGivesAReasonAndNoPicture)
{
    TRadSatz noRadii = SphericalCornea();
    noRadii[0] = 0.0;
    // Twelve sags is fewer than the 49 used for a valid contour, and a single NaN among 49 is also
    // refused with the same code.
    std::vector<double> few(12, 0.0);
    std::vector<double> withNan(49, 0.0);
    withNan[3] = std::nan("");
    contour::TParameterTable noDg = SphericalLens();
    noDg.SetText("dg", "?");
    struct Case {
        TRadSatz ra;
        contour::TParameterTable table;
        const std::vector<double>* sags;
        int code;
    };
    const Case cases[] = {
        {noRadii, SphericalLens(), nullptr, tear::kTearNoCornea},
        {SphericalCornea(), SphericalLens(), &few, tear::kTearBadContour},
        {SphericalCornea(), SphericalLens(), &withNan, tear::kTearBadContour},
        {SphericalCornea(), noDg, nullptr, tear::kTearBadLens},
    };
    // Each bad input must give its own code, a message that is not empty and no picture.
    for (const Case& c : cases) {
        const TFluoResult r = DrawFluo(c.ra, c.table, {200, QSize(200, 100), c.sags});
        EXPECT_EQ(r.Code, c.code);
        EXPECT_FALSE(r.Message.isEmpty());
        EXPECT_TRUE(r.Picture.isNull());
    }
}

}  // namespace
}  // namespace kepo
