/*
 * Fills groups of contours with surfacing strokes, for a new operation or for one being
 * regenerated. CreateSurfaceToolpath hands RunFillOperation a set of callbacks that share one
 * TSurfaceRun: Params fills it and derives the stroke geometry, Prepare records it, and Generate
 * passes it to ThinErrFill group by group. Prepare and Generate read what Params left there, so
 * Params has to come first. Bad parameters are reported through the error dialog's list, not
 * through a return value.
 */
#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/MeaRepDgState.h"
#include "cam/SurfaceDgState.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "cam/UniCAMFillRun.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "output/ErrorDgState.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <string>
#include <vector>

namespace {

constexpr Extended MinStep = 0.01L;
// Strokes of a surface may come as close as nine tenths of the tool before the part counts as
// thin.
constexpr Extended ThinShare = 0.9L;
// A new surfacing takes its slot and the one of its sub-operation.
constexpr int SurfaceSlots = 2;

constexpr int MsgWrongTool = 40;
constexpr int MsgBigOverlap = 75;
constexpr int MsgOverlapTooSmall = 138;

const char* const RoughName = "Surface rough";

struct TSurfaceRun {
    TSurfaceParams P;
    Extended D = 0;
    Extended FlatR = 0;
    Extended Step = 0;
    Extended Offset = 0;
    Extended ThinWidth = 0;
};

// An empty log text skips the log line; the message still reaches the dialog's list.
void AddError(const std::string& log, int msg) {
    if (!log.empty()) {
        LogAdd(log);
    }
    ErrorDialog().ErrorList.push_back(Msg[msg]);
}

void DeriveRun(TSurfaceRun& run) {
    const TSurfaceParams& p = run.P;
    Extended r = 0;
    // The range test stands first so that a layer outside 1..ToolLayerCount never reaches
    // ToolDistLa or the Glob.Tool index. After this return the derived fields keep their zeros.
    if (p.La < 1 || p.La > ToolLayerCount || !ToolDistLa(p.La, r, DeepestPassDepth, false)) {
        AddError("", MsgWrongTool);
        return;
    }
    run.D = Glob.Tool[p.La].SpodniPrumer;
    run.FlatR = run.D > 0 ? run.D / 2 : 0;
    // With a diameter of 10 and an overlap of 2 the strokes lie 8 apart; an overlap of 10 leaves
    // 0, which is below MinStep and is refused.
    run.Step = run.D - p.Presah;
    if (run.Step < MinStep) {
        AddError("Wrong fill dist. too low", MsgBigOverlap);
    } else if (p.Presah < -Epsilon) {
        // A stored negative overlap would space the strokes wider than the tool cuts.
        AddError("Err:Wrong hangover, negative", MsgOverlapTooSmall);
    }
    // For a diameter of 10 and a DistOver of 1 the offset is 6, or 0 in edge mode 1; the thin
    // width is 9.
    run.Offset = p.EdgeMode == 1 ? 0 : run.FlatR + p.DistOver;
    run.ThinWidth = run.D * ThinShare;
}

void RecordRun(const TSurfaceRun& run) {
    const TSurfaceParams& p = run.P;
    RecordOpSurface(p.Sousledne, p.La, p.Name, p.EdgeMode, p.Depth, p.DistOver, p.Presah, p.Angle,
                    run.ThinWidth);
}

void GenerateGroups(Adresa groups, const TSurfaceRun& run, int rough, Adresa& DataStart,
                    Adresa& DataEnd) {
    const TSurfaceParams& p = run.P;
    int failed = 0;
    TFillCounters totals;
    TFillSubOps sub;
    sub.Rough = rough;
    for (Adresa g = groups; g != nullptr; g = g->Next) {
        if (g->Kind != ekGroup) {
            continue;
        }
        // Starts as null for each group, so a fill that makes nothing cannot link the previous
        // group's result again. It is tested apart from ok: what a failed fill made still joins
        // the operation.
        Adresa made = nullptr;
        const bool ok = ThinErrFill(g, true, DataStart, DataEnd, p.EdgeMode == 0, false,
                                    static_cast<std::uint8_t>(p.La), false, 0, run.ThinWidth,
                                    run.FlatR, p.Angle, run.Step, run.Offset, 0, sub, made);
        failed += ok ? 0 : 1;
        if (made != nullptr) {
            CamOpAddChild(made, TOpList.Index);
        }
        AddFillCounters(totals);
    }
    // One report covers all groups, and it can appear even when no fill failed.
    if (failed > 0 || totals.OpenAreaCount > 0 || totals.FailedCenterLineCount > 0) {
        ShowFillReport(failed, totals);
    }
}

} // namespace

bool CreateSurfaceToolpath(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                           Adresa& DataEnd) {
    // The callbacks hold this by reference, so they may only be called before this function
    // returns.
    TSurfaceRun run;
    TFillRunSteps steps;
    steps.What = "surface";
    steps.NoObjects = "Err:No objects to surface";
    steps.Slots = SurfaceSlots;
    steps.ChooseLayers = [] { SurfaceVars.SurfaceLa = NewOpLayer(); };
    steps.ShowDialog = ShowSurfaceDialog;
    steps.Params = [&](std::vector<std::string>& errors) {
        if (Glob.OpRegen) {
            run.P = SurfaceParamsFromOp(TOpList.Cam[TOpList.Index]);
        } else {
            SurfaceParamsFromDg(SurfaceCtl, SurfaceVars, run.P, errors);
        }
        // Runs for stored parameters too, so a regenerated operation follows the tool's present
        // diameter.
        DeriveRun(run);
    };
    steps.Prepare = [&](std::uint8_t& La, bool& Climb) {
        if (Glob.AutoApplyToolOpen) {
            DepthToTool(run.P.Depth, static_cast<std::uint8_t>(run.P.La), false);
        }
        RecordRun(run);
        La = static_cast<std::uint8_t>(run.P.La);
        Climb = run.P.Sousledne;
    };
    steps.Generate = [&](Adresa groups) {
        // Called once, ahead of the loop over groups, so that they all share one sub-operation.
        const int rough = PrepareSubOp(TOpList.Index, 1, OpTypeSurfaceRough, RoughName, run.P.La);
        GenerateGroups(groups, run, rough, DataStart, DataEnd);
    };
    return RunFillOperation(First, Last, CheckOpen, DataStart, DataEnd, steps);
}
