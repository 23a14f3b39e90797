// Cost of the page refresh of every family page (the display rules alone, and
// with the result applied to the real main window offscreen) and of the whole
// proposal. One refresh must stay well under a 16 ms frame.
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "workspace/fitting_session.h"
#include "workspace/ui/main_window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace kepo;

// The toric demo cornea of the host simulator (toricity index 47.2).
void ToricCornea(TFittingState& s, TMultiCurveDesign& d)
{
    s.ra = {7.90, 7.42, 8.18, 7.66, 8.20, 7.70, 11.6, -1.0, 178.0, 47.2, -1.0, 0.40, 0.47, 0.42, 0.45};
    d.axis = s.ra[8];
    s.normlage = FlatMeridianHorizontal(d);
}

constexpr int kFamilies[] = {kFamilyVanto, kFamilyTelk, kFamilyZu, kFamilyKeratoconus,
                             kFamilyPorlen, kFamilyNoxFlat, kFamilySoft, kFamilySollanta};

void BM_RefreshPage(benchmark::State& state)
{
    RecordingPrompter prompter;
    prompter.setDefaultAnswer(true);
    LogFile log;
    TFittingSession session(prompter, log);
    ToricCornea(session.State(), session.Design());
    session.ButtonhartClick(false);
    const int family = int(state.range(0));
    session.NavFamilyClick(NavTagOfFamily(family));
    for (auto _ : state) benchmark::DoNotOptimize(session.RefreshPage(family));
    state.SetLabel("family " + std::to_string(family));
}
BENCHMARK(BM_RefreshPage)->DenseRange(0, 6)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_ProposeLens(benchmark::State& state)
{
    RecordingPrompter prompter;
    LogFile log;
    TFittingSession session(prompter, log);
    ToricCornea(session.State(), session.Design());
    session.State().grfrei = true;
    for (auto _ : state) session.ProposeLens();   // proposal, family choice, refresh
}
BENCHMARK(BM_ProposeLens)->Unit(benchmark::kMicrosecond);

// Refresh and apply to the window: what a spin-button click costs on screen.
void BM_RefreshPageOnWindow(benchmark::State& state)
{
    RecordingPrompter prompter;
    prompter.setDefaultAnswer(true);
    SetPrompter(&prompter);
    TShellOptions options;
    options.screenWidth = 1920;
    TFormLT form(options);
    form.resize(1329, 628);
    form.show();
    ToricCornea(form.State(), form.Design());
    form.Session().ButtonhartClick(false);
    const int family = int(state.range(0));
    form.OutlookBarPages0ButtonsClick(NavTagOfFamily(family));
    QApplication::processEvents();
    for (auto _ : state) {
        form.ApplyView(form.Session().RefreshPage(family));
        QApplication::processEvents();   // layout and paint of the changed controls
    }
    state.SetLabel("family " + std::to_string(family));
    form.close();
    SetPrompter(nullptr);
}
BENCHMARK(BM_RefreshPageOnWindow)->DenseRange(0, 6)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyVisualStyle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
