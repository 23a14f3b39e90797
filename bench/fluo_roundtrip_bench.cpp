// The "<< FLUO >>" round trip as the window runs it (assembly, ANPASS.DAT,
// removing the files of the last run, the curvato process, its feedback,
// LDATEN.TXT) beside a bare curvato process on the same ANPASS.DAT. The
// difference is what the application adds to the calculator's own time.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "workspace/contour_action.h"
#include "workspace/fitting_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

using namespace kepo;

// Program folder with curvato, working folder for the exchange files.
struct Setup {
    QTemporaryDir app;
    QTemporaryDir work;
    RecordingPrompter prompter;
    LogFile log;
    ContourLink link;
    std::unique_ptr<TFittingSession> session;

    explicit Setup(int lens)
    {
        QFile::copy(QStringLiteral(CURVATO_PATH), app.filePath("curvato"));
        QFile::setPermissions(app.filePath("curvato"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        if (!link.sysdatholen(QStringLiteral(KEPO_SOURCE_DIR "/resources/SYSDATOK.DEF")))
            std::abort();
        log.SetFileName(work.filePath("KEPO.LOG"));
        TSessionSettings settings;
        settings.workingDir = work.path();
        session = std::make_unique<TFittingSession>(prompter, log, settings);
        TFittingState& st = session->State();
        st.ra[0] = 7.8;
        st.ra[1] = 7.7;
        st.m.r0 = 7.8;
        st.m.eps = 0.4;
        st.m.asw = 4;
        st.m.dg = 9.6;
        st.m.d0 = 7.8;
        st.m.r1 = 8.3;
        st.m.r2 = 8.9;
        st.m.r3 = 9.8;
        st.m.d1 = 8.6;
        st.m.d2 = 9.2;
        st.seite = lens == 0 ? kFamilyVanto : kFamilyZu;
        st.indic[1] = 6;   // ZU 4 Indiv.
    }
    void dropLogs()
    {
        QFile::remove(app.filePath("CLCALCULATE.LOG"));
        QFile::remove(work.filePath("CLCALCULATE.LOG"));
    }
};

const char* const kLabels[] = {"VANTO spherical", "ZU 4 Indiv."};

void BM_FluoRoundTrip(benchmark::State& state)
{
    Setup s(int(state.range(0)));
    TContourActionOptions options;
    options.applicationDir = s.app.path();
    for (auto _ : state) {
        const TContourActionResult r = RunContourAction(*s.session, s.link, options);
        if (!r.closeWindow) {
            state.SkipWithError("the round trip did not complete");
            break;
        }
        state.PauseTiming();
        s.dropLogs();
        s.session->State().konturok = false;
        state.ResumeTiming();
    }
    state.SetLabel(kLabels[state.range(0)]);
}

void BM_BareCurvato(benchmark::State& state)
{
    Setup s(int(state.range(0)));
    TContourActionOptions options;
    options.applicationDir = s.app.path();
    RunContourAction(*s.session, s.link, options);   // the same ANPASS.DAT
    const QString program = s.app.filePath("curvato");
    for (auto _ : state) {
        int code = 0;
        RunAndWait(program, code, s.work.path(), kRunNoTimeLimit);
        state.PauseTiming();
        s.dropLogs();
        state.ResumeTiming();
    }
    state.SetLabel(kLabels[state.range(0)]);
}

BENCHMARK(BM_FluoRoundTrip)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCurvato)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
