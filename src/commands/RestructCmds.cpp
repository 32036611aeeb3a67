// EXPLODE, JOIN, WELD, DIVIDE, CHANGEDIR and CHANGESTART: polylines cut up, joined, merged,
// reversed or restarted without moving their geometry; the operations follow every record that
// stands for an old one.
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "commands/PlineEditCmds.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/PlineCross.h"
#include "model/PlineJoin.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniSpace.h"
#include "platform/Ui.h"

#include <algorithm>

namespace {

constexpr int StartPointPrompt = 9;
constexpr int MsgUsedInOp = 111;
constexpr const char* ExplodeLog = "ComExplode";
constexpr const char* JoinLog = "ComJoin";
constexpr const char* WeldLog = "ComWeld";
constexpr const char* DivideLog = "ComDivide";
constexpr const char* ChangeDirLog = "ComChangeDir";
constexpr const char* ChangeStartLog = "ComChangeStart";
const Osy Origin{0, 0};

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}

// The selection commands' two steps: the selection, then proc on it (the command then ends).
void RunOnSelection(const char* name, void (*proc)()) {
    if (TMainVars.ComCnt == 0) {
        LogStart(name);
        AskSelection();
        return;
    }
    if (!SelectionStep()) {
        return;
    }
    ComFinishStep();
    proc();
    ComRedraw();
    ComEndLog(name);
}

// ---- EXPLODE

void Explode() {
    ClearEditTable();
    for (Adresa p : PlineEdit::TakeSelectedPlines()) {
        Adresa mark = PlineEdit::StableTail(p);
        TEnPline::Explode(p, TMainVars.DataStart, TMainVars.DataEnd);
        std::vector<Adresa> segments = PlineEdit::AppendedAfter(mark);
        std::reverse(segments.begin(), segments.end());
        for (Adresa s : segments) {
            PlineEdit::Redraw(s);
        }
        AddEditEntry(p, nullptr, std::move(segments));
    }
    PlineEdit::RelinkFreed();
}

// ---- JOIN

// The join keeps the first record of each chain and frees the others; each freed one hands its
// links to the chain it went into.
void Join() {
    TOpsArray queue;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (EntityOps::IsSelected(a)) {
            QueueMovedEntity(a, true, queue);
        }
    }
    PlineEdit::JoinKeepingLinks(0, TMainVars.DataStart, TMainVars.DataEnd, true, queue);
    Glob.HighLightAdrArr.clear();
    SolveEditedOps(queue);
    UnmarkSelectedRec(TMainVars.DataStart);
}

// ---- WELD

// Welding frees the polylines it merges, so none that an operation uses may take part; all are
// tested before any is moved.
void Weld() {
    const std::vector<Adresa> plines = PlineEdit::SelectedPlines();
    for (Adresa p : plines) {
        TOpMarks marks{};
        AdrInCamOps(p, marks);
        if (std::any_of(marks.begin(), marks.end(), [](std::uint8_t m) { return m != MarkNone; })) {
            TheUi().ShowMessage(Msg[MsgUsedInOp]);
            return;
        }
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (Adresa p : plines) {
        ListRemove(p, TMainVars.DataStart, TMainVars.DataEnd);
        ListAppend(p, first, last);
    }
    TEnPline::Weld(first, last);
    PlineEdit::AppendToDrawing(first, last);
    Glob.HighLightAdrArr.clear();
    RefreshPanel(PanelHooks().CamOpsToPanel);
}

// ---- DIVIDE

// The polylines are cut as copies; each piece then goes to the polyline it lies on, which the
// operations replace by its pieces before it is erased.
void Divide() {
    const std::vector<Adresa> plines = PlineEdit::TakeSelectedPlines();
    if (plines.empty()) {
        return;
    }
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (Adresa p : plines) {
        TEnPline::CopyIdent(p, first, last);
    }
    for (Adresa c = first; c != nullptr;) {
        Adresa next = c->Next;
        TEnPline::Divide(c, first, last);
        c = next;
    }
    TEnPline::PlineTrunc(first, last);
    const PlineEdit::TPlineLocator locator(plines);
    std::vector<std::vector<Adresa>> pieces(plines.size());
    for (Adresa piece = first; piece != nullptr; piece = piece->Next) {
        if (Adresa owner = locator.Nearest(TEnPline::HalfPoint(piece))) {
            const auto k = static_cast<std::size_t>(std::find(plines.begin(), plines.end(), owner) -
                                                    plines.begin());
            pieces[k].push_back(piece);
        }
    }
    PlineEdit::AppendToDrawing(first, last);
    ClearEditTable();
    PlineEdit::TReplacement edit;
    for (std::size_t k = 0; k < plines.size(); ++k) {
        edit.Replace(plines[k], pieces[k], true);
    }
    edit.Finish();
    FindDirAll(TMainVars.DataStart);
}

// ---- CHANGEDIR

void ChangeDir() {
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (!EntityOps::IsSelected(a)) {
            continue;
        }
        if (a->Kind == ekPline) {
            TEnPline::ChangeDir(a);
        } else if (a->Kind == ekSpace) {
            TEnSpace::ChangeDir(a);
        }
        PlineEdit::Redraw(a);
    }
    RefreshPanel(PanelHooks().CamOpsToPanel);
}

// ---- CHANGESTART

void ChangeStartAt() {
    const std::string input = ComInput();
    TMainVars.FileSaved = false;
    if (!PickPointInput(input, Origin)) {
        ComFail(WrongPickPointErr, input);
        UnmarkSelectedRec(TMainVars.DataStart);
        ComEndLog(ChangeStartLog);
        return;
    }
    ClearEditTable();
    const PlineEdit::TPickBox box = PlineEdit::PickBox(TMainVars.PickPoint);
    PlineEdit::TReplacement edit;
    if (Adresa p = PlineEdit::FirstPlineHit(box, false)) {
        if (Adresa n = TEnPline::ChangeStart(p, TMainVars.PickPoint, box.Min, box.Max)) {
            edit.Replace(p, {n});
        }
    }
    edit.Finish();
    TMainVars.Command[1].clear();
    TMainVars.ComCnt = 0;
    AskNext(StartPointPrompt, mmSel, mdCoord);
}

} // namespace

void ComExplode() {
    RunOnSelection(ExplodeLog, Explode);
}

void ComJoin() {
    RunOnSelection(JoinLog, Join);
}

void ComWeld() {
    RunOnSelection(WeldLog, Weld);
}

void ComDivide() {
    RunOnSelection(DivideLog, Divide);
}

void ComChangeDir() {
    RunOnSelection(ChangeDirLog, ChangeDir);
}

void ComChangeStart() {
    if (TMainVars.ComCnt == 0) {
        LogStart(ChangeStartLog);
        AskNext(StartPointPrompt, mmSel, mdCoord);
        return;
    }
    ChangeStartAt();
}
