// Pockets of a square board holding an N x N field of circle islands (radius 2 mm, 10 mm apart)
// as a pocket run makes them with one 1 mm tool: the sources nested into one island group,
// roughed by meander strokes or by offset rings 0.9 mm apart, then finished. The field sizes
// show how the time grows with the number of islands.
#include "cam/UniCAMFill.h"
#include "model/Global.h"
#include "model/Nesting.h"
#include "model/UniPline.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Extended ToolRadius = 0.5L;
constexpr Extended Step = 0.9L;
constexpr Extended Pitch = 10;
constexpr Extended IslandRadius = 2;
constexpr std::uint8_t PathLayer = 1;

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
        NestContours(first, last, PathLayer);
        Adresa dataFirst = nullptr;
        Adresa dataLast = nullptr;
        for (Adresa g = first; g != nullptr; g = g->Next) {
            Adresa made = nullptr;
            SimpleFill(g, Meander, dataFirst, dataLast, PathLayer, false, 0, ToolRadius, 0, Step,
                       ToolRadius, ToolRadius, TFillSubOps{}, made);
        }
        state.PauseTiming();
        paths = 0;
        for (Adresa g = dataFirst; g != nullptr; g = g->Next) {
            paths += ListCount(AsGroup(g)->First);
        }
        ListFree(dataFirst, dataLast);
        ListFree(first, last);
        state.ResumeTiming();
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
