/*
 * Turns typed or clicked inputs into new points, lines, arcs, circles and rectangles at the end of
 * the drawing list. Each command switches on ComCnt: step 0 sets up the prompt and mouse, middle
 * steps store points in TMainVars, and the last step builds the entity. No state is held outside
 * those globals, so a step relies on the previous one having filled SavePick, ArcStart or ArcEnd.
 * The last step must read its input before ComFinishStep, which sets ComCnt to -1, and only then
 * adds, draws and logs. POINTTOCIR takes a selection instead of points and works on it in one
 * pass.
 */
#include "commands/DrawCmds.h"

#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/EntityStyle.h"
#include "model/Geom.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr const char* WrongAngle = "Wrong angle";
constexpr const char* WrongRadius = "Wrong radius";
constexpr char SelectPrevious = 'P';
constexpr char DiameterMark = 'D';

// The base handed to the parser while a command has no earlier point to continue from.
const Osy Origin{0, 0};

void SetMouse(TMouseMove Move, TMouseDown Down) {
    TMainVars.Mouse.NextMove = Move;
    TMainVars.Mouse.NextDown = Down;
}

// Every point command's step 0: a crosshair, clicks sending points, object snap on.
void BeginPointCommand(const std::string& LogName, int PromptIndex) {
    ComBegin(LogName, PromptIndex, mmCross, mdCoord, true);
}

// The first point of a command, against the origin; false (and the command ended) when the
// input is no point.
bool FirstPoint() {
    // Input is parsed before SavePick is written, so a rejected first point leaves the old
    // SavePick in place.
    if (!PickPointInput(ComInput(), Origin)) {
        ComFail(WrongPickPointErr, ComInput());
        return false;
    }
    TMainVars.SavePick = TMainVars.PickPoint;
    return true;
}

// A point continuing from SavePick; false (and the command ended) when the input is no point.
bool NextPoint() {
    // SavePick is left alone here, so on success the caller has both points: SavePick as the
    // earlier one and PickPoint as the new one.
    if (!PickPointInput(ComInput(), TMainVars.SavePick)) {
        ComFail(WrongPickPointErr, ComInput());
        return false;
    }
    return true;
}

// The text is built from the current PickPoint, so call this after the input was parsed and before
// another parse overwrites it.
void LogPick(const std::string& Prefix) {
    LogAdd(Prefix + PickPointText());
}

// ---- POINT

constexpr const char* PointLog = "ComPoint";

void PointAt() {
    if (!PickPointInput(ComInput(), Origin)) {
        ComFail(WrongPickPointErr, ComInput());
        return;
    }
    ComFinishStep();
    TEnPoint::Add(TMainVars.PickPoint, Glob.LayerDraw, TMainVars.DataStart, TMainVars.DataEnd);
    DrawNew(TMainVars.DataEnd);
    LogPick("Sys:PointTo");
    ComEndLog(PointLog);
}

// ---- POINTTOCIR

constexpr const char* PointToCircleLog = "ComPointToCircle";

// Puts a point at the centre of every circle among the selected entities (all of a selected
// group's children count); the points go to the drawing list, never into a group.
void AddCircleCentres(Adresa First, bool AllSelected) {
    // The walk covers one list level and calls itself for the children of a group. At the top
    // level it also reaches the points it appends, because Next is read only after the body has
    // run.
    for (Adresa a = First; a != nullptr; a = a->Next) {
        if (!AllSelected && !EntityOps::IsSelected(a)) {
            continue;
        }
        // The selection mark goes before the entity is drawn again at the end of the loop body, so
        // that it is repainted in its unselected state.
        EntityOps::ClearSelected(a);
        if (a->Kind == ekPline) {
            Osy c;
            Extended r = 0;
            if (TEnPline::IsCircle(a, c, r)) {
                TEnPoint::Add(c, Glob.LayerDraw, TMainVars.DataStart, TMainVars.DataEnd);
                DrawNew(TMainVars.DataEnd);
            }
        } else if (a->Kind == ekGroup) {
            // Children are passed as all selected, since the mark on the group stands for its
            // whole content, nested groups included.
            AddCircleCentres(AsGroup(a)->First, true);
        }
        DrawNew(a);
    }
}

// ---- LINE

constexpr const char* LineLog = "ComLine";

void LineTo() {
    if (!NextPoint()) {
        return;
    }
    // Ends the command for the moment; ComRepeatStep below revives it. In the opposite order the
    // -1 set here would win and the chain of lines would stop after one segment.
    ComFinishStep();
    if (TEnPline::LineAdd(TMainVars.SavePick, TMainVars.PickPoint, Glob.LayerDraw,
                          TMainVars.DataStart, TMainVars.DataEnd) != nullptr) {
        DrawNew(TMainVars.DataEnd);
    }
    LogPick("Sys:LineTo");
    ComEndLog(LineLog);
    // The end of this segment becomes the base and start of the next, which is only right after
    // LineAdd has used the old SavePick.
    TMainVars.SavePick = TMainVars.PickPoint;
    ComRepeatStep();
    AskNext(DrawPrompt::To, mmLine, mdCoord);
}

// ---- ARC

constexpr const char* ArcLog = "ComArc";

void ArcEndPoint() {
    const std::string& input = ComInput();
    // An end equal to the start is refused because ArcSweep needs both a direction and a chord
    // length from start to end.
    if (!PickPointInput(input, TMainVars.ArcStart) ||
        SamePoint(TMainVars.PickPoint, TMainVars.ArcStart)) {
        ComFail(WrongPickPointErr, input);
        return;
    }
    TMainVars.ArcEnd = TMainVars.PickPoint;
    LogPick("Usr:PickPoint2");
    AskNext(DrawPrompt::Radius, mmArc, mdCoord);
}

// The sweep from the third input: a point gives the direction in which the arc leaves its
// start, a number its radius (negative: clockwise). False (and the command ended) on bad input.
bool ArcSweep(Extended& Sweep) {
    const std::string& input = ComInput();
    const Osy& s = TMainVars.ArcStart;
    const Osy& e = TMainVars.ArcEnd;
    // A space marks the input as a point; without one it is evaluated as a radius.
    if (input.find(' ') != std::string::npos) {
        if (!PickPointInput(input, s)) {
            ComFail(WrongAngle, input);
            return false;
        }
        // The angle between the leaving direction and the chord is half the arc's included angle,
        // hence the factor 2 below. With start 0 0, end 10 0 and a pick at 0 5, d is pi/2 and the
        // sweep -pi, a clockwise half circle. The log shows d before it is wrapped and limited.
        const Extended d = DirAngle(s, TMainVars.PickPoint) - DirAngle(s, e);
        LogAdd("Sys:Arc angle:" + LogNumber(d));
        Sweep = -2 * LimitedTurn(d);
        return true;
    }
    Extended r = 0;
    if (!EvalExpr(input, r, true)) {
        ComFail(WrongRadius, input);
        return false;
    }
    // The sign is taken off and put back on the sweep, because SweepFromRadius expects a radius of
    // zero or more. Over a chord of 10, the input 5 gives pi and -5 gives -pi.
    const bool clockwise = r < 0;
    r = std::fabs(r);
    LogAdd("Sys:Arc radius:" + LogNumber(r));
    Sweep = SweepFromRadius(r, Dist(s, e));
    if (clockwise) {
        Sweep = -Sweep;
    }
    return true;
}

void ArcMake() {
    Extended sweep = 0;
    if (!ArcSweep(sweep)) {
        return;
    }
    ComFinishStep();
    if (TEnPline::ArcAdd(TMainVars.ArcStart, TMainVars.ArcEnd, sweep, Glob.LayerDraw,
                         TMainVars.DataStart, TMainVars.DataEnd) != nullptr) {
        DrawNew(TMainVars.DataEnd);
    }
    LogPick("Sys:ArcTo");
    ComEndLog(ArcLog);
}

// ---- CIRCLE

constexpr const char* CircleLog = "ComCircle";

// The radius from a point on the circle, a diameter "D..." or a radius; false (and the command
// ended) on bad input.
bool CircleRadius(Extended& R) {
    // A copy, because the diameter mark is cut off below while a failed evaluation still logs the
    // whole input. The test for a space comes first, so "D 10" is read as a point and not as a
    // diameter.
    std::string input = ComInput();
    const Osy& c = TMainVars.SavePick;
    if (input.find(' ') != std::string::npos) {
        if (!PickPointInput(input, c)) {
            ComFail(WrongRadius, input);
            return false;
        }
        R = Dist(c, TMainVars.PickPoint);
        LogAdd("Sys:Circle radius:" + LogNumber(R));
        return true;
    }
    // The dispatcher upper-cases the input, so "d10" arrives as "D10".
    const bool diameter = !input.empty() && input.front() == DiameterMark;
    if (diameter) {
        input.erase(0, 1);
    }
    Extended v = 0;
    if (!EvalExpr(input, v, true)) {
        ComFail(WrongRadius, ComInput());
        return false;
    }
    // The sign is ignored: "D10" gives radius 5, and "10" and "-10" both give 10.
    R = diameter ? std::fabs(v) / 2 : std::fabs(v);
    return true;
}

void CircleMake() {
    Extended r = 0;
    if (!CircleRadius(r)) {
        return;
    }
    ComFinishStep();
    if (TEnPline::CircleAdd(TMainVars.SavePick, r, Glob.LayerDraw, TMainVars.DataStart,
                            TMainVars.DataEnd) != nullptr) {
        DrawNew(TMainVars.DataEnd);
    }
    LogPick("Sys:CircleTo");
    ComEndLog(CircleLog);
}

// ---- RECTANGLE

constexpr const char* RectangleLog = "ComRectangle";

void RectangleMake() {
    if (!NextPoint()) {
        return;
    }
    ComFinishStep();
    if (TEnPline::RectangleAdd(TMainVars.SavePick, TMainVars.PickPoint, Glob.LayerDraw,
                               TMainVars.DataStart, TMainVars.DataEnd) != nullptr) {
        DrawNew(TMainVars.DataEnd);
    }
    LogPick("Sys:RectangleTo");
    ComEndLog(RectangleLog);
}

} // namespace

// ---- Step conventions

const std::string& ComInput() {
    // Valid only while ComCnt is 0 or more. After ComFail or ComFinishStep it is -1, which the
    // cast would turn into a huge index.
    return TMainVars.Command[static_cast<std::size_t>(TMainVars.ComCnt)];
}

void ComBegin(const std::string& LogName, int PromptIndex, TMouseMove Move, TMouseDown Down,
              bool Snap) {
    LogAdd("Sys:" + LogName + " Start");
    TMainVars.Mouse.OsnapAuto.Search = Snap;
    AskNext(PromptIndex, Move, Down);
}

// Object snap is not touched, so the setting made by ComBegin lasts through the later steps. The
// repaint comes last, when prompt and modes are already those of the new step.
void AskNext(int PromptIndex, TMouseMove Move, TMouseDown Down) {
    MainForm.ComLine2 = Prompt[static_cast<std::size_t>(PromptIndex)];
    SetMouse(Move, Down);
    ComRedraw();
}

bool PickPointInput(const std::string& Input, const Osy& Base) {
    return ParseCoordInput(Input, Base, TMainVars.PickPoint);
}

void ComFail(const std::string& What, const std::string& Input) {
    LogAdd("Err:" + What + " (" + Input + ")");
    TMainVars.Mouse.OsnapAuto.Search = false;
    TMainVars.ComCnt = -1;
}

// FileSaved is cleared before the caller tries to add anything, so the drawing counts as changed
// even if the add returns null.
void ComFinishStep() {
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    SetMouse(mmNone, mdNone);
    TMainVars.Mouse.OsnapAuto.Search = false;
    ComRedraw();
}

void ComEndLog(const std::string& LogName) {
    RefreshPanel(PanelHooks().UpdateLayPanel);
    LogAdd("Sys:" + LogName + " End");
}

// Run after ComFinishStep, because it sets again what that cleared: ComCnt and object snap. With
// inputs "0 0" and "10 0", slot 1 becomes "10 0", slot 2 is empty and ComCnt is 1.
void ComRepeatStep() {
    TMainVars.Command[1] = TMainVars.Command[2];
    TMainVars.Command[2].clear();
    TMainVars.ComCnt = 1;
    TMainVars.Mouse.OsnapAuto.Search = true;
}

void AskSelection() {
    TMainVars.Mouse.OsnapAuto.Search = false;
    MainForm.ComLine2 = PrSelObject;
    SetMouse(mmSel, mdSel);
    ComRedraw();
}

bool SelectionStep(bool StorePrevious) {
    const std::string& input = ComInput();
    if (input.size() == 1 && input.front() == SelectPrevious) {
        LogAdd("Usr:Select previous");
        SelectionXorSaved();
        // Stepping back makes the next input land in the same slot: "P" at step 1 sets ComCnt to
        // 0, and the following Enter arrives as step 1 again. Callers must return at once on
        // false.
        --TMainVars.ComCnt;
        AskSelection();
        return false;
    }
    if (StorePrevious) {
        SaveSelection();
    }
    return true;
}

// Null is accepted, so callers can pass DataEnd without testing for an empty list.
void DrawNew(Adresa a) {
    if (a != nullptr) {
        EntityOps::Draw(a, EntityStyle::FormCanvas());
    }
}

std::string LogNumber(Extended v) {
    std::string s;
    FloatToTrimText(v, s);
    return s;
}

// ---- Arc sweeps

Extended WrappedTurn(Extended d) {
    // One correction each way is enough for the difference of two directions taken within one
    // turn. For example 1.5 pi becomes -0.5 pi; exactly pi and -pi stay as they are.
    if (d > Pi) {
        d -= TwoPi;
    }
    if (d < -Pi) {
        d += TwoPi;
    }
    return d;
}

// Wrapping has to come first: 1.5 pi becomes -0.5 pi and passes, while limiting it directly would
// give +0.5 pi and bend the arc to the other side.
Extended LimitedTurn(Extended d) {
    d = WrappedTurn(d);
    if (d > HalfPi) {
        return HalfPi;
    }
    if (d < -HalfPi) {
        return -HalfPi;
    }
    return d;
}

Extended SweepFromRadius(Extended R, Extended C) {
    const Extended half = C / 2;
    // The margin keeps the root positive and the divisor away from zero. For R = 5 and C = 6 the
    // half chord is 3, the root 4, and the sweep 2 * atan(6 / 8), about 1.287 radians.
    if (R - half > Epsilon) {
        return 2 * std::atan(C / (2 * std::sqrt(R * R - half * half)));
    }
    return Pi;
}

// ---- Commands

void ComPoint() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginPointCommand(PointLog, DrawPrompt::Point);
        break;
    default:
        PointAt();
        break;
    }
}

void ComPointToCircle() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd(std::string("Sys:") + PointToCircleLog + " Start");
        AskSelection();
        break;
    default:
        if (!SelectionStep()) {
            return;
        }
        ComFinishStep();
        AddCircleCentres(TMainVars.DataStart, false);
        ComEndLog(PointToCircleLog);
        break;
    }
}

void ComLine() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginPointCommand(LineLog, DrawPrompt::From);
        break;
    case 1:
        if (FirstPoint()) {
            AskNext(DrawPrompt::To, mmLine, mdCoord);
        }
        break;
    default:
        LineTo();
        break;
    }
}

void ComArc() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginPointCommand(ArcLog, DrawPrompt::Start);
        break;
    case 1:
        if (FirstPoint()) {
            TMainVars.ArcStart = TMainVars.PickPoint;
            LogPick("Usr:PickPoint1");
            AskNext(DrawPrompt::End, mmLine, mdCoord);
        }
        break;
    case 2:
        ArcEndPoint();
        break;
    default:
        ArcMake();
        break;
    }
}

void ComCircle() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginPointCommand(CircleLog, DrawPrompt::CircleCentre);
        break;
    case 1:
        if (FirstPoint()) {
            AskNext(DrawPrompt::Radius, mmCircle, mdCoord);
        }
        break;
    default:
        CircleMake();
        break;
    }
}

void ComRectangle() {
    switch (TMainVars.ComCnt) {
    case 0:
        BeginPointCommand(RectangleLog, DrawPrompt::FirstCorner);
        break;
    case 1:
        if (FirstPoint()) {
            LogPick("Usr:PickPoint");
            AskNext(DrawPrompt::SecondCorner, mmRect, mdCoord);
        }
        break;
    default:
        RectangleMake();
        break;
    }
}
