// The undo snapshot of a large job: 100,000 polylines (a tenth of them in groups of ten) and
// 100 operations whose source and toolpath lists are full (1,000 links each).
#include "cam/CamOp.h"
#include "cam/OpSnapshot.h"
#include "model/ErrLogLines.h"
#include "model/Global.h"
#include "model/UniLog.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int EntityCount = 100000;
constexpr int GroupSize = 10;
constexpr int GroupedEntities = EntityCount / 10;

Adresa Rectangle(Extended x) {
    return EntNewPline(1, {x, 0}, {{0, {x + 1, 0}}, {0, {x + 1, 1}}, {0, {x, 1}}, {0, {x, 0}}});
}

// The job is built once and shared by every benchmark; each leaves it as it found it.
struct TJob {
    std::vector<Adresa> Records; // every polyline, group members included, in drawing order

    TJob() {
        ResetGlobals();
        LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
        InitCamOps();
        for (int i = 0; i < EntityCount - GroupedEntities; ++i) {
            Records.push_back(Rectangle(i));
            ListAppend(Records.back(), TMainVars.DataStart, TMainVars.DataEnd);
        }
        for (int g = 0; g < GroupedEntities / GroupSize; ++g) {
            Adresa first = nullptr;
            Adresa last = nullptr;
            for (int m = 0; m < GroupSize; ++m) {
                Records.push_back(Rectangle(g * GroupSize + m));
                ListAppend(Records.back(), first, last);
            }
            ListAppend(EntNewGroup(68, first, last, GroupSize), TMainVars.DataStart,
                       TMainVars.DataEnd);
        }
        // Operation k: sources from the k-th thousand of records, toolpaths from the thousand
        // half a job further on, so that grouped members are both.
        TOpList.CamCnt = CamOpCapacity;
        for (int k = 0; k < CamOpCapacity; ++k) {
            TCamOp& op = TOpList.Cam[k];
            op.Name = "Op" + std::to_string(k);
            op.OpType = OpTypeContour;
            op.MasterOp = -1;
            for (int i = 0; i < CamLinkCapacity; ++i) {
                op.Parents[i] = Records[(k * CamLinkCapacity + i) % EntityCount];
                op.Childs[i] = Records[(k * CamLinkCapacity + i + EntityCount / 2) % EntityCount];
            }
            op.ParCnt = CamLinkCapacity;
            op.ChilCnt = CamLinkCapacity;
        }
    }
};

TJob& Job() {
    static TJob job;
    return job;
}

void BM_SnapshotToUndo(benchmark::State& state) {
    Job();
    auto slot = std::make_unique<UndoRec>();
    for (auto _ : state) {
        DrawingToUndo(*slot, 0);
        benchmark::DoNotOptimize(slot->StartUndo);
    }
    ClearUndoSlot(*slot);
    state.counters["entities"] = EntityCount;
    state.counters["links"] = 2 * CamOpCapacity * CamLinkCapacity;
}
BENCHMARK(BM_SnapshotToUndo)->Unit(benchmark::kMillisecond);

// The same with the log stamped by the wall clock, as the program runs.
void BM_SnapshotToUndoWallClock(benchmark::State& state) {
    Job();
    LogSetClock(SystemTimeOfDay);
    auto slot = std::make_unique<UndoRec>();
    for (auto _ : state) {
        DrawingToUndo(*slot, 0);
        benchmark::DoNotOptimize(slot->StartUndo);
    }
    ClearUndoSlot(*slot);
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
}
BENCHMARK(BM_SnapshotToUndoWallClock)->Unit(benchmark::kMillisecond);

// The snapshot with the log viewer open, which reads the newest lines from the ring at its
// timed refresh (once per snapshot here) and formats only those it shows.
void BM_SnapshotToUndoLogViewerOpen(benchmark::State& state) {
    Job();
    TLogLineFormatter formatter;
    TLiveLogLines live(formatter);
    const TLiveLogView view{static_cast<std::size_t>(Glob.MaxShowLogCount), true, true};
    LogSetRefresh([&live, &view] { live.Written(view); });
    auto slot = std::make_unique<UndoRec>();
    for (auto _ : state) {
        DrawingToUndo(*slot, 0);
        benchmark::DoNotOptimize(live.Take(view).data());
    }
    LogSetRefresh(nullptr);
    ClearUndoSlot(*slot);
}
BENCHMARK(BM_SnapshotToUndoLogViewerOpen)->Unit(benchmark::kMillisecond);

// For comparison: the viewer formatting every line as it is written, keeping the newest.
void BM_SnapshotToUndoLogViewerFormattingEveryLine(benchmark::State& state) {
    Job();
    TLogLineFormatter formatter;
    const std::size_t keep = static_cast<std::size_t>(Glob.MaxShowLogCount);
    std::vector<TShownLogLine> pending;
    LogSetRefresh([&formatter, &pending, keep] {
        pending.push_back(formatter.Format(LogLastMessage(), true, true));
        if (pending.size() > 2 * keep) {
            pending.erase(pending.begin(), pending.end() - static_cast<std::ptrdiff_t>(keep));
        }
    });
    auto slot = std::make_unique<UndoRec>();
    for (auto _ : state) {
        DrawingToUndo(*slot, 0);
        benchmark::DoNotOptimize(pending.data());
        pending.clear();
    }
    LogSetRefresh(nullptr);
    ClearUndoSlot(*slot);
}
BENCHMARK(BM_SnapshotToUndoLogViewerFormattingEveryLine)->Unit(benchmark::kMillisecond);

void BM_RestoreFromUndo(benchmark::State& state) {
    TJob& job = Job();
    auto slot = std::make_unique<UndoRec>();
    DrawingToUndo(*slot, 0);
    for (auto _ : state) {
        UndoToDrawing(*slot, 0);
        benchmark::DoNotOptimize(TMainVars.DataStart);
    }
    // Put the job's own records back for the other benchmarks.
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ClearUndoSlot(*slot);
    job = TJob();
}
BENCHMARK(BM_RestoreFromUndo)->Unit(benchmark::kMillisecond);

// The operation list alone: the fixed part of every snapshot.
void BM_OperationListCopy(benchmark::State& state) {
    Job();
    auto slot = std::make_unique<UndoRec>();
    for (auto _ : state) {
        InitUndoCamOps(*slot);
        CamOpsToUndo(*slot);
        benchmark::DoNotOptimize(slot->Ops.Cam[0].Parents.data());
    }
}
BENCHMARK(BM_OperationListCopy)->Unit(benchmark::kMillisecond);

// What one entity costs when its marks are found by scanning every link of every operation,
// as a snapshot did per entity before the links were indexed.
void BM_MarksByScanPerEntity(benchmark::State& state) {
    TJob& job = Job();
    TOpMarks marks{};
    std::size_t i = 0;
    for (auto _ : state) {
        AdrInCamOps(job.Records[i], marks);
        benchmark::DoNotOptimize(marks.data());
        i = (i + 7919) % job.Records.size();
    }
}
BENCHMARK(BM_MarksByScanPerEntity)->Unit(benchmark::kMicrosecond);

} // namespace
