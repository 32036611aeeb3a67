// MOVE, MOVETOCEN, COPY and COPYTOACTIVE.
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "commands/EditRelink.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniGroup.h"
#include "model/UniLog.h"

namespace {

constexpr int AlignRefPrompt = 31;
constexpr int AlignSelPrompt = 32;
const Osy Origin{0, 0};

// The vector that brings from onto to: to (5, 1) and from (2, 3) give (3, -2).
Osy Offset(const Osy& to, const Osy& from) {
    return {to.x - from.x, to.y - from.y};
}

constexpr const char* MoveLog = "ComMove";
constexpr const char* MoveToCenLog = "ComMoveToCen";
constexpr const char* CopyLog = "ComCopy";
constexpr const char* CopyToActiveLog = "ComCopyToActive";

// COPY spans several steps: the operations that gained sources wait here until it finishes.
TOpsArray CopyRegenList;

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}
void LogEnd(const char* name) {
    LogAdd(std::string("Sys:") + name + " End");
}

void LogPick() {
    LogAdd("Usr:PickPoint" + PickPointText());
}

// The midpoint of two opposite envelope corners: (0, 0) and (10, 4) give (5, 2). SelectionEnvelope
// must have run for the current selection first.
Osy EnvelopeCentre() {
    return {(TMainVars.SelEnv1.x + TMainVars.SelEnv3.x) / 2,
            (TMainVars.SelEnv1.y + TMainVars.SelEnv3.y) / 2};
}

// The base point of MOVE and COPY; false (command ended) when the input is no point.
bool BasePoint() {
    const std::string input = ComInput();
    if (!PickPointInput(input, Origin)) {
        ComFail(WrongPickPointErr, input);
        return false;
    }
    LogPick();
    // The next step measures the displacement from this point, and the envelope computed below is
    // what the mmDragEnv mode is set for.
    TMainVars.SavePick = TMainVars.PickPoint;
    SelectionEnvelope();
    TMainVars.Mouse.OsnapAuto.Search = true;
    AskNext(DrawPrompt::To, mmDragEnv, mdCoord);
    return true;
}

void MoveTo() {
    const std::string input = ComInput();
    ComFinishStep();
    TMainVars.PickPoint = TMainVars.SavePick;
    TMainVars.TmpPickPoint = TMainVars.SavePick;
    // Input that is no point moves nothing, but the command still redraws and ends. The operations
    // are solved once, after all entities have moved.
    if (!PickPointInput(input, TMainVars.SavePick)) {
        LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
    } else {
        LogPick();
        TOpsArray queue;
        MoveSelectedBy(Offset(TMainVars.PickPoint, TMainVars.SavePick), false, queue);
        SolveEditedOps(queue);
    }
    ComRedraw();
    LogEnd(MoveLog);
}

void MoveToCentre() {
    ComFinishStep();
    SelectionEnvelope();
    TOpsArray queue;
    // An empty selection has no envelope centre to measure from, so nothing is moved. Otherwise a
    // reference centre of (5, 2) and a selection centre of (20, 2) move the selection by (-15, 0).
    if (!SelectedEntities().empty()) {
        MoveSelectedBy(Offset(TMainVars.SavePick, EnvelopeCentre()), true, queue);
    }
    SolveEditedOps(queue);
    ComRedraw();
    LogEnd(MoveToCenLog);
}

// ---- COPY

void AddOpToCopyRegen(int opNum, TOpsArray& queue) {
    // The range check must come first, because IsSubOp reads the operation at that index. Numbers
    // already queued and sub-operations are dropped, so each operation is queued once.
    if (opNum < 0 || opNum >= TOpList.CamCnt || IsInIntArray(opNum, queue) ||
        IsSubOp(TOpList.Cam[opNum].OpType)) {
        return;
    }
    LogAdd("Ops:Adding OpNum:" + std::to_string(opNum) + " to regen");
    queue.push_back(opNum);
}

// Puts identical copies of the selection into the scratch list; every later placement is made from
// these templates. Table entries, with an empty place for the new copy, are made only if CAM
// operations are to follow the copies.
void CopyTemplates() {
    SelectionEnvelope();
    ClearEditTable();
    for (Adresa a : SelectedEntities()) {
        EntityOps::CopyIdent(a, TMainVars.SaveStart, TMainVars.SaveEnd);
        if (Glob.CopyCamOps) {
            AddEditEntry(a, TMainVars.SaveEnd, {nullptr});
        }
    }
    TMainVars.Mouse.OsnapAuto.Search = true;
    AskNext(DrawPrompt::From, mmCross, mdCoord);
}

void CopyFinish() {
    TMainVars.ComCnt = -1;
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    TMainVars.Mouse.OsnapAuto.Search = false;
    // One solve covers all placements of the command; the list is then emptied so that the next
    // COPY does not start with old operations.
    SolveEditedOps(CopyRegenList);
    CopyRegenList.clear();
    LogEnd(CopyLog);
}

// Gives null when the template has no entry, as happens when CopyCamOps is off.
TEditAdr* EntryOfTemplate(Adresa temp) {
    for (int i = 0; i < Glob.OpEditAdrCnt && i < std::ssize(Glob.OpEditAdr); ++i) {
        if (Glob.OpEditAdr[static_cast<std::size_t>(i)].Temp == temp) {
            return &Glob.OpEditAdr[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

void CopyTo() {
    const std::string input = ComInput();
    ComFinishStep();
    TMainVars.Mouse.OsnapAuto.Search = true;
    TMainVars.PickPoint = TMainVars.SavePick;
    TMainVars.TmpPickPoint = TMainVars.SavePick;
    if (!PickPointInput(input, TMainVars.SavePick)) {
        LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
        CopyFinish();
        return;
    }
    LogPick();
    const Osy rel = Offset(TMainVars.PickPoint, TMainVars.SavePick);
    // Each placement starts from the untouched templates, so offsets do not add up: from base (0,
    // 0), targets (10, 0) and (20, 0) shift the copies by 10 and 20. Copy appends to the drawing
    // list, so DataEnd is then the new record.
    for (Adresa t = TMainVars.SaveStart; t != nullptr; t = t->Next) {
        EntityOps::Copy(t, rel, TMainVars.DataStart, TMainVars.DataEnd);
        if (TEditAdr* e = EntryOfTemplate(t)) {
            e->New = {TMainVars.DataEnd};
        }
    }
    RelinkEditedOps(TRelinkMode::Add, false, CopyRegenList, AddOpToCopyRegen);
    // Sends the next input back to this function for another placement from the same base point,
    // until an input is no point.
    TMainVars.ComCnt = 2;
    TMainVars.PickPoint = TMainVars.SavePick;
    TMainVars.TmpPickPoint = TMainVars.SavePick;
    AskNext(DrawPrompt::To, mmDragEnv, mdCoord);
    RefreshPanel(PanelHooks().UpdateLayPanel);
}

// ---- COPYTOACTIVE

void CopyToActive() {
    ComFinishStep();
    const std::vector<Adresa> selected = SelectedEntities();
    if (selected.empty()) {
        LogEnd(CopyToActiveLog);
        return;
    }
    // Remembers the end of the list before copying, so that everything after it is a new copy. The
    // selection is not empty here, so the record exists.
    const Adresa last = TMainVars.DataEnd;
    for (Adresa a : selected) {
        EntityOps::ClearSelected(a);
        EntityOps::CopyIdent(a, TMainVars.DataStart, TMainVars.DataEnd);
    }
    const auto layer = static_cast<std::uint8_t>(Glob.LayerDraw);
    for (Adresa c = last->Next; c != nullptr; c = c->Next) {
        // A group needs its contents moved to the layer as well as its own record, which is set
        // below.
        if (c->Kind == ekGroup) {
            TEnGroup::ChangeLayer(c, layer);
        }
        c->Layer = layer;
    }
    RefreshPanel(PanelHooks().UpdateLayPanel);
    LogEnd(CopyToActiveLog);
}

// Step 0 of every command here: the start line and the selection prompt.
void BeginSelection(const char* logName) {
    LogStart(logName);
    AskSelection();
}

} // namespace

// Collects top-level records in drawing order into a separate vector, so callers may clear marks
// or append records while they go through it.
std::vector<Adresa> SelectedEntities() {
    std::vector<Adresa> out;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (EntityOps::IsSelected(a)) {
            out.push_back(a);
        }
    }
    return out;
}

void MoveSelectedBy(const Osy& rel, bool markPaths, TOpsArray& queue) {
    // Must stay a named local: it has to live through the whole loop, and a temporary would be
    // gone before the first move.
    const TCamLinkIndex index;
    for (Adresa a : SelectedEntities()) {
        EntityOps::Move(a, rel);
        QueueMovedEntity(a, markPaths, queue);
    }
}

void ComMove() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginSelection(MoveLog);
        break;
    case 1:
        if (SelectionStep()) {
            ClearEditTable();
            TMainVars.Mouse.OsnapAuto.Search = true;
            AskNext(DrawPrompt::From, mmCross, mdCoord);
        }
        break;
    case 2:
        if (!BasePoint()) {
            LogEnd(MoveLog);
        }
        break;
    default:
        MoveTo();
        break;
    }
}

void ComMoveToCen() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(MoveToCenLog);
        AskSelection();
        // Set after AskSelection, so that this command's own prompt is the one that stays.
        MainForm.ComLine2 = Prompt[AlignRefPrompt];
        break;
    case 1:
        if (!SelectionStep()) {
            MainForm.ComLine2 = Prompt[AlignRefPrompt];
            return;
        }
        ClearEditTable();
        // The centre of the reference objects is taken while they are still selected; only then
        // are they unmarked, so the second selection starts empty.
        SelectionEnvelope();
        TMainVars.SavePick = EnvelopeCentre();
        UnmarkSelectedRec(TMainVars.DataStart);
        MainForm.ComLine2 = Prompt[AlignSelPrompt];
        ComRedraw();
        break;
    default:
        MoveToCentre();
        break;
    }
}

void ComCopy() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginSelection(CopyLog);
        break;
    case 1:
        if (SelectionStep()) {
            CopyTemplates();
        }
        break;
    case 2:
        if (!BasePoint()) {
            // The templates already exist at this step, so a wrong base point must also go through
            // the cleanup.
            CopyFinish();
        }
        break;
    default:
        CopyTo();
        break;
    }
}

// Copies already placed stay in the drawing, so the operations that gained them as sources are
// still solved.
void ComCopyCancel() {
    if (!CopyRegenList.empty()) {
        SolveEditedOps(CopyRegenList);
    }
    CopyRegenList.clear();
}

void ComCopyToActive() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginSelection(CopyToActiveLog);
        break;
    default:
        if (SelectionStep()) {
            CopyToActive();
        }
        break;
    }
}
