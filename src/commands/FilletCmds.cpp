// FILLETONE, CHAMFERONE, FILLETALL, CHAMFERALL and FILLETOFFS: corners rounded or cut, each
// changed polyline replaced by a new record that its operations follow.
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditRelink.h"
#include "commands/PlineEdit.h"
#include "commands/PlineEditCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Global.h"
#include "model/PlineDir.h"
#include "model/PlineFillet.h"
#include "model/PlineOffset.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int RadiusPrompt = 13;
constexpr int DistancePrompt = 14;
constexpr int CornerPrompt = 46;
const Osy Origin{0, 0};

struct TCornerNames {
    const char* Start;
    const char* End;
};
constexpr TCornerNames FilletOneLog{"Sys:ComFillerOne Start", "Sys:ComFillerOne End"};
constexpr TCornerNames ChamferOneLog{"Sys:ComChamferOne Start", "Sys:ComChamferOne End"};
constexpr TCornerNames FilletAllLog{"Sys:ComFilletAll Start", "Sys:ComFillerAll End"};
constexpr TCornerNames ChamferAllLog{"Sys:ComChamferAll Start", "Sys:ComChamferAll End"};
constexpr const char* FilletOffsLog = "Sys:ComFilletOffset Start";

// A corner value of no size would give a record equal to the old one: nothing is to change.
bool ChangesCorners(Extended v) {
    return std::fabs(v) > Epsilon;
}

void FreeRecord(Adresa a) {
    Adresa first = a;
    Adresa last = a;
    ListFree(first, last);
}

// The treated copy n of p, or null (n freed) when no corner of it could be treated: each
// fillet or chamfer adds a segment, so an equal count means a copy of p.
Adresa IfTreated(Adresa p, Adresa n) {
    if (n != nullptr && AsPline(n)->V.size() == AsPline(p)->V.size()) {
        FreeRecord(n);
        return nullptr;
    }
    return n;
}

void AskValue(const TCornerNames& log, bool chamfer) {
    LogAdd(log.Start);
    MainForm.ComLine2 = Prompt[chamfer ? DistancePrompt : RadiusPrompt];
}

// ---- FILLETONE and CHAMFERONE

void AskCorner() {
    AskNext(CornerPrompt, mmSel, mdCoord);
}

void CornerAt(bool chamfer, Extended value, const Osy& pick) {
    Adresa p = PlineEdit::FirstPlineHit(PlineEdit::PickBox(pick), false);
    if (p == nullptr) {
        return;
    }
    Adresa n = ChangesCorners(value) ? IfTreated(p, TEnPline::FilletOne(p, value, pick, chamfer))
                                     : nullptr;
    PlineEdit::TReplacement edit;
    if (n != nullptr) {
        ClearEditTable();
        edit.Replace(p, {n});
    } else {
        PlineEdit::Redraw(p);
    }
    edit.Finish();
}

void FilletOneStep(bool chamfer) {
    const TCornerNames& log = chamfer ? ChamferOneLog : FilletOneLog;
    TMainVars.FileSaved = false;
    const std::string& valueText = TMainVars.Command[1];
    Extended value = 0;
    if (!EvalExpr(valueText, value, false)) {
        LogAdd("Err: Wrong value (" + valueText + ")");
        TMainVars.ComCnt = -1;
        LogAdd(log.End);
        return;
    }
    LogAdd("Usr:Value:" + valueText);
    const std::string input = ComInput();
    if (!PickPointInput(input, Origin)) {
        ComFail(WrongPickPointErr, input);
        UnmarkSelectedRec(TMainVars.DataStart);
        LogAdd(log.End);
        return;
    }
    CornerAt(chamfer, value, TMainVars.PickPoint);
    // Back to the pick with the value kept, so that picks never run out of inputs.
    TMainVars.Command[2].clear();
    TMainVars.ComCnt = 1;
    AskCorner();
}

// ---- FILLETALL and CHAMFERALL

void FilletAllStep(bool chamfer) {
    const TCornerNames& log = chamfer ? ChamferAllLog : FilletAllLog;
    if (!SelectionStep(false)) {
        return;
    }
    ComFinishStep();
    Extended value = 0;
    if (!EvalExpr(TMainVars.Command[1], value, false)) {
        LogAdd(chamfer ? "Sys:wrong chamfer len" : "Sys:Wrong fillet radius");
        LogAdd(log.End);
        return;
    }
    ClearEditTable();
    PlineEdit::TReplacement edit;
    for (Adresa p : PlineEdit::TakeSelectedPlines()) {
        Adresa n =
            ChangesCorners(value) ? IfTreated(p, TEnPline::FilletAll(p, value, chamfer)) : nullptr;
        if (n != nullptr) {
            edit.Replace(p, {n});
        } else {
            PlineEdit::Redraw(p);
        }
    }
    edit.Finish();
    LogAdd(log.End);
}

// Step 0 asks for the value, step 1 takes it and asks for the objects, then the treating step.
void RunCornerCommand(bool chamfer, const TCornerNames& log, void (*ask)(), void (*step)(bool)) {
    switch (TMainVars.ComCnt) {
    case 0:
        AskValue(log, chamfer);
        break;
    case 1:
        ask();
        break;
    default:
        step(chamfer);
        break;
    }
}

// ---- FILLETOFFS

// The one polyline that offsetting src by d to one side gives, linked into no list; null (and
// nothing left behind) when the offset vanishes or breaks into pieces.
Adresa SingleOffset(Adresa src, bool open, Extended d, bool side) {
    Adresa first = nullptr;
    Adresa last = nullptr;
    if (open) {
        TEnPline::GenOffsetOpen(src, d, side, Glob.LayerDraw, first, last);
    } else {
        TEnPline::GenOffsetClose(src, d, side, true, Glob.LayerDraw, first, last);
    }
    if (first == nullptr || first != last || first->Kind != ekPline) {
        ListFree(first, last);
        return nullptr;
    }
    Adresa single = first;
    ListRemove(single, first, last);
    return single;
}

// The three offsets out, back by twice r, and out again: every corner comes back rounded by r.
Adresa RoundedByOffsets(Adresa p, Extended r) {
    const bool open = TEnPline::OpenPline(p);
    Adresa r1 = SingleOffset(p, open, r, false);
    if (r1 == nullptr) {
        return nullptr;
    }
    Adresa r2 = SingleOffset(r1, open, 2 * r, true);
    FreeRecord(r1);
    if (r2 == nullptr) {
        return nullptr;
    }
    Adresa r3 = SingleOffset(r2, open, r, false);
    FreeRecord(r2);
    if (r3 != nullptr) {
        r3->Layer = p->Layer;
        r3->Flags = p->Flags;
    }
    return r3;
}

// The operations that hold p as a toolpath now mill its rounded successor the other way round.
void InvertPathDirections(const std::vector<Adresa>& rounded) {
    for (Adresa n : rounded) {
        for (int j = 0; j < TOpList.CamCnt; ++j) {
            TCamOp& op = TOpList.Cam[static_cast<std::size_t>(j)];
            const auto used = op.Childs.begin() + op.ChilCnt;
            if (std::find(op.Childs.begin(), used, n) != used) {
                op.Sousledne = !op.Sousledne;
            }
        }
    }
}

void FilletOffsStep() {
    if (!SelectionStep(false)) {
        return;
    }
    ComFinishStep();
    const std::string& input = TMainVars.Command[1];
    Extended r = 0;
    if (!EvalExpr(input, r, false) || r <= Epsilon) {
        LogAdd("Err:Wrong distance (" + input + ")");
        return;
    }
    ClearEditTable();
    PlineEdit::TReplacement edit;
    std::vector<Adresa> rounded;
    for (Adresa p : PlineEdit::TakeSelectedPlines()) {
        Adresa n = RoundedByOffsets(p, r);
        if (n != nullptr) {
            edit.Replace(p, {n});
            rounded.push_back(n);
        }
    }
    edit.Finish([&] { InvertPathDirections(rounded); });
}

} // namespace

void ComFillerOne(bool Chamfer) {
    RunCornerCommand(Chamfer, Chamfer ? ChamferOneLog : FilletOneLog, AskCorner, FilletOneStep);
}

void ComFilletAll(bool Chamfer) {
    RunCornerCommand(Chamfer, Chamfer ? ChamferAllLog : FilletAllLog, AskSelection, FilletAllStep);
}

void ComFilletOffs() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd(FilletOffsLog);
        MainForm.ComLine2 = Prompt[RadiusPrompt];
        break;
    case 1:
        AskSelection();
        break;
    default:
        FilletOffsStep();
        break;
    }
}
