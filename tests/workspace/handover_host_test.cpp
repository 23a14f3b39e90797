// The host simulator: the hand-over it writes is what the fitting application
// reads, its demo corneas are sound, and it reads the result files back.
#include "host/host_sim.h"
#include "workspace/handover.h"

#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace kepo {
namespace {

QString SourceDir()
{
    // A KEPO_SOURCE_DIR set in the environment takes precedence over the path compiled in, which
    // qEnvironmentVariable returns when the variable does not exist.
    return qEnvironmentVariable("KEPO_SOURCE_DIR", QStringLiteral(KEPO_TEST_SOURCE_DIR));
}

class HostSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        env.workingDir = dir.path();
        env.prompter = &prompter;
        // The comma separator is set while the host writes numbers with a point, so reading them
        // back as written shows that the import does not parse with this setting.
        env.decimalSeparator = QLatin1Char(',');
    }
    QTemporaryDir dir;
    RecordingPrompter prompter;
    HandOverEnv env;
};

TEST_F(HostSimTest, WrittenHandOverReadsBackIntoTheFitting)
{
    host::HandOverRequest request;
    request.r1 = 7.92;
    request.r2 = 7.41;
    request.peripheral = {8.2, 7.7, 8.25, 7.72};
    request.language = "ENG";
    request.iris = 11.65;
    request.image = 3;
    request.stage = "1-2";
    request.axis = 44.7;
    request.eye = "L";
    request.eccentricity = {0.45, 0.4, -0.2, 0.5};
    request.toricity = 47.25;
    request.stored = "w#8#1#8,60#14,20#8,00# B#0#";
    request.commission = QStringLiteral("Müller & Söhne Ä");
    request.birthDate = "14031972";
    request.fittingDate = "15122026";
    request.fittingTime = "101500";
    const QByteArray bytes = host::HandOverBytes(request);
    // One CR LF ends each line, so the request comes out as the full 27-line hand-over.
    EXPECT_EQ(bytes.count("\r\n"), 27);
    ASSERT_TRUE(host::WriteHandOver(dir.path(), bytes));

    TFittingState s;
    TMultiCurveDesign d;
    // The stored string begins with "w", which the show step takes as a stored soft fitting; this
    // is why weich is true below.
    EXPECT_EQ(RunHandOverShowStep(s, d, env), HandOverOutcome::StoredFitting);
    EXPECT_TRUE(prompter.entries().isEmpty());
    // The axis 44.7 comes back as 44.0 because the show step normalises it, as the axis table in
    // the import tests shows for the same input.
    const double ra[15] = {7.92, 7.41, 8.2, 7.7, 8.25, 7.72, 11.65, -1.0, 44.0, 47.25, -1.0,
                           0.45, 0.4, -0.2, 0.5};
    for (int i = 0; i < 15; ++i)
        EXPECT_DOUBLE_EQ(s.ra[std::size_t(i)], ra[i]) << "ra[" << i << "]";
    EXPECT_EQ(s.sprache, "ENG");
    EXPECT_EQ(s.bildnr, 3);
    // The stage "1-2" gives code 4, the same as in the stage-code table.
    EXPECT_EQ(s.m.kerazahl, 4);
    EXPECT_EQ(s.auge, "L");
    EXPECT_EQ(s.anpstr, request.stored.toStdString());
    EXPECT_TRUE(s.weich);
    // The lowercase ü and ö are spelled out, while the capital Ä is kept as it is, following the
    // commission conversion table.
    EXPECT_EQ(QString::fromStdString(s.kommi), QStringLiteral("Mueller & Soehne Ä"));
    EXPECT_EQ(s.gebdat, "14031972");
    EXPECT_EQ(s.anpdat, "15122026");
    EXPECT_EQ(s.anpzeit, "101500");
}

TEST_F(HostSimTest, HandOverNumbersUseAPoint)
{
    // The point is used whatever the locale; a whole number has no decimals, and 44.005 keeps all
    // three of its decimals.
    EXPECT_EQ(host::HandOverNumber(7.8), "7.8");
    EXPECT_EQ(host::HandOverNumber(-11), "-11");
    EXPECT_EQ(host::HandOverNumber(44.005), "44.005");
}

// Each demo cornea is a complete hand-over of its kind.
TEST_F(HostSimTest, DemoCorneas)
{
    // Each demo cornea is paired with a test of the shape that marks its kind, checked on the
    // state after the show step.
    const struct {
        const char* name;
        std::function<bool(const TFittingState&)> character;
    } cases[] = {
        {"spherical", [](const TFittingState& s) { return std::abs(s.ra[0] - s.ra[1]) < 0.1 && s.m.kerazahl == 0; }},
        // Flat meridian horizontal, clearly toric.
        {"toric", [](const TFittingState& s) { return s.ra[0] - s.ra[1] > 0.3 && s.normlage; }},
        // Periphery steeper than the centre, negative eccentricities.
        {"oblate", [](const TFittingState& s) { return s.ra[2] < s.ra[0] && s.ra[11] < 0 && s.ra[12] < 0; }},
        {"keratoconus", [](const TFittingState& s) { return s.kerastr == "2-3" && s.m.kerazahl == 6 && s.ra[1] < 6.5; }},
        {"orthok", [](const TFittingState& s) { return std::abs(s.ra[0] - s.ra[1]) < 0.1 && s.ra[11] > 0.4; }},
    };
    const QString folder = SourceDir() + "/tools/host/corneas";
    for (const auto& c : cases) {
        const QString path = host::FindCornea(QString::fromLatin1(c.name), {folder});
        ASSERT_FALSE(path.isEmpty()) << c.name;
        // The old file is removed first because QFile::copy does not overwrite a file that already
        // exists.
        QFile::remove(dir.filePath("KERARAD.DAT"));
        ASSERT_TRUE(QFile::copy(path, dir.filePath("KERARAD.DAT"))) << c.name;
        TFittingState s;
        TMultiCurveDesign d;
        // Clearing the prompter for each cornea ties any message to the case that caused it.
        prompter.clear();
        EXPECT_EQ(RunHandOverShowStep(s, d, env), HandOverOutcome::NewFitting) << c.name;
        EXPECT_TRUE(prompter.entries().isEmpty()) << c.name;
        EXPECT_TRUE(c.character(s)) << c.name;
        EXPECT_GT(s.bildnr, 0) << c.name;
        EXPECT_FALSE(s.kommi.empty()) << c.name;
        // The fitting date must be eight characters long, in the same form as "15122026" in the
        // requests.
        EXPECT_EQ(s.anpdat.size(), 8u) << c.name;
    }
}

TEST_F(HostSimTest, ReadsTheResultFiles)
{
    // The checked-in result folder holds one file of each kind, and its contour file holds 48
    // values.
    const host::HostResult r = host::ReadHostResult(SourceDir() + "/tests/data/handover/result");
    ASSERT_TRUE(r.fittingString.has_value());
    EXPECT_TRUE(r.fittingString->startsWith("h#a#9,6#"));
    EXPECT_TRUE(r.fittingString->endsWith("#10#"));
    EXPECT_EQ(r.okText, QStringLiteral("OK"));
    EXPECT_EQ(r.contourValues, 48);
    EXPECT_EQ(r.contourBadLines, 0);
    const QStringList lines = host::DescribeHostResult(r);
    // One line is made per result file, and each file name is padded so that the values line up.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "LINSKONT.OK:  OK");
    EXPECT_EQ(lines[2], "LINSKONT.KON: 48 contour values");
}

TEST_F(HostSimTest, ReportsMissingAndCancelledResults)
{
    // An empty folder leaves all three results unset, and each is then described as "(none)".
    host::HostResult r = host::ReadHostResult(dir.path());
    EXPECT_FALSE(r.fittingString.has_value());
    EXPECT_FALSE(r.okText.has_value());
    EXPECT_FALSE(r.contourValues.has_value());
    EXPECT_EQ(host::DescribeHostResult(r),
              (QStringList{"LDATEN.TXT:   (none)", "LINSKONT.OK:  (none)", "LINSKONT.KON: (none)"}));

    QFile ok(dir.filePath("LINSKONT.OK"));
    ASSERT_TRUE(ok.open(QIODevice::WriteOnly));
    ok.write("CANCEL\r\n");
    ok.close();
    QFile kon(dir.filePath("LINSKONT.KON"));
    ASSERT_TRUE(kon.open(QIODevice::WriteOnly));
    // The contour holds two numbers, an empty line and "?". It counts as 2 values and 1 bad line,
    // so an empty line is counted as neither.
    kon.write("  0.000000\r\n  0.000637\r\n\r\n  ?\r\n");
    kon.close();
    r = host::ReadHostResult(dir.path());
    EXPECT_EQ(r.okText, QStringLiteral("CANCEL"));
    EXPECT_EQ(r.contourValues, 2);
    EXPECT_EQ(r.contourBadLines, 1);
}

TEST_F(HostSimTest, FindsQorfitAndCorneas)
{
    // Nothing is found until a file with that name exists and has been made executable for its
    // owner.
    EXPECT_TRUE(host::FindQorfit(dir.path()).isEmpty());
    QFile program(dir.filePath("qorfit"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    EXPECT_EQ(host::FindQorfit(dir.path()), QDir(dir.path()).absoluteFilePath("qorfit"));

    const QString corneas = SourceDir() + "/tools/host/corneas";
    // A name is found with or without ".DAT", and the folders are searched in turn; the temporary
    // folder does not hold it, so the match comes from the demo folder.
    EXPECT_TRUE(host::FindCornea("toric", {dir.path(), corneas}).endsWith("toric.DAT"));
    EXPECT_TRUE(host::FindCornea("toric.DAT", {corneas}).endsWith("toric.DAT"));
    EXPECT_TRUE(host::FindCornea("nothing", {corneas}).isEmpty());
}

}  // namespace
}  // namespace kepo

namespace kepo::host {
namespace {

TEST(HostSimLines, StoredStringReplacesLine23OfACopiedFile)
{
    HandOverRequest request;
    const QByteArray bytes = HandOverBytes(request);
    const QByteArray replaced = ReplaceHandOverLine(bytes, 23, QStringLiteral("w#8#1#8,60#14,20#8,00#B#10#"));
    const QList<QByteArray> lines = replaced.split('\n');
    ASSERT_EQ(lines.size(), bytes.split('\n').size());
    EXPECT_EQ(lines[22], QByteArray("w#8#1#8,60#14,20#8,00#B#10#\r"));
    EXPECT_EQ(lines[21], bytes.split('\n')[21]);
    EXPECT_TRUE(replaced.endsWith("\r\n"));
    // A short file gets the missing lines.
    const QByteArray shortFile = ReplaceHandOverLine(QByteArray("7.8\r\n7.7\r\n"), 5, QStringLiteral("X"));
    EXPECT_EQ(shortFile, QByteArray("7.8\r\n7.7\r\n\r\n\r\nX\r\n"));
}

TEST(HostSimLines, WindowlessPlatformIsNoDisplay)
{
    // qgetenv returns a null array when the variable is not set; this is how the old state is told
    // apart, so that it can be unset again or restored afterwards.
    const QByteArray old = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_FALSE(DisplayAvailable());
    if (old.isNull()) qunsetenv("QT_QPA_PLATFORM");
    else qputenv("QT_QPA_PLATFORM", old);
}

}  // namespace
}  // namespace kepo::host
