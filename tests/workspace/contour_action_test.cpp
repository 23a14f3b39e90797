// "<< FLUO >>" and "eps-Wert" on the fitting session with the real
// calculator: program folder and working folder apart, as a host may set
// them up.
#include "workspace/contour_action.h"

#include "platform/log.h"
#include "platform/prompter.h"
#include "workspace/fitting_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kepo {
namespace {

// A file that cannot be opened reads as "<missing>". A comparison then fails with a visible text
// instead of matching empty content.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The calculator is copied into app and all outputs are expected in work. This lets each test
// check which folder a file lands in.
class ContourAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies the built calculator into the temporary program folder. Removing that copy is how
        // MissingCalculatorIsReported simulates its absence.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_BIN_DIR "/curvato"), app.filePath("curvato")));
        // Gives the owner execute rights on the copy so that it can be started from there.
        QFile::setPermissions(app.filePath("curvato"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        // Loads the definitions the link needs before any run; without them the set-up stops.
        ASSERT_TRUE(link.sysdatholen(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF")));
        log.SetFileName(work.filePath("KEPO.LOG"));
        TSessionSettings settings;
        // Only the working folder goes to the session. The program folder reaches the action
        // through options.applicationDir, set below.
        settings.workingDir = work.path();
        session = std::make_unique<TFittingSession>(prompter, log, settings);
        // A spherical VANTO lens the calculator computes.
        TFittingState& st = session->State();
        st.seite = kFamilyVanto;
        st.ra[0] = 7.8;
        st.ra[1] = 7.7;
        st.m.r0 = 7.8;
        st.m.eps = 0.4;
        st.m.asw = 4;
        st.m.dg = 9.6;
        // The calculator is looked up in this folder, separate from the working folder.
        options.applicationDir = app.path();
    }
    QString Work(const char* name) const { return work.filePath(name); }

    QTemporaryDir app;
    QTemporaryDir work;
    RecordingPrompter prompter;
    LogFile log;
    ContourLink link;
    std::unique_ptr<TFittingSession> session;
    TContourActionOptions options;
};

TEST_F(ContourAction, FluoHandsTheLensBackAndCloses)
{
    const TContourActionResult r = RunContourAction(*session, link, options);
    ASSERT_EQ(r.run.stage, ContourRunResult::Stage::Completed) << r.run.error.toStdString();
    EXPECT_EQ(r.run.feedback.code, 0);
    EXPECT_TRUE(prompter.entries().isEmpty()) << prompter.texts().join("|").toStdString();
    EXPECT_TRUE(r.fittingStringWritten);
    EXPECT_TRUE(r.closeWindow);
    EXPECT_FALSE(r.pValue.has_value());
    EXPECT_TRUE(session->State().konturok);
    // Output files are read from the working folder, so their presence also proves where they were
    // written.
    EXPECT_TRUE(ReadFile(Work("LDATEN.TXT")).startsWith("h#a#"));
    EXPECT_EQ(ReadFile(Work("LINSKONT.OK")), "OK\r\n");
    EXPECT_TRUE(ReadFile(Work("ANPASS.DAT")).startsWith("VANTO\r\nAS 4\r\n"));
    const QByteArray logText = ReadFile(Work("KEPO.LOG"));
    // The run logs the same three SYSTEM lines as the assembly, here with VANTO as 0 and both
    // indic values 0.
    EXPECT_TRUE(logText.contains("SEITE: 0") && logText.contains("INDIC-1: 0") && logText.contains("INDIC-2: 0"));
    // Nothing of the hand-over is written into the program folder.
    EXPECT_FALSE(QFile::exists(app.filePath("ANPASS.DAT")));
}

TEST_F(ContourAction, EpsButtonShowsThePValueAndStaysOpen)
{
    TFittingState& st = session->State();
    st.seite = kFamilyKeratoconus;
    // Switching to KC 30 makes the result carry a p-value, which comes out as "?" in this run.
    st.indic[1] = 1;   // KC 30
    options.fromEpsButton = true;
    const TContourActionResult r = RunContourAction(*session, link, options);
    ASSERT_EQ(r.run.stage, ContourRunResult::Stage::Completed);
    EXPECT_FALSE(r.closeWindow);
    ASSERT_TRUE(r.pValue.has_value());
    EXPECT_EQ(*r.pValue, "?");
}

TEST_F(ContourAction, CalculatorFailureIsShownAndTheWindowStays)
{
    // A zero radius makes the calculator return a negative feedback code, which the error prompt
    // then repeats.
    session->State().m.r0 = 0.0;   // no usable radius: the calculator reports a failure
    // Removed first, so that the check at the end proves no new file was written.
    QFile::remove(Work("LDATEN.TXT"));
    const TContourActionResult r = RunContourAction(*session, link, options);
    ASSERT_EQ(r.run.stage, ContourRunResult::Stage::Completed);
    EXPECT_LT(r.run.feedback.code, 0);
    EXPECT_FALSE(r.closeWindow);
    EXPECT_FALSE(r.fittingStringWritten);
    EXPECT_FALSE(session->State().konturok);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.contains(QString::number(r.run.feedback.code)));
    EXPECT_FALSE(QFile::exists(Work("LDATEN.TXT")));
    EXPECT_FALSE(QFile::exists(Work("LINSKONT.OK")));
}

TEST_F(ContourAction, MissingCalculatorIsReported)
{
    // Without the executable the run never starts. The prompt names the full path and the log gets
    // an ERROR line.
    QFile::remove(app.filePath("curvato"));
    const TContourActionResult r = RunContourAction(*session, link, options);
    EXPECT_EQ(r.run.stage, ContourRunResult::Stage::NotStarted);
    EXPECT_FALSE(r.closeWindow);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_TRUE(prompter.entries()[0].text.contains(app.filePath("curvato")));
    EXPECT_TRUE(ReadFile(Work("KEPO.LOG")).contains("ERROR: "));
}

TEST_F(ContourAction, SoftLensPageWritesOnlyTheData)
{
    // The soft page only writes ANPASS.DAT; the calculator is not run, so neither feedback nor
    // lens data appear.
    session->State().seite = kFamilySoft;
    const TContourActionResult r = RunContourAction(*session, link, options);
    EXPECT_EQ(r.run.stage, ContourRunResult::Stage::SoftLensPage);
    EXPECT_FALSE(r.closeWindow);
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_TRUE(QFile::exists(Work("ANPASS.DAT")));
    EXPECT_FALSE(QFile::exists(Work("Kontfeedback.TXT")));
    EXPECT_FALSE(QFile::exists(Work("LDATEN.TXT")));
}

}  // namespace
}  // namespace kepo
