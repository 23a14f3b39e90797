// A fitting session without a window: recording prompter, log in memory,
// keratometry from a demo cornea of the host simulator or set by hand.
#pragma once

#include "platform/log.h"
#include "platform/prompter.h"
#include "workspace/fitting_session.h"
#include "workspace/handover.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kepo {

class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() : session(prompter, log, Settings()) {}

    static TSessionSettings Settings()
    {
        TSessionSettings s;
        s.decimalSeparator = QLatin1Char(',');
        return s;
    }

    TFittingState& S() { return session.State(); }
    TMultiCurveDesign& D() { return session.Design(); }

    // Imports a demo cornea ("spherical", "toric", ...) as the hand-over;
    // anpstr replaces its stored fitting string when given.
    void LoadCornea(const QString& name, const QByteArray& anpstr = QByteArray())
    {
        ASSERT_TRUE(dir.isValid());
        QFile in(QStringLiteral(KEPO_TEST_SOURCE_DIR "/tools/host/corneas/") + name + ".DAT");
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << name.toStdString();
        QList<QByteArray> lines = in.readAll().split('\n');
        if (!anpstr.isEmpty()) {
            ASSERT_GT(lines.size(), 23);
            lines[22] = anpstr + (lines[22].endsWith('\r') ? "\r" : "");
        }
        QFile out(QDir(dir.path()).filePath("KERARAD.DAT"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        out.close();
        HandOverEnv env;
        env.workingDir = dir.path();
        env.prompter = &prompter;
        env.log = &log;
        env.decimalSeparator = QLatin1Char(',');
        session.Settings().workingDir = dir.path();
        ASSERT_NE(RunHandOverShowStep(S(), D(), env), HandOverOutcome::Unreadable);
    }

    // A cornea by hand: central radii, peripheral radii, eccentricities,
    // toricity index, axis, iris.
    void SetCornea(double r1, double r2, double ecc, double toricity = -2.0, double axis = 0.0,
                   double iris = 11.6)
    {
        TRadSatz& ra = S().ra;
        ResetRadSatz(ra);
        ra[0] = r1;
        ra[1] = r2;
        ra[2] = ra[4] = r1 + 0.3;
        ra[3] = ra[5] = r2 + 0.3;
        ra[6] = iris;
        ra[8] = NormaliseAxis(axis);
        ra[9] = toricity;
        for (int k = 11; k <= 14; ++k) ra[k] = ecc;
        D().axis = ra[8];
        S().normlage = FlatMeridianHorizontal(D());
    }

    // The fitter chose "Formstabile Linse" on the lens-kind page.
    void ChooseRigid() { session.ButtonhartClick(false); }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    LogFile log;
    TFittingSession session;
};

}  // namespace kepo
