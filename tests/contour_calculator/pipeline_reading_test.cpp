/*
 * The tests fill a TCalcRun's value table by name with text, run RunReadingStage once, and check
 * the code, message and lens and toric parameters it derives. Read is the shared driver, and Names
 * strips the error prefix so rows compare only the recorded names. A clean read leaves code 0 and
 * message " ". A name the stage needed but could not read gives code -5, and the message is
 * kReadErrorPrefix followed by each name and ", " in the order the stage asked for them, cut to
 * kMessageLength.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "contour_calculator/pipeline.h"

namespace kepo::contour {
namespace {

using Values = std::initializer_list<std::pair<const char*, const char*>>;

// Each SetText must return kFound, so a misspelt name fails the test instead of being dropped
// silently. The stage runs only after all values are set, and the run is returned by value for
// inspection.
TCalcRun Read(Values values)
{
    TCalcRun run;
    for (const auto& [name, value] : values)
        EXPECT_EQ(run.Values.SetText(name, value), kFound) << name;
    RunReadingStage(run);
    return run;
}

// Call this only when names were recorded. The message then starts with kReadErrorPrefix, which
// substr drops. A message shorter than the prefix, such as the clean " ", would make substr throw
// std::out_of_range.
std::string Names(const TCalcRun& run) { return run.Message.substr(kReadErrorPrefix.size()); }

// With an empty table, only r0, bev and dg are recorded, in that order. Defaults are still filled
// in: spt 0.33333 and not toric.
TEST(ReadingStage, EmptyListRecordsEveryMandatoryName)
{
    const TCalcRun run = Read({});
    EXPECT_EQ(run.Code, -5);
    EXPECT_EQ(run.Message, "FELD-LESE-ERR: r0, bev, dg, ");
    EXPECT_DOUBLE_EQ(run.Lens.spt, 0.33333);
    EXPECT_FALSE(run.Toric.Toric);
}

TEST(ReadingStage, SphericalLens)
{
    const TCalcRun run = Read({{"r0", "7.800"}, {"bev", "0"}, {"dg", "9.600"}, {"spt", "0.500"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Message, " ");
    EXPECT_DOUBLE_EQ(run.Lens.r0, 7.8);
    EXPECT_DOUBLE_EQ(run.Lens.CutRadius, 7.8);
    EXPECT_DOUBLE_EQ(run.Lens.r0Work, 7.8);
    EXPECT_DOUBLE_EQ(run.Lens.dg, 9.6 - 0.001);
    EXPECT_DOUBLE_EQ(run.Lens.EdgeHeightLimit, (9.6 - 0.001) / 2 - 0.03);
    EXPECT_DOUBLE_EQ(run.Lens.spt, 0.5);
    EXPECT_EQ(run.Lens.NumCurves, 1);
    EXPECT_FALSE(run.Lens.AsphericCentre);
    EXPECT_FALSE(run.Toric.Toric);
    EXPECT_DOUBLE_EQ(run.Lens.SampleStep, 0.1);
    EXPECT_DOUBLE_EQ(run.Lens.IntegrationStep, 0.01);
    EXPECT_DOUBLE_EQ(run.Lens.GrowthOffset, 0.01);
    EXPECT_DOUBLE_EQ(run.Lens.IntegrationThreshold, 0.05);
    EXPECT_EQ(run.Lens.GrowthSlopeFactor, 2);
}

// Reads that record a name, one per row: (values, names recorded).
struct ErrorCase {
    // Label printed when a check fails.
    const char* what;
    Values values;
    // Expected name list after the prefix, each name followed by ", ". An empty list means the
    // read must succeed.
    const char* names;
};

// The rows show the conditional reads. A comma decimal ("0,5") is rejected. phi2 is asked for only
// when phi1 is above 0.001. phi3 "2" turns the second asphere off. Only bev "1" asks for the bevel
// values. r2fl and r3fl are not read without the curve before them.
TEST(ReadingStage, RecordedNames)
{
    const std::initializer_list<ErrorCase> cases = {
        {"invalid optional spt", {{"spt", "x"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "spt, "},
        {"invalid optional eps", {{"eps", "0,5"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "eps, "},
        {"angles without eps read nothing", {{"phi1", "x"}, {"phi2", "y"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, ""},
        {"eps needs phi1", {{"eps", "0.5"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "phi1, "},
        {"phi1 above 0.001 needs phi2", {{"eps", "0.5"}, {"phi1", "10"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "phi2, "},
        {"phi1 0.001 needs no phi2", {{"eps", "0.5"}, {"phi1", "0.001"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, ""},
        {"second asphere needs phi4", {{"eps", "0.5"}, {"phi1", "10"}, {"phi2", "30"}, {"eps2", "0.7"}, {"phi3", "35"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "phi4, "},
        {"second asphere off for phi3 2", {{"eps", "0.5"}, {"phi1", "10"}, {"phi2", "30"}, {"eps2", "0.7"}, {"phi3", "2"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, ""},
        {"bevel values", {{"r0", "7.8"}, {"bev", "1"}, {"dg", "9.6"}}, "rb, bb, vb, "},
        {"bevel flag not 1", {{"r0", "7.8"}, {"bev", "yes"}, {"dg", "9.6"}}, ""},
        {"toric radii", {{"eps1", "0.4"}, {"phi1", "0"}, {"bev", "0"}, {"dg", "9.6"}}, "r0st, r0fl, "},
        {"invalid optional r0st", {{"r0st", "x"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "r0st, "},
        {"d0 with r1fl", {{"r0", "7.8"}, {"r1fl", "8.3"}, {"bev", "0"}, {"dg", "9.6"}}, "d0, "},
        {"r2fl without r1fl is not read", {{"r0", "7.8"}, {"r2fl", "x"}, {"bev", "0"}, {"dg", "9.6"}}, ""},
        {"r3fl without r2fl is not read", {{"r0", "7.8"}, {"r1fl", "8.3"}, {"d0", "7.8"}, {"r3fl", "x"}, {"bev", "0"}, {"dg", "9.6"}}, ""},
        {"r2fl of a quadrant lens by radii asks for no r2st", {{"eps1", "0.4"}, {"phi1", "0"}, {"eps2", "0.3"}, {"eps3", "0.5"}, {"eps4", "0.2"}, {"phi4", "90"}, {"r0st", "7.76"}, {"r0fl", "7.8"}, {"r2fl", "9"}, {"r21", "9.1"}, {"r22", "9.2"}, {"r23", "9.3"}, {"d0", "7"}, {"d1", "8.6"}, {"bev", "0"}, {"dg", "9.6"}}, ""},
        {"d1 and d2", {{"r0", "7.8"}, {"r1fl", "8.3"}, {"d0", "7.8"}, {"r2fl", "9"}, {"r3fl", "10"}, {"bev", "0"}, {"dg", "9.6"}}, "d1, d2, "},
        {"steep radii of a toric multi-curve lens", {{"r0st", "7.6"}, {"r0fl", "7.9"}, {"r1fl", "8.3"}, {"d0", "7.8"}, {"r2fl", "9"}, {"d1", "8.6"}, {"bev", "0"}, {"dg", "9.6"}}, "r1st, r2st, "},
        {"quadrant lens", {{"eps1", "0.4"}, {"phi1", "0"}, {"eps4", "0.2"}, {"r0st", "7.7"}, {"r0fl", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "phi4, eps2, eps3, "},
        {"quadrant zone 2", {{"eps1", "0.4"}, {"phi1", "0"}, {"eps2", "0.3"}, {"eps3", "0.5"}, {"eps4", "0.2"}, {"phi4", "90"}, {"r2fl", "9"}, {"r0st", "7.7"}, {"r0fl", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "r21, r22, r23, d1, "},
        {"quadrant radii", {{"r11", "8.1"}, {"r0st", "7.7"}, {"r0fl", "7.8"}, {"bev", "0"}, {"dg", "9.6"}}, "phi4, r1fl, r2fl, r3fl, r12, r13, r21, r22, r23, "},
    };
    // Each row gets a fresh run, so no values leak between rows.
    for (const ErrorCase& c : cases) {
        const TCalcRun run = Read(c.values);
        const std::string names = c.names;
        EXPECT_EQ(run.Code, names.empty() ? 0 : -5) << c.what;
        if (names.empty())
            EXPECT_EQ(run.Message, " ") << c.what;
        else
            EXPECT_EQ(Names(run), names.substr(0, kMessageLength - kReadErrorPrefix.size())) << c.what;
    }
}

// The prefix is 15 characters long. "phi4, r1fl, r2fl, r3fl, r12, r13, r" adds 35 more, giving
// exactly 50. The cut falls inside "r21", and the names after it are lost.
TEST(ReadingStage, MessageIsCutAtFiftyCharacters)
{
    const TCalcRun run = Read({{"r11", "8.1"}, {"r0st", "7.7"}, {"r0fl", "7.8"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, -5);
    EXPECT_EQ(run.Message, "FELD-LESE-ERR: phi4, r1fl, r2fl, r3fl, r12, r13, r");
    EXPECT_EQ(run.Message.size(), kMessageLength);
}

// A negative eps (-0.2) marks the centre oblate. eps2 with phi3 35 and phi4 45 turns on the second
// asphere.
TEST(ReadingStage, AsphericCentreAndSecondAsphere)
{
    TCalcRun run = Read({{"eps", "-0.2"}, {"phi1", "10"}, {"phi2", "30"}, {"eps2", "0.6"}, {"phi3", "35"},
                         {"phi4", "45"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Lens.AsphericCentre);
    EXPECT_TRUE(run.Lens.OblateCentre);
    EXPECT_TRUE(run.Lens.SecondAsphere);
    EXPECT_DOUBLE_EQ(run.Lens.phi4, 45.0);

    // eps2 alone: noted as present for a conic zone, but no second asphere
    run = Read({{"eps2", "0.6"}, {"r0", "7.8"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_TRUE(run.Lens.Eps2Present);
    EXPECT_FALSE(run.Lens.SecondAsphere);
}

// eps together with r1fl and d0 gives an aspheric centre with a spherical periphery. This is a
// separate flag from AsphericCentre, which stays false, and the lens counts two curves.
TEST(ReadingStage, AsphericCentreWithSphericalPeriphery)
{
    const TCalcRun run = Read({{"eps", "0.5"}, {"phi1", "10"}, {"phi2", "30"}, {"r0", "7.8"}, {"r1fl", "8.5"},
                               {"d0", "8.0"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Lens.AsphCentreSphPeriphery);
    EXPECT_FALSE(run.Lens.AsphericCentre);
    EXPECT_EQ(run.Lens.NumCurves, 2);
}

// Three peripheral radii give four curves. d1 9.7 exceeds dg, so it is pulled in to 9.599 - 0.05 =
// 9.549. d2 9.2 is kept as given even though it lies below the adjusted d1.
TEST(ReadingStage, CurvesAndDiameterLimit)
{
    const TCalcRun run = Read({{"r0", "7.8"}, {"r1fl", "8.3"}, {"d0", "7.8"}, {"r2fl", "9.3"}, {"d1", "9.7"},
                               {"r3fl", "11"}, {"d2", "9.2"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Lens.NumCurves, 4);
    EXPECT_DOUBLE_EQ(run.Lens.d1, 9.6 - 0.001 - 0.05);  // d1 beyond dg pulled in
    EXPECT_DOUBLE_EQ(run.Lens.d2, 9.2);
    EXPECT_DOUBLE_EQ(run.Lens.r3fl, 11.0);
    EXPECT_FALSE(run.Lens.AsphCentreSphPeriphery);
}

struct OrthoCase {
    // Text written to uTyp.
    const char* type;
    int orthoType;
    // When true the row passes r0st 7.8 and so reads as toric. Otherwise it passes "?".
    bool toric;
};

// OrthoType decides OrthoK and OblateCentre together. For a nonzero type the stage writes "-0.300"
// back into the value table: as eps on a plain lens, as eps1 on a toric one. A name it did not
// write reads back as "?". The long uTyp text ending in "o1" still gives type 0.
TEST(ReadingStage, OrthokeratologyType)
{
    for (const OrthoCase& c : {OrthoCase{"noxFlat", 0, false}, OrthoCase{"nox-o1", 1, false},
                               OrthoCase{"o2-o1", 2, false}, OrthoCase{"o2 tori", 2, true},
                               OrthoCase{"0123456789012345678901234o1", 0, false}}) {
        TCalcRun run = Read({{"uTyp", c.type}, {"phi1", "0"}, {"r0", "8.0"}, {"r0st", c.toric ? "7.8" : "?"},
                             {"r0fl", "8.0"}, {"bev", "0"}, {"dg", "10.6"}});
        EXPECT_EQ(run.Lens.OrthoType, c.orthoType) << c.type;
        EXPECT_EQ(run.Lens.OrthoK, c.orthoType != 0) << c.type;
        EXPECT_EQ(run.Lens.OblateCentre, c.orthoType != 0) << c.type;
        std::string eps, eps1;
        run.Values.GetText("eps", eps);
        run.Values.GetText("eps1", eps1);
        EXPECT_EQ(eps, c.orthoType != 0 && !c.toric ? "-0.300" : "?") << c.type;
        EXPECT_EQ(eps1, c.orthoType != 0 && c.toric ? "-0.300" : "?") << c.type;
    }
}

// An eps1 of 0.5 supplied by the caller is replaced by -0.3 for ortho type 2.
TEST(ReadingStage, OrthokeratologyToricForcesEps1)
{
    const TCalcRun run = Read({{"uTyp", "o2ori"}, {"eps1", "0.5"}, {"phi1", "0"}, {"r0st", "7.8"}, {"r0fl", "8.0"},
                               {"bev", "0"}, {"dg", "10.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Lens.OrthoType, 2);
    EXPECT_DOUBLE_EQ(run.Toric.eps1, -0.3);
    EXPECT_TRUE(run.Toric.Toric);
}

// Four eccentricities and phi4 make a quadrant lens. Its eps2 is a quadrant value, so no second
// asphere results. Without second-zone radii, r2fl and r21..r23 default to 13.0. d1 is then pulled
// in to 9.549.
TEST(ReadingStage, QuadrantLensWithoutSecondZone)
{
    const TCalcRun run = Read({{"eps1", "0.4"}, {"eps2", "0.3"}, {"eps3", "0.5"}, {"eps4", "0.2"}, {"phi1", "10"},
                               {"phi2", "30"}, {"phi3", "35"}, {"phi4", "100"}, {"r0fl", "7.8"}, {"r0st", "7.7"},
                               {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Toric.Quadrant);
    EXPECT_TRUE(run.Toric.Toric);
    EXPECT_FALSE(run.Lens.SecondAsphere);  // eps2 is a quadrant eccentricity here
    EXPECT_DOUBLE_EQ(run.Toric.r21, 13.0);
    EXPECT_DOUBLE_EQ(run.Toric.r22, 13.0);
    EXPECT_DOUBLE_EQ(run.Toric.r23, 13.0);
    EXPECT_DOUBLE_EQ(run.Toric.r2fl, 13.0);
    EXPECT_DOUBLE_EQ(run.Lens.d1, 9.6 - 0.001 - 0.05);  // 13.0 exceeds dg
    EXPECT_DOUBLE_EQ(run.Toric.eps2, 0.3);
    EXPECT_DOUBLE_EQ(run.Toric.eps4, 0.2);
}

TEST(ReadingStage, ToricByRadii)
{
    const TCalcRun run = Read({{"eps1", "0.3"}, {"phi1", "0"}, {"r0fl", "7.9"}, {"r0st", "7.5"}, {"r1fl", "8.5"},
                               {"d0", "7.6"}, {"r1st", "8.1"}, {"ovdi", "0.5"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Toric.ToricByRadii);
    EXPECT_FALSE(run.Lens.Eps1Present);  // cleared by the radii
    EXPECT_TRUE(run.Toric.Toric);
    EXPECT_EQ(run.Lens.NumCurves, 2);
    EXPECT_EQ(run.Toric.NumCurves, 2);
    EXPECT_TRUE(run.Lens.AsphCentreSphPeriphery);  // |eps1| > 0.06
    EXPECT_DOUBLE_EQ(run.Toric.r1st, 8.1);
    EXPECT_DOUBLE_EQ(run.Toric.ovdi, 0.5);
    EXPECT_DOUBLE_EQ(run.Toric.r0fl, 7.9);
    EXPECT_DOUBLE_EQ(run.Toric.r0st, 7.5);
}

// A one-curve toric lens given by eps1 keeps a lens curve count of 1 but a toric curve count of 0.
TEST(ReadingStage, ToricNumberOfCurvesZeroForOneCurveWithEps1)
{
    const TCalcRun run = Read({{"eps1", "0.3"}, {"phi1", "0"}, {"r0fl", "7.9"}, {"r0st", "7.5"}, {"bev", "0"},
                               {"dg", "9.6"}});
    EXPECT_EQ(run.Lens.NumCurves, 1);
    EXPECT_EQ(run.Toric.NumCurves, 0);
}

// Nine quadrant radii plus the flat radii select QuadrantRadii instead of Quadrant. The toric
// count becomes 3 while the lens count is 0.
TEST(ReadingStage, QuadrantRadii)
{
    const TCalcRun run = Read({{"r11", "8.1"}, {"r12", "8.2"}, {"r13", "8.3"}, {"r21", "9.1"}, {"r22", "9.2"},
                               {"r23", "9.3"}, {"r31", "10.1"}, {"r32", "10.2"}, {"r33", "10.3"}, {"r1fl", "8.0"},
                               {"r2fl", "9.0"}, {"r3fl", "10.0"}, {"d0", "7.8"}, {"d1", "8.6"}, {"d2", "9.2"},
                               {"phi4", "30"}, {"r0fl", "7.8"}, {"r0st", "7.7"}, {"bev", "0"}, {"dg", "9.6"}});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Toric.QuadrantRadii);
    EXPECT_FALSE(run.Toric.Quadrant);
    EXPECT_TRUE(run.Toric.Toric);
    EXPECT_EQ(run.Toric.NumCurves, 3);
    EXPECT_EQ(run.Lens.NumCurves, 0);
    EXPECT_DOUBLE_EQ(run.Toric.r33, 10.3);
    EXPECT_DOUBLE_EQ(run.Toric.r3fl, 10.0);
    EXPECT_DOUBLE_EQ(run.Lens.d2, 9.2);
}

}  // namespace
}  // namespace kepo::contour

namespace kepo::contour {
namespace {

// A quadrant lens written with both base radii, zone-2 radii and no first
// peripheral curve: the toric flag from eps1 is cleared by the radii, the lens
// has one curve and toric curve count 0, and its zone 2 is the one of the
// quadrant reads (r2fl 9.0, d1 8.6, not pulled in: 8.6 < 9.599).
TEST(ReadingStage, QuadrantLensByRadiiWithSecondZone)
{
    const TCalcRun run = Read({{"eps1", "0.4"}, {"phi1", "10"}, {"phi2", "30"}, {"eps2", "0.3"}, {"eps3", "0.5"},
                               {"eps4", "0.2"}, {"phi4", "90"}, {"r0st", "7.76"}, {"r0fl", "7.8"}, {"r2fl", "9"},
                               {"r21", "9.1"}, {"r22", "9.2"}, {"r23", "9.3"}, {"d0", "7"}, {"d1", "8.6"},
                               {"bev", "0"}, {"dg", "9.6"}});
    // Besides code 0, the message must be exactly " ", so no name was recorded along the way.
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Message, " ");
    EXPECT_TRUE(run.Toric.Quadrant);
    EXPECT_TRUE(run.Toric.ToricByRadii);
    EXPECT_FALSE(run.Lens.Eps1Present);
    EXPECT_TRUE(run.Toric.Toric);
    EXPECT_EQ(run.Lens.NumCurves, 1);
    // The zone-2 radii alone do not raise the toric curve count, which stays 0.
    EXPECT_EQ(run.Toric.NumCurves, 0);
    EXPECT_DOUBLE_EQ(run.Toric.r2fl, 9.0);
    EXPECT_DOUBLE_EQ(run.Toric.r21, 9.1);
    EXPECT_DOUBLE_EQ(run.Toric.r23, 9.3);
    EXPECT_DOUBLE_EQ(run.Lens.d1, 8.6);
}

}  // namespace
}  // namespace kepo::contour
