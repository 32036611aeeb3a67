/*
 * Turns the parameters of a pocket operation and the tool table into steps and offsets, then has
 * each island group filled by one of three strategies. CreatePocketToolpath only supplies
 * callbacks to RunFillOperation, and these share one TPocketRun: Params loads and checks it,
 * Prepare records it as an operation, Generate fills from it. Params therefore has to run before
 * the other two, since DeriveRun sets the values they read. Failures do not throw; they are logged
 * and added to the error dialog's list.
 */
#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/FillDgState.h"
#include "cam/MeaRepDgState.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFill.h"
#include "cam/UniCAMFillRun.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "output/ErrorDgState.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <string>
#include <vector>

namespace {

// A step below this is no step: the strokes or rings would not advance.
constexpr Extended MinStep = 0.01L;
// A new pocket takes its slot and the two of its sub-operations.
constexpr int PocketSlots = 3;

// Indices into the text table Msg. MsgNoFit and MsgRestNoFit are each followed by a count and then
// MsgObjects, so the three parts form one sentence.
constexpr int MsgWrongTool = 40;
constexpr int MsgWrongWiden = 72;
constexpr int MsgBigOverlap = 75;
constexpr int MsgSameTools = 76;
constexpr int MsgRestNotSmaller = 77;
constexpr int MsgNoFit = 80;
constexpr int MsgObjects = 81;
constexpr int MsgRestNoFit = 82;
constexpr int MsgOverlapTooSmall = 138;

const char* const RoughName = "Pocket rough";
const char* const FinName = "Pocket fin";

// The tool values of one layer: its radius at the deepest pass and its flat bottom.
struct TToolAt {
    // Flat diameter as the tool table gives it; it may be 0 for a tool without a flat bottom, and
    // the steps are derived from it.
    Extended D = 0;
    Extended R = 0;
    // Half of D, but never below 0, whatever the table holds.
    Extended FlatR = 0;
};

// The range test comes first because La indexes Glob.Tool further down. On failure D and FlatR
// keep their zeros, so a caller must not derive steps from t after false.
bool ToolOf(int La, TToolAt& t) {
    if (!TToolArr::InRange(La) || !ToolDistLa(La, t.R, DeepestPassDepth, false)) {
        return false;
    }
    t.D = Glob.Tool[La].SpodniPrumer;
    t.FlatR = t.D > 0 ? t.D / 2 : 0;
    return true;
}

// Everything of one run derived from the parameters and the tools.
struct TPocketRun {
    TPocketParams P;
    TToolAt T1;
    TToolAt T2;
    Extended Step1 = 0;
    Extended Step2 = 0;
    // Distances of the rough and the finishing contours from the pocket's own contours. Both stay
    // 0 for strategy 2, where RestFill works out its distances from the two tool radii.
    Extended Offset = 0;
    Extended FinishOffset = 0;
};

void AddError(const std::string& log, int msg) {
    LogAdd(log);
    ErrorDialog().ErrorList.push_back(Msg[msg]);
}

// A step from the overlap: refused when it would not advance, and (a stored negative overlap)
// when it exceeds the flat diameter, where the corner test of the offset fill has no angle.
void CheckStep(Extended D, Extended Overlap, const std::string& tooBigLog, Extended& Step) {
    // With D = 6 an overlap of 2 gives a step of 4, an overlap of 5.995 leaves 0.005 and is
    // refused as too big, and an overlap of -1 gives 7, wider than the flat itself. Step is stored
    // even when it is refused.
    Step = D - Overlap;
    if (Step < MinStep) {
        AddError(tooBigLog, MsgBigOverlap);
    } else if (Overlap < -Epsilon) {
        AddError("Err:Wrong overhang, negative", MsgOverlapTooSmall);
    }
}

// The tool checks and derived values of the run; the failures go to the error list.
void DeriveRun(TPocketRun& run) {
    // It returns early only where a tool cannot be used, as everything after that would be
    // computed from zeros. The other checks carry on, so one run can report several errors
    // together.
    const TPocketParams& p = run.P;
    if (!ToolOf(p.La1, run.T1)) {
        AddError("Err:Wrong tool or depth of cut (La1:" + std::to_string(p.La1) + ")",
                 MsgWrongTool);
        return;
    }
    CheckStep(run.T1.D, p.MFillPresah, "Err:Wrong overhang, too big", run.Step1);
    if (p.Strategy != 2) {
        // With R = 3, an allowance of 0.5 and a widening of 0.1, roughing runs at 3.4 and
        // finishing at 2.9, which leaves the 0.5 for the finishing pass.
        run.Offset = run.T1.R + p.MfillPridavek - p.AllError;
        run.FinishOffset = run.T1.R - p.AllError;
        // A widening that eats the tool radius would take the contours at no distance at all.
        if (run.FinishOffset <= Epsilon || run.Offset <= Epsilon) {
            AddError("Err:Widen not below the tool radius", MsgWrongWiden);
        }
        return;
    }
    // The second tool is looked at only from here on; the other strategies leave T2 at its zeros
    // and accept any La2.
    if (!TToolArr::InRange(p.La2)) {
        AddError("Err:Wrong rest tool (La2:" + std::to_string(p.La2) + ")", MsgWrongTool);
        return;
    }
    if (p.La1 == p.La2) {
        AddError("Err:", MsgSameTools);
        return;
    }
    if (!ToolOf(p.La2, run.T2)) {
        AddError("Err:Wrong tool or depth of cut", MsgWrongTool);
        return;
    }
    // Equal radii are refused too: a rest tool of the same radius gets into no corner that the
    // main tool misses.
    if (run.T1.R <= run.T2.R) {
        AddError("Err:Rest tool must be smaller then main tool", MsgRestNotSmaller);
    }
    CheckStep(run.T2.D, p.RFillPresah, "Err:Wrong overhang of rest tool", run.Step2);
    // This is the distance at which RestFill takes its finishing contours, the smallest offset of
    // the rest strategy as long as the allowance is not negative.
    if (run.T2.R - p.AllError <= Epsilon) {
        AddError("Err:Widen not below the rest tool radius", MsgWrongWiden);
    }
}

// The layers of a new operation: the main tool's, and the next one for the rest tool (the main
// one again at the last tool layer).
void ChooseFillLayers() {
    // At the last tool layer both choices are the same, and DeriveRun then refuses strategy 2
    // until the two layers differ.
    FillVars.FillLa1 = NewOpLayer();
    FillVars.FillLa2 = FillVars.FillLa1 < ToolLayerCount ? FillVars.FillLa1 + 1 : FillVars.FillLa1;
}

// Values that the chosen strategy does not use are stored as 0: ThinError is kept only for
// strategy 1 and the rest tool's angle, overlap and allowance only for strategy 2. La2 is stored
// in every case.
void RecordRun(const TPocketRun& run) {
    const TPocketParams& p = run.P;
    const bool two = p.Strategy == 2;
    RecordOpPocket(p.FillType, p.Strategy, p.Sousledne, p.Strategy == 1 ? p.ThinError : 0,
                   p.AllError, p.MFillUhel, p.MFillPresah, p.MfillPridavek, two ? p.RFillUhel : 0,
                   two ? p.RFillPresah : 0, two ? p.RFillPridavek : 0, p.Corner3DUhel, p.Crossing,
                   p.Corner3D, p.La1, p.La2, p.Name, p.Depth, false);
}

// The rest tool's depth is set only for strategy 2, and only with La2 in range, because the cast
// to eight bits would turn a wrong layer into some other one.
void ApplyDepth(const TPocketRun& run) {
    if (!Glob.AutoApplyToolOpen) {
        return;
    }
    DepthToTool(run.P.Depth, static_cast<std::uint8_t>(run.P.La1), false);
    if (run.P.Strategy == 2 && TToolArr::InRange(run.P.La2)) {
        DepthToTool(run.P.Depth, static_cast<std::uint8_t>(run.P.La2), false);
    }
}

// A null group means that the fill produced no paths, so the operation gets no child for it.
void Link(Adresa made, int opNum) {
    if (made != nullptr) {
        CamOpAddChild(made, opNum);
    }
}

// MfillPridavek is not handed on: in the rest strategy both tools rough to the rest tool's
// allowance. The casts to eight bits rely on DeriveRun having checked both layers.
TRestTools RestToolsOf(const TPocketRun& run) {
    TRestTools t;
    t.La1 = static_cast<std::uint8_t>(run.P.La1);
    t.La2 = static_cast<std::uint8_t>(run.P.La2);
    t.FlatR1 = run.T1.FlatR;
    t.Angle1 = run.P.MFillUhel;
    t.Step1 = run.Step1;
    t.R1 = run.T1.R;
    t.FlatR2 = run.T2.FlatR;
    t.Angle2 = run.P.RFillUhel;
    t.Step2 = run.Step2;
    t.R2 = run.T2.R;
    t.Allowance2 = run.P.RFillPridavek;
    t.Widen = run.P.AllError;
    return t;
}

// Every island group of the working list filled by the run's strategy.
void GenerateGroups(Adresa groups, const TPocketRun& run, const TFillSubOps& sub, Adresa& DataStart,
                    Adresa& DataEnd) {
    const TPocketParams& p = run.P;
    const bool meander = p.FillType == 0;
    const auto La1 = static_cast<std::uint8_t>(p.La1);
    const int op = TOpList.Index;
    int failed = 0;
    TFillCounters totals;
    for (Adresa g = groups; g != nullptr; g = g->Next) {
        if (g->Kind != ekGroup) {
            continue;
        }
        Adresa made = nullptr;
        bool ok = true;
        if (p.Strategy == 0) {
            ok = SimpleFill(g, meander, DataStart, DataEnd, La1, p.Crossing, p.Corner3DUhel,
                            run.T1.FlatR, p.MFillUhel, run.Step1, run.Offset, run.FinishOffset, sub,
                            made);
        } else if (p.Strategy == 1) {
            ok = ThinErrFill(g, meander, DataStart, DataEnd, true, true, La1, p.Crossing,
                             p.Corner3DUhel, p.ThinError, run.T1.FlatR, p.MFillUhel, run.Step1,
                             run.Offset, run.FinishOffset, sub, made);
            // ThinErrFill clears the shared counters on entry, so they have to be gathered here,
            // before the next group wipes them.
            AddFillCounters(totals);
        } else {
            Adresa madeMain = nullptr;
            ok = RestFill(g, meander, DataStart, DataEnd, p.Crossing, p.Corner3DUhel,
                          RestToolsOf(run), sub, made, madeMain);
            // The main tool's group is linked before the rest tool's, which gives the operation
            // its children in machining order.
            Link(madeMain, op);
        }
        Link(made, op);
        // Counts island groups, not contours: a group with several contours that do not fit still
        // adds 1.
        failed += ok ? 0 : 1;
    }
    std::vector<std::string>& errors = ErrorDialog().ErrorList;
    // The strategies report differently. ThinErrFill returns true whatever happens, so for
    // strategy 1 the report hangs on the counters summed up in totals.
    if (p.Strategy == 0 && failed > 0) {
        errors.push_back(Msg[MsgNoFit] + std::to_string(failed) + Msg[MsgObjects]);
    } else if (p.Strategy == 1 &&
               (failed > 0 || totals.OpenAreaCount > 0 || totals.FailedCenterLineCount > 0)) {
        ShowFillReport(failed, totals);
    } else if (p.Strategy == 2 && failed > 0) {
        LogAdd("Err:Errors in creating (" + std::to_string(failed) + ")");
        errors.push_back(Msg[MsgRestNoFit] + std::to_string(failed) + Msg[MsgObjects]);
    }
}

} // namespace

bool CreatePocketToolpath(Adresa& First, Adresa& Last, bool CheckOpen, Adresa& DataStart,
                          Adresa& DataEnd) {
    // The callbacks below capture run and the data list by reference, so they are valid only while
    // this call lasts.
    TPocketRun run;
    TFillRunSteps steps;
    steps.What = "pocket";
    steps.NoObjects = "Err:No objects to fill";
    steps.Slots = PocketSlots;
    steps.ChooseLayers = ChooseFillLayers;
    steps.ShowDialog = ShowFillDialog;
    steps.Params = [&](std::vector<std::string>& errors) {
        // A regenerated operation takes its parameters from its own record instead of the dialog.
        // Both ways go through DeriveRun, so a tool changed in the meantime is measured and
        // checked afresh.
        if (Glob.OpRegen) {
            run.P = PocketParamsFromOp(TOpList.Cam[TOpList.Index]);
        } else {
            PocketParamsFromDg(FillCtl, FillVars, run.P, errors);
        }
        DeriveRun(run);
    };
    steps.Prepare = [&](std::uint8_t& La, bool& Climb) {
        ApplyDepth(run);
        RecordRun(run);
        La = static_cast<std::uint8_t>(run.P.La1);
        Climb = run.P.Sousledne;
    };
    steps.Generate = [&](Adresa groups) {
        // Both sub-operations hang on this index. GenerateGroups reads TOpList.Index again for its
        // links, so the index must still be that of this operation after the two calls.
        const int index = TOpList.Index;
        TFillSubOps sub;
        sub.Rough = PrepareSubOp(index, 1, OpTypePocketRough, RoughName, run.P.La1);
        // RestFill finishes with the rest tool, hence La2 here for strategy 2. The rough
        // sub-operation is prepared with La1, although RestFill puts the rest tool's roughing
        // there as well.
        sub.Fin = PrepareSubOp(index, 2, OpTypePocketFin, FinName,
                               run.P.Strategy == 2 ? run.P.La2 : run.P.La1);
        GenerateGroups(groups, run, sub, DataStart, DataEnd);
    };
    return RunFillOperation(First, Last, CheckOpen, DataStart, DataEnd, steps);
}
