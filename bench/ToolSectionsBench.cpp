// The tool sections of the largest job a drawing holds: 64 tools, each with all 255 passes in
// use, written to text (TOOLS in both forms, TECH, PLUNGES, OUTS) and read back from its lines.
#include "model/Global.h"
#include "model/UniLog.h"
#include "tools/ToolPlungeFile.h"
#include "tools/ToolSetFile.h"
#include "tools/ToolTechFile.h"

#include <benchmark/benchmark.h>

namespace {

// Typed-looking values: a few decimals, as a user enters them.
void FillJob() {
    ResetGlobals();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    for (int n = 1; n <= ToolLayerCount; ++n) {
        TTool& t = Glob.Tool[n];
        t.JmNastroje = "Fréza válc. " + std::to_string(n);
        t.SpodniPrumer = n * 0.2L;
        t.Tnum = n;
        t.Dnum = n;
        for (int k = 1; k <= ToolPassCount; ++k) {
            t.Pruchod[k] = {k * 0.05L, -1, 12.5L, 18000};
        }
    }
}

std::string WriteAll(bool packed) {
    std::string out;
    MillsetToText(out, "job.mdf", packed, false);
    ToolTechToText(out, "job.mdf", false, -1, -1);
    ToolPlungesToText(out, "job.mdf", false, -1, -1);
    ToolOutsToText(out, "job.mdf", false, -1, -1);
    return out;
}

void ReadAll(const TFileLines& lines) {
    LinesToMillset(lines, "job.mdf", false);
    LinesToToolTech(lines, "job.mdf", false, -1, -1);
    LinesToToolPlunges(lines, "job.mdf", false, -1, -1);
    LinesToToolOuts(lines, "job.mdf", false, -1, -1);
}

void BM_WriteToolSections(benchmark::State& state) {
    FillJob();
    const bool packed = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WriteAll(packed);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteToolSections)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadToolSections(benchmark::State& state) {
    FillJob();
    const TFileLines lines = SplitFileLines(WriteAll(state.range(0) != 0));
    for (auto _ : state) {
        ReadAll(lines);
        benchmark::DoNotOptimize(Glob.Tool[64].Pruchod[255].Hloubka);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ReadToolSections)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
