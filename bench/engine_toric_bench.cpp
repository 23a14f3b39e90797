// Cost of one toric proposal and one noxFlat toric-periphery design.
#include <benchmark/benchmark.h>

#include "engine/reverse.h"
#include "engine/toric.h"
#include "workspace/model/fitting_data.h"

namespace {

// ResetRadSatz sets every entry first; only the listed entries are then overwritten, and all
// others keep their reset values.
kepo::TRadSatz WithTheRule()
{
    kepo::TRadSatz ra{};
    kepo::ResetRadSatz(ra);
    ra[0] = 7.90; ra[1] = 7.40;
    ra[2] = 8.10; ra[3] = 7.60; ra[4] = 8.15; ra[5] = 7.60;
    ra[6] = 11.8; ra[8] = 5.0;
    return ra;
}

void BM_ProposeToricLens(benchmark::State& state)
{
    const kepo::TRadSatz ra = WithTheRule();
    const int mode = static_cast<int>(state.range(0));
    // T and seite are created anew in each iteration, so every call starts from the same input and
    // none sees the previous call's result.
    for (auto _ : state) {
        kepo::TMultiCurveDesign T;
        T.dg = kepo::kDgFromIris;
        T.eps = 0.5;
        int seite = kepo::kNoFamily;
        kepo::ProposeToricLens(ra, T, mode, false, seite);
        benchmark::DoNotOptimize(T);
    }
}
// Each Arg is passed on unchanged as the mode of ProposeToricLens.
BENCHMARK(BM_ProposeToricLens)->Arg(0)->Arg(3)->Arg(5);

void BM_NoxFlatToricPeriphery(benchmark::State& state)
{
    const kepo::TRadSatz ra = WithTheRule();
    // Arg(1) measures the proposal path, Arg(0) the path without it.
    const bool proposal = state.range(0) != 0;
    for (auto _ : state) {
        kepo::TScrolldaten m;
        m.dpt = -2.0;
        m.eps = -1.0;
        m.dg = 10.7; m.d0 = 6.6; m.d1 = 7.8; m.d2 = 8.8;
        m.epsper = -1.0;
        kepo::TMultiCurveDesign T;
        T.eps3 = -1.0;
        kepo::NoxFlatToricPeriphery(ra, m, T, 2, false, false, false, proposal);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(T);
    }
}
BENCHMARK(BM_NoxFlatToricPeriphery)->Arg(1)->Arg(0);

}  // namespace
