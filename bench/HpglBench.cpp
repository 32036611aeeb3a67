// HPGL import of a plotter file of 1,000,000 coordinate pairs (about 12 MB): pen-down paths of
// a hundred pairs each, on eight pens, at 40 steps per millimetre; and the export of the DXF
// issue's drawing of 100,000 entities, arcs as AA, with the start table of pens.
#include "BenchTempFile.h"
#include "DxfBenchFile.h"
#include "formats/HPOut.h"
#include "formats/UniHPGL.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "services/SetDgCfg.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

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
    return WriteBenchTempFile(t, ".plt");
}

void BM_LoadHpgl1MPairs(benchmark::State& state) {
    BenchImportFile(
        state, WriteBenchFile(),
        [] {
            HPInputCtl.EditXscale = "40";
            HPInputCtl.EditYscale = "40";
        },
        [](const std::string& f) {
            Osy mn, mx;
            LoadHPGL(f, mn, mx);
        });
}
BENCHMARK(BM_LoadHpgl1MPairs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveHpgl100kEntities(benchmark::State& state) {
    BenchDxfDrawingExport(
        state, ".plt",
        [] {
            HPOutputDialog = THPOutputState{};
            HPOutDgStartTable();
            HPOutputCtl.EditXscale = "40";
            HPOutputCtl.EditYscale = "40";
        },
        [](const std::string& f) { SaveHPGL(f, true); });
}
BENCHMARK(BM_SaveHpgl100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
