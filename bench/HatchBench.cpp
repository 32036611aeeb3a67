// Hatching of a large plain area and of a text-like set of outlines with their counters.
#include "TextLikeContours.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "model/Hatch.h"
#include "model/Nesting.h"
#include "model/UniPline.h"

#include <benchmark/benchmark.h>

namespace {

// The 300 x 200 mm rectangle as an island group of its own, in the list First/Last.
Adresa AreaGroup(Adresa& First, Adresa& Last) {
    Adresa f = nullptr;
    Adresa l = nullptr;
    TEnPline::RectangleAdd({0, 0}, {300, 200}, 1, f, l);
    Adresa g = EntNewGroup(1, f, l, 1);
    ListAppend(g, First, Last);
    return g;
}

void HatchArea(benchmark::State& state, Extended Angle) {
    ResetGlobals();
    Adresa first = nullptr;
    Adresa last = nullptr;
    const Adresa g = AreaGroup(first, last);
    for (auto _ : state) {
        TEnGroup::Hatch(g, 1, Angle);
        state.PauseTiming();
        state.counters["pieces"] = ListCount(TMainVars.DataStart);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        state.ResumeTiming();
    }
    ListFree(first, last);
}

// 300 x 200 mm at 1 mm: about 220 (horizontal) or 360 (diagonal) lines of one piece each.
void BM_HatchArea300x200At1mm(benchmark::State& state) {
    HatchArea(state, 0);
}
void BM_HatchArea300x200At1mmDiagonal(benchmark::State& state) {
    HatchArea(state, Pi / 4);
}

// The 50 glyphs nested into their island groups, each hatched at 0.2 mm and 45 degrees.
void BM_HatchTextLike(benchmark::State& state) {
    ResetGlobals();
    Adresa first = nullptr;
    Adresa last = nullptr;
    TextLike::Contours(1, first, last);
    NestContours(first, last, 1);
    for (auto _ : state) {
        for (Adresa g = first; g != nullptr; g = g->Next) {
            TEnGroup::Hatch(g, 0.2L, Pi / 4);
        }
        state.PauseTiming();
        state.counters["pieces"] = ListCount(TMainVars.DataStart);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        state.ResumeTiming();
    }
    ListFree(first, last);
}

} // namespace

BENCHMARK(BM_HatchArea300x200At1mm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchArea300x200At1mmDiagonal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HatchTextLike)->Unit(benchmark::kMillisecond);
