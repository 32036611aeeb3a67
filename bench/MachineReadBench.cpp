// The G-code reader on a program of a million lines (runs of lines and arcs between rapid
// moves), and the drill data writer on 50,000 holes of 20 diameters.
#include "model/Entity.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "output/UniDRL.h"
#include "output/UniGcodeRead.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int ProgramLines = 1000000;
// Each run: a rapid to its start, a plunge, then feed moves, every third an arc.
constexpr int RunLines = 100;
constexpr int Holes = 50000;
constexpr int Diameters = 20;

std::filesystem::path FreshFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenarch-bench-XXXXXX").string();
    // The returned pointer points into pattern; the path copies the characters before pattern is
    // destroyed.
    return mkdtemp(pattern.data());
}

// A zigzag of lines and half circles along a row, as a CAM system writes them.
void WriteProgram(const std::filesystem::path& file) {
    std::string text = "G90 G17\r\nT1\r\n";
    // Starts at 2 because the header above already holds two lines; line counts the lines written
    // so far.
    int line = 2;
    // A full run adds 100 lines: the rapid, the plunge and 98 feed moves. Run 9999 starts with
    // 999,902 lines written, so the inner limit cuts it to 96 feed moves and the program ends at
    // exactly 1,000,000.
    for (int run = 0; line < ProgramLines; ++run) {
        // Rows lie 2 apart and start over after 500 runs, shifted by 0.5 in x: run 499 lies at y =
        // 998 from x = 0, run 500 at y = 0 from x = 0.5.
        const double y = (run % 500) * 2.0;
        double x = (run / 500) * 0.5;
        text += "G0 X" + std::to_string(x) + " Y" + std::to_string(y) + " Z1\r\nG1 Z-1 F300\r\n";
        line += 2;
        for (int k = 0; k < RunLines - 2 && line < ProgramLines; ++k, ++line) {
            const double nx = x + 1;
            if (k % 3 == 2) {
                text += "G3 X" + std::to_string(nx) + " Y" + std::to_string(y) + " I" +
                        std::to_string(x + 0.5) + " J" + std::to_string(y) + "\r\n";
            } else {
                text +=
                    "G1 X" + std::to_string(nx) + " Y" + std::to_string(y + (k % 2) * 0.1) + "\r\n";
            }
            x = nx;
        }
    }
    std::ofstream(file, std::ios::binary) << text;
}

void BM_LoadNcMillionLines(benchmark::State& state) {
    const std::filesystem::path dir = FreshFolder();
    ResetGlobals();
    Glob.ProgramDir = dir.string();
    const std::filesystem::path file = dir / "big.nc";
    WriteProgram(file);
    int entities = 0;
    for (auto _ : state) {
        Osy mn, mx;
        LoadNC(file.string(), mn, mx);
        // Counting and freeing stay out of the measured time. Freeing in each pass keeps the
        // entities of one load from piling up under the next; the count must be taken before it.
        state.PauseTiming();
        entities = ListCount(TMainVars.DataStart);
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
    // The size has to be read before remove_all deletes the folder.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    ResetGlobals();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadNcMillionLines)->Unit(benchmark::kMillisecond);

void BM_SaveDrl50000Holes(benchmark::State& state) {
    const std::filesystem::path dir = FreshFolder();
    ResetGlobals();
    Glob.ProgramDir = dir.string();
    for (int i = 0; i < Holes; ++i) {
        // 7 and 20 have no common factor, so any 20 holes in a row take all 20 radii, from 0.25 to
        // 2.15 in steps of 0.1, and neighbours differ in size: i = 0, 1, 2, 3 give 0.25, 0.95,
        // 1.65, 0.35. The writer thus meets the diameters mixed, not sorted.
        const Extended r = 0.25L + 0.1L * (i * 7 % Diameters);
        // The holes fill 200 rows of 250 at a spacing of 2; i = 251 lands on (3, 3).
        TEnPline::CircleAdd(
            {static_cast<Extended>(i % 250) * 2 + 1, static_cast<Extended>(i / 250) * 2 + 1}, r, 68,
            TMainVars.DataStart, TMainVars.DataEnd);
    }
    const std::string target = (dir / "holes.drl").string();
    // Each pass writes to the same path, so the byte counter below describes a single file.
    for (auto _ : state) {
        SaveDRL(target, true);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
    ResetGlobals();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveDrl50000Holes)->Unit(benchmark::kMillisecond);

} // namespace
