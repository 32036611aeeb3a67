// The polyline editing commands on large drawings: the clean-up filter over many selected
// polylines with duplicates across layers, and one TRIM pick among many polylines and edges.
#include "commands/FiltrDgState.h"
#include "commands/PlineEditCmds.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/UniPline.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// n selected 4 x 2 rectangles on a grid, each with a vertex 0.004 mm from a corner for the
// short-segment filter; every fourth one is repeated on another layer, reversed.
void MakeFilterDrawing(long n) {
    ResetGlobals();
    const long distinct = n - n / 4;
    const long side = 200;
    for (long i = 0; i < n; ++i) {
        const long k = i < distinct ? i : (i - distinct) * 3;
        const Extended x = static_cast<Extended>(k % side) * 10;
        const Extended y = static_cast<Extended>(k / side) * 10;
        std::vector<TVertex> v{{0, {x + 4, y}},
                               {0, {x + 4, y + 0.004L}},
                               {0, {x + 4, y + 2}},
                               {0, {x, y + 2}},
                               {0, {x, y}}};
        Adresa a = EntNewPline(static_cast<std::uint8_t>(1 + i % 4), {x, y}, v);
        if (i >= distinct) {
            TEnPline::ChangeDir(a);
            a->Layer = 9;
        }
        a->Flags |= FlagSelected;
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
    }
}

void BM_FiltrDuplicatesAndShortSegments(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MakeFilterDrawing(state.range(0));
        FiltrCtl.RBtnEqLayer = false;
        FiltrCtl.ChBoxSmall = true;
        FiltrCtl.ChBoxDuplicity = true;
        state.ResumeTiming();
        FiltrDgOk();
    }
    state.counters["left"] = static_cast<double>(ListCount(TMainVars.DataStart));
    ResetGlobals();
}

constexpr long TrimColumns = 300;
constexpr Extended TrimColumnStep = 20;
constexpr Extended TrimRowStep = 2;

// n lines of length 10 on a grid of 300 columns, and 5,000 vertical edges crossing them 5 mm
// from their starts, 17 edges a column each spanning a stretch of rows; TRIM runs with the
// edges taken.
void MakeTrimDrawing(long n) {
    ResetGlobals();
    Glob.TabLayer[1].Show = true;
    Glob.BoduNaMm = 100;
    const long rows = n / TrimColumns + 1;
    for (long i = 0; i < n; ++i) {
        const Extended x = static_cast<Extended>(i % TrimColumns) * TrimColumnStep;
        const Extended y = static_cast<Extended>(i / TrimColumns) * TrimRowStep;
        TEnPline::LineAdd({x, y}, {x + 10, y}, 1, TMainVars.DataStart, TMainVars.DataEnd);
    }
    const long perColumn = 17;
    const Extended span = static_cast<Extended>(rows) * TrimRowStep / perColumn;
    for (long c = 0; c < TrimColumns; ++c) {
        for (long s = 0; s < perColumn; ++s) {
            const Extended x = static_cast<Extended>(c) * TrimColumnStep + 5;
            const Extended y0 = static_cast<Extended>(s) * span - 1;
            Adresa e = TEnPline::LineAdd({x, y0}, {x, y0 + span}, 1, TMainVars.DataStart,
                                         TMainVars.DataEnd);
            e->Flags |= FlagSelected;
        }
    }
    TMainVars.Command[0] = "TRIM";
    TMainVars.ComCnt = 1;
    TMainVars.Command[1].clear();
    ComTrim();
}

void BM_TrimOnePick(benchmark::State& state) {
    MakeTrimDrawing(state.range(0));
    long pick = 0;
    for (auto _ : state) {
        // Each pick takes the left part of another line.
        const Extended x = static_cast<Extended>(pick % TrimColumns) * TrimColumnStep + 2;
        const Extended y = static_cast<Extended>(pick / TrimColumns) * TrimRowStep;
        ++pick;
        TMainVars.ComCnt = 2;
        TMainVars.Command[2] =
            std::to_string(static_cast<double>(x)) + " " + std::to_string(static_cast<double>(y));
        ComTrim();
    }
    state.counters["entities"] = static_cast<double>(ListCount(TMainVars.DataStart));
    ResetGlobals();
}

} // namespace

BENCHMARK(BM_FiltrDuplicatesAndShortSegments)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrimOnePick)->Arg(95000)->Unit(benchmark::kMillisecond);
