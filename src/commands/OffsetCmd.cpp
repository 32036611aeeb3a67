// OFFSET: parallel copies of the selected points and polylines at a typed distance on the picked
// side; the offsets take over the objects' roles as sources of the CAM operations.
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "commands/PlineEditCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/PlineCross.h"
#include "model/PlineOffset.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"

namespace {

constexpr int DistancePrompt = 14;
constexpr int SidePrompt = 15;
constexpr int MsgDidNotFit = 9;
constexpr int MsgCheckResult = 10;
constexpr const char* OffsetLog = "ComOffset";
const Osy Origin{0, 0};

void LogEnd() {
    LogAdd(std::string("Sys:") + OffsetLog + " End");
}

// The distance of input 1; false (logged) when it does not evaluate or is no distance.
bool Distance(Extended& d) {
    const std::string& input = TMainVars.Command[1];
    if (!EvalExpr(input, d, false) || d <= Epsilon) {
        LogAdd("Err:Wrong distance (" + input + ")");
        return false;
    }
    return true;
}

void EndCommand() {
    TMainVars.ComCnt = -1;
    LogEnd();
}

// Step 2: identical copies of the selected objects in the scratch list, one table entry each.
void CopySelection() {
    if (!SelectionStep()) {
        return;
    }
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    ClearEditTable();
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (EntityOps::IsSelected(a)) {
            EntityOps::CopyIdent(a, TMainVars.SaveStart, TMainVars.SaveEnd);
            AddEditEntry(a, TMainVars.SaveEnd, {});
        }
    }
    if (Glob.OpEditAdrCnt == 0) {
        EndCommand();
        return;
    }
    AskNext(SidePrompt, mmCross, mdCoord);
}

// A copy's pieces: a polyline is cut at its self-crossings first, the pieces in its place.
std::vector<Adresa> PiecesOf(Adresa copy) {
    if (copy->Kind != ekPline) {
        return {copy};
    }
    Adresa before = copy->Prev;
    Adresa after = copy->Next;
    TEnPline::Divide(copy, TMainVars.SaveStart, TMainVars.SaveEnd);
    std::vector<Adresa> pieces;
    for (Adresa a = before == nullptr ? TMainVars.SaveStart : before->Next; a != after;
         a = a->Next) {
        pieces.push_back(a);
    }
    return pieces;
}

// Appends the offsets of one piece to the drawing list and to made; false when a polyline's
// offset did not come out as exactly one piece.
bool OffsetPiece(Adresa c, Extended d, const Osy& side, std::vector<Adresa>& made) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    if (c->Kind == ekPoint) {
        if (Adresa circle = TEnPoint::Offset(c, false, false, d, 0, 0)) {
            ListAppend(circle, first, last);
        }
    } else if (c->Kind == ekPline) {
        if (TEnPline::OpenPline(c)) {
            TEnPline::GenOffsetOpen(c, d, TEnPline::PointRight(c, side), Glob.LayerDraw, first,
                                    last);
        } else {
            TEnPline::FindDir(c);
            TEnPline::GenOffsetClose(c, d, TEnPline::PointInside(c, side), true, Glob.LayerDraw,
                                     first, last);
        }
    } else {
        PlineEdit::Redraw(c);
        return true;
    }
    const int count = ListCount(first);
    for (Adresa a = first; a != nullptr; a = a->Next) {
        made.push_back(a);
        PlineEdit::Redraw(a);
    }
    PlineEdit::AppendToDrawing(first, last);
    return c->Kind != ekPline || count == 1;
}

struct TOffsetJob {
    Adresa Orig;
    std::vector<Adresa> Made;
};

// Step 3: the offsets of every copy; the entries keep only objects that got an offset.
void MakeOffsets(Extended d, const Osy& side) {
    std::vector<TOffsetJob> jobs;
    for (int i = 0; i < Glob.OpEditAdrCnt; ++i) {
        const TEditAdr& e = Glob.OpEditAdr[static_cast<std::size_t>(i)];
        jobs.push_back({e.Orig, PiecesOf(e.Temp)});
    }
    int failures = 0;
    for (TOffsetJob& job : jobs) {
        std::vector<Adresa> made;
        for (Adresa piece : job.Made) {
            if (!OffsetPiece(piece, d, side, made)) {
                ++failures;
            }
        }
        job.Made = std::move(made);
    }
    if (failures > 0) {
        LogAdd("Err:Offset did not fit");
        TheUi().ShowMessage(Msg[MsgDidNotFit] + std::to_string(failures) + "\n" +
                            Msg[MsgCheckResult]);
    }
    ClearEditTable();
    std::vector<Adresa> doomed;
    for (const TOffsetJob& job : jobs) {
        if (job.Made.empty()) {
            continue;
        }
        AddEditEntry(job.Orig, nullptr, job.Made);
        if (job.Orig->Kind == ekPoint || job.Orig->Kind == ekPline) {
            doomed.push_back(job.Orig);
        }
    }
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::ReplaceSources, false, queue);
    if (!SetDialogCtl.RbtnOffLeave && !doomed.empty()) {
        CamOpsEraseEntities(doomed);
    }
    UnmarkSelectedRec(TMainVars.DataStart);
    SolveEditedOps(queue);
    ClearEditTable();
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
}

void SideStep() {
    const std::string input = ComInput();
    if (!PickPointInput(input, Origin)) {
        ComFail(WrongPickPointErr, input);
        LogEnd();
        return;
    }
    TMainVars.FileSaved = false;
    TMainVars.Mouse.NextMove = mmNone;
    TMainVars.Mouse.NextDown = mdNone;
    Extended d = 0;
    if (!Distance(d)) {
        EndCommand();
        return;
    }
    MakeOffsets(d, TMainVars.PickPoint);
    // Back to the selection with the same distance.
    TMainVars.ComCnt = 1;
    MainForm.PanelSelect.Caption = "0";
    AskSelection();
    RefreshPanel(PanelHooks().UpdateLayPanel);
}

} // namespace

void ComOffset() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd(std::string("Sys:") + OffsetLog + " Start");
        ClearEditTable();
        MainForm.ComLine2 = Prompt[DistancePrompt];
        break;
    case 1: {
        Extended d = 0;
        if (Distance(d)) {
            AskSelection();
        } else {
            EndCommand();
        }
        break;
    }
    case 2:
        CopySelection();
        break;
    default:
        SideStep();
        break;
    }
}
