// ROTATE, MIRROR, SCALE and SIZE: the selection transformed about a point, the operations
// re-linked to what stands for each object afterwards.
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
#include "services/SetDgCfg.h"

#include <cmath>
#include <functional>

namespace {

constexpr int BasePointPrompt = 11;
constexpr int AnglePrompt = 33;
constexpr int MirrorFirstPrompt = 34;
constexpr int MirrorSecondPrompt = 35;
constexpr int ScalePrompt = 36;
constexpr int SizePrompt = 37;
const Osy Origin{0, 0};

constexpr const char* RotateLog = "ComRotate";
constexpr const char* MirrorLog = "ComMirror";
constexpr const char* ScaleLog = "ComScale";

void LogStart(const char* name) {
    LogAdd(std::string("Sys:") + name + " Start");
}
void LogEnd(const std::string& name) {
    LogAdd("Sys:" + name + " End");
}
// ROTATE's end line carries a semicolon.
std::string RotateEnd() {
    return std::string(RotateLog) + " End;";
}
void LogRotateEnd() {
    LogAdd("Sys:" + RotateEnd());
}

void LogErr(const std::string& what, const std::string& input) {
    LogAdd("Err:" + what + " (" + input + ")");
}

// Step 1 of ROTATE, MIRROR and SCALE: the selection kept, the first point asked.
void AskFirstPoint(int promptIndex) {
    if (SelectionStep()) {
        TMainVars.Mouse.OsnapAuto.Search = true;
        AskNext(promptIndex, mmCross, mdCoord);
    }
}

// Step 2: the base point (or first mirror point); false when the input is no point.
bool TakeBasePoint(int nextPrompt, TMouseMove move, TMouseDown down) {
    const std::string input = ComInput();
    if (!PickPointInput(input, Origin)) {
        ComFail(WrongPickPointErr, input);
        return false;
    }
    LogAdd("Usr:PickPoint" + PickPointText());
    TMainVars.SavePick = TMainVars.PickPoint;
    SelectionEnvelope();
    TMainVars.Mouse.OsnapAuto.Search = true;
    AskNext(nextPrompt, move, down);
    return true;
}

// Step 3's reset before the transform.
void FinishAtBase() {
    ComFinishStep();
    TMainVars.PickPoint = TMainVars.SavePick;
    TMainVars.TmpPickPoint = TMainVars.SavePick;
}

// ROTATE and MIRROR: each selected object, or with leave an identical copy of it, is
// transformed; copies join the operations of their originals with CopyCamOps.
void TransformSelection(bool leave, const std::function<void(Adresa)>& transform) {
    ClearEditTable();
    for (Adresa a : SelectedEntities()) {
        EntityOps::ClearSelected(a);
        Adresa target = a;
        if (leave) {
            EntityOps::CopyIdent(a, TMainVars.DataStart, TMainVars.DataEnd);
            target = TMainVars.DataEnd;
            if (Glob.CopyCamOps) {
                AddEditEntry(a, nullptr, {target});
            }
        }
        transform(target);
        AddEditEntry(target, nullptr, {target});
    }
    UnmarkSelectedRec(TMainVars.DataStart);
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Add, true, queue);
    SolveEditedOps(queue);
    ComRedraw();
}

// The angle input: a point gives the direction from the centre, else degrees.
bool AngleInput(const std::string& input, Extended& angle) {
    if (input.find(' ') != std::string::npos) {
        Osy p;
        if (!ParseCoordInput(input, TMainVars.SavePick, p)) {
            return false;
        }
        angle = DirAngle(TMainVars.SavePick, p);
        return true;
    }
    Extended deg = 0;
    if (!EvalExpr(input, deg, false)) {
        return false;
    }
    angle = deg * Pi / 180;
    return true;
}

void RotateStep() {
    const std::string input = ComInput();
    FinishAtBase();
    Extended angle = 0;
    if (!AngleInput(input, angle)) {
        LogErr("Wrong angle", input);
        LogRotateEnd();
        return;
    }
    LogAdd("Usr:Angle:" + LogNumber(angle));
    const Osy centre = TMainVars.SavePick;
    TransformSelection(SetDialogCtl.RBtnRotLeave,
                       [&](Adresa t) { EntityOps::Rotate(t, centre, angle); });
    LogRotateEnd();
}

void MirrorStep() {
    const std::string input = ComInput();
    FinishAtBase();
    // A mirror line needs two distinct points.
    if (!PickPointInput(input, TMainVars.SavePick) ||
        SamePoint(TMainVars.PickPoint, TMainVars.SavePick)) {
        LogErr(WrongPickPointErr, input);
        LogEnd(MirrorLog);
        return;
    }
    LogAdd("Usr:PickPoint" + PickPointText());
    const Osy p1 = TMainVars.SavePick;
    const Osy p2 = TMainVars.PickPoint;
    TransformSelection(SetDialogCtl.RBtnMirLeave, [&](Adresa t) { EntityOps::Mirror(t, p1, p2); });
    LogEnd(MirrorLog);
}

// ---- SCALE and SIZE

Extended EnvWidth() {
    return TMainVars.SelEnv3.x - TMainVars.SelEnv1.x;
}
Extended EnvHeight() {
    return TMainVars.SelEnv3.y - TMainVars.SelEnv1.y;
}
// An envelope of no width or height cannot be scaled: its factors would be undefined.
bool EnvelopeScalable() {
    if (std::fabs(EnvWidth()) < Epsilon || std::fabs(EnvHeight()) < Epsilon) {
        LogAdd("Err:Wrong mirror axis");
        return false;
    }
    return true;
}
bool FactorValid(Extended f) {
    return std::fabs(f) > Epsilon;
}

// The record that stands for a after its scaling: a polyline is replaced by the returned
// record; every other kind (a group, a point, a text) stays the same top-level record.
Adresa StandsFor(Adresa a, Adresa returned) {
    return (a->Kind == ekPline || a->Kind == ekSpace) && returned != nullptr ? returned : a;
}

void NpropScaleSelection(const Osy& centre, const Osy& factors) {
    ClearEditTable();
    for (Adresa a : SelectedEntities()) {
        EntityOps::ClearSelected(a);
        Adresa returned = nullptr;
        EntityOps::NpropScale(a, centre, factors, TMainVars.DataStart, TMainVars.DataEnd, true,
                              returned);
        AddEditEntry(a, nullptr, {StandsFor(a, returned)});
    }
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Replace, true, queue);
    SolveEditedOps(queue);
}

void ScaleSelection(const Osy& centre, Extended f) {
    ClearEditTable();
    for (Adresa a : SelectedEntities()) {
        EntityOps::Scale(a, centre, f);
        AddEditEntry(a, nullptr, {a});
    }
    TOpsArray queue;
    RelinkEditedOps(TRelinkMode::Replace, true, queue);
    SolveEditedOps(queue);
}

void ScaleStep() {
    const std::string input = ComInput();
    FinishAtBase();
    const Osy centre = TMainVars.SavePick;
    if (SelectedEntities().empty() || !EnvelopeScalable()) {
        LogEnd(ScaleLog);
        return;
    }
    Osy factors;
    Extended f = 0;
    if (ParseCoordInput(input, Origin, factors)) {
        if (FactorValid(factors.x) && FactorValid(factors.y)) {
            NpropScaleSelection(centre, factors);
        } else {
            LogErr("Wrong scale", input);
        }
    } else if (EvalExpr(input, f, false) && FactorValid(f)) {
        LogAdd("Usr:Scale:" + LogNumber(f));
        ScaleSelection(centre, f);
    } else {
        LogErr("Wrong scale", input);
    }
    ComRedraw();
    LogEnd(ScaleLog);
}

// One size of SIZE's input; false logs what and leaves size alone. A size must be above zero.
bool SizeValue(const std::string& text, const std::string& what, Extended& size) {
    if (!EvalExpr(text, size, false) || size <= Epsilon) {
        LogErr(what, text);
        return false;
    }
    return true;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The new width and height from SIZE's input; false when it is refused (logged).
bool NewSize(const std::string& input, Extended w, Extended h, Osy& size) {
    const std::string text = Trim(input);
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        LogAdd("Err:wrong size");
        return false;
    }
    const std::string xText = text.substr(0, blank);
    const std::string yText = Trim(text.substr(blank + 1));
    if (xText == "?") {
        if (!SizeValue(yText, "Wrong size Y", size.y)) {
            return false;
        }
        size.x = w * size.y / h;
        return true;
    }
    if (yText == "?") {
        if (!SizeValue(xText, "Wrong size X", size.x)) {
            return false;
        }
        size.y = h * size.x / w;
        return true;
    }
    if (!ParseCoordInput(input, Origin, size) || size.x <= Epsilon || size.y <= Epsilon) {
        LogErr("Wrong size", input);
        return false;
    }
    return true;
}

void SizeStep() {
    const std::string input = ComInput();
    ComFinishStep();
    if (SelectedEntities().empty() || !EnvelopeScalable()) {
        LogEnd(ScaleLog);
        return;
    }
    const Extended w = EnvWidth();
    const Extended h = EnvHeight();
    const Osy centre{(TMainVars.SelEnv1.x + TMainVars.SelEnv3.x) / 2,
                     (TMainVars.SelEnv1.y + TMainVars.SelEnv3.y) / 2};
    Osy size;
    if (NewSize(input, w, h, size)) {
        const Osy factors{size.x / w, size.y / h};
        LogAdd("Usr:Size X:" + LogNumber(factors.x) + " Y:" + LogNumber(factors.y));
        NpropScaleSelection(centre, factors);
        ComRedraw();
    }
    LogEnd(ScaleLog);
}

void SizeAsk() {
    if (!SelectionStep()) {
        return;
    }
    SelectionEnvelope();
    const Osy centre{(TMainVars.SelEnv1.x + TMainVars.SelEnv3.x) / 2,
                     (TMainVars.SelEnv1.y + TMainVars.SelEnv3.y) / 2};
    TMainVars.PickPoint = centre;
    TMainVars.TmpPickPoint = centre;
    TMainVars.SavePick = centre;
    TMainVars.Mouse.OsnapAuto.Search = true;
    AskNext(SizePrompt, mmSizeEnv, mdSize);
}

// ROTATE, MIRROR and SCALE share their steps: selection, a first point, then the step that
// transforms.
struct TPointTransform {
    const char* LogName;
    int FirstPrompt;
    int SecondPrompt;
    TMouseMove Move;
    TMouseDown Down;
    void (*EndLog)();
    void (*Transform)();
};

void RunPointTransform(const TPointTransform& t) {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(t.LogName);
        AskSelection();
        break;
    case 1:
        AskFirstPoint(t.FirstPrompt);
        break;
    case 2:
        if (!TakeBasePoint(t.SecondPrompt, t.Move, t.Down)) {
            t.EndLog();
        }
        break;
    default:
        t.Transform();
        break;
    }
}

} // namespace

void ComRotate() {
    RunPointTransform(
        {RotateLog, BasePointPrompt, AnglePrompt, mmRotEnv, mdCoord, LogRotateEnd, RotateStep});
}

void ComMirror() {
    RunPointTransform({MirrorLog, MirrorFirstPrompt, MirrorSecondPrompt, mmMirEnv, mdCoord,
                       [] { LogEnd(MirrorLog); }, MirrorStep});
}

void ComScale() {
    RunPointTransform({ScaleLog, BasePointPrompt, ScalePrompt, mmScalEnv, mdScale,
                       [] { LogEnd(ScaleLog); }, ScaleStep});
}

void ComSize() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogStart(ScaleLog);
        AskSelection();
        break;
    case 1:
        SizeAsk();
        break;
    default:
        SizeStep();
        break;
    }
}
