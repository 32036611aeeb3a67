// Finishing closed polylines without crossings: the build, the record and the direction
// finding with its self-crossing test.
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/PlineBuild.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// A closed circle of n segments, straight chords or arcs, counter-clockwise from (r, 0).
std::vector<TVertex> Circle(int n, bool arcs) {
    constexpr Extended r = 100;
    std::vector<TVertex> v;
    for (int k = 1; k <= n; ++k) {
        const Extended a = TwoPi * k / n;
        v.push_back(
            {arcs ? TwoPi / n : 0, k == n ? Osy{r, 0} : Osy{r * std::cos(a), r * std::sin(a)}});
    }
    return v;
}

void FinishClosed(benchmark::State& state, bool arcs) {
    const std::vector<TVertex> v = Circle(static_cast<int>(state.range(0)), arcs);
    for (auto _ : state) {
        Adresa first = nullptr;
        Adresa last = nullptr;
        PlineBegin({100, 0});
        for (const TVertex& x : v) {
            PlineAddVertex(x.P, Epsilon, x.Angle);
        }
        benchmark::DoNotOptimize(PlineEnd(1, first, last));
        ListFree(first, last);
    }
    state.SetComplexityN(state.range(0));
}

void BM_PlineEndClosedChords(benchmark::State& state) {
    FinishClosed(state, false);
}

void BM_PlineEndClosedArcs(benchmark::State& state) {
    FinishClosed(state, true);
}

} // namespace

BENCHMARK(BM_PlineEndClosedChords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlineEndClosedArcs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
