// The edit step of the editing commands on a large job: 10,000 selected polylines in a drawing
// of 100,000 whose every record is one of the 1,000 sources of one of 100 operations. The step
// runs as the command's last input would run it, without the undo snapshot the dispatcher takes
// before it and with no view to paint. RECTARR: 50 x 50 cells of 40 linked polylines.
#include "cam/CamOp.h"
#include "commands/ArrayCmds.h"
#include "commands/EditCmds.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int EntityCount = 100000;
constexpr int SelectedCount = 10000;
constexpr int ArrayEntities = 40;

Adresa Rectangle(Extended x) {
    return EntNewPline(1, {x, 0}, {{0, {x + 1, 0}}, {0, {x + 1, 1}}, {0, {x, 1}}, {0, {x, 0}}});
}

void Reset() {
    ResetGlobals();
    LogSetClock([] { return TimeOfDay{12, 34, 56, 7}; });
    InitCamOps();
    Glob.OpCamOp = true;
}

// Record i is a source of operation i / 1,000; every tenth record is selected.
struct TJob {
    std::vector<Adresa> Records;

    TJob() {
        Reset();
        TOpList.CamCnt = CamOpCapacity;
        for (int k = 0; k < CamOpCapacity; ++k) {
            TCamOp& op = TOpList.Cam[k];
            op.Name = "Op" + std::to_string(k);
            op.OpType = OpTypeContour;
            op.MasterOp = -1;
        }
        for (int i = 0; i < EntityCount; ++i) {
            Add(i);
        }
    }

    void Add(int i) {
        Adresa a = Rectangle(i);
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        TCamOp& op = TOpList.Cam[i / CamLinkCapacity];
        op.Parents[op.ParCnt++] = a;
        Records.push_back(a);
    }

    void Select() const {
        for (std::size_t i = 0; i < Records.size(); i += EntityCount / SelectedCount) {
            Records[i]->Flags |= FlagSelected;
        }
    }
};

// The command at its last step with that input.
void RunStep(void (*command)(), int step, const std::string& input) {
    TMainVars.ComCnt = step;
    TMainVars.Command[static_cast<std::size_t>(step)] = input;
    command();
}

void BM_MoveStep(benchmark::State& state) {
    TJob job;
    for (auto _ : state) {
        job.Select();
        TOpsArray queue;
        MoveSelectedBy({10, 0}, false, queue);
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["selected"] = SelectedCount;
}
BENCHMARK(BM_MoveStep)->Unit(benchmark::kMillisecond);

void BM_CopyStep(benchmark::State& state) {
    TJob job;
    Glob.CopyCamOps = true;
    job.Select();
    // The templates: COPY's step after its selection.
    RunStep(ComCopy, 1, "");
    RunStep(ComCopy, 2, "0 0");
    for (auto _ : state) {
        RunStep(ComCopy, 3, "@10 0");
        state.PauseTiming();
        // The copies go again (the operations' lists are full, so none of them joined).
        while (TMainVars.DataEnd != job.Records.back()) {
            EntDelete(TMainVars.DataEnd, TMainVars.DataStart, TMainVars.DataEnd);
        }
        state.ResumeTiming();
    }
    ComCopyCancel();
}
BENCHMARK(BM_CopyStep)->Unit(benchmark::kMillisecond);

void BM_RotateStep(benchmark::State& state) {
    TJob job;
    for (auto _ : state) {
        job.Select();
        TMainVars.SavePick = {0, 0};
        RunStep(ComRotate, 3, "90");
    }
}
BENCHMARK(BM_RotateStep)->Unit(benchmark::kMillisecond);

void BM_DeleteStep(benchmark::State& state) {
    TJob job;
    for (auto _ : state) {
        job.Select();
        RunStep(ComDelete, 1, "");
        state.PauseTiming();
        // The deleted records come back as new ones, each a source of its operation again.
        std::vector<Adresa> kept;
        for (std::size_t i = 0; i < job.Records.size(); ++i) {
            if (i % (EntityCount / SelectedCount) != 0) {
                kept.push_back(job.Records[i]);
            }
        }
        job.Records = kept;
        for (int i = 0; i < SelectedCount; ++i) {
            Adresa a = Rectangle(i);
            ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
            CamOpAddParent(a, i % CamOpCapacity);
            job.Records.push_back(a);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteStep)->Unit(benchmark::kMillisecond);

void BM_RectArray50x50(benchmark::State& state) {
    Reset();
    Glob.CopyCamOps = true;
    TOpList.CamCnt = 1;
    TOpList.Cam[0].Name = "Op0";
    TOpList.Cam[0].OpType = OpTypeContour;
    TOpList.Cam[0].MasterOp = -1;
    std::vector<Adresa> sel;
    for (int i = 0; i < ArrayEntities; ++i) {
        sel.push_back(Rectangle(2 * i));
        ListAppend(sel.back(), TMainVars.DataStart, TMainVars.DataEnd);
        CamOpAddParent(sel.back(), 0);
    }
    ArrayDialogs().ArrRect = {"50", "50", "5", "100"};
    ArrayDialogs().ShowArrRect = [] { return mrOk; };
    for (auto _ : state) {
        for (Adresa a : sel) {
            a->Flags |= FlagSelected;
        }
        RunStep(ComArrRect, 1, "");
        state.PauseTiming();
        std::vector<Adresa> copies;
        for (Adresa a = sel.back()->Next; a != nullptr; a = a->Next) {
            copies.push_back(a);
        }
        state.counters["copies"] = static_cast<double>(copies.size());
        CamOpsEraseEntities(copies);
        TOpList.Cam[0].Status = OpStatusOk;
        state.ResumeTiming();
    }
    ArrayDialogs().ShowArrRect = nullptr;
}
BENCHMARK(BM_RectArray50x50)->Unit(benchmark::kMillisecond);

} // namespace
