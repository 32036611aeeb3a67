// The dial-face generator on a full dial: 100 main ticks of 9 intermediate ticks each (1,000
// tick rectangles, so 1,000 obstacles) and 10 zones, each crossed by about a hundred ticks and
// cut back around every one of them.
#include "commands/DialFace.h"
#include "model/Entity.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Main ticks every 3.6 degrees on a dial of 200 mm, each with a label; zones of 32 degrees in a
// ring (92 to 102 mm) that every tick (92 to 100 mm) runs into.
std::string FullDialProtocol() {
    std::string p = "CX=150\nCY=150\nUS=0\nD=200\nDM=196\nDT=170\nLT=T3\nB=0.1\n";
    for (int n = 0; n < 100; ++n) {
        p += "X" + std::to_string(n) + "=" + std::to_string(n * 36) + "/10 8 0.4 T1 " +
             std::to_string(n) + " 4 9 4 0.2 T2\n";
    }
    for (int n = 0; n < 10; ++n) {
        p += "Z" + std::to_string(n) + "=" + std::to_string(n * 36 + 2) + " " +
             std::to_string(n * 36 + 34) + " 204 10 1\n";
    }
    return p;
}

void BM_DialFace(benchmark::State& state) {
    ResetGlobals();
    VelmoraReadProtocol(FullDialProtocol());
    for (auto _ : state) {
        VelmoraGenerate();
        state.PauseTiming();
        // The zone contours and the tick rectangles, in the first two groups.
        state.counters["zones"] = ListCount(AsGroup(TMainVars.DataStart)->First);
        state.counters["ticks"] = ListCount(AsGroup(TMainVars.DataStart->Next)->First);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        state.ResumeTiming();
    }
    ResetGlobals();
}

} // namespace

BENCHMARK(BM_DialFace)->Unit(benchmark::kMillisecond);
