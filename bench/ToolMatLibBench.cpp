// The library dialog's tree for a library of 500 tools with four materials each (about 10,000
// nodes), in the tool view (0) and the material view (1): the node list alone, and the dialog's
// own tree widget rebuilt from it.
#include "model/Global.h"
#include "tools/ToolData.h"
#include "tools/ToolMatLib.h"
#include "tools/ToolMatLibDg.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int BenchTools = 500;
constexpr int BenchMaterials = 4;

void MakeLargeLibrary() {
    ResetGlobals();
    MatCopy.clear();
    for (int m = 0; m < BenchMaterials; ++m) {
        TMaterial mat;
        mat.Jmeno = "Materiál " + std::to_string(m);
        mat.MID = m;
        MatCopy.push_back(mat);
    }
    LibCopy.assign(BenchTools, TToolLib{});
    for (int t = 0; t < BenchTools; ++t) {
        TToolLib& lib = LibCopy[static_cast<std::size_t>(t)];
        lib.Tool.JmNastroje = "Fréza " + std::to_string(t);
        lib.Tool.TID = t;
        lib.Tool.ToolType = t % 9;
        lib.Material = MatCopy;
    }
}

void BM_LibTreeNodes(benchmark::State& state) {
    MakeLargeLibrary();
    TLibTypeFilter filter{};
    filter.fill(true);
    std::vector<TLibNode> nodes;
    for (auto _ : state) {
        BuildLibNodes(static_cast<int>(state.range(0)), filter, nodes);
        benchmark::DoNotOptimize(nodes.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(BM_LibTreeNodes)->Arg(lvToolMat)->Arg(lvMatTool)->Unit(benchmark::kMillisecond);

void BM_LibTreeDialog(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumenarch_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    MakeLargeLibrary();
    TToolMatLibDialog dialog(nullptr);
    const bool keep = state.range(1) != 0;
    for (auto _ : state) {
        dialog.FillLibList(static_cast<int>(state.range(0)), !keep, 0);
    }
    state.counters["nodes"] = dialog.NodeCount();
}
// View, and whether the expanded states are kept.
BENCHMARK(BM_LibTreeDialog)
    ->Args({lvToolMat, 0})
    ->Args({lvMatTool, 0})
    ->Args({lvToolMat, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
