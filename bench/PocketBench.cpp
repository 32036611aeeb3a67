// Pockets of the 300 x 200 mm sign as a pocket run makes them with one 1 mm tool: the sources
// nested into island groups, each group roughed and finished. The letters alone with offsets
// 0.9 mm apart, and the board round them with the letters as islands by meander strokes 0.9 mm
// apart.
#include "PocketRun.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "support/SignOutlines.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Extended ToolRadius = 0.5L;
constexpr Extended Step = 0.9L;

void Board(Adresa& first, Adresa& last) {
    TEnPline::RectangleAdd({0, 0}, {300, 200}, 68, first, last);
}

void PocketSign(benchmark::State& state, bool WithBoard, bool Meander) {
    ResetGlobals();
    Adresa srcFirst = nullptr;
    Adresa srcLast = nullptr;
    if (WithBoard) {
        Board(srcFirst, srcLast);
    }
    SignOutlines::Letters(srcFirst, srcLast);
    int groups = 0;
    int paths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (Adresa e = srcFirst; e != nullptr; e = e->Next) {
            TEnPline::CopyIdent(e, first, last);
        }
        state.ResumeTiming();
        const pocketrun::TCounts counts =
            pocketrun::PocketGroups(state, first, last, Meander, ToolRadius, Step);
        groups = counts.Groups;
        paths = counts.Paths;
    }
    state.counters["groups"] = groups;
    state.counters["paths"] = paths;
    ListFree(srcFirst, srcLast);
    ResetGlobals();
}

void BM_PocketSign50LettersOffsets(benchmark::State& state) {
    PocketSign(state, false, false);
}
BENCHMARK(BM_PocketSign50LettersOffsets)->Unit(benchmark::kMillisecond);

void BM_MeanderBoardWithSign50LetterIslands(benchmark::State& state) {
    PocketSign(state, true, true);
}
BENCHMARK(BM_MeanderBoardWithSign50LetterIslands)->Unit(benchmark::kMillisecond);

} // namespace
