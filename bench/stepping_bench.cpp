// A spin-button click on the main window (offscreen): the stepping rule, the
// engine recompute it asks for, RefreshPage and applying the view to the
// controls, for the heaviest button of each family page, beside a bare
// RefreshPage of the same page. Goal: under 2 ms of UI-thread work a click.
#include "platform/prompter.h"
#include "workspace/fitting_session.h"
#include "workspace/stepping.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/main_window_widgets.h"

#include <QApplication>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kepo;

// The toric demo cornea of the host simulator.
void ToricCornea(TFittingState& s, TMultiCurveDesign& d)
{
    s.ra = {7.90, 7.42, 8.18, 7.66, 8.20, 7.70, 11.6, -1.0, 178.0, 47.2, -1.0, 0.40, 0.47, 0.42, 0.45};
    d.axis = s.ra[8];
    s.normlage = FlatMeridianHorizontal(d);
}

// The heaviest buttons of each family first (engine recompute, most fields);
// the first one on the sub-type page shown is clicked.
struct Candidates {
    int family;
    std::vector<const char*> spins;
};
const Candidates kHeaviest[] = {
    {kFamilyVanto, {"SpinButtrfl", "SpinButtdgtmac", "SpinButtdg"}},
    {kFamilyTelk, {"SpinButttelkrfl", "SpinButta3dgMac", "SpinButtona3r0"}},
    {kFamilyZu, {"SpinButtdgzuto", "SpinButtdgzutoMac", "SpinButtdgp1"}},
    {kFamilyKeratoconus, {"SpinButtkctorfl", "SpinButtr0kc"}},
    {kFamilyPorlen, {"SpinButtrstt", "SpinButtr0lt"}},
    {kFamilyNoxFlat, {"SpinButtokldpt"}},
    {kFamilySoft, {"SpinButtconfdm"}},
    {kFamilySollanta, {"SpinButtonER0"}},
};

// The main window after the proposal, on the page of a family.
struct Window {
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;

    explicit Window(int family)
    {
        prompter.setDefaultAnswer(true);
        SetPrompter(&prompter);
        TShellOptions options;
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->resize(1329, 628);
        form->show();
        ToricCornea(form->State(), form->Design());
        form->Session().ButtonhartClick(false);
        form->OutlookBarPages0ButtonsClick(NavTagOfFamily(family));
        QApplication::processEvents();
    }
    ~Window()
    {
        form->close();
        form.reset();
        SetPrompter(nullptr);
    }
    // The heaviest spin button on the page shown.
    TSpinButton* Spin(int family, std::string& name) const
    {
        const int inner = InnerPageOf(form->Session().Controls(), family);
        for (const Candidates& c : kHeaviest) {
            if (c.family != family) continue;
            for (const char* spin : c.spins)
                for (const TSpinInfo& i : SpinButtons())
                    if (i.name == spin && (i.innerPage < 0 || i.innerPage == inner)) {
                        name = spin;
                        return form->findChild<TSpinButton*>(spin);
                    }
        }
        return nullptr;
    }
};

// paint: the click with layout and paint of the changed controls, or the
// rule, engine, refresh and view application alone.
void SpinClick(benchmark::State& state, bool paint)
{
    const int family = int(state.range(0));
    Window w(family);
    std::string name;
    TSpinButton* spin = w.Spin(family, name);
    if (!spin) {
        state.SkipWithError("no spin button on the page");
        return;
    }
    bool up = true;
    for (auto _ : state) {
        (up ? spin->upButton() : spin->downButton())->click();   // the click as the fitter makes it
        if (paint) QApplication::processEvents();
        up = !up;
    }
    state.SetLabel(name);
}
void BM_SpinClick(benchmark::State& state) { SpinClick(state, true); }
void BM_SpinClickWithoutPaint(benchmark::State& state) { SpinClick(state, false); }
BENCHMARK(BM_SpinClick)->DenseRange(0, 6)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpinClickWithoutPaint)->DenseRange(0, 6)->Arg(8)->Unit(benchmark::kMicrosecond);

// The bare page refresh of the same page, logic only.
void BM_BareRefreshPage(benchmark::State& state)
{
    const int family = int(state.range(0));
    Window w(family);
    for (auto _ : state) benchmark::DoNotOptimize(w.form->Session().RefreshPage(family));
    state.SetLabel("family " + std::to_string(family));
}
BENCHMARK(BM_BareRefreshPage)->DenseRange(0, 6)->Arg(8)->Unit(benchmark::kMicrosecond);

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
