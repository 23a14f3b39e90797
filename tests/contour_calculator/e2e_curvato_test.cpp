// Runs the real curvato program (KEPO_BIN_DIR) on the ANPASS.DAT fixtures of
// tests/data/contour in a fresh folder and checks every file it leaves.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cmath>
#include <ostream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../contour_exchange/temp_folder.h"
#include "../contour_exchange/test_paths.h"
#include "contour_exchange/exchange_files.h"

namespace kepo::contour {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;

// Converts a filesystem path to a QString through its narrow string form.
QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

fs::path Fixture(const std::string& name)
{
    return test::SourceDir() / "tests" / "data" / "contour" / name;
}

// Copies curvato into programDir and runs it there with workDir as working
// folder, passing its own path as the application does. Returns the exit code.
int RunCurvato(const fs::path& programDir, const fs::path& workDir)
{
    // The copy happens only once per programDir, so a second run in the same folder reuses the
    // binary. Without the exists check, copy_file would fail on an existing target.
    const fs::path program = programDir / "curvato";
    if (!fs::exists(program))
        fs::copy_file(test::BinDir() / "curvato", program);
    QProcess process;
    process.setProgram(Q(program));
    // The program's own path is also passed as its first argument.
    process.setArguments({Q(program)});
    process.setWorkingDirectory(Q(workDir));
    process.start();
    // EXPECT rather than ASSERT, because the helper returns a value. A failure is recorded and the
    // exit code is still returned.
    EXPECT_TRUE(process.waitForStarted(-1));
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return process.exitCode();
}

// Returns the text of each log line after the ">SYSTEM: >" marker (10 characters). For example,
// "[…]Information>SYSTEM: >DATA READ OK!" gives "DATA READ OK!". A line without the marker is kept
// whole after its check fails.
std::vector<std::string> LogTexts(const fs::path& log)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRawLines(log, lines).Ok);
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("[", 0), 0u) << line;
        EXPECT_NE(line.find("]Information>SYSTEM: >"), std::string::npos) << line;
        const std::size_t title = line.find(">SYSTEM: >");
        texts.push_back(title == std::string::npos ? line : line.substr(title + 10));
    }
    return texts;
}

// One fixture run. sags is the total count over all meridians, for example 25 × 49 = 1225 for a
// toric lens.
struct RunCase {
    const char* fixture;   // nullptr: no ANPASS.DAT
    int code;
    const char* err3;      // nullptr: only the code and a non-empty text are checked
    std::size_t sags;      // 0: no contour written
};

// Names a case in gtest output by its fixture, or by "no ANPASS.DAT" when there is none.
void PrintTo(const RunCase& c, std::ostream* os) { *os << (c.fixture ? c.fixture : "no ANPASS.DAT"); }

class CurvatoRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(CurvatoRun, WritesTheExpectedFiles)
{
    const RunCase& c = GetParam();
    TempFolder dir;
    if (c.fixture != nullptr)
        fs::copy_file(Fixture(c.fixture), dir / "ANPASS.DAT");
    // curvato exits with 0 even for failures; the failure shows only in the code written to
    // Kontfeedback.TXT.
    EXPECT_EQ(RunCurvato(dir.Path(), dir.Path()), 0);

    TFeedback feedback;
    ASSERT_TRUE(ReadFeedback(dir / "Kontfeedback.TXT", feedback).Ok);
    EXPECT_EQ(feedback.Code, c.code);
    if (c.err3 != nullptr)
        EXPECT_EQ(feedback.Err3, c.err3);
    else
        EXPECT_GE(feedback.Err3.size(), 3u);
    const std::string raw = ReadBytes(dir / "Kontfeedback.TXT");
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");

    if (c.sags == 0) {
        EXPECT_FALSE(fs::exists(dir / "LINSKONT.KON"));
        EXPECT_FALSE(fs::exists(dir / "LINSKONT.OK"));
    } else {
        const std::string kon = ReadBytes(dir / "LINSKONT.KON");
        // Each sag takes 12 bytes, so 49 sags make 588 bytes.
        ASSERT_EQ(kon.size(), c.sags * 12);  // 10 characters + CR LF per sag
        for (std::size_t i = 0; i < c.sags; ++i) {
            ASSERT_EQ(kon.substr(i * 12 + 10, 2), "\r\n") << i;
            // "%10.6f" right-aligns a value such as 0.001 as "  0.001000", with the point at index
            // 3.
            ASSERT_EQ(kon[i * 12 + 3], '.') << i;  // "%10.6f" with point
        }
        EXPECT_EQ(ReadBytes(dir / "LINSKONT.OK"), "OK\r\n");
    }

    const std::vector<std::string> log = LogTexts(dir / "CLCALCULATE.LOG");
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log[1], "----------------------- START CALCULATE -----------------------------");
    EXPECT_EQ(log.back(), "DATA CLOSURE OK!");
    // short44.DAT and a missing ANPASS.DAT fail at reading. missing_mandatory.DAT reads but still
    // ends with -5.
    EXPECT_EQ(log[4], c.fixture == nullptr || std::string(c.fixture) == "short44.DAT" ? "DATA READ FAILED"
                                                                                     : "DATA READ OK!");
    // The BUG3 line is second from the end, or third when a contour was written, since that adds
    // one log line.
    EXPECT_EQ(log[log.size() - (c.sags ? 3 : 2)], "BUG3 " + std::to_string(c.code));
    // nothing but the expected files
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    // ANPASS.DAT if copied, plus curvato, log and feedback, plus LINSKONT.KON and LINSKONT.OK for
    // a contour.
    EXPECT_EQ(files, (c.fixture ? 1 : 0) + 3 + (c.sags ? 2 : 0));  // + curvato, log, feedback
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CurvatoRun,
    ::testing::Values(RunCase{"spherical.DAT", 0, "?", 49}, RunCase{"multicurve_bevel.DAT", 0, "?", 49},
                      RunCase{"aspheric.DAT", 0, "?", 49}, RunCase{"aspheric_bevel.DAT", 0, "?", 49},
                      RunCase{"orthok.DAT", 0, "?", 54}, RunCase{"toric_aspheric.DAT", 0, "?", 25 * 49},
                      RunCase{"toric_multicurve.DAT", 0, "?", 25 * 49}, RunCase{"quadrant.DAT", 0, "?", 100 * 49},
                      RunCase{"quadrant_radii.DAT", 0, "?", 100 * 49}, RunCase{"second_asphere.DAT", 0, "?", 49},
                      RunCase{"orthok_toric.DAT", 0, "?", 25 * 54}, RunCase{"cr_only.DAT", 0, "?", 49},
                      RunCase{"short44.DAT", -5, "FELD-LESE-ERR: r0, bev, dg, ", 0},
                      RunCase{nullptr, -5, "FELD-LESE-ERR: r0, bev, dg, ", 0},
                      RunCase{"missing_mandatory.DAT", -5, "FELD-LESE-ERR: r0, bev, dg, ", 0},
                      RunCase{"garbage.DAT", -5, nullptr, 0},
                      RunCase{"infeasible.DAT", -3, "Bereichs-Err: r0, rcut, dg, bb/vb, ", 0},
                      // Damaged or foreign files: a failure code and its message, never "OK"
                      // without the whole contour, and no endless computation.
                      RunCase{"fuzz/fault_empty_kon_ok_rb1e308.DAT", -3, "Bereichs-Err: rb, ", 0},
                      RunCase{"fuzz/empty_kon_ok_quadrant_dg_negative.DAT", -3, "Bereichs-Err: dg, ", 0},
                      RunCase{"fuzz/hang_orthok_toric_r0_2.1e7.DAT", -3, "Bereichs-Err: r0st, r0fl, d0, ", 0},
                      RunCase{"fuzz/hang_toric_oblate_bevel_dg4.2e7.DAT", -3, "Bereichs-Err: dg, ", 0},
                      RunCase{"fuzz/truncated_kon_ok_rb_edge.DAT", -3, "Probleme beim Rechnen", 0},
                      RunCase{"fuzz/fault_after_full_kon_d0_0.DAT", -3, "Probleme beim Rechnen", 0},
                      RunCase{"fuzz/ub_float_cast_orthok_r0_1e9.DAT", -3, "Bereichs-Err: r0st, r0fl, d0, ", 0},
                      RunCase{"fuzz/ub_float_cast_toric_dg1e9.DAT", -3, "Bereichs-Err: dg, ", 0}),
    [](const ::testing::TestParamInfo<RunCase>& info) {
        // Test names allow only letters and digits: "fuzz/hang_orthok_toric_r0_2.1e7.DAT" becomes
        // "fuzz_hang_orthok_toric_r0_2_1e7_DAT", and no fixture gives "no_file".
        std::string name = info.param.fixture ? info.param.fixture : "no_file";
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Curvato, SphericalSagsAreTheCircle)
{
    TempFolder dir;
    fs::copy_file(Fixture("spherical.DAT"), dir / "ANPASS.DAT");
    // The exit code is not checked here; ReadContour and the sag count catch a failed run.
    RunCurvato(dir.Path(), dir.Path());
    std::vector<double> sags;
    ASSERT_TRUE(ReadContour(dir / "LINSKONT.KON", sags).Ok);
    ASSERT_EQ(sags.size(), 49u);
    for (std::size_t i = 0; i < sags.size(); ++i) {
        const double y = 0.1 * double(i);
        // Sample i lies at height y = 0.1 i. For i = 48, y = 4.8 and the sag is 7.8 − √37.8 ≈
        // 1.6518.
        EXPECT_NEAR(sags[i], 7.8 - std::sqrt(7.8 * 7.8 - y * y), 1e-6) << i;
    }
}

// Meridians follow one another in 49-sample blocks, so index m × 49 is the vertex of meridian m,
// and 24 × 49 + 40 is sample 40 of the last meridian.
TEST(Curvato, ToricMeridianZeroIsTheFlatProfileAndMeridiansRunOneAfterAnother)
{
    TempFolder dir;
    fs::copy_file(Fixture("toric_aspheric.DAT"), dir / "ANPASS.DAT");
    RunCurvato(dir.Path(), dir.Path());
    std::vector<double> sags;
    ASSERT_TRUE(ReadContour(dir / "LINSKONT.KON", sags).Ok);
    ASSERT_EQ(sags.size(), 25u * 49u);
    for (std::size_t m = 0; m < 25; ++m)
        EXPECT_NEAR(sags[m * 49], 0.0, 1e-9) << m;   // every meridian starts at the vertex
    // towards the steep meridian (r0st 7.6 < r0fl 7.9) the edge gets deeper
    EXPECT_GT(sags[24 * 49 + 40], sags[40]);
}

TEST(Curvato, LogGoesBesideTheProgramAndFilesIntoTheWorkingFolder)
{
    TempFolder program;
    TempFolder work;
    fs::copy_file(Fixture("spherical.DAT"), work / "ANPASS.DAT");
    EXPECT_EQ(RunCurvato(program.Path(), work.Path()), 0);
    EXPECT_EQ(RunCurvato(program.Path(), work.Path()), 0);
    EXPECT_TRUE(fs::exists(work / "LINSKONT.KON"));
    EXPECT_TRUE(fs::exists(work / "Kontfeedback.TXT"));
    EXPECT_FALSE(fs::exists(work / "CLCALCULATE.LOG"));
    const std::vector<std::string> log = LogTexts(program / "CLCALCULATE.LOG");
    // Each run appends 15 lines to the log beside the program, so two runs in the same program
    // folder give 30.
    EXPECT_EQ(log.size(), 2u * 15u);  // two runs, the earlier one kept
    EXPECT_FALSE(fs::exists(program / "LINSKONT.KON"));
}

}  // namespace
}  // namespace kepo::contour
