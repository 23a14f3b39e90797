// Whole runs in process: which stages run, what the log says, which files
// are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../contour_exchange/temp_folder.h"
#include "contour_calculator/pipeline.h"
#include "contour_calculator/pipeline_log.h"
#include "contour_exchange/exchange_files.h"

namespace kepo::contour {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Builds the bytes of an ANPASS.DAT. It starts from the table made from the vocabulary, sets each
// given name to its text, then writes the Value of rows 1 to lines, each ended by CR LF. The
// default of 45 rows gives the full file; ShortDataFileReportsEveryMandatoryName passes 44 to
// leave the last row out.
std::string Anpass(std::initializer_list<std::pair<const char*, const char*>> values, int lines = 45)
{
    TParameterTable table = TParameterTable::FromVocabulary();
    for (const auto& [name, value] : values)
        table.SetText(name, value);
    std::string bytes;
    for (int i = 1; i <= lines; ++i)
        bytes += table.Row(i).Value + "\r\n";
    return bytes;
}

// Log texts after the title, in order.
std::vector<std::string> LogTexts(const std::filesystem::path& log)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRawLines(log, lines).Ok);
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        // The marker ">SYSTEM: >" is 10 characters long, hence the offset of 10 past its start. A
        // line without it is kept whole, so an ERROR entry still carries its ">ERROR: >" and can
        // be searched for.
        const std::size_t title = line.find(">SYSTEM: >");
        texts.push_back(title == std::string::npos ? line : line.substr(title + 10));
    }
    return texts;
}

// These are the entries every run logs before any stage reports. WithHead prepends them, so each
// test lists only the stage entries it expects.
const std::vector<std::string> kHead = {
    "---------------------------------------------------------------------",
    "----------------------- START CALCULATE -----------------------------",
    "---------------------------------------------------------------------", "SYSDAT OK!"};

std::vector<std::string> WithHead(std::vector<std::string> tail)
{
    std::vector<std::string> all = kHead;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// Each run gets two fresh folders: the program folder, where the log is kept, and the work folder,
// which holds ANPASS.DAT and the result files. Keeping them apart lets tests check that nothing
// lands in the wrong one.
struct Folders {
    TempFolder program;
    TempFolder work;
    TCalcOptions Options() const
    {
        TCalcOptions options;
        options.ProgramDir = program.Path();
        options.WorkDir = work.Path();
        // A fixed clock makes every log stamp known, so a test can build the expected stamp with
        // FormatTimeStamp from the same value.
        options.Clock = [] { return std::time_t(1700000000); };
        return options;
    }
};

TEST(Run, SphericalLensWritesContourFlagAndFeedback)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"r0", "7.800"}, {"bev", "0"}, {"dg", "9.600"}}));
    EXPECT_EQ(RunCalculator(f.Options()), 0);
    EXPECT_EQ(LogTexts(f.program / "CLCALCULATE.LOG"),
              WithHead({"DATA READ OK!", "PASDATA READ OK!", "TORI 0", "BUG1 0", "FEASIBLE OK!", "BUG2 0",
                        "SURFACE OK!", "CLOSURE OK!", "BUG3 0", "CONTOUR SAVE OK!", "DATA CLOSURE OK!"}));
    // The contour is one meridian of 49 sags sampled every 0.1 from the centre out to dg/2 = 4.8.
    // Each sag must match the sphere r0 - sqrt(r0^2 - y^2); for example, i = 10 gives y = 1.0 and
    // 7.8 - sqrt(59.84), about 0.0644.
    std::vector<double> sags;
    ASSERT_TRUE(ReadContour(f.work / "LINSKONT.KON", sags).Ok);
    ASSERT_EQ(sags.size(), 49u);
    for (std::size_t i = 0; i < sags.size(); ++i) {
        const double y = 0.1 * double(i);
        EXPECT_NEAR(sags[i], 7.8 - std::sqrt(7.8 * 7.8 - y * y), 1e-6) << i;
    }
    EXPECT_EQ(ReadBytes(f.work / "LINSKONT.OK"), "OK\r\n");
    // With no message, the feedback is code 0 with "?" as its second line.
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "0\r\n?\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.program / "LINSKONT.KON"));
    EXPECT_FALSE(std::filesystem::exists(f.work / "CLCALCULATE.LOG"));
}

TEST(Run, ToricLensSkipsFeasibility)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"eps1", "0.400"}, {"phi1", "10"}, {"phi2", "30"}, {"r0fl", "7.9"},
                                              {"r0st", "7.6"}, {"bev", "0"}, {"dg", "9.6"}}));
    RunCalculator(f.Options());
    // A toric lens logs TORI -1 and goes from reading straight to the numerics, with no BUG1 or
    // FEASIBLE OK! entry. Its contour has 25 meridians of 49 samples, 1225 values.
    EXPECT_EQ(LogTexts(f.program / "CLCALCULATE.LOG"),
              WithHead({"DATA READ OK!", "PASDATA READ OK!", "TORI -1", "BUG2 0", "SURFACE OK!", "CLOSURE OK!",
                        "BUG3 0", "CONTOUR SAVE OK!", "DATA CLOSURE OK!"}));
    std::vector<double> sags;
    ASSERT_TRUE(ReadContour(f.work / "LINSKONT.KON", sags).Ok);
    EXPECT_EQ(sags.size(), 25u * 49u);
}

TEST(Run, ShortDataFileReportsEveryMandatoryName)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"r0", "7.800"}, {"bev", "0"}, {"dg", "9.600"}}, 44));
    RunCalculator(f.Options());
    // After the failed read, the log goes from TORI straight to closure, and BUG3 carries code -5.
    EXPECT_EQ(LogTexts(f.program / "CLCALCULATE.LOG"),
              WithHead({"DATA READ FAILED", "PASDATA READ OK!", "TORI 0", "CLOSURE OK!", "BUG3 -5",
                        "DATA CLOSURE OK!"}));
    // Although r0, bev and dg were all written, the feedback names each of them.
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "-5\r\nFELD-LESE-ERR: r0, bev, dg, \r\n");
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.KON"));
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.OK"));
}

TEST(Run, InfeasibleLensStopsBeforeTheContour)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"r0", "7.800"}, {"bev", "0"}, {"dg", "16.000"}}));
    RunCalculator(f.Options());
    // dg 16 passes reading but is rejected by the feasibility stage. FEASIBLE OK! is still logged;
    // the rejection shows only in BUG3 -3 and in the missing BUG2 and SURFACE entries.
    EXPECT_EQ(LogTexts(f.program / "CLCALCULATE.LOG"),
              WithHead({"DATA READ OK!", "PASDATA READ OK!", "TORI 0", "BUG1 0", "FEASIBLE OK!", "CLOSURE OK!",
                        "BUG3 -3", "DATA CLOSURE OK!"}));
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "-3\r\nBereichs-Err: dg, \r\n");
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.KON"));
}

TEST(Run, ContourFailureKeepsTheCodeAndWritesNoContour)
{
    Folders f;
    // bevel radius 4.5 not larger than dg/2: code -1 from the contour stage
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"eps", "0.5"}, {"phi1", "10"}, {"phi2", "30"}, {"r0", "7.8"},
                                              {"bev", "1"}, {"rb", "4.5"}, {"bb", "0.7"}, {"vb", "0.8"},
                                              {"dg", "9.6"}}));
    RunCalculator(f.Options());
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "-1\r\nProbleme beim Rechnen\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.KON"));
    const std::vector<std::string> log = LogTexts(f.program / "CLCALCULATE.LOG");
    // Only the tail of the log is checked: CLOSURE OK! and BUG3 -1 right before the last entry.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[log.size() - 3], "CLOSURE OK!");
    EXPECT_EQ(log[log.size() - 2], "BUG3 -1");
}

TEST(Run, LogKeepsEarlierEntriesAndHasTheLineLayout)
{
    Folders f;
    WriteBytes(f.program / "CLCALCULATE.LOG", "[01.01.2020 10:00:00]Information>SYSTEM: >old\r\n");
    RunCalculator(f.Options());  // no ANPASS.DAT at all
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRawLines(f.program / "CLCALCULATE.LOG", lines).Ok);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[01.01.2020 10:00:00]Information>SYSTEM: >old");
    const std::string stamp = TCalcLog::FormatTimeStamp(1700000000);
    EXPECT_EQ(lines[1], "[" + stamp + "]Information>SYSTEM: >" + kHead[0]);
    EXPECT_EQ(lines.back(), "[" + stamp + "]Information>SYSTEM: >DATA CLOSURE OK!");
    // The old line is 45 characters plus CR LF, 47 bytes, so byte 48 must be the "[" of the first
    // new entry. This means the old line end is kept as it was, with nothing inserted between.
    EXPECT_EQ(ReadBytes(f.program / "CLCALCULATE.LOG").substr(0, 48),
              "[01.01.2020 10:00:00]Information>SYSTEM: >old\r\n[");
    // A missing data file fails like a short one: code -5, naming r0, bev and dg.
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "-5\r\nFELD-LESE-ERR: r0, bev, dg, \r\n");
}

TEST(Run, NoLogNoRun)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"r0", "7.800"}, {"bev", "0"}, {"dg", "9.600"}}));
    TCalcOptions options = f.Options();
    options.ProgramDir = f.program / "missing";  // log cannot be created
    // When the log cannot be created, the run writes neither feedback nor contour, yet still
    // returns 0.
    EXPECT_EQ(RunCalculator(options), 0);
    EXPECT_FALSE(std::filesystem::exists(f.work / "Kontfeedback.TXT"));
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.KON"));

    std::filesystem::create_directory(f.program / "CLCALCULATE.LOG");  // cannot be a log
    // A directory at the log's path stops the run the same way, and the run leaves that directory
    // in place.
    EXPECT_EQ(RunCalculator(f.Options()), 0);
    EXPECT_FALSE(std::filesystem::exists(f.work / "Kontfeedback.TXT"));
    EXPECT_TRUE(std::filesystem::is_directory(f.program / "CLCALCULATE.LOG"));
}

TEST(LogLine, TitleGreaterThanIsDoubled)
{
    // A '>' inside the title is doubled, while one inside the text is kept as it is.
    EXPECT_EQ(TCalcLog::FormatLine("01.02.2026 03:04:05", "A>B: ", "x>y"),
              "[01.02.2026 03:04:05]Information>A>>B: >x>y");
}

}  // namespace
}  // namespace kepo::contour

namespace kepo::contour {
namespace {

TEST(LogFile, HoldsEveryEntryWhateverTheOldFileLookedLike)
{
    // Each case gives the old file's bytes and the first line Lines() must return for them. An
    // empty old, with first null, means no file exists before Open.
    struct Case {
        const char* old;
        const char* first;   // the old entry as kept
    };
    for (const Case& c : {Case{"", nullptr}, Case{"[x]Information>SYSTEM: >old\r\n", "[x]Information>SYSTEM: >old"},
                          Case{"[x]Information>SYSTEM: >old\n", "[x]Information>SYSTEM: >old"},
                          Case{"[x]Information>SYSTEM: >ol", "[x]Information>SYSTEM: >ol"},
                          Case{"[x]Information>SYSTEM: >gro\xDF\r\n", "[x]Information>SYSTEM: >gro\xC3\x9F"}}) {
        test::TempFolder dir;
        if (*c.old)
            test::WriteBytes(dir / "CLCALCULATE.LOG", c.old);
        TCalcLog log;
        log.SetClock([] { return std::time_t(0); });
        ASSERT_TRUE(log.Open(dir / "CLCALCULATE.LOG"));
        // The file is read back while the log is still open, so every Add must already be on disk.
        ASSERT_TRUE(log.Add("SYSTEM: ", "eins"));
        ASSERT_TRUE(log.Add("SYSTEM: ", "zwei \xC3\xBC"));
        std::string expected = c.first ? std::string(c.old) : std::string();
        // Whatever the old file ended with (CR LF, LF alone, or nothing), the old entry must end
        // in exactly one CR LF before the new entries.
        if (c.first) {
            expected = c.old;
            while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
                expected.pop_back();
            expected += "\r\n";
        }
        const std::string stamp = TCalcLog::FormatTimeStamp(0);
        // The text passed to Add with a two-byte sequence is expected as a single byte in the
        // file. The old single byte comes back from Lines() as two bytes. So the log converts text
        // between its file form and the form Add and Lines() use.
        expected += "[" + stamp + "]Information>SYSTEM: >eins\r\n[" + stamp + "]Information>SYSTEM: >zwei \xFC\r\n";
        EXPECT_EQ(test::ReadBytes(dir / "CLCALCULATE.LOG"), expected) << c.old;
        ASSERT_EQ(log.Lines().size(), c.first ? 3u : 2u);
        if (c.first) {
            EXPECT_EQ(log.Lines()[0], c.first);
        }
    }
}

}  // namespace
}  // namespace kepo::contour

namespace kepo::contour {
namespace {

TEST(Run, UnwritableResultFilesAreLogged)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT", Anpass({{"r0", "7.800"}, {"bev", "0"}, {"dg", "9.600"}}));
    // Directories in place of the contour and feedback files make both writes fail, yet the run
    // returns 0 and still reaches DATA CLOSURE OK!.
    std::filesystem::create_directory(f.work / "LINSKONT.KON");
    std::filesystem::create_directory(f.work / "Kontfeedback.TXT");
    EXPECT_EQ(RunCalculator(f.Options()), 0);
    const std::vector<std::string> log = LogTexts(f.program / "CLCALCULATE.LOG");
    ASSERT_GE(log.size(), 3u);
    // The save failure is followed by an ERROR entry, which LogTexts leaves whole because it has
    // no SYSTEM title.
    EXPECT_EQ(log[log.size() - 3], "CONTOUR SAVE FAILED");
    EXPECT_NE(log[log.size() - 2].find(">ERROR: >"), std::string::npos);
    EXPECT_EQ(log.back(), "DATA CLOSURE OK!");
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.OK"));  // no flag without a contour
}

}  // namespace
}  // namespace kepo::contour

namespace kepo::contour {
namespace {

// An arithmetic fault in the contour stage logs "SURFACE FAILED" and ends with
// the contour stage's failure: no contour, no "OK". Bevel sphere rb 4.7998 just
// above dg/2 = 4.7995: the samples y = 0 ... 4.7 exist, y = 4.8 lies beyond it.
TEST(Run, ArithmeticFaultEndsWithFailureAndNoContour)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT",
               Anpass({{"r0", "7.8"}, {"r1fl", "7.8"}, {"d0", "9.0"}, {"r2fl", "7.8"}, {"d1", "9.2"},
                       {"r3fl", "4.79975"}, {"d2", "9.4"}, {"bev", "1"}, {"rb", "4.7998"}, {"bb", "0.5"},
                       {"vb", "0.5"}, {"dg", "9.6"}}));
    RunCalculator(f.Options());
    // The fault still leads through closure to BUG3 -3, with no CONTOUR SAVE entry.
    EXPECT_EQ(LogTexts(f.program / "CLCALCULATE.LOG"),
              WithHead({"DATA READ OK!", "PASDATA READ OK!", "TORI 0", "BUG1 0", "FEASIBLE OK!", "BUG2 0",
                        "SURFACE FAILED", "CLOSURE OK!", "BUG3 -3", "DATA CLOSURE OK!"}));
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.KON"));
    EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.OK"));
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "-3\r\nProbleme beim Rechnen\r\n");
}

// Describes one run: a label for failure output, the values for ANPASS.DAT, and the expected
// second feedback line, which is the range prefix with the single name at fault.
struct AbsurdCase {
    const char* what;
    std::initializer_list<std::pair<const char*, const char*>> values;
    const char* err3;
};

// A value no lens can have stops the run before the numerics, for rotationally
// symmetric and toric lenses alike (toric lenses have no feasibility stage).
TEST(Run, AbsurdValuesEndWithoutContour)
{
    // Each case has exactly one value out of range, for example spt 40 above 1, ovdi -2 below 0,
    // or rb 1e308 far above 130. The toric cases show the value check catches these although toric
    // lenses skip the feasibility stage.
    const std::initializer_list<AbsurdCase> cases = {
        {"radius", {{"r0", "8.650"}, {"bev", "0"}, {"dg", "9.700"}, {"r1fl", "-9"}, {"d0", "7"}},
         "Bereichs-Err: r1fl, "},
        {"bevel radius", {{"r0", "8.650"}, {"bev", "1"}, {"rb", "1e308"}, {"bb", "0.5"}, {"vb", "0.15"}, {"dg", "9.700"}},
         "Bereichs-Err: rb, "},
        {"bevel width", {{"r0", "8.650"}, {"bev", "1"}, {"rb", "11"}, {"bb", "0.5"}, {"vb", "-0.15"}, {"dg", "9.700"}},
         "Bereichs-Err: vb, "},
        {"bevel share", {{"spt", "40"}, {"r0", "8.650"}, {"bev", "1"}, {"rb", "11"}, {"bb", "0.5"}, {"vb", "0.15"}, {"dg", "9.700"}},
         "Bereichs-Err: spt, "},
        {"zone diameter", {{"r0", "8.650"}, {"bev", "0"}, {"dg", "9.700"}, {"r1fl", "9"}, {"d0", "2e9"}},
         "Bereichs-Err: d0, "},
        {"toric radius", {{"eps1", "0.4"}, {"phi1", "14"}, {"phi2", "30"}, {"r0st", "-7.6"}, {"r0fl", "7.9"}, {"bev", "0"}, {"dg", "9.6"}},
         "Bereichs-Err: r0st, "},
        {"toric diameter", {{"eps1", "-0.3"}, {"phi1", "14"}, {"phi2", "30"}, {"r0st", "6.85"}, {"r0fl", "7.3"}, {"bev", "0"}, {"dg", "4.2e7"}},
         "Bereichs-Err: dg, "},
        {"toric zone shift", {{"r0st", "7.6"}, {"r0fl", "7.9"}, {"r1fl", "8.4"}, {"r1st", "8.1"}, {"d0", "7.8"}, {"ovdi", "-2"}, {"bev", "0"}, {"dg", "9.6"}},
         "Bereichs-Err: ovdi, "},
    };
    for (const AbsurdCase& c : cases) {
        Folders f;
        WriteBytes(f.work / "ANPASS.DAT", Anpass(c.values));
        RunCalculator(f.Options());
        EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), std::string("-3\r\n") + c.err3 + "\r\n") << c.what;
        EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.OK")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(f.work / "LINSKONT.KON")) << c.what;
        const std::vector<std::string> log = LogTexts(f.program / "CLCALCULATE.LOG");
        // Checked by the absence of any BUG2 0 entry.
        EXPECT_EQ(std::count(log.begin(), log.end(), "BUG2 0"), 0) << c.what;   // no numerics ran
        EXPECT_EQ(log.back(), "DATA CLOSURE OK!") << c.what;
    }
}

// A quadrant lens with both base radii and zone-2 radii but no first
// peripheral curve (r2st is not asked for): 100 meridians of 49 samples.
TEST(Run, QuadrantLensByRadiiWithSecondZone)
{
    Folders f;
    WriteBytes(f.work / "ANPASS.DAT",
               Anpass({{"eps1", "0.400"}, {"eps2", "0.300"}, {"eps3", "0.500"}, {"eps4", "0.200"}, {"phi1", "10"},
                       {"phi2", "30"}, {"phi4", "90"}, {"r0st", "7.760"}, {"r0fl", "7.800"}, {"r2fl", "9.000"},
                       {"r21", "9.100"}, {"r22", "9.200"}, {"r23", "9.300"}, {"d0", "7.000"}, {"d1", "8.600"},
                       {"bev", "0"}, {"dg", "9.600"}}));
    RunCalculator(f.Options());
    // A quadrant lens logs as toric, TORI -1. Its contour has 100 meridians, 4900 values.
    EXPECT_EQ(LogTexts(f.program / "CLCALCULATE.LOG"),
              WithHead({"DATA READ OK!", "PASDATA READ OK!", "TORI -1", "BUG2 0", "SURFACE OK!", "CLOSURE OK!",
                        "BUG3 0", "CONTOUR SAVE OK!", "DATA CLOSURE OK!"}));
    std::vector<double> sags;
    ASSERT_TRUE(ReadContour(f.work / "LINSKONT.KON", sags).Ok);
    EXPECT_EQ(sags.size(), 100u * 49u);
    EXPECT_EQ(ReadBytes(f.work / "Kontfeedback.TXT"), "0\r\n?\r\n");
}

}  // namespace
}  // namespace kepo::contour
