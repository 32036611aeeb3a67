// Formica PCB import of a board of 2,000 traces (10,000 segments, 8 width classes, 2 layers) and
// 1,000 pads, every trace outlined at its width.
#include "formats/FormicaIn.h"
#include "model/Entity.h"
#include "model/Global.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int Traces = 2000;
constexpr int SegmentsPerTrace = 5;
constexpr int Classes = 8;
constexpr int Pads = 1000;
// A staircase spans 180 by 120 steps (three segments across, two up), so it ends well before the
// next trace and before the pad position 300 steps into the cell.
constexpr int Cell = 400; // steps between neighbouring traces
constexpr int PerRow = 40;
constexpr int Step = 60; // one segment of a trace's staircase

fs::path WriteBoard() {
    std::string s = "DIMENSIONS (\r\n  PADS (\r\n";
    for (int t = 1; t <= 4; ++t) {
        // For t = 1 the row is (1 ((1 2) 2 50 70) 30).
        s += "    (" + std::to_string(t) + " ((1 2) " + std::to_string(t % 2 + 1) + " " +
             std::to_string(40 + 10 * t) + " " + std::to_string(60 + 10 * t) + ") 30)\r\n";
    }
    s += "  )\r\n  LINES (\r\n";
    for (int c = 0; c < Classes; ++c) {
        s += "    (" + std::to_string(c) + " ((1 2) " + std::to_string(8 + 4 * c) + "))\r\n";
    }
    s += "  )\r\n)\r\nLAYOUT (\r\n  LINES (\r\n";
    for (int i = 0; i < Traces; ++i) {
        // Trace 41 starts at (400, 400): column 41 % 40 = 1, row 41 / 40 = 1.
        int x = i % PerRow * Cell;
        int y = i / PerRow * Cell;
        for (int k = 0; k < SegmentsPerTrace; ++k) {
            const int nx = k % 2 == 0 ? x + Step : x;
            const int ny = k % 2 == 0 ? y : y + Step;
            // Class and layer both follow from i, and as Classes is even, even classes appear only
            // on layer 1 and odd ones only on layer 2.
            s += "    (" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(nx) +
                 " " + std::to_string(ny) + " " + std::to_string(i % Classes) + " " +
                 std::to_string(1 + i % 2) + ")\r\n";
            x = nx;
            y = ny;
        }
    }
    s += "  )\r\n  PADS (\r\n";
    for (int k = 0; k < Pads; ++k) {
        // The last number must be one of the ids 1 to 4 written in the dimensions above; pad 41
        // becomes (700 700 2).
        s += "    (" + std::to_string(k % PerRow * Cell + 300) + " " +
             std::to_string(k / PerRow * Cell + 300) + " " + std::to_string(1 + k % 4) + ")\r\n";
    }
    s += "  )\r\n)\r\n";
    const fs::path file = fs::temp_directory_path() / "lumenarch_bench_board.pcb";
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned; binary mode keeps the line ends as written.
    std::ofstream(file, std::ios::binary) << s;
    return file;
}

void BM_LoadFormicaBoardOutlined(benchmark::State& state) {
    const fs::path file = WriteBoard();
    std::size_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetGlobals();
        // The tables and the dialog state are replaced too, so no iteration starts with what the
        // previous load left in them.
        FormicaTables = TPcbTables{};
        FormicaInDialog = TFormicaInState{};
        state.ResumeTiming();
        Osy mn, mx;
        LoadFormica(file.string(), mn, mx);
        benchmark::DoNotOptimize(TMainVars.DataEnd);
        state.PauseTiming();
        entities = static_cast<std::size_t>(ListCount(TMainVars.DataStart));
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(entities);
    ResetGlobals();
    std::error_code ignored;
    fs::remove(file, ignored);
}
BENCHMARK(BM_LoadFormicaBoardOutlined)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
