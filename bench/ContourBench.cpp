// A contour operation regenerated from its record: the crossing check of the sources, nesting,
// the offsets with their start change and the crossing count of the paths.
#include "cam/CamOp.h"
#include "cam/UniCAM.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "support/SignOutlines.h"
#include "tools/ToolData.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// The board: 30 x 30 traces, each a stadium outline (two sides and two round ends).
constexpr int TraceSide = 30;
constexpr Extended TracePitch = 10;
constexpr Extended TraceHalfWidth = 0.4L;

void TraceSources(Adresa& first, Adresa& last) {
    for (int i = 0; i < TraceSide; ++i) {
        for (int j = 0; j < TraceSide; ++j) {
            const Osy a{i * TracePitch, j * TracePitch};
            const Extended dir = ((i + j) % 4) * Pi / 8;
            const Osy b = PolarOsy(a, 5 + (i * j) % 3, dir);
            const Osy n = PolarOsy({0, 0}, TraceHalfWidth, dir - HalfPi);
            const Osy a1{a.x + n.x, a.y + n.y};
            const Osy b1{b.x + n.x, b.y + n.y};
            const Osy b2{b.x - n.x, b.y - n.y};
            const Osy a2{a.x - n.x, a.y - n.y};
            Adresa t = EntNewPline(68, a1, {{0, b1}, {Pi, b2}, {0, a2}, {Pi, a1}});
            TEnPline::FindDir(t);
            ListAppend(t, first, last);
        }
    }
}

// Regenerates an outside contour with a 1 mm tool of the sources made by make, in each
// iteration from a fresh copy of them, as the regeneration of the operation hands it over.
void RegenerateContour(benchmark::State& state, void (*make)(Adresa&, Adresa&)) {
    ResetGlobals();
    InitCamOps();
    TTool& t = Glob.Tool[1];
    t.ToolType = CylindricalToolType;
    t.SpodniPrumer = 1;
    t.HorniPrumer = 1;
    ClearPasses(t.Pruchod);
    t.Pruchod[1].Hloubka = 1;
    TCamOp& op = TOpList.Cam[0];
    op.OpType = OpTypeContour;
    op.Name = "Kontura1";
    op.La1 = 1;
    op.Outside = true;
    op.Revers = true;
    op.Sousledne = true;
    op.Depth = 1;
    TOpList.CamCnt = 1;
    TOpList.Index = 0;
    Glob.OpEdit = Glob.OpRegen = true;
    Adresa srcFirst = nullptr;
    Adresa srcLast = nullptr;
    make(srcFirst, srcLast);
    int paths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Adresa selFirst = nullptr;
        Adresa selLast = nullptr;
        for (Adresa e = srcFirst; e != nullptr; e = e->Next) {
            TEnPline::CopyIdent(e, selFirst, selLast);
        }
        Adresa outFirst = nullptr;
        Adresa outLast = nullptr;
        state.ResumeTiming();
        CreateContourToolpath(selFirst, selLast, outFirst, outLast);
        state.PauseTiming();
        paths = ListCount(outFirst);
        TOpList.Cam[0].ChilCnt = 0; // the paths are freed here, not from the drawing
        ListFree(outFirst, outLast);
        state.ResumeTiming();
    }
    state.counters["sources"] = ListCount(srcFirst);
    state.counters["paths"] = paths;
    ListFree(srcFirst, srcLast);
    ResetGlobals();
}

void BM_ContourSign50Letters(benchmark::State& state) {
    RegenerateContour(state, SignOutlines::Letters);
}
BENCHMARK(BM_ContourSign50Letters)->Unit(benchmark::kMillisecond);

void BM_ContourPcb900Traces(benchmark::State& state) {
    RegenerateContour(state, TraceSources);
}
BENCHMARK(BM_ContourPcb900Traces)->Unit(benchmark::kMillisecond);

} // namespace
