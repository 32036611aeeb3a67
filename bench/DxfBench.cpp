// DXF import of the R12 file of 100,000 entities (DxfBenchFile.h), and the export of what it
// gives.
#include "DxfBenchFile.h"
#include "formats/UniDXF.h"
#include "model/Entity.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
    const fs::path in = WriteDxfBenchFile();
    const fs::path out = fs::path(in).replace_extension(".out.dxf");
    ResetGlobals();
    Glob.ProgramDir = fs::temp_directory_path().string();
    for (auto& layer : Glob.TabLayer) {
        layer.Show = true;
    }
    Osy mn, mx;
    LoadDXF(in.string(), mn, mx);
    for (auto _ : state) {
        SaveDXF(out.string(), true);
    }
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(fs::file_size(out, ec)) / 1e6;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ResetGlobals();
    std::error_code ignored;
    fs::remove(in, ignored);
    fs::remove(out, ignored);
}
BENCHMARK(BM_SaveDxf100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
