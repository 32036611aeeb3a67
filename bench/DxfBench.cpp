// DXF import of the R12 file of 100,000 entities (DxfBenchFile.h), and the export of what it
// gives.
#include "DxfBenchFile.h"
#include "formats/UniDXF.h"
#include "model/Entity.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

void BM_LoadDxf100kEntities(benchmark::State& state) {
    const fs::path file = WriteDxfBenchFile();
    for (auto _ : state) {
        state.PauseTiming();
        ResetGlobals();
        state.ResumeTiming();
        Osy mn, mx;
        LoadDXF(file.string(), mn, mx);
        benchmark::DoNotOptimize(TMainVars.DataEnd);
    }
    ResetGlobals();
    std::error_code ignored;
    fs::remove(file, ignored);
}
BENCHMARK(BM_LoadDxf100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same drawing written back: 100,000 polylines of 200,000 segments and more.
void BM_SaveDxf100kEntities(benchmark::State& state) {
    BenchDxfDrawingExport(
        state, ".out.dxf", [] {}, [](const std::string& f) { SaveDXF(f, true); });
}
BENCHMARK(BM_SaveDxf100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
