// ALIGN moves the selection so that a reference point of its envelope lands on a picked point;
// RECTARR and POLARARR copy it in a rectangular or a polar array. Copies of linked entities join
// the operations of their originals when CopyCamOps is on.
#include "commands/ArrayCmds.h"

#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "commands/EditRelink.h"
#include "mainwin/Redraw.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "platform/Ui.h"

#include <cmath>

namespace {

constexpr int AlignTargetPrompt = 4;
constexpr int CentrePrompt = 11;
const Osy Origin{0, 0};
constexpr long double LargeCount = 1e15;

constexpr const char* AlignLog = "ComAlign";
constexpr const char* ArrRectLog = "ComArrRect";
constexpr const char* ArrPolarLog = "ComArrPolar";

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}
void LogEnd(const char* name) {
    LogAdd(std::string("Sys:") + name + " End");
}

int Show(const std::function<int()>& form) {
    return form ? form() : mrCancel;
}

// ---- ALIGN

Osy ReferencePoint(TJustify j) {
    const Osy lo = TMainVars.SelEnv1;
    const Osy hi = TMainVars.SelEnv3;
    const Osy mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    const int k = static_cast<int>(j);
    const Extended xs[] = {lo.x, mid.x, hi.x};
    const Extended ys[] = {hi.y, mid.y, lo.y}; // the grid's rows from the top
    return {xs[k % 3], ys[k / 3]};
}

void AlignSelection() {
    const TAlignDgCtl& ctl = ArrayDialogs().Align;
    // Nothing selected has no envelope: nothing to add or move.
    if (SelectedEntities().empty()) {
        return;
    }
    SelectionEnvelope();
    const Osy r = ReferencePoint(ctl.Justify);
    if (ctl.AddEnvelope) {
        LogAdd("Sys:Adding envelope");
        // Selected alone, so that it moves with the selection.
        Adresa rect = TEnPline::RectangleAdd(TMainVars.SelEnv1, TMainVars.SelEnv3, Glob.LayerDraw,
                                             TMainVars.DataStart, TMainVars.DataEnd);
        if (rect != nullptr) {
            rect->Flags = FlagSelected;
        }
    }
    LogAdd("Sys:Align to X:" + LogNumber(r.x) + " Y:" + LogNumber(r.y));
    TOpsArray queue;
    MoveSelectedBy({TMainVars.PickPoint.x - r.x, TMainVars.PickPoint.y - r.y}, false, queue);
    SolveEditedOps(queue);
    ComRedraw();
}

void AlignStep() {
    const std::string input = ComInput();
    ComFinishStep();
    if (!PickPointInput(input, Origin)) {
        LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
        LogEnd(AlignLog);
        return;
    }
    LogAdd("Usr:PickPoint" + PickPointText());
    if (Show(ArrayDialogs().ShowAlign) == mrOk) {
        AlignSelection();
    }
    LogEnd(AlignLog);
}

// ---- Arrays

// A count typed in a dialog: evaluated, rounded half to even, at least 1; false when it is no
// number.
bool ReadCount(const std::string& text, long double& count) {
    Extended v = 0;
    if (!EvalExpr(text, v, false) || !std::isfinite(static_cast<double>(v))) {
        return false;
    }
    // Rounding is for counts a drawing can hold; a larger one stays as it is, to be refused.
    const long double whole =
        std::fabs(v) < LargeCount ? static_cast<long double>(RoundHalfEven(v)) : v;
    count = std::max<long double>(1, whole);
    return true;
}

bool ReadNumber(const std::string& text, Extended& v) {
    return EvalExpr(text, v, false) && std::isfinite(static_cast<double>(v));
}

// The array's working state: identical copies of the selection (the templates, in list order)
// and, with CopyCamOps, one edit entry per template whose New collects its copies.
class TArrayTemplates {
public:
    TArrayTemplates() {
        ClearEditTable();
        for (Adresa a : SelectedEntities()) {
            EntityOps::ClearSelected(a);
            EntityOps::CopyIdent(a, first_, last_);
            if (Glob.CopyCamOps) {
                AddEditEntry(a, last_, {});
            }
            ++count_;
        }
    }
    ~TArrayTemplates() { ListFree(first_, last_); }
    TArrayTemplates(const TArrayTemplates&) = delete;
    TArrayTemplates& operator=(const TArrayTemplates&) = delete;

    int Count() const { return count_; }

    // One copy of every template made by copy (which appends it to the drawing list); then
    // after, when set, is applied to it.
    void AddCopies(const std::function<void(Adresa)>& copy,
                   const std::function<void(Adresa)>& after) {
        MarkSelectedRec(first_);
        int i = 0;
        for (Adresa t = first_; t != nullptr; t = t->Next, ++i) {
            copy(t);
            if (after) {
                after(TMainVars.DataEnd);
            }
            if (Glob.CopyCamOps && i < Glob.OpEditAdrCnt) {
                Glob.OpEditAdr[static_cast<std::size_t>(i)].New.push_back(TMainVars.DataEnd);
            }
        }
    }

    // Every copy of a linked object joins its operations; then the queue is solved.
    void Relink() {
        UnmarkSelectedRec(first_);
        TOpsArray queue;
        if (Glob.OpEditAdrCnt > 0) {
            RelinkEditedOps(TRelinkMode::Add, true, queue);
        }
        SolveEditedOps(queue);
    }

private:
    Adresa first_ = nullptr;
    Adresa last_ = nullptr;
    int count_ = 0;
};

bool TooManyCopies(long double cells, int selected) {
    return (cells - 1) * selected > MaxArrayCopies;
}

// Rows in serpentine order: row 0 from its second column, odd rows right to left, so that the
// machining order runs through the array without jumps.
void RectArray(long double rows, long double cols, Extended rowDist, Extended colDist) {
    TArrayTemplates templates;
    if (templates.Count() > 0) {
        const long r1 = static_cast<long>(rows);
        const long c1 = static_cast<long>(cols);
        for (long r = 0; r < r1; ++r) {
            for (long k = r == 0 ? 1 : 0; k < c1; ++k) {
                const long c = r % 2 == 0 ? k : c1 - 1 - k;
                const Osy rel{c * colDist, r * rowDist};
                templates.AddCopies(
                    [&rel](Adresa t) {
                        EntityOps::Copy(t, rel, TMainVars.DataStart, TMainVars.DataEnd);
                    },
                    {});
            }
        }
    }
    templates.Relink();
}

void RectArrayStep() {
    ComFinishStep();
    const TArrRectDgCtl& ctl = ArrayDialogs().ArrRect;
    if (Show(ArrayDialogs().ShowArrRect) != mrOk) {
        LogEnd(ArrRectLog);
        return;
    }
    const auto refuse = [](const std::string& what, const std::string& text) {
        LogAdd("Err:" + what + " (" + text + ")");
        LogEnd(ArrRectLog);
    };
    long double rows = 0;
    long double cols = 0;
    if (!ReadCount(ctl.RowCount, rows)) {
        return refuse("Wrong Row Count", ctl.RowCount);
    }
    if (!ReadCount(ctl.ColCount, cols)) {
        return refuse("Wrong Col Count", ctl.ColCount);
    }
    if (rows == 1 && cols == 1) {
        return;
    }
    // An array beyond any drawing's size would exhaust the memory, not make a drawing.
    if (TooManyCopies(rows * cols, static_cast<int>(SelectedEntities().size()))) {
        return refuse("Wrong Col Count", ctl.ColCount);
    }
    Extended rowDist = 0;
    Extended colDist = 0;
    if (!ReadNumber(ctl.RowDist, rowDist)) {
        return refuse("Wrong Row dist", ctl.RowDist);
    }
    if (!ReadNumber(ctl.ColDist, colDist)) {
        return refuse("Wrong Col dist", ctl.ColDist);
    }
    RectArray(rows, cols, rowDist, colDist);
    ComRedraw();
    LogEnd(ArrRectLog);
}

void PolarArray(long count, const Osy& centre, Extended increment) {
    TArrayTemplates templates;
    if (templates.Count() > 0) {
        for (long i = 1; i < count; ++i) {
            const Extended angle = i * increment * Pi / 180;
            templates.AddCopies(
                [](Adresa t) { EntityOps::CopyIdent(t, TMainVars.DataStart, TMainVars.DataEnd); },
                [&](Adresa c) { EntityOps::Rotate(c, centre, angle); });
        }
    }
    templates.Relink();
}

void PolarArrayStep() {
    const std::string input = ComInput();
    ComFinishStep();
    if (!PickPointInput(input, Origin)) {
        LogAdd("Err:" + std::string(WrongPickPointErr) + " (" + input + ")");
        LogEnd(ArrPolarLog);
        return;
    }
    LogAdd("Usr:PickPoint" + PickPointText());
    const Osy centre = TMainVars.PickPoint;
    const TArrPolarDgCtl& ctl = ArrayDialogs().ArrPolar;
    if (Show(ArrayDialogs().ShowArrPolar) != mrOk) {
        LogEnd(ArrPolarLog);
        return;
    }
    long double count = 0;
    // A count beyond any drawing's size is as unusable as no number.
    if (!ReadCount(ctl.Count, count) ||
        TooManyCopies(count, static_cast<int>(SelectedEntities().size()))) {
        LogAdd("Usr:Count:" + ctl.Count);
        LogEnd(ArrPolarLog);
        return;
    }
    if (count == 1) {
        LogAdd("Err:no elements to array");
        LogEnd(ArrPolarLog);
        return;
    }
    Extended increment = 0;
    if (!ReadNumber(ctl.Angle, increment)) {
        LogAdd("Err:Wrong angle (" + ctl.Angle + ")");
        LogEnd(ArrPolarLog);
        return;
    }
    LogAdd("Usr:Angle:" + ctl.Angle);
    PolarArray(static_cast<long>(count), centre, increment);
    ComRedraw();
    LogEnd(ArrPolarLog);
}

} // namespace

const std::array<const char*, 9> JustifyNames = {
    "TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft",  "MiddleCenter",
    "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight",
};

TArrayDialogs& ArrayDialogs() {
    static TArrayDialogs dialogs;
    return dialogs;
}

void ResetArrayDialogs() {
    TArrayDialogs& d = ArrayDialogs();
    d.Align = {};
    d.ArrRect = {};
    d.ArrPolar = {};
}

void ComAlign() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(AlignLog);
        AskSelection();
        break;
    case 1:
        if (SelectionStep()) {
            TMainVars.Mouse.OsnapAuto.Search = true;
            AskNext(AlignTargetPrompt, mmCross, mdCoord);
        }
        break;
    default:
        AlignStep();
        break;
    }
}

void ComArrRect() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(ArrRectLog);
        AskSelection();
        break;
    default:
        if (SelectionStep()) {
            RectArrayStep();
        }
        break;
    }
}

void ComArrPolar() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(ArrPolarLog);
        AskSelection();
        break;
    case 1:
        if (SelectionStep()) {
            TMainVars.Mouse.OsnapAuto.Search = true;
            AskNext(CentrePrompt, mmCross, mdCoord);
        }
        break;
    default:
        PolarArrayStep();
        break;
    }
}
