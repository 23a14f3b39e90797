// Cost of one rigid-lens proposal (the proposal button and every coupled
// spin-button step call it) on a few realistic corneas.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/rigid.h"
#include "engine/surface.h"

namespace {

using kepo::TRadSatz;
using kepo::TScrolldaten;

TRadSatz Cornea(double r0, double r1, double e) {
    auto peripheral = [e](double c) {
        return e >= 0 ? c / std::sqrt(1 - e * e / 4) : c / std::sqrt(1 + e * e / 4);
    };
    return {r0, r1, peripheral(r0), peripheral(r1), peripheral(r0), peripheral(r1),
            12.1, -1.0, 0.0, -2.0, -1.0, -11.0, -11.0, -11.0, -11.0};
}

const TRadSatz kCorneas[] = {
    Cornea(7.8, 7.8, 0.1),    // 0 near-spherical -> ZU
    Cornea(7.9, 7.4, 0.4),    // 1 with-the-rule toric, moderately prolate -> TELK
    Cornea(7.7, 7.6, -0.4),   // 2 oblate -> ZU, negative asphericity
    Cornea(7.6, 7.5, 0.7),    // 3 strongly prolate -> VANTO
    Cornea(6.4, 5.9, 0.95),   // 4 keratoconic
};

void BM_ProposeRigidLens(benchmark::State& state) {
    const TRadSatz& ra = kCorneas[state.range(0)];
    const int mode = static_cast<int>(state.range(1));
    for (auto _ : state) {
        TScrolldaten m;
        m.dg = kepo::kDgFromIris;
        m.eps = 0.6;
        m.r0 = 7.7;
        int seite = mode == kepo::kProposeFull ? kepo::kNoFamily : kepo::kFamilyVanto;
        kepo::ProposeRigidLens(ra, m, mode, seite, false);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(seite);
    }
}
BENCHMARK(BM_ProposeRigidLens)
    ->ArgNames({"cornea", "mode"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {kepo::kProposeFull}})
    ->ArgsProduct({{3}, {kepo::kProposeKeepEcc, kepo::kProposeKeepRadius}});

void BM_AsphericSag(benchmark::State& state) {
    const double e = static_cast<double>(state.range(0)) / 10.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kepo::AsphericSag(9.0, e, 7.8));
    }
}
BENCHMARK(BM_AsphericSag)->ArgName("e_x10")->Arg(5)->Arg(0)->Arg(-4);

}  // namespace
