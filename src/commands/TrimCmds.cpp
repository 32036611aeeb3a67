// BREAK, TRIM and EXTEND: polylines cut or lengthened by picks; the operations follow the pieces.
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "commands/PlineEditCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/PlineJoin.h"
#include "model/PlineTrim.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "model/UniPline.h"

namespace {

constexpr int BreakPickPrompt = 39;
constexpr int BreakWherePrompt = 40;
constexpr int EdgesPrompt = 41;
constexpr int TrimPrompt = 42;
constexpr int ExtendPrompt = 43;
const std::string BreakEnd = "Sys:ComBreak End";
const std::string TrimEnd = "Sys:ComTrim End";
const std::string ExtendEnd = "Sys:ComExtend End;";
const Osy Origin{0, 0};

void SetMouse(TMouseMove move, TMouseDown down, bool snap) {
    TMainVars.Mouse.OsnapAuto.Search = snap;
    TMainVars.Mouse.NextMove = move;
    TMainVars.Mouse.NextDown = down;
}

void Ask(int prompt, TMouseMove move, TMouseDown down, bool snap) {
    SetMouse(move, down, snap);
    MainForm.ComLine2 = Prompt[static_cast<std::size_t>(prompt)];
    ComRedraw();
}

void LogPick() {
    LogAdd("Usr:PickPoint" + PickPointText());
}

// A pick of the step in input; false (the command ended, logged) when it is no point.
bool Pick(const std::string& input) {
    if (PickPointInput(input, Origin)) {
        LogPick();
        return true;
    }
    LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
    TMainVars.ComCnt = -1;
    return false;
}

// The step after a pick: the pick text moves down, so that picks never run out of inputs.
void NextPick(int prompt, const std::string& endLog) {
    TMainVars.ComCnt = 1;
    TMainVars.Command[1] = TMainVars.Command[2];
    TMainVars.Command[2].clear();
    Ask(prompt, mmSel, mdCoord, false);
    RefreshPanel(PanelHooks().UpdateLayPanel);
    LogAdd(endLog);
}

// ---- BREAK

void AskBreakPick() {
    Ask(BreakPickPrompt, mmSel, mdCoord, false);
}

// The first polyline that the pick test leaves selected: a hit one unselected so far, or one
// selected before (after "P") that the box misses.
bool FindBreakPline(const PlineEdit::TPickBox& box) {
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline && TEnPline::Select(a, box.Min, box.Max, false)) {
            return true;
        }
    }
    return false;
}

void BreakPick() {
    if (!SelectionStep()) {
        AskBreakPick();
        return;
    }
    if (!Pick(ComInput())) {
        LogAdd(BreakEnd);
        return;
    }
    if (!FindBreakPline(PlineEdit::PickBox(TMainVars.PickPoint))) {
        TMainVars.ComCnt = -1;
        LogAdd(BreakEnd);
        return;
    }
    Ask(BreakWherePrompt, mmCross, mdCoord, true);
}

void BreakAt() {
    const std::string input = ComInput();
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    if (!Pick(input)) {
        LogAdd(BreakEnd);
        return;
    }
    ClearEditTable();
    for (Adresa a : SelectedEntities()) {
        if (a->Kind != ekPline) {
            EntityOps::ClearSelected(a);
            PlineEdit::Redraw(a);
            continue;
        }
        Adresa mark = PlineEdit::StableTail(a);
        const std::uint64_t generation = EntStoreGeneration();
        TEnPline::BreakPline(a, TMainVars.PickPoint);
        if (EntStoreGeneration() != generation) {
            AddEditEntry(a, nullptr, PlineEdit::AppendedAfter(mark));
        }
    }
    PlineEdit::RelinkFreed();
    TMainVars.ComCnt = 0;
    AskBreakPick();
    LogAdd(BreakEnd);
}

// ---- TRIM and EXTEND

// Step 1: the edges are copies of the selected polylines or, with none selected, of all
// polylines on shown layers; they stay as they are while the command runs.
bool TakeEdges() {
    if (!SelectionStep()) {
        Ask(EdgesPrompt, mmSel, mdSel, false);
        return false;
    }
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    CopySelectedRec(TMainVars.DataStart, false, false, false, TMainVars.SaveStart,
                    TMainVars.SaveEnd);
    if (TMainVars.SaveStart == nullptr) {
        CopySelectedRec(TMainVars.DataStart, true, false, false, TMainVars.SaveStart,
                        TMainVars.SaveEnd);
    }
    return true;
}

// The unselected top-level polylines that the box touches, taken before any is trimmed, so that
// the pieces a trim appends are not picked again.
std::vector<Adresa> UnselectedHits(const PlineEdit::TPickBox& box) {
    std::vector<Adresa> hits;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        if (a->Kind == ekPline && !EntityOps::IsSelected(a) &&
            TEnPline::RawSelect(a, box.Min, box.Max, false)) {
            hits.push_back(a);
        }
    }
    return hits;
}

// What remains of one trimmed polyline: its pieces, joined where their ends meet (only with
// each other), unselected, at the end of the drawing list.
std::vector<Adresa> JoinedPieces(Adresa r1, Adresa r2) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    for (Adresa r : {r1, r2}) {
        if (r != nullptr) {
            ListRemove(r, TMainVars.DataStart, TMainVars.DataEnd);
            ListAppend(r, first, last);
            TEnPline::SetSelectedBit(r);
        }
    }
    if (first != last) {
        TEnPline::Join(0, first, last);
    }
    std::vector<Adresa> kept;
    for (Adresa r = first; r != nullptr; r = r->Next) {
        EntityOps::ClearSelected(r);
        PlineEdit::Redraw(r);
        kept.push_back(r);
    }
    PlineEdit::AppendToDrawing(first, last);
    return kept;
}

// Step 2 of TRIM and EXTEND: the pick, edit made by edit, the operations re-linked and the next
// pick asked for; an input that is no point ends the command.
void PickStep(int prompt, const std::string& endLog, void (*edit)(const PlineEdit::TPickBox&)) {
    const std::string input = ComInput();
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    ClearEditTable();
    if (!Pick(input)) {
        UnmarkSelectedRec(TMainVars.DataStart);
        ComRedraw();
        LogAdd(endLog);
        return;
    }
    edit(PlineEdit::PickBox(TMainVars.PickPoint));
    PlineEdit::RelinkFreed();
    NextPick(prompt, endLog);
}

void TrimHits(const PlineEdit::TPickBox& box) {
    for (Adresa a : UnselectedHits(box)) {
        LogAdd("triming " + AdrText(a));
        Adresa r1 = nullptr;
        Adresa r2 = nullptr;
        // Trim frees the polyline whenever it cuts, also when nothing of it remains.
        const std::uint64_t generation = EntStoreGeneration();
        TEnPline::Trim(a, box.Min, box.Max, TMainVars.SaveStart, TMainVars.SaveEnd, r1, r2);
        if (EntStoreGeneration() != generation) {
            AddEditEntry(a, nullptr, JoinedPieces(r1, r2));
        }
    }
}

void ExtendFirstHit(const PlineEdit::TPickBox& box) {
    if (Adresa a = PlineEdit::FirstPlineHit(box, true)) {
        bool ok = false;
        TEnPline::Extend(a, box.Min, box.Max, TMainVars.SaveStart, TMainVars.SaveEnd, ok);
        if (ok) {
            PlineEdit::Redraw(TMainVars.DataEnd);
            AddEditEntry(a, nullptr, {TMainVars.DataEnd});
        }
    }
}

} // namespace

void ComBreak() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd("Sys:ComBreak Start");
        AskBreakPick();
        break;
    case 1:
        BreakPick();
        break;
    default:
        BreakAt();
        break;
    }
}

void ComTrim() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd("Sys:ComTrim Start");
        Ask(EdgesPrompt, mmSel, mdSel, false);
        break;
    case 1:
        if (TakeEdges()) {
            UnmarkSelectedRec(TMainVars.DataStart);
            Ask(TrimPrompt, mmSel, mdCoord, false);
        }
        break;
    default:
        PickStep(TrimPrompt, TrimEnd, TrimHits);
        break;
    }
}

void ComExtend() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd("Sys:ComExtend Start");
        Ask(EdgesPrompt, mmSel, mdSel, false);
        break;
    case 1:
        if (TakeEdges()) {
            Ask(ExtendPrompt, mmSel, mdCoord, false);
        }
        break;
    default:
        PickStep(ExtendPrompt, ExtendEnd, ExtendFirstHit);
        break;
    }
}
