// HPGL import of a plotter file of 1,000,000 coordinate pairs (about 12 MB): pen-down paths of
// a hundred pairs each, on eight pens, at 40 steps per millimetre; and the export of the DXF
// issue's drawing of 100,000 entities, arcs as AA, with the start table of pens.
#include "DxfBenchFile.h"
#include "formats/HPOut.h"
#include "formats/UniDXF.h"
#include "formats/UniHPGL.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "services/SetDgCfg.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path WriteBenchFile() {
    std::string t = "IN;";
    for (long i = 0; i < 1'000'000; ++i) {
        const long x = (i * 7919) % 40000;
        const long y = (i * 104729) % 40000;
        if (i % 100 == 0) {
            t += "SP" + std::to_string(i / 100 % 8 + 1) + ";PU" + std::to_string(x) + "," +
                 std::to_string(y) + ";PD";
        } else {
            t += std::to_string(x) + "," + std::to_string(y) + (i % 100 == 99 ? ";" : ",");
        }
    }
    t += "PU;";
    const fs::path file =
        fs::temp_directory_path() / ("lumenarch-bench-" + std::to_string(getpid()) + ".plt");
    std::ofstream(file, std::ios::binary) << t;
    return file;
}

void BM_LoadHpgl1MPairs(benchmark::State& state) {
    const fs::path file = WriteBenchFile();
    for (auto _ : state) {
        state.PauseTiming();
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ResetGlobals();
        HPInputCtl.EditXscale = "40";
        HPInputCtl.EditYscale = "40";
        state.ResumeTiming();
        Osy mn, mx;
        LoadHPGL(file.string(), mn, mx);
        benchmark::DoNotOptimize(TMainVars.DataEnd);
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ResetGlobals();
    std::error_code ignored;
    fs::remove(file, ignored);
}
BENCHMARK(BM_LoadHpgl1MPairs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveHpgl100kEntities(benchmark::State& state) {
    const fs::path in = WriteDxfBenchFile();
    const fs::path out = fs::path(in).replace_extension(".plt");
    ResetGlobals();
    Glob.ProgramDir = fs::temp_directory_path().string();
    for (auto& layer : Glob.TabLayer) {
        layer.Show = true;
    }
    HPOutputDialog = THPOutputState{};
    HPOutDgStartTable();
    HPOutputCtl.EditXscale = "40";
    HPOutputCtl.EditYscale = "40";
    Osy mn, mx;
    LoadDXF(in.string(), mn, mx);
    for (auto _ : state) {
        SaveHPGL(out.string(), true);
    }
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(fs::file_size(out, ec)) / 1e6;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ResetGlobals();
    std::error_code ignored;
    fs::remove(in, ignored);
    fs::remove(out, ignored);
}
BENCHMARK(BM_SaveHpgl100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
