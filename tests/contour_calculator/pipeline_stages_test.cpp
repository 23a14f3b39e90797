/*
 * Drives single pipeline stages directly on a TCalcRun, without files or a log. The run is the
 * state the stages share: the reading stage fills Taken from Values, the value check walks Taken,
 * the feasibility stage looks at Lens, and the closure stage writes err3 and eps back into Values.
 * A failing check sets Code to -3 and Message to kRangeErrorPrefix followed by each name or label
 * and ", ". Each case starts from a fresh run, so no state carries over between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contour_calculator/pipeline.h"

namespace kepo::contour {
namespace {

// A lens that passes every check.
TCalcRun GoodLens()
{
    TCalcRun run;
    TCalcLens& lens = run.Lens;
    lens.r0 = lens.CutRadius = lens.r0Work = 7.8;
    // 9.6 less 0.001, in the same form as the case "dg 15.011 as read" in Labels.
    lens.dg = 9.6 - 0.001;
    lens.AsphericCentre = true;
    lens.eps = 0.5;
    lens.phi1 = 10;
    lens.phi2 = 30;
    lens.bev = true;
    lens.bb = 0.7;
    lens.vb = 0.8;
    return run;
}

struct FeasibilityCase {
    const char* what;
    std::function<void(TCalcLens&)> change;
    const char* labels;
};

TEST(FeasibilityStage, Labels)
{
    // Labels are appended in a fixed order (r0, rcut, dg, phi/eps, bb/vb), as the "all" case
    // shows. r0 3.99 and 30.01 fail while 30 passes. phi2 must lie at least 5 above phi1. With vb
    // 0.8, bb 0.81 passes and 0.811 fails; with vb 0.81, bb 0.6 fails because it is below 0.75 ×
    // 0.81 = 0.6075.
    const std::initializer_list<FeasibilityCase> cases = {
        {"good", [](TCalcLens&) {}, ""},
        {"r0 small", [](TCalcLens& l) { l.r0 = l.CutRadius = 3.99; }, "r0, rcut, "},
        {"r0 30 passes", [](TCalcLens& l) { l.r0 = l.CutRadius = 30.0; }, ""},
        {"r0 large", [](TCalcLens& l) { l.r0 = l.CutRadius = 30.01; }, "r0, rcut, "},
        {"cut radius off by more than 3", [](TCalcLens& l) { l.CutRadius = l.r0 + 3.01; }, "rcut, "},
        {"dg 15.011 as read passes", [](TCalcLens& l) { l.dg = 15.011 - 0.001; }, ""},
        {"dg large", [](TCalcLens& l) { l.dg = 15.0101; }, "dg, "},
        {"dg small", [](TCalcLens& l) { l.dg = 3.99; }, "dg, "},
        {"eps large", [](TCalcLens& l) { l.eps = 1.51; }, "phi/eps, "},
        {"phi1 small", [](TCalcLens& l) { l.phi1 = 4.9; }, "phi/eps, "},
        {"phi2 too close to phi1", [](TCalcLens& l) { l.phi2 = 14.9; }, "phi/eps, "},
        {"phi2 5 above phi1 passes", [](TCalcLens& l) { l.phi2 = 15; }, ""},
        {"phi2 large", [](TCalcLens& l) { l.phi2 = 50.1; }, "phi/eps, "},
        {"eps2 below eps", [](TCalcLens& l) { l.SecondAsphere = true; l.eps2 = 0.4; l.phi3 = 35; l.phi4 = 45; }, "phi/eps, "},
        {"phi3 below phi1", [](TCalcLens& l) { l.SecondAsphere = true; l.eps2 = 0.6; l.phi3 = 9; l.phi4 = 45; }, "phi/eps, "},
        {"phi4 too close to phi3", [](TCalcLens& l) { l.SecondAsphere = true; l.eps2 = 0.6; l.phi3 = 35; l.phi4 = 35.2; }, "phi/eps, "},
        {"second asphere good", [](TCalcLens& l) { l.SecondAsphere = true; l.eps2 = 0.6; l.phi3 = 35; l.phi4 = 45; }, ""},
        {"angles unchecked without aspheric centre", [](TCalcLens& l) { l.AsphericCentre = false; l.eps = 3; l.phi1 = 0; }, ""},
        {"bb 0.81 passes", [](TCalcLens& l) { l.bb = 0.81; }, ""},
        {"bb 0.811", [](TCalcLens& l) { l.bb = 0.811; }, "bb/vb, "},
        {"bb below 0.75 vb", [](TCalcLens& l) { l.bb = 0.6; l.vb = 0.81; }, "bb/vb, "},
        {"bevel unchecked without bev", [](TCalcLens& l) { l.bev = false; l.bb = 2; }, ""},
        {"all", [](TCalcLens& l) { l.r0 = l.CutRadius = 2; l.dg = 20; l.eps = 2; l.bb = 1; }, "r0, rcut, dg, phi/eps, bb/vb, "},
    };
    for (const FeasibilityCase& c : cases) {
        // Each case changes its own copy of the good lens, so only its own fault can produce a
        // label.
        TCalcRun run = GoodLens();
        c.change(run.Lens);
        RunFeasibilityStage(run);
        const std::string labels = c.labels;
        EXPECT_EQ(run.Code, labels.empty() ? 0 : -3) << c.what;
        // A passing lens must also leave Message empty, not only Code at 0.
        EXPECT_EQ(run.Message, labels.empty() ? "" : std::string(kRangeErrorPrefix) + labels) << c.what;
    }
}

struct ValueCheckCase {
    const char* what;
    std::vector<std::pair<std::string, double>> taken;
    const char* names;   // "" when the values pass
};

// Bounds: radii and dg above 0, zone diameters, bevel widths and ovdi from 0,
// all up to 130 mm; spt 0..1; eccentricities and angles are not checked here.
TEST(ValueCheck, AbsurdValuesPerKind)
{
    // The last case lists r0st twice, with dg in range. Each name is reported once, in the order
    // of Taken.
    const std::initializer_list<ValueCheckCase> cases = {
        {"real lens", {{"spt", 0.333}, {"r0", 7.8}, {"bev", 1}, {"rb", 11.25}, {"bb", 0.7}, {"vb", 0.15}, {"dg", 9.6}}, ""},
        {"bounds themselves", {{"r0", 130}, {"dg", 130}, {"d0", 0}, {"d2", 130}, {"bb", 0}, {"ovdi", 0}, {"spt", 0}, {"vb", 130}}, ""},
        {"spt 1", {{"spt", 1}}, ""},
        {"radius 0", {{"r0", 0}}, "r0, "},
        {"radius negative", {{"r0fl", -7.8}}, "r0fl, "},
        {"radius far out", {{"r0st", 2.1e7}}, "r0st, "},
        {"radius just above", {{"r33", 130.001}}, "r33, "},
        {"bevel radius", {{"rb", 1e308}}, "rb, "},
        {"dg 0", {{"dg", 0}}, "dg, "},
        {"dg negative", {{"dg", -9200000}}, "dg, "},
        {"dg far out", {{"dg", 4.2e7}}, "dg, "},
        {"zone diameter negative", {{"d1", -0.1}}, "d1, "},
        {"zone diameter far out", {{"d0", 4.2e7}}, "d0, "},
        {"bevel width negative", {{"bb", -0.5}}, "bb, "},
        {"bevel width far out", {{"vb", 200}}, "vb, "},
        {"zone shift negative", {{"ovdi", -1}}, "ovdi, "},
        {"spt negative", {{"spt", -0.01}}, "spt, "},
        {"spt above 1", {{"spt", 1.01}}, "spt, "},
        {"eccentricity and angles unchecked", {{"eps", 1e6}, {"eps1", -50}, {"phi1", -400}, {"phi4", 1e9}}, ""},
        {"in reading order, each once", {{"r0st", 1e9}, {"r0st", 1e9}, {"r0fl", 1e9}, {"d0", 2e9}, {"dg", 9.7}}, "r0st, r0fl, d0, "},
    };
    for (const ValueCheckCase& c : cases) {
        TCalcRun run;
        // Message starts as a single space, so a passing check can be seen to leave it untouched.
        // bev is set so that spt is checked too.
        run.Message = " ";
        run.Lens.bev = true;
        run.Taken = c.taken;
        RunValueCheck(run);
        const std::string names = c.names;
        EXPECT_EQ(run.Code, names.empty() ? 0 : -3) << c.what;
        EXPECT_EQ(run.Message, names.empty() ? " " : std::string(kRangeErrorPrefix) + names) << c.what;
    }
}

// The bevel share matters only with a bevel.
TEST(ValueCheck, BevelShareOnlyWithBevel)
{
    TCalcRun run;
    run.Message = " ";
    // spt 14 is far above 1, yet it passes until bev is set; the same run is then checked again.
    run.Taken = {{"spt", 14.0}};
    RunValueCheck(run);
    EXPECT_EQ(run.Code, 0);
    run.Lens.bev = true;
    RunValueCheck(run);
    EXPECT_EQ(run.Code, -3);
    EXPECT_EQ(run.Message, "Bereichs-Err: spt, ");
}

// The reading stage hands every number it took to the value check.
TEST(ValueCheck, SeesWhatTheReadingStageTook)
{
    TCalcRun run;
    run.Values.SetText("r0", "7.800");
    run.Values.SetText("bev", "1");
    run.Values.SetText("rb", "1e308");
    run.Values.SetText("bb", "0.5");
    run.Values.SetText("vb", "0.15");
    run.Values.SetText("dg", "9.700");
    run.Values.SetText("d0", "-1");   // not read for a single-curve lens: not checked
    // Code 0 here means reading succeeded. The check that follows sees only what reading put in
    // Taken, so rb is reported and d0 is not.
    RunReadingStage(run);
    ASSERT_EQ(run.Code, 0);
    RunValueCheck(run);
    EXPECT_EQ(run.Code, -3);
    EXPECT_EQ(run.Message, "Bereichs-Err: rb, ");
}

struct ClosureCase {
    const char* message;
    const char* err3;
};

TEST(ClosureStage, Err3FromMessage)
{
    // A message of up to two characters, blank or not, becomes "?" in err3. From three characters
    // on, it is copied whole, multi-byte text included.
    for (const ClosureCase& c : {ClosureCase{"", "?"}, ClosureCase{" ", "?"}, ClosureCase{"  ", "?"},
                                 ClosureCase{"ab", "?"}, ClosureCase{"abc", "abc"},
                                 ClosureCase{"Probleme beim Rechnen", "Probleme beim Rechnen"},
                                 ClosureCase{"gr\xC3\xB6\xC3\x9F", "gr\xC3\xB6\xC3\x9F"}}) {
        TCalcRun run;
        run.Message = c.message;
        RunClosureStage(run);
        std::string err3;
        run.Values.GetText("err3", err3);
        EXPECT_EQ(err3, c.err3) << c.message;
    }
}

TEST(ClosureStage, OrthokeratologyEccentricityWrittenBack)
{
    TCalcRun run;
    run.Lens.OrthoType = 1;
    run.Lens.eps = -0.4567;
    run.Toric.eps1 = -0.9;
    // With OrthoType 1, eps is written rounded to three decimals (-0.4567 becomes "-0.457") and
    // eps1 stays unset. With OrthoType 2 on a toric lens, eps1 is written instead. With OrthoType
    // left as constructed, nothing is written.
    RunClosureStage(run);
    std::string eps, eps1;
    run.Values.GetText("eps", eps);
    run.Values.GetText("eps1", eps1);
    EXPECT_EQ(eps, "-0.457");
    EXPECT_EQ(eps1, "?");

    TCalcRun toric;
    toric.Lens.OrthoType = 2;
    toric.Toric.Toric = true;
    toric.Toric.eps1 = -0.55;
    RunClosureStage(toric);
    toric.Values.GetText("eps", eps);
    toric.Values.GetText("eps1", eps1);
    EXPECT_EQ(eps, "?");
    EXPECT_EQ(eps1, "-0.550");

    TCalcRun plain;
    plain.Lens.eps = 0.5;
    RunClosureStage(plain);
    plain.Values.GetText("eps", eps);
    EXPECT_EQ(eps, "?");
}

TEST(Message, CutAtFiftyCharactersNotBytes)
{
    TCalcRun run;
    // 48 ASCII characters plus three two-byte characters make 51 characters. The cut keeps 50: the
    // 48 and the first two, 52 bytes. Appending to a full message then changes nothing.
    SetMessage(run, std::string(48, 'a') + "\xC3\x9F\xC3\xBC\xC3\xA4");
    EXPECT_EQ(run.Message, std::string(48, 'a') + "\xC3\x9F\xC3\xBC");
    AppendMessage(run, "x");
    EXPECT_EQ(run.Message, std::string(48, 'a') + "\xC3\x9F\xC3\xBC");
}

}  // namespace
}  // namespace kepo::contour
