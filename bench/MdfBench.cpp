// SAVE and OPEN of the drawing file: jobs of 10,000 and 100,000 entities, five vertices each
// with every third segment an arc, a tenth of them in groups of ten, and a hundred operations
// linked to a tenth of the entities as sources and another tenth as toolpaths.
#include "cam/CamOp.h"
#include "commands/FileCmds.h"
#include "formats/UniMDF.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int GroupSize = 10;
constexpr int Ops = CamOpCapacity;

// Places outline i on a grid of 1000 per row: i = 1001 starts at (3.25, 3.125). The last vertex
// repeats the start point, which closes the contour. The second and fifth segments are arcs with
// sweeps of opposite sign, the rest are straight.
Adresa Outline(int i) {
    const Extended x = i % 1000 * 3.25L;
    const Extended y = i / 1000 * 3.125L;
    return EntNewPline(1, {x, y},
                       {{0, {x + 1.1L, y}},
                        {1.5707963267948966L, {x + 2.1L, y + 1}},
                        {0, {x + 2.1L, y + 2.3L}},
                        {0, {x, y + 2.3L}},
                        {-0.7L, {x, y}}});
}

void BuildJob(int count) {
    ResetGlobals();
    // The process id in the name keeps two runs at the same time from writing to one another's
    // file. Later builds in the same process reuse the folder, which create_directories accepts.
    Glob.ProgramDir = fs::temp_directory_path() / ("lumenarch-bench-" + std::to_string(getpid()));
    fs::create_directories(Glob.ProgramDir);
    InitCamOps();
    // Holds the outlines by creation number, group members included but not the groups themselves,
    // so the links below can pick them by index. With count = 10,000 the first 9,000 are loose and
    // the last 1,000 sit in 100 groups.
    std::vector<Adresa> records;
    const int grouped = count / 10;
    for (int i = 0; i < count - grouped; ++i) {
        records.push_back(Outline(i));
        ListAppend(records.back(), TMainVars.DataStart, TMainVars.DataEnd);
    }
    for (int g = 0; g < grouped / GroupSize; ++g) {
        // Each group needs a chain of its own, so both ends start empty here; the finished chain
        // goes to EntNewGroup and only the group is appended to the drawing.
        Adresa first = nullptr;
        Adresa last = nullptr;
        for (int m = 0; m < GroupSize; ++m) {
            records.push_back(Outline(g * GroupSize + m));
            ListAppend(records.back(), first, last);
        }
        ListAppend(EntNewGroup(68, first, last, GroupSize), TMainVars.DataStart, TMainVars.DataEnd);
    }
    TOpList.CamCnt = Ops;
    // Shares a tenth of the outlines among the operations, capped by the room in an operation's
    // link lists. With a hundred operations, 10,000 entities give 10 links per list and 100,000
    // give 100.
    const int perOp = std::min<int>(CamLinkCapacity, count / 10 / Ops);
    for (int k = 0; k < Ops; ++k) {
        TCamOp& op = TOpList.Cam[k];
        op.Name = "Kontura " + std::to_string(k);
        op.OpType = OpTypeContour;
        op.MasterOp = -1;
        op.La1 = 1;
        for (int i = 0; i < perOp; ++i) {
            // Sources come from the first tenth of the records and toolpaths from the tenth that
            // begins at the middle, so no outline is linked twice. With count = 10,000, operation
            // 3 takes 30 to 39 as sources and 5,030 to 5,039 as toolpaths; the highest index used
            // is 5,999, below the grouped outlines.
            op.Parents[i] = records[static_cast<std::size_t>(k * perOp + i)];
            op.Childs[i] = records[static_cast<std::size_t>(count / 2 + k * perOp + i)];
        }
        op.ParCnt = perOp;
        op.ChilCnt = perOp;
    }
}

// Depends on Glob.ProgramDir, so it gives the bench folder only between BuildJob and the closing
// ResetGlobals.
fs::path Target() {
    return fs::path(Glob.ProgramDir) / "bench.mdf";
}

void BM_SaveMdf(benchmark::State& state) {
    BuildJob(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveMDF(Target().string(), true, true));
    }
    // Must come before ResetGlobals, because Target still needs the folder that BuildJob set.
    state.counters["MB"] = static_cast<double>(fs::file_size(Target())) / 1e6;
    ResetGlobals();
}

void BM_OpenMdf(benchmark::State& state) {
    BuildJob(static_cast<int>(state.range(0)));
    // Saved once outside the loop, so only the opening is timed.
    SaveMDF(Target().string(), true, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(OpenDrawingFile(Target().string()));
    }
    ResetGlobals();
}

BENCHMARK(BM_SaveMdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The parts of OPEN: reading the file into its own list, and the direction pass.
void BM_ReadMdfOnly(benchmark::State& state) {
    BuildJob(static_cast<int>(state.range(0)));
    SaveMDF(Target().string(), true, true);
    for (auto _ : state) {
        // Declared inside the loop so that each read starts with an empty result; releasing what
        // was read therefore counts in the time as well.
        TMdfFile file;
        benchmark::DoNotOptimize(ReadMdf(Target().string(), file));
    }
    ResetGlobals();
}

void BM_LoadLinesOnly(benchmark::State& state) {
    BuildJob(static_cast<int>(state.range(0)));
    SaveMDF(Target().string(), true, true);
    for (auto _ : state) {
        // A fresh object per pass, as in the read above, so freeing the lines is timed too.
        TKeyLines lines;
        benchmark::DoNotOptimize(LoadKeyLines(Target(), lines));
    }
    ResetGlobals();
}

void BM_FindDirAll(benchmark::State& state) {
    BuildJob(static_cast<int>(state.range(0)));
    // Works on the drawing in memory and needs no file. All passes go over the same list, so those
    // after the first find the directions already set by an earlier one.
    for (auto _ : state) {
        FindDirAll(TMainVars.DataStart);
    }
    ResetGlobals();
}

BENCHMARK(BM_ReadMdfOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLinesOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDirAll)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
