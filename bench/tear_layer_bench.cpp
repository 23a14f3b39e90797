// One fluorescein picture at 600 x 600 as the live panel draws it after a
// spin click: the kernel (cornea, contour in process, thickness map) and the
// render, apart and together, for a spherical and a toric quadrant lens.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "workspace/fluo_picture.h"
#include "workspace/fluo_preview.h"

namespace {

using namespace kepo;

TRadSatz ToricCornea()
{
    TRadSatz ra{};
    ResetRadSatz(ra);
    ra[0] = 7.90; ra[1] = 7.42;
    ra[2] = 8.18; ra[3] = 7.66; ra[4] = 8.20; ra[5] = 7.70;
    ra[8] = 178.0;
    return ra;
}

// 0: spherical VANTO-like lens (one meridian); 1: toric quadrant lens with
// four eccentricities (100 meridians).
contour::TParameterTable Lens(int kind)
{
    contour::TParameterTable t = contour::TParameterTable::FromVocabulary();
    t.SetText("bev", "1");
    t.SetNumber("rb", 11.25);
    t.SetNumber("bb", 0.3);
    t.SetNumber("vb", 0.3);
    t.SetNumber("spt", 0.333333);
    t.SetNumber("dg", 9.6);
    t.SetNumber("phi1", 14);
    t.SetNumber("phi2", 30);
    if (kind == 0) {
        t.SetNumber("r0", 7.80);
        t.SetNumber("eps", 0.5);
    } else {
        t.SetNumber("r0fl", 7.85);
        t.SetNumber("r0st", 7.50);
        t.SetNumber("eps1", 0.4);
        t.SetNumber("eps2", 0.3);
        t.SetNumber("eps3", 0.5);
        t.SetNumber("eps4", 0.3);
        t.SetNumber("phi4", 178.0);
    }
    return t;
}

tear::TTearLayer Kernel(const TRadSatz& ra, const contour::TParameterTable& table)
{
    tear::TCornea cornea;
    tear::TLens lens;
    tear::TTearLayer layer;
    if (tear::BuildCornea(ra, cornea) != tear::kTearOk || tear::LensFromTable(table, cornea.FlatAxis, lens) != tear::kTearOk ||
        tear::ComputeTearLayer(cornea, lens, layer) != tear::kTearOk)
        std::abort();
    return layer;
}

void BM_TearLayerKernel(benchmark::State& state)
{
    const TRadSatz ra = ToricCornea();
    const contour::TParameterTable table = Lens(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Kernel(ra, table));
}

void BM_FluoRender(benchmark::State& state)
{
    const tear::TTearLayer layer = Kernel(ToricCornea(), Lens(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderFluoPicture(layer, 600));
}

void BM_FluoPictureWhole(benchmark::State& state)
{
    const TRadSatz ra = ToricCornea();
    const contour::TParameterTable table = Lens(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderFluoPicture(Kernel(ra, table), 600));
}

// The main window's panel: picture 300 x 300 and profile 300 x 160 per refresh.
void BM_FluoPanel(benchmark::State& state)
{
    const TRadSatz ra = ToricCornea();
    const contour::TParameterTable table = Lens(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawFluo(ra, table, {300, QSize(300, 160), nullptr}));
}

BENCHMARK(BM_TearLayerKernel)->Arg(0)->Arg(1)->ArgName("quadrant")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluoRender)->Arg(0)->Arg(1)->ArgName("quadrant")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluoPictureWhole)->Arg(0)->Arg(1)->ArgName("quadrant")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluoPanel)->Arg(0)->Arg(1)->ArgName("quadrant")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);   // fonts for the legend
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
