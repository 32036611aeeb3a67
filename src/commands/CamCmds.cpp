#include "commands/CamCmds.h"

#include "cam/CamOp.h"
#include "cam/CamOpsPanelState.h"
#include "cam/ContourDgState.h"
#include "cam/SortDgState.h"
#include "cam/UniCAM.h"
#include "cam/UniCAMFillRun.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/FileCmds.h"
#include "mainwin/Redraw.h"
#include "mainwin/SmallDlgs.h"
#include "mainwin/Texts.h"
#include "model/Area.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Intersect.h"
#include "model/PlineJoin.h"
#include "model/PlineTrim.h"
#include "model/Selection.h"
#include "model/TextParams.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "model/UniText.h"
#include "platform/Ui.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* ContourLog = "ComContour";
constexpr int MsgNothingSelected = 107;

bool ExcludedLayer(Adresa e) {
    return e->Layer == LayerUpin || e->Layer == LayerKoty;
}

// A copy of a point or polyline, or of every one within a group, in depth; a text gives its
// outlines (its strokes in a shape font), so that it is contoured as the user sees it while the
// text itself stays the operation's source.
void CopyForContour(Adresa e, Adresa& dstFirst, Adresa& dstLast) {
    switch (e->Kind) {
    case ekPoint:
        TEnPoint::CopyIdent(e, dstFirst, dstLast);
        break;
    case ekPline:
        TEnPline::CopyIdent(e, dstFirst, dstLast);
        break;
    case ekText:
        TEnText::Explode(e, false, dstFirst, dstLast);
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

// The generator's list: copies of the selected points and polylines and the outlines of the
// selected texts, members of selected groups included.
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

// The generator of a machining command on the list its preparation builds; false marks the
// current operation failed.
using TGenerator = std::function<bool(Adresa& first, Adresa& last)>;
using TPrepare = std::function<void(Adresa& first, Adresa& last)>;

void ClearExcludedLayers() {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (ExcludedLayer(e)) {
            EntityOps::ClearSelected(e);
        }
    }
}

// The processing of CONTOUR, MEANDR and SURFACE after their selection step (or at once when an
// operation is edited): the selection kept, the list prepared and handed to the generator,
// OpNew set around a new operation, the marks cleared and the panels refreshed.
void CamProcess(const char* logName, const TPrepare& prepare, const TGenerator& generate) {
    SaveSelection();
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    if (!Glob.OpRegen) {
        TMainVars.Mouse.NextMove = mmNone;
        TMainVars.Mouse.NextDown = mdNone;
        ComRedraw();
    }
    ClearExcludedLayers();
    Adresa selFirst = nullptr;
    Adresa selLast = nullptr;
    if (prepare) {
        prepare(selFirst, selLast);
    }
    const bool newOp = !Glob.OpEdit && !Glob.OpRegen;
    if (newOp) {
        Glob.OpNew = true;
    }
    if (generate && !generate(selFirst, selLast) && TOpList.Index >= 0 &&
        TOpList.Index < CamOpCapacity) {
        TOpList.Cam[TOpList.Index].Status = OpStatusFailed;
    }
    ListFree(selFirst, selLast);
    if (newOp) {
        Glob.OpNew = false;
    }
    ClearAllSelected();
    DrawingChanged();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd(std::string("Sys:") + logName + " End");
}

// A new contour of nothing would stand in the list as a finished operation that cuts nothing:
// the user is told instead and no operation is made.
bool RefuseEmptyContour(Adresa first) {
    if (first != nullptr || !Glob.OpNew) {
        return false;
    }
    LogAdd("Err:No objects to contour");
    TheUi().ShowMessage(Msg[MsgNothingSelected]);
    return true;
}

void ContourProcess() {
    CamProcess(ContourLog, CopySelectionForContour, [](Adresa& f, Adresa& l) {
        return RefuseEmptyContour(f) ||
               CreateContourToolpath(f, l, TMainVars.DataStart, TMainVars.DataEnd);
    });
}

// The steps of a machining command with a selection step: the start line and the selection,
// then the processing; an edited operation is processed at once.
void CamSelectionCommand(const char* logName, const std::function<void()>& process) {
    if (Glob.OpEdit) {
        process();
        return;
    }
    if (TMainVars.ComCnt == 0) {
        LogAdd(std::string("Sys:") + logName + " Start");
        AskSelection();
        return;
    }
    if (SelectionStep()) {
        process();
    }
}

} // namespace

void ComContour() {
    CamSelectionCommand(ContourLog, ContourProcess);
}

// ---- MEANDR, ENGRBLOCK, INTELIMEANDR, SURFACE, SORT

namespace {

constexpr const char* PocketLog = "ComPocket";
constexpr const char* InteliPocketLog = "ComInteliPocket";
constexpr const char* SurfaceLog = "ComSurface";
constexpr const char* SortLog = "ComSort";
constexpr int PromptInsideArea = 30;
constexpr int MsgUnexplodedText = 11;
constexpr int MsgAreasMissing = 13;
constexpr int MsgShpFont = 143;
// The last characters of a shape font's name.
constexpr const char* ShpSuffix = ".SHP";

bool IsShpFont(const std::string& font) {
    if (font.size() < 4) {
        return false;
    }
    std::string tail = font.substr(font.size() - 4);
    for (char& c : tail) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return tail == ShpSuffix;
}

void CopySelectedPlines(Adresa& dstFirst, Adresa& dstLast) {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (e->Kind == ekPline && EntityOps::IsSelected(e)) {
            TEnPline::CopyIdent(e, dstFirst, dstLast);
        }
    }
}

// The pocket's list: the selected polylines, then the outlines of the selected outline-font
// texts (each text recorded with its outlines); a shape-font text is left out with its message.
void PreparePocket(Adresa& dstFirst, Adresa& dstLast) {
    Adresa of = nullptr;
    Adresa ol = nullptr;
    Glob.OpTextAdrCnt = 0;
    Glob.OpTextAdr.clear();
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (e->Kind != ekText || !EntityOps::IsSelected(e)) {
            continue;
        }
        ParText par;
        TEnText::ReadParamText(e, par);
        if (IsShpFont(par.JmFontu)) {
            TheUi().ShowMessage(Msg[MsgShpFont]);
            EntityOps::ClearSelected(e);
            continue;
        }
        Adresa before = ol;
        TEnText::Explode(e, false, of, ol);
        std::vector<Adresa> outlines;
        for (Adresa o = before == nullptr ? of : before->Next; o != nullptr; o = o->Next) {
            o->Flags |= FlagSelected;
            outlines.push_back(o);
        }
        Glob.OpTextAdr.push_back(TEditAdr{e, nullptr, std::move(outlines)});
        Glob.OpTextAdrCnt = static_cast<int>(Glob.OpTextAdr.size());
    }
    CopySelectedPlines(dstFirst, dstLast);
    ListConcat(dstFirst, dstLast, of, ol);
}

bool TopLevelTextSelected() {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (e->Kind == ekText && EntityOps::IsSelected(e)) {
            return true;
        }
    }
    return false;
}

void PocketProcess() {
    CamProcess(PocketLog, PreparePocket, [](Adresa& f, Adresa& l) {
        return CreatePocketToolpath(f, l, true, TMainVars.DataStart, TMainVars.DataEnd);
    });
}

// A selected text cannot be surfaced or engraved as a block: the command ends without an
// operation.
bool RefuseTexts() {
    if (!TopLevelTextSelected()) {
        return false;
    }
    TheUi().ShowMessage(Msg[MsgUnexplodedText]);
    ClearAllSelected();
    return true;
}

void SurfaceProcess() {
    bool refused = false;
    CamProcess(
        SurfaceLog,
        [&](Adresa& f, Adresa& l) {
            refused = RefuseTexts();
            if (!refused) {
                CopySelectedPlines(f, l);
            }
        },
        [&](Adresa& f, Adresa& l) {
            return refused ||
                   CreateSurfaceToolpath(f, l, true, TMainVars.DataStart, TMainVars.DataEnd);
        });
}

// The boundary network of layer 68 ready for the area search.
void BuildAreaNetwork(Adresa& netFirst, Adresa& netLast) {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (e->Kind == ekPline && e->Layer == LayerOrig) {
            TEnPline::CopyIdent(e, netFirst, netLast);
            TEnPline::SetSelectedBit(netLast);
        }
    }
    TEnPline::SelectBorder(netFirst, netLast);
}

// The point step of INTELIMEANDR: a marker and the area about it.
void InteliPick(const Osy& P) {
    Adresa nf = nullptr;
    Adresa nl = nullptr;
    BuildAreaNetwork(nf, nl);
    TEnPoint::Add(P, LayerOrig, TMainVars.ViewStart, TMainVars.ViewEnd);
    Adresa area = TEnPline::SelectArea(P, nf, nl);
    if (area != nullptr) {
        ListAppend(area, TMainVars.AreaStart, TMainVars.AreaEnd);
    }
    ListFree(nf, nl);
}

// The end of INTELIMEANDR: the areas merged, dissolved into their contours and pocketed.
void InteliFinish() {
    TMainVars.ComCnt = -1;
    if (ListCount(TMainVars.ViewStart) > ListCount(TMainVars.AreaStart)) {
        TheUi().ShowMessage(Msg[MsgAreasMissing]);
    }
    ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
    TEnPline::DropTwinAreas(TMainVars.AreaStart, TMainVars.AreaEnd);
    TEnPline::AreaJoin(TMainVars.AreaStart, TMainVars.AreaEnd);
    Adresa wf = nullptr;
    Adresa wl = nullptr;
    for (Adresa g = TMainVars.AreaStart; g != nullptr;) {
        Adresa next = g->Next;
        if (g->Kind == ekGroup) {
            TGroupRec& grp = *AsGroup(g);
            ListConcat(wf, wl, grp.First, grp.Last);
            grp.First = grp.Last = nullptr;
        }
        EntDelete(g, TMainVars.AreaStart, TMainVars.AreaEnd);
        g = next;
    }
    // The areas are new operations of their own.
    Glob.OpNew = true;
    if (!CreatePocketToolpath(wf, wl, false, TMainVars.DataStart, TMainVars.DataEnd) &&
        TOpList.Index >= 0 && TOpList.Index < CamOpCapacity) {
        TOpList.Cam[TOpList.Index].Status = OpStatusFailed;
    }
    Glob.OpNew = false;
    ListFree(wf, wl);
    ClearAllSelected();
    DrawingChanged();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd(std::string("Syss:") + InteliPocketLog + " End");
}

} // namespace

void ComMeandr() {
    AutoSaveDrawing();
    CamSelectionCommand(PocketLog, PocketProcess);
}

void ComSurface() {
    AutoSaveDrawing();
    CamSelectionCommand(SurfaceLog, SurfaceProcess);
}

void ComEngrBlock() {
    AutoSaveDrawing();
    if (TMainVars.ComCnt == 0) {
        AskSelection();
        return;
    }
    if (!SelectionStep()) {
        return;
    }
    SaveSelection();
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    TMainVars.Mouse.NextMove = mmNone;
    TMainVars.Mouse.NextDown = mdNone;
    ComRedraw();
    ClearExcludedLayers();
    if (RefuseTexts()) {
        return;
    }
    Adresa f = nullptr;
    Adresa l = nullptr;
    CopySelectedPlines(f, l);
    // A block is a new operation of its own, never a rewrite of the current one.
    Glob.OpNew = true;
    CreatePocketToolpath(f, l, true, TMainVars.DataStart, TMainVars.DataEnd);
    Glob.OpNew = false;
    ListFree(f, l);
    ClearAllSelected();
    DrawingChanged();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
}

void ComInteliMeandr() {
    AutoSaveDrawing();
    if (TMainVars.ComCnt == 0) {
        LogAdd(std::string("Syss:") + InteliPocketLog + " Start");
        ListFree(TMainVars.AreaStart, TMainVars.AreaEnd);
        ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
        AskNext(PromptInsideArea, mmCross, mdCoord);
        return;
    }
    TMainVars.FileSaved = false;
    if (PickPointInput(ComInput(), {0, 0})) {
        InteliPick(TMainVars.PickPoint);
        ComRepeatStep();
        AskNext(PromptInsideArea, mmCross, mdCoord);
        return;
    }
    InteliFinish();
}

void ComSort() {
    TMainVars.ComCnt = -1;
    LogAdd(std::string("Sys:") + SortLog + " Start");
    ShowSortDialog();
    LogAdd(std::string("Sys:") + SortLog + " End");
}

// ---- OPEDIT, OPDELETE

namespace {

constexpr const char* OpEditLog = "ComCamOpEdit";
constexpr int MsgNoOpSelected = 85;

// The main operation of a mark: a sub-operation's paths stand for its main operation.
int MainOpOf(int k) {
    const int master = TOpList.Cam[k].MasterOp;
    return IsSubOp(TOpList.Cam[k].OpType) && master >= 0 && master < TOpList.CamCnt ? master : k;
}

constexpr int ChoiceRefused = -2;

// The operation the selected entities belong to: the only one, or the one chosen among all of
// them; -1 when none is used, ChoiceRefused when the choice is cancelled.
int OpOfSelection() {
    std::vector<int> ops;
    int selected = 0;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (!EntityOps::IsSelected(e)) {
            continue;
        }
        ++selected;
        TOpMarks marks;
        AdrInCamOps(e, marks);
        for (int k = 0; k < TOpList.CamCnt; ++k) {
            const int op = MainOpOf(k);
            if (marks[static_cast<std::size_t>(k)] != MarkNone &&
                std::find(ops.begin(), ops.end(), op) == ops.end()) {
                ops.push_back(op);
            }
        }
    }
    SaveSelection();
    if (ops.empty()) {
        return -1;
    }
    if (selected == 1 && ops.size() == 1) {
        return ops.front();
    }
    if (!ChooseCamOp(ops)) {
        LogAdd("Usr:No");
        return ChoiceRefused;
    }
    LogAdd("Usr:Yes");
    return TOpList.Index;
}

void SelectParents(int op) {
    const TCamOp& o = TOpList.Cam[op];
    for (int i = 0; i < o.ParCnt; ++i) {
        if (o.Parents[i] != nullptr) {
            o.Parents[i]->Flags |= FlagSelected;
        }
    }
}

// The edit of operation op through its own command, which shows its dialog loaded from the
// record and on OK rewrites it and its paths.
void EditOp(int op) {
    UnmarkSelectedRec(TMainVars.DataStart);
    TMainVars.ComCnt = -1;
    Glob.OpEdit = true;
    CamOpToDg(op);
    const int type = TOpList.Cam[op].OpType;
    const auto run = [op](const char* log, void (*command)()) {
        LogAdd(log);
        SelectParents(op);
        command();
    };
    if (type == OpTypeContour) {
        run("Sys:Edit ContourOp", ComContour);
    } else if (type == OpTypePocket) {
        run("Sys:Edit PocketOp", ComMeandr);
    } else if (type == OpTypeSurface) {
        run("Sys:Edit SurfaceOp", ComSurface);
    }
    TMainVars.LastCom = "OPEDIT";
    TOpList.Index = -1;
    Glob.OpEdit = false;
    TMainVars.ComCnt = -1;
    UnmarkSelectedRec(TMainVars.DataStart);
    ComRedraw();
}

void OpEditEnd() {
    TMainVars.ComCnt = -1;
    LogAdd(std::string("Sys:") + OpEditLog + " End;");
}

} // namespace

void ComCamOpEdit() {
    if (TMainVars.ComCnt == 0) {
        AutoSaveDrawing();
    }
    const int fromPanel = SelectedPanelOp();
    if (fromPanel >= 0) {
        TOpList.Index = fromPanel;
        LogAdd(std::string("Sys:") + OpEditLog + " Start (OpNum:" + std::to_string(fromPanel) +
               ", OpName:" + TOpList.Cam[fromPanel].Name + ")");
    } else if (TMainVars.ComCnt == 0) {
        TOpList.Index = -1;
        LogAdd(std::string("Sys:") + OpEditLog + " Start");
        AskSelection();
        return;
    } else {
        if (!SelectionStep()) {
            LogAdd("Usr:Select previous");
            return;
        }
        TOpList.Index = OpOfSelection();
    }
    if (TOpList.Index < 0 || TOpList.Index >= TOpList.CamCnt) {
        if (TOpList.Index != ChoiceRefused) {
            LogAdd("Err:CamOpEdit FAILED, no op selected");
            TheUi().ShowMessage(Msg[MsgNoOpSelected]);
        }
        TOpList.Index = -1;
        UnmarkSelectedRec(TMainVars.DataStart);
        ComRedraw();
        OpEditEnd();
        return;
    }
    EditOp(TOpList.Index);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    OpEditEnd();
}

void ComCamOpDelete() {
    TMainVars.ComCnt = -1;
    const int fromPanel = SelectedPanelOp();
    if (fromPanel >= 0) {
        TOpList.Index = fromPanel;
    }
    const int op = TOpList.Index;
    if (op < 0 || op >= TOpList.CamCnt) {
        LogAdd("Err:CamOpDelete FAILED, no op selected");
        TheUi().ShowMessage(Msg[MsgNoOpSelected]);
        return;
    }
    LogAdd("Sys:ComCamOpDelete Start (OpNum:" + std::to_string(op) +
           ", OpName:" + TOpList.Cam[op].Name + ")");
    std::vector<int> subs;
    for (int k = 0; k < TOpList.CamCnt; ++k) {
        if (TOpList.Cam[k].MasterOp == op) {
            LogAdd("Ops:Adding OpNum:" + std::to_string(k) + " to delete");
            subs.push_back(k);
        }
    }
    // Highest first, each sub-operation's paths before the main operation's group that holds
    // them, so that no link outlives its record.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        LogAdd("Sys:Delete SubOp (OpNum:" + std::to_string(*it) +
               ", OpName:" + TOpList.Cam[*it].Name + ")");
        CamOpDeleteChilds(*it);
        DeleteCamOp(*it);
    }
    CamOpDeleteChilds(op);
    DeleteCamOp(op);
    // The panel's click may have left the operation's sources highlighted.
    Glob.HighLightAdrArr.clear();
    TMainVars.LastCom = "OPDELETE";
    TOpList.Index = -1;
    Glob.OpEdit = false;
    DrawingChanged();
    RefreshPanel(PanelHooks().CamOpsToPanel);
    LogAdd("Sys:ComCamOpDelete End");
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

namespace {

// The selection marks of the top-level entities, to be put back after a regeneration.
std::unordered_set<Adresa> SelectedNow() {
    std::unordered_set<Adresa> sel;
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (EntityOps::IsSelected(e)) {
            sel.insert(e);
        }
    }
    return sel;
}

void RestoreSelected(const std::unordered_set<Adresa>& sel) {
    for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
        if (sel.contains(e)) {
            e->Flags |= FlagSelected;
        } else {
            EntityOps::ClearSelected(e);
        }
    }
}

// One operation run again by its command in regeneration mode, with exactly its sources
// selected; the selection the user had comes back afterwards. An operation without sources
// keeps its paths and is only marked out of date: there is nothing to make them from.
void RegenOpWith(int OpNum, const std::string& startLog, const std::string& endLog,
                 void (*command)()) {
    LogAdd(startLog);
    if (OpNum < 0 || OpNum >= TOpList.CamCnt) {
        return;
    }
    TCamOp& op = TOpList.Cam[OpNum];
    if (op.ParCnt == 0) {
        LogAdd("Ops:Regen skipped, no sources (OpNum:" + std::to_string(OpNum) + ")");
        op.Status = OpStatusSourcesEdited;
        LogAdd(endLog);
        return;
    }
    const std::unordered_set<Adresa> before = SelectedNow();
    ClearAllSelected();
    DeleteOpPaths(OpNum);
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
    command();
    TOpList.Index = saved;
    Glob.OpRegen = false;
    Glob.OpEdit = false;
    RestoreSelected(before);
    LogAdd(endLog);
}

void RegenByType(int OpNum) {
    switch (TOpList.Cam[OpNum].OpType) {
    case OpTypeContour:
        RegenContourOp(OpNum);
        break;
    case OpTypePocket:
        RegenPocketOp(OpNum);
        break;
    case OpTypeSurface:
        RegenSurfaceOp(OpNum);
        break;
    default:
        // Sub-operations are rewritten with their main operation.
        break;
    }
}

std::string OpLogText(int OpNum, const char* nameKey) {
    const TCamOp& op = TOpList.Cam[OpNum];
    return "(OpNum:" + std::to_string(OpNum) + nameKey + op.Name +
           ", La1:" + std::to_string(op.La1) + ", La2" + std::to_string(op.La2) +
           ", OpType:" + std::to_string(op.OpType) + ")";
}

} // namespace

void RegenContourOp(int OpNum) {
    RegenOpWith(OpNum, "Ops:Regen ContourOp Start (OpNum:" + std::to_string(OpNum) + ")",
                "Ops:Regen ContourOp End", ComContour);
}

void RegenPocketOp(int OpNum) {
    RegenOpWith(OpNum, "Ops:Regen PocketOp Start", "Ops:Regen PocketOp End", ComMeandr);
}

void RegenSurfaceOp(int OpNum) {
    RegenOpWith(OpNum, "Ops:Regen SurfaceOp Start", "Ops:Regen SurfaceOp End", ComSurface);
}

void RegenOpsByLayer(int La) {
    for (int i = 0; i < TOpList.CamCnt; ++i) {
        const TCamOp& op = TOpList.Cam[i];
        if (op.La1 != La && op.La2 != La) {
            continue;
        }
        LogAdd("Ops:Regenerating Op by La " + OpLogText(i, ", Opname:"));
        RegenByType(i);
    }
}

void RegenOpByNum(int OpNum) {
    if (OpNum < 0 || OpNum >= TOpList.CamCnt) {
        return;
    }
    LogAdd("Ops:Regenerating Op by Num " + OpLogText(OpNum, ", OpName:"));
    RegenByType(OpNum);
}
