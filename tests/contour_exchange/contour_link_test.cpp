/*
 * Tests the host side of the contour calculation. ContourLink loads the field definition, holds
 * named values, and writes ANPASS.DAT and the LINSKONT.OK flag. RunContour writes the data,
 * removes files left by an earlier run, starts the calculator "curvato" from the application
 * folder and reads its feedback. ContourRunFailed, FeedbackReportsError and DescribeContourRun
 * turn a result into a message key and text. A link must have its definition loaded through
 * sysdatholen before values are set, and several tests make a temporary folder the process's
 * current folder through WorkingFolder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include <algorithm>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "contour_exchange/exchange_files.h"
#include "temp_folder.h"
#include "test_paths.h"
#include "platform/process.h"
#include "workspace/contour_link.h"

namespace kepo {
namespace {

using contour::test::ReadBytes;
using contour::test::TempFolder;
using contour::test::WriteBytes;

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

using contour::test::SourceDir;

// Runs a test body with a temporary folder as working folder.
class WorkingFolder {
public:
    // The old folder is saved in the initialiser list before the switch and restored in the
    // destructor body, which runs before m_dir is destroyed.
    WorkingFolder() : m_old(QDir::currentPath()) { QDir::setCurrent(Q(m_dir.Path())); }
    ~WorkingFolder() { QDir::setCurrent(m_old); }
    const TempFolder& Dir() const { return m_dir; }

private:
    TempFolder m_dir;
    QString m_old;
};

// Loads the definition shipped in the source tree. A failed load only fails the test through
// EXPECT; the link is returned anyway.
ContourLink LoadedLink()
{
    ContourLink link;
    QString error;
    EXPECT_TRUE(link.sysdatholen(Q(SourceDir() / "resources" / "SYSDATOK.DEF"), &error)) << error.toStdString();
    return link;
}

TEST(ContourLink, LoadsTheShippedDefinition)
{
    const ContourLink link = LoadedLink();
    // The shipped definition has 46 rows. A fresh link has no values, so getValue reports
    // kContourNoValue and sets the value to "?".
    EXPECT_EQ(link.table().RowCount(), 46);
    EXPECT_TRUE(link.vocabularyProblem().isEmpty());
    QString value = "x";
    EXPECT_EQ(link.getValue("r0", value), kContourNoValue);
    EXPECT_EQ(value, "?");
}

TEST(ContourLink, MissingDefinitionIsReportedAndChangesNothing)
{
    WorkingFolder wd;
    ContourLink link = LoadedLink();
    link.setValue("r0", "7.800");
    QString error;
    // The relative name is resolved in the empty temporary folder, so the load fails, the error
    // names the file, and values set before are kept.
    EXPECT_FALSE(link.sysdatholen("SYSDATOK.DEF", &error));
    EXPECT_TRUE(error.contains("SYSDATOK.DEF"));
    EXPECT_EQ(link.value("r0"), "7.800");
}

TEST(ContourLink, GetAndSetByName)
{
    ContourLink link = LoadedLink();
    QString value;
    EXPECT_EQ(link.setValue("uTyp", "VANTO"), kContourFound);
    EXPECT_EQ(link.getValue("uTyp", value), kContourFound);
    EXPECT_EQ(value, "VANTO");
    // An unknown name gives kContourNoSuchName on both set and get, and get sets the value to "?".
    // After reset, a known name reports no value.
    EXPECT_EQ(link.setValue("nix", "1"), kContourNoSuchName);
    EXPECT_EQ(link.getValue("nix", value), kContourNoSuchName);
    EXPECT_EQ(value, "?");
    link.reset();
    EXPECT_EQ(link.getValue("uTyp", value), kContourNoValue);
}

TEST(ContourLink, NumbersUsePointInAGermanLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both locales use a comma as decimal separator here, yet setNumber must write three decimals
    // with a point. Both locales are restored before the checks.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    ContourLink link = LoadedLink();
    link.setNumber("r0", 7.85);
    link.setNumber("eps", -0.3);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
    EXPECT_EQ(link.value("r0"), "7.850");
    EXPECT_EQ(link.value("eps"), "-0.300");
}

TEST(ContourLink, WritesAnpassAndTheCancelFlag)
{
    WorkingFolder wd;
    ContourLink link = LoadedLink();
    link.setNumber("r0", 7.8);
    ASSERT_TRUE(link.datenspeichern());
    const std::string bytes = ReadBytes(wd.Dir() / "ANPASS.DAT");
    // ANPASS.DAT has 45 CR LF lines, and the r0 line lies between unset lines written as "?".
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 45);
    EXPECT_NE(bytes.find("?\r\n7.800\r\n?\r\n"), std::string::npos);
    // konturabbr writes CANCEL into the flag, and kontursave with a contour then replaces it with
    // OK.
    ASSERT_TRUE(link.konturabbr());
    EXPECT_EQ(ReadBytes(wd.Dir() / "LINSKONT.OK"), "CANCEL\r\n");
    ASSERT_TRUE(link.kontursave({0.0, 0.1}));
    EXPECT_EQ(ReadBytes(wd.Dir() / "LINSKONT.OK"), "OK\r\n");
}

TEST(ContourLink, FeedbackLines)
{
    TempFolder dir;
    ContourFeedback feedback;
    QString error;
    // With no file, the read fails with an error text. A valid file gives the code from the first
    // line and err3 from the second, trailing space kept. A first line that is not a number makes
    // the read fail.
    EXPECT_FALSE(ReadContourFeedback(Q(dir.Path()), feedback, &error));
    EXPECT_FALSE(error.isEmpty());
    WriteBytes(dir / "Kontfeedback.TXT", "-3\r\nBereichs-Err: dg, \r\n");  // the calculator's spelling
    ASSERT_TRUE(ReadContourFeedback(Q(dir.Path()), feedback, &error));
    EXPECT_EQ(feedback.code, -3);
    EXPECT_EQ(feedback.err3, "Bereichs-Err: dg, ");
    WriteBytes(dir / "Kontfeedback.TXT", "abc\r\n?\r\n");
    EXPECT_FALSE(ReadContourFeedback(Q(dir.Path()), feedback, &error));
}

TEST(ContourLink, PValueText)
{
    // One leading p is removed, so "pp" keeps one; other text and the empty string come back
    // unchanged.
    EXPECT_EQ(PValueText("p0.45"), "0.45");
    EXPECT_EQ(PValueText("?"), "?");
    EXPECT_EQ(PValueText("pp"), "p");
    EXPECT_EQ(PValueText(""), "");
}

// The application folder holds a copy of the calculator; the working folder
// is the application folder, as the host sets it up.
class ContourRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own copy of the built calculator in the application folder, which
        // WorkingFolder has made the current folder.
        std::filesystem::copy_file(contour::test::BinDir() / "curvato", m_wd.Dir() / "curvato");
        m_link = LoadedLink();
    }
    QString AppDir() const { return Q(m_wd.Dir().Path()); }

    WorkingFolder m_wd;
    ContourLink m_link;
};

TEST_F(ContourRun, SphericalLensCompletes)
{
    m_link.setNumber("r0", 7.8);
    m_link.setValue("bev", "0");
    m_link.setNumber("dg", 9.6);
    m_link.setValue("err3", "old");
    // false asks for a real run; true is the soft-lens page.
    const ContourRunResult result = RunContour(m_link, AppDir(), false);
    ASSERT_EQ(result.stage, ContourRunResult::Stage::Completed) << result.error.toStdString();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.feedback.code, 0);
    EXPECT_EQ(result.feedback.err3, "?");
    EXPECT_EQ(m_link.value("err3"), "?");  // nothing writes err3 back into the table
    EXPECT_EQ(ReadBytes(m_wd.Dir() / "LINSKONT.OK"), "OK\r\n");
    EXPECT_TRUE(std::filesystem::exists(m_wd.Dir() / "CLCALCULATE.LOG"));
}

TEST_F(ContourRun, ReadFailureIsReportedThroughTheFeedback)
{
    // With no values set, the calculator still runs to the end. The stage is therefore Completed,
    // and the failure comes back as code -5 in the feedback.
    const ContourRunResult result = RunContour(m_link, AppDir(), false);
    ASSERT_EQ(result.stage, ContourRunResult::Stage::Completed);
    EXPECT_EQ(result.feedback.code, -5);
    EXPECT_EQ(result.feedback.err3, "FELD-LESE-ERR: r0, bev, dg, ");
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "LINSKONT.OK"));
}

TEST_F(ContourRun, SoftLensPageOnlyWritesTheData)
{
    // Only ANPASS.DAT is written; the calculator is not started, so there is neither feedback nor
    // log.
    const ContourRunResult result = RunContour(m_link, AppDir(), true);
    EXPECT_EQ(result.stage, ContourRunResult::Stage::SoftLensPage);
    EXPECT_TRUE(std::filesystem::exists(m_wd.Dir() / "ANPASS.DAT"));
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "Kontfeedback.TXT"));
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "CLCALCULATE.LOG"));
}

TEST_F(ContourRun, MissingCalculatorIsNotStarted)
{
    std::filesystem::remove(m_wd.Dir() / "curvato");
    const ContourRunResult result = RunContour(m_link, AppDir(), false);
    EXPECT_EQ(result.stage, ContourRunResult::Stage::NotStarted);
    EXPECT_EQ(result.exitCode, kRunFileNotFound);
}

// A lens the calculator computes: spherical, no bevel.
void SetSphericalLens(ContourLink& link)
{
    link.setNumber("r0", 7.8);
    link.setValue("bev", "0");
    link.setNumber("dg", 9.6);
}

TEST_F(ContourRun, StaleFeedbackOfAnotherSpellingIsNeverRead)
{
    // An earlier successful run left the lower-case spelling; this run fails.
    WriteBytes(m_wd.Dir() / "Kontfeedback.txt", "0\r\n?\r\n");
    WriteBytes(m_wd.Dir() / "LINSKONT.OK", "OK\r\n");
    // The old lower-case feedback and the OK flag are removed before the calculator starts. So the
    // -5 read is this run's own, and the failed run leaves no OK behind.
    const ContourRunResult result = RunContour(m_link, AppDir(), false);
    ASSERT_EQ(result.stage, ContourRunResult::Stage::Completed) << result.error.toStdString();
    EXPECT_EQ(result.feedback.code, -5);
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "Kontfeedback.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "LINSKONT.OK"));
    EXPECT_TRUE(FeedbackReportsError(result.feedback));
}

TEST_F(ContourRun, CalculatorWritesAndTheApplicationReadsTheWorkingFolder)
{
    TempFolder work;
    WriteBytes(m_wd.Dir() / "Kontfeedback.TXT", "-5\r\nstale\r\n");   // in the program folder
    SetSphericalLens(m_link);
    ContourRunOptions options;
    // With workingDir set, the data, flag, contour and feedback all live in that folder, and the
    // stale -5 left in the application folder is not read.
    options.workingDir = Q(work.Path());
    const ContourRunResult result = RunContour(m_link, AppDir(), options);
    ASSERT_EQ(result.stage, ContourRunResult::Stage::Completed) << result.error.toStdString();
    EXPECT_EQ(result.feedback.code, 0);
    EXPECT_FALSE(FeedbackReportsError(result.feedback));
    EXPECT_TRUE(result.contourSaved);
    EXPECT_TRUE(std::filesystem::exists(work / "ANPASS.DAT"));
    EXPECT_EQ(ReadBytes(work / "LINSKONT.OK"), "OK\r\n");
    EXPECT_TRUE(std::filesystem::exists(work / "LINSKONT.KON"));
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "ANPASS.DAT"));
}

TEST_F(ContourRun, UnwritableContourLeavesNoOkOfAnEarlierRun)
{
    WriteBytes(m_wd.Dir() / "LINSKONT.OK", "OK\r\n");
    std::filesystem::create_directory(m_wd.Dir() / "LINSKONT.KON");   // cannot be replaced by a file
    SetSphericalLens(m_link);
    // The calculator cannot write the contour, so contourSaved is false and the run counts as
    // failed although it completed. The earlier OK is gone.
    const ContourRunResult result = RunContour(m_link, AppDir(), false);
    ASSERT_EQ(result.stage, ContourRunResult::Stage::Completed);
    EXPECT_FALSE(std::filesystem::exists(m_wd.Dir() / "LINSKONT.OK"));
    EXPECT_FALSE(result.contourSaved);
    EXPECT_TRUE(ContourRunFailed(result));
}

TEST_F(ContourRun, CalculatorThatDoesNotEndIsEndedAndReported)
{
    std::filesystem::remove(m_wd.Dir() / "curvato");
    // The calculator here is a shell script that sleeps for 30 seconds, far beyond the 300 ms
    // timeout, so RunContour must end it and report TimedOut.
    WriteBytes(m_wd.Dir() / "curvato", "#!/bin/sh\nexec sleep 30\n");
    std::filesystem::permissions(m_wd.Dir() / "curvato", std::filesystem::perms::owner_all);
    ContourRunOptions options;
    options.timeoutMs = 300;
    const ContourRunResult result = RunContour(m_link, AppDir(), options);
    EXPECT_EQ(result.stage, ContourRunResult::Stage::TimedOut);
    const ContourRunMessage message = DescribeContourRun(result, CalculatorPath(AppDir()));
    EXPECT_EQ(message.key, kErrContourTimeoutKey);
    EXPECT_TRUE(message.error);
    EXPECT_TRUE(message.text.contains("60")) << message.text.toStdString();
}

TEST_F(ContourRun, CalculatorThatCannotStartIsNamedInTheMessage)
{
    std::filesystem::remove(m_wd.Dir() / "curvato");
    const ContourRunResult result = RunContour(m_link, AppDir(), false);
    // The not-started message names the full calculator path.
    const ContourRunMessage message = DescribeContourRun(result, CalculatorPath(AppDir()));
    EXPECT_EQ(message.key, kErrContourNotStartedKey);
    EXPECT_TRUE(message.text.contains(CalculatorPath(AppDir()))) << message.text.toStdString();
}

TEST(ContourFeedbackRules, WhatCountsAsAnError)
{
    struct Case {
        int code;
        const char* err3;
        bool pValueWanted;
        bool error;
        const char* key;
    } cases[] = {
        {0, "?", false, false, ""},
        {0, "  ", false, false, ""},
        {-5, "FELD-LESE-ERR: r0, ", false, true, "_ERR_ContourFailed"},
        {-3, "?", false, true, "_ERR_ContourFailed"},
        {0, " Achtung am Rand der ROZ: rs =  7.90", false, true, "_TEXT_ContourNote"},
        {0, "p0.45", true, false, ""},
        {0, "p0.45", false, true, "_TEXT_ContourNote"},
        {-2, "p0.45", true, true, "_ERR_ContourFailed"},
    };
    // A run without "OK" gave no contour, whatever the feedback says.
    ContourRunResult unsaved;
    // contourSaved is left as constructed. Even with code 0 and "?", the run counts as failed,
    // with the not-saved key.
    unsaved.stage = ContourRunResult::Stage::Completed;
    unsaved.feedback = {0, "?"};
    EXPECT_TRUE(ContourRunFailed(unsaved));
    EXPECT_EQ(DescribeContourRun(unsaved, "curvato").key, kErrContourNotSavedKey);
    for (const Case& c : cases) {
        ContourRunResult result;
        result.stage = ContourRunResult::Stage::Completed;
        // contourSaved follows the code, so failure depends on the code alone: negative means
        // failed. Code 0 with "?" or blanks is no error; other text gives the note key. A p text
        // is a note only when no p value is wanted. A negative code gives the failed key, and its
        // text contains the code.
        result.contourSaved = c.code >= 0;
        result.feedback = {c.code, QString::fromUtf8(c.err3)};
        EXPECT_EQ(ContourRunFailed(result), c.code < 0);
        EXPECT_EQ(FeedbackReportsError(result.feedback, c.pValueWanted), c.error) << c.code << " " << c.err3;
        const ContourRunMessage message = DescribeContourRun(result, "curvato", c.pValueWanted);
        EXPECT_EQ(message.key, QString::fromUtf8(c.key)) << c.code << " " << c.err3;
        if (c.code < 0) {
            EXPECT_TRUE(message.text.contains(QString::number(c.code)));
        }
    }
}

TEST(ContourFeedbackFile, FoundInAnySpellingAndRemovedWithTheFlag)
{
    TempFolder dir;
    // FindFeedbackFile finds the upper-case spelling too. RemovePreviousRunFiles removes that file
    // and LINSKONT.OK, and returns true when there is nothing left to remove.
    EXPECT_TRUE(FindFeedbackFile(Q(dir.Path())).isEmpty());
    WriteBytes(dir / "KONTFEEDBACK.TXT", "0\r\n?\r\n");
    WriteBytes(dir / "LINSKONT.OK", "OK\r\n");
    EXPECT_TRUE(FindFeedbackFile(Q(dir.Path())).endsWith("KONTFEEDBACK.TXT"));
    QString error;
    ASSERT_TRUE(RemovePreviousRunFiles(Q(dir.Path()), &error)) << error.toStdString();
    EXPECT_TRUE(FindFeedbackFile(Q(dir.Path())).isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir / "LINSKONT.OK"));
    EXPECT_TRUE(RemovePreviousRunFiles(Q(dir.Path()), &error));   // nothing there: fine
}

}  // namespace
}  // namespace kepo
