#include "commands/CamCmds.h"

#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "cam/UniCAM.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineTrim.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <vector>

namespace {

constexpr const char* ContourLog = "ComContour";

bool ExcludedLayer(Adresa e) {
    return e->Layer == LayerUpin || e->Layer == LayerKoty;
}

// A copy of a point or polyline, or of every one within a group, in depth.
void CopyForContour(Adresa e, Adresa& dstFirst, Adresa& dstLast) {
    switch (e->Kind) {
    case ekPoint:
        TEnPoint::CopyIdent(e, dstFirst, dstLast);
        break;
    case ekPline:
        TEnPline::CopyIdent(e, dstFirst, dstLast);
        break;
    case ekGroup:
        for (Adresa m = AsGroup(e)->First; m != nullptr; m = m->Next) {
            CopyForContour(m, dstFirst, dstLast);
        }
        break;
    default:
        break;
    }
}

// The generator's list: copies of the selected points and polylines, members of selected
// groups included; texts are not contoured.
void CopySelectionForContour(Adresa& dstFirst, Adresa& dstLast) {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (EntityOps::IsSelected(e)) {
            CopyForContour(e, dstFirst, dstLast);
        }
    }
}

void ClearAllSelected() {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        EntityOps::ClearSelected(e);
    }
}

void ContourProcess() {
    SaveSelection();
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    if (!Glob.OpRegen) {
        TMainVars.Mouse.NextMove = mmNone;
        TMainVars.Mouse.NextDown = mdNone;
        ComRedraw();
    }
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (ExcludedLayer(e)) {
            EntityOps::ClearSelected(e);
        }
    }
    Adresa selFirst = nullptr;
    Adresa selLast = nullptr;
    CopySelectionForContour(selFirst, selLast);
    const bool newOp = !Glob.OpEdit && !Glob.OpRegen;
    if (newOp) {
        Glob.OpNew = true;
    }
    if (!CreateContourToolpath(selFirst, selLast, TMainVars.DataStart, TMainVars.DataEnd) &&
        TOpList.Index >= 0 && TOpList.Index < CamOpCapacity) {
        TOpList.Cam[TOpList.Index].Status = OpStatusFailed;
    }
    if (newOp) {
        Glob.OpNew = false;
    }
    ClearAllSelected();
    DrawingChanged();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd(std::string("Sys:") + ContourLog + " End");
}

} // namespace

void ComContour() {
    if (Glob.OpEdit) {
        ContourProcess();
        return;
    }
    if (TMainVars.ComCnt == 0) {
        LogAdd(std::string("Sys:") + ContourLog + " Start");
        AskSelection();
        return;
    }
    if (SelectionStep()) {
        ContourProcess();
    }
}

// ---- BRIDGE

namespace {

constexpr const char* BridgeLog = "ComBridge";
constexpr int PromptBridgeWidth = 5;
constexpr int PromptBridgePos = 6;
constexpr int MsgOperation = 126;
constexpr int MsgNoEditRegen = 127;

bool OnToolLayer(Adresa e) {
    return e->Layer >= 1 && e->Layer <= ToolLayerCount;
}

// The top-level tool-layer polylines that the pick box about P touches.
std::vector<Adresa> PlinesUnderPick(const Osy& P) {
    const Extended h = Glob.SelectSize / (2 * Glob.BoduNaMm);
    const Osy lo{P.x - h, P.y - h};
    const Osy hi{P.x + h, P.y + h};
    std::vector<Adresa> found;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (e->Kind == ekPline && OnToolLayer(e) && TEnPline::RawSelect(e, lo, hi, false)) {
            found.push_back(e);
        }
    }
    return found;
}

// Gives up every operation that holds the polyline, after asking: false when the user keeps
// one. The marks are looked up again after each removal, so that a removal cannot make a later
// number name another operation. The operation goes whole (its sub-operations with it); its
// toolpaths stay in the drawing as plain polylines on their layer, which keeps its tool.
bool GiveUpOperationsOf(Adresa pline) {
    for (;;) {
        TOpMarks marks;
        AdrInCamOps(pline, marks);
        int k = 0;
        while (k < TOpList.CamCnt && marks[static_cast<std::size_t>(k)] == MarkNone) {
            ++k;
        }
        if (k >= TOpList.CamCnt) {
            return true;
        }
        const int master = TOpList.Cam[k].MasterOp;
        const int op = master >= 0 && master < TOpList.CamCnt ? master : k;
        LogAdd("Sys:Obj in op, Contnue?");
        if (TheUi().MessageDlg(Msg[MsgOperation] + TOpList.Cam[op].Name + "\n" +
                                   Msg[MsgNoEditRegen],
                               DlgType::Confirmation, DlgButtons::YesNo) != mrYes) {
            LogAdd("Usr:No");
            return false;
        }
        LogAdd("Usr:Yes");
        for (int j = 0; j < TOpList.CamCnt; ++j) {
            if (j == op || TOpList.Cam[j].MasterOp == op) {
                TOpList.Cam[j].ChilCnt = 0;
            }
        }
        const bool autoLay = Glob.AutoLayNum;
        Glob.AutoLayNum = false;
        CamOpDeleteWhole(op);
        Glob.AutoLayNum = autoLay;
        if (autoLay) {
            TOpList.LastLa = MaxOpLayer();
            TOpList.LastTID = Glob.Tool[ToolLayerOr1(TOpList.LastLa)].TID;
        }
    }
}

// The foot of P on the polyline's nearest segment, or that segment's nearer end.
Osy BridgeFoot(Adresa pline, const Osy& P) {
    TSegRef k = 0;
    TEnPline::DistPoint(pline, P, k);
    const TPlineRec& p = *AsPline(pline);
    if (k >= p.V.size()) {
        return p.Start;
    }
    const Osy A = TEnPline::SegmentStart(p, k);
    const Osy B = p.V[k].P;
    Osy F;
    Extended d = 0;
    const bool within = IsStraight(p.V[k].Angle) ? ProjectToLine(P, A, B, d, F)
                                                 : ProjectToArc(P, A, B, p.V[k].Angle, d, F);
    if (!within) {
        F = Dist(P, A) <= Dist(P, B) ? A : B;
    }
    return F;
}

void CutBridge(Adresa pline, const Osy& P, Extended width) {
    Extended r = width / 2;
    Extended tool = 0;
    if (ToolDistLa(pline->Layer, tool, DeepestPassDepth, false)) {
        r += tool;
    }
    const Osy F = BridgeFoot(pline, P);
    Adresa cf = nullptr;
    Adresa cl = nullptr;
    TEnPline::CircleAdd(F, r, pline->Layer, cf, cl);
    const Osy lo{F.x - r / 2, F.y - r / 2};
    const Osy hi{F.x + r / 2, F.y + r / 2};
    Adresa r1 = nullptr;
    Adresa r2 = nullptr;
    TEnPline::Trim(pline, lo, hi, cf, cl, r1, r2);
    ListFree(cf, cl);
}

void BridgeEnd() {
    TMainVars.ComCnt = -1;
    LogAdd(std::string("Sys:") + BridgeLog + " End");
}

void BridgeAt() {
    TMainVars.FileSaved = false;
    const std::string widthText = TMainVars.Command[1];
    Extended width = 0;
    if (!EvalExpr(widthText, width, false)) {
        LogAdd("Err:Wrong bridge with (" + widthText + ")");
        BridgeEnd();
        return;
    }
    if (!PickPointInput(ComInput(), {0, 0})) {
        LogAdd("Err:Wrong pickpoint (" + widthText + ")");
        ClearAllSelected();
        ComRedraw();
        BridgeEnd();
        return;
    }
    const Osy P = TMainVars.PickPoint;
    for (Adresa pline : PlinesUnderPick(P)) {
        if (!GiveUpOperationsOf(pline)) {
            BridgeEnd();
            return;
        }
        CutBridge(pline, P, width);
    }
    DrawingChanged();
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd("Sys:Bridge pos X:" + FloatToGeneralText(P.x) + " Y:" + FloatToGeneralText(P.y) + ")");
    TMainVars.Command[2].clear();
    TMainVars.ComCnt = 1;
    AskNext(PromptBridgePos, mmSel, mdCoord);
}

} // namespace

void ComBridge() {
    switch (TMainVars.ComCnt) {
    case 0:
        ComBegin(BridgeLog, PromptBridgeWidth, mmCross, mdCoord, false);
        break;
    case 1: {
        std::string width = ComInput();
        Extended w = 0;
        if (!EvalExpr(width, w, false)) {
            LogAdd("Err:Wrong pickpoint (" + width + ")");
            BridgeEnd();
            return;
        }
        AskNext(PromptBridgePos, mmSel, mdCoord);
        break;
    }
    default:
        BridgeAt();
        break;
    }
}

void RegenContourOp(int OpNum) {
    LogAdd("Ops:Regen ContourOp Start (OpNum:" + std::to_string(OpNum) + ")");
    if (OpNum < 0 || OpNum >= TOpList.CamCnt) {
        return;
    }
    CamOpDeleteChilds(OpNum);
    const TCamOp& op = TOpList.Cam[OpNum];
    for (int i = 0; i < op.ParCnt; ++i) {
        if (op.Parents[i] != nullptr) {
            op.Parents[i]->Flags |= FlagSelected;
        }
    }
    SaveSelection();
    CamOpToDg(OpNum);
    Glob.OpRegen = true;
    Glob.OpEdit = true;
    TMainVars.ComCnt = 1;
    const int saved = TOpList.Index;
    TOpList.Index = OpNum;
    ComContour();
    TOpList.Index = saved;
    Glob.OpRegen = false;
    Glob.OpEdit = false;
    LogAdd("Ops:Regen ContourOp End");
}
