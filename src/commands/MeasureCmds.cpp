/*
 * Runs three commands as step machines: each input calls the command again, and TMainVars.ComCnt
 * tells which step it belongs to, with -1 set when the command ends. What a later step needs waits
 * in TMainVars between the calls: the first point of DIST in SavePick, the typed count of MARK in
 * Command[1]. INFO and MARK work on the entities marked as selected in the drawing list.
 */
#include "commands/MeasureCmds.h"

#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/InfoStat.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineJoin.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"

#include <cmath>

namespace {

constexpr const char* DistLog = "ComDist";
constexpr const char* InfoLog = "ComInfo";
constexpr const char* MarkLog = "ComMark";
constexpr const char* WrongCount = "Wrong count";
constexpr int CountPrompt = 44;
constexpr int PlinePrompt = 45;
constexpr char SelectPrevious = 'P';
const Osy Origin{0, 0};

// ---- DIST

void DistResult() {
    if (!PickPointInput(ComInput(), TMainVars.SavePick)) {
        ComFail(WrongPickPointErr, ComInput());
        return;
    }
    TMainVars.ComCnt = -1;
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdNone;
    TMainVars.Mouse.OsnapAuto.Search = false;
    // The dispatcher moves the line into the line above and the history.
    MainForm.ComLine2 = DistResultText(TMainVars.SavePick, TMainVars.PickPoint);
    LogAdd(std::string("Sys:") + DistLog + " End");
}

// ---- MARK

// The count typed at the first step; false (logged) when it is no number or too large.
bool MarkCount(Extended& Count) {
    const std::string& input = TMainVars.Command[1];
    // The comparison is negated so that a NaN, which compares false with everything, is refused
    // too. Bounding the magnitude also ensures that the later conversion to int fits.
    if (!EvalExpr(input, Count, false) || !(std::fabs(Count) <= MaxMarkCount)) {
        LogAdd("Err:" + std::string(WrongCount) + " (" + input + ")");
        return false;
    }
    LogAdd("Usr:Count:" + std::to_string(static_cast<long long>(std::trunc(Count))));
    return true;
}

void MarkSelected() {
    Extended count = 0;
    // The command is ended before the count is checked, so a refused count ends it as well, with
    // no entity touched.
    TMainVars.ComCnt = -1;
    TMainVars.Mouse.NextMove = mmNone;
    TMainVars.Mouse.NextDown = mdNone;
    if (!MarkCount(count)) {
        return;
    }
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const int n = static_cast<int>(RoundHalfEven(count));
    // The loop runs over a list collected beforehand, so marks appended to the drawing are not
    // visited. Every selected entity loses its selection, but only polylines get marks.
    for (Adresa a : SelectedEntities()) {
        EntityOps::ClearSelected(a);
        DrawNew(a);
        if (a->Kind != ekPline) {
            continue;
        }
        if (Adresa marks = TEnPline::Mark(a, n)) {
            ListAppend(marks, TMainVars.DataStart, TMainVars.DataEnd);
            DrawNew(marks);
        }
    }
    TMainVars.FileSaved = false;
    ComEndLog(MarkLog);
}

} // namespace

std::string DistResultText(const Osy& A, const Osy& B) {
    const std::string& f = Glob.DecNum;
    // From (1, 1) to (4, 5) the distance is 5, dx is 3 and dy is 4 before formatting. The
    // direction comes in radians and is turned into degrees, pi / 2 into 90.
    return "d=" + FormatDecimal(Dist(A, B), f) +
           ", u=" + FormatDecimal(DirAngle(A, B) * 180 / Pi, f) +
           ", dx=" + FormatDecimal(B.x - A.x, f) + ", dy=" + FormatDecimal(B.y - A.y, f);
}

void ComDist() {
    switch (TMainVars.ComCnt) {
    case 0:
        ComBegin(DistLog, DrawPrompt::From, mmCross, mdCoord, true);
        break;
    case 1:
        if (!PickPointInput(ComInput(), Origin)) {
            ComFail(WrongPickPointErr, ComInput());
            return;
        }
        TMainVars.SavePick = TMainVars.PickPoint;
        AskNext(DrawPrompt::To, mmLine, mdCoord);
        break;
    default:
        DistResult();
        break;
    }
}

void ComInfo() {
    if (TMainVars.ComCnt == 0) {
        LogAdd(std::string("Sys:") + InfoLog + " Start");
        AskSelection();
        return;
    }
    if (!SelectionStep()) {
        return;
    }
    TMainVars.ComCnt = -1;
    SelectionEnvelope();
    // The dialog reads the selection marks, which the end of the command clears.
    ShowSelectionInfo();
    LogAdd(std::string("Sys:") + InfoLog + " End");
}

void ComMark() {
    switch (TMainVars.ComCnt) {
    case 0:
        ComBegin(MarkLog, CountPrompt, mmCross, mdNone, false);
        break;
    // The count is not evaluated yet; a wrong one is reported only after the polylines have been
    // selected.
    case 1:
        AskNext(PlinePrompt, mmSel, mdSel);
        break;
    default:
        // Unlike the other selection steps, only "P" stores a previous selection here.
        if (ComInput().size() == 1 && ComInput().front() == SelectPrevious) {
            LogAdd("Usr:Select previous");
            SelectionXorSaved();
            SaveSelection();
            // The next input arrives one step higher, so going from 2 back to 1 brings it to this
            // selection step again.
            --TMainVars.ComCnt;
            AskSelection();
            return;
        }
        MarkSelected();
        break;
    }
}
