// Pockets of a square board holding an N x N field of circle islands (radius 2 mm, 10 mm apart)
// as a pocket run makes them with one 1 mm tool: the sources nested into one island group,
// roughed by meander strokes or by offset rings 0.9 mm apart, then finished. The field sizes
// show how the time grows with the number of islands.
#include "PocketRun.h"
#include "model/Global.h"
#include "model/UniPline.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Extended ToolRadius = 0.5L;
constexpr Extended Step = 0.9L;
constexpr Extended Pitch = 10;
constexpr Extended IslandRadius = 2;

void IslandField(int N, Adresa& first, Adresa& last) {
    TEnPline::RectangleAdd({0, 0}, {Pitch * (N + 1), Pitch * (N + 1)}, 68, first, last);
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            TEnPline::CircleAdd({Pitch * col, Pitch * row}, IslandRadius, 68, first, last);
        }
    }
}

void PocketField(benchmark::State& state, bool Meander) {
    ResetGlobals();
    const int n = static_cast<int>(state.range(0));
    int paths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Adresa first = nullptr;
        Adresa last = nullptr;
        IslandField(n, first, last);
        state.ResumeTiming();
        paths = pocketrun::PocketGroups(state, first, last, Meander, ToolRadius, Step).Paths;
    }
    state.counters["islands"] = n * n;
    state.counters["paths"] = paths;
    ResetGlobals();
}

void BM_MeanderCircleIslandField(benchmark::State& state) {
    PocketField(state, true);
}
BENCHMARK(BM_MeanderCircleIslandField)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_OffsetsCircleIslandField(benchmark::State& state) {
    PocketField(state, false);
}
BENCHMARK(BM_OffsetsCircleIslandField)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
