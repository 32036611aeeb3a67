// Window and crossing selection and the highlight collection over large drawings: each must
// grow linearly with the number of entities, also when the window covers all of them.
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <benchmark/benchmark.h>

namespace {

// n entities on a square grid of 1 mm cells: points and short lines alternately, all on layer 1.
void MakeDrawing(long n) {
    ResetGlobals();
    Glob.TabLayer[1].Show = true;
    Glob.ZoomMin = {0, 0};
    Glob.ZoomMax = {1000, 1000};
    Glob.Okno = {1000, 1000};
    const long side = 1000;
    for (long i = 0; i < n; ++i) {
        const Osy p{static_cast<Extended>(i % side), static_cast<Extended>(i / side)};
        if (i % 2 == 0) {
            TEnPoint::Add(p, 1, TMainVars.DataStart, TMainVars.DataEnd);
        } else {
            TEnPline::LineAdd(p, {p.x + 0.5L, p.y + 0.5L}, 1, TMainVars.DataStart,
                              TMainVars.DataEnd);
        }
    }
}

const Osy WholeMin{-1, -1};
const Osy WholeMax{1001, 1001};

void BM_SelectWindowAll(benchmark::State& state) {
    MakeDrawing(state.range(0));
    for (auto _ : state) {
        SelectEntities(WholeMin, WholeMax, SelModeWindow);
    }
    state.SetComplexityN(state.range(0));
    ResetGlobals();
}

void BM_SelectCrossingAll(benchmark::State& state) {
    MakeDrawing(state.range(0));
    for (auto _ : state) {
        SelectEntities(WholeMin, WholeMax, SelModeCrossing);
    }
    state.SetComplexityN(state.range(0));
    ResetGlobals();
}

void BM_CollectHighlightAll(benchmark::State& state) {
    MakeDrawing(state.range(0));
    for (auto _ : state) {
        CollectHighlight(WholeMin, WholeMax, SelModeCrossing);
        benchmark::DoNotOptimize(Glob.HighLightAdrArr.data());
    }
    state.SetComplexityN(state.range(0));
    ResetGlobals();
}

} // namespace

BENCHMARK(BM_SelectWindowAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_SelectCrossingAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
BENCHMARK(BM_CollectHighlightAll)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
