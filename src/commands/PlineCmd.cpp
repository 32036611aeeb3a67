#include "commands/PlineCmd.h"

#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "mainwin/Redraw.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// The start and end lines are spelled differently, as the program's log has them.
constexpr const char* StartLogName = "ComPolyline";
constexpr const char* EndLogName = "ComPolyLine";

constexpr char ModeNormal = 'N';
constexpr char ModeTangentArc = 'T';
constexpr char ModeTangentLine = 'L';
constexpr char ModeUndo = 'U';

bool NormalMode() {
    return !TMainVars.UseTangArc && !TMainVars.UseTangLine;
}

void SetModes(bool TangArc, bool TangLine) {
    TMainVars.UseTangArc = TangArc;
    TMainVars.UseTangLine = TangLine;
}

// The preview of the next segment follows the mode.
TMouseMove ModePreview() {
    if (TMainVars.UseTangArc) {
        return mmArcTg;
    }
    return TMainVars.UseTangLine ? mmLineTg : mmLine;
}

// The end of the polyline becomes the start of the next segment.
void ContinueFrom(const Osy& P) {
    TMainVars.ArcStart = P;
    TMainVars.SavePick = P;
    TMainVars.PickPoint = P;
    TMainVars.TmpPickPoint = P;
}

// The direction at the end of a segment from S to E with included angle A.
Extended EndTangent(const Osy& S, const Osy& E, Extended A) {
    return NormalizedAngle(DirAngle(S, E) + A / 2);
}

void Fail(const std::string& Input) {
    ComFail(WrongPickPointErr, Input);
    LogAdd(std::string("Sys:") + EndLogName + " End");
}

void AskNextSegment() {
    ComRepeatStep();
    AskNext(DrawPrompt::PolyTo, ModePreview(), mdCoord);
}

// Starts a build from the polyline so far (or its start point) with its first Count vertices.
// False when the last entity is neither.
bool BeginFrom(Adresa Last, std::size_t Count) {
    if (Last == nullptr) {
        return false;
    }
    if (Last->Kind == ekPoint) {
        PlineBegin(AsPoint(Last)->P);
        return true;
    }
    if (Last->Kind != ekPline) {
        return false;
    }
    const TPlineRec& p = *AsPline(Last);
    PlineBegin(p.Start);
    PlineAddVertices(p.V, 0, std::min(Count, p.V.size()), Epsilon);
    return true;
}

std::size_t VertexCount(Adresa a) {
    return a != nullptr && a->Kind == ekPline ? AsPline(a)->V.size() : 0;
}

// U: the polyline without its last segment; with fewer than two segments nothing changes.
void RemoveLastSegment() {
    Adresa last = TMainVars.DataEnd;
    const std::size_t n = VertexCount(last);
    if (n < 2) {
        return;
    }
    const std::uint8_t layer = last->Layer;
    BeginFrom(last, n - 1);
    EntDelete(last, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa rec = PlineEnd(layer, TMainVars.DataStart, TMainVars.DataEnd);
    DrawNew(rec);
    const TPlineRec& p = *AsPline(rec);
    const TVertex& v = p.V.back();
    const Osy s = p.V.size() >= 2 ? p.V[p.V.size() - 2].P : p.Start;
    TMainVars.ArcEnd = v.P;
    TMainVars.Tangent = EndTangent(s, v.P, v.Angle);
    ContinueFrom(v.P);
    SetModes(false, false);
    ComRedraw();
}

// A mode letter at the segment prompt; false for any other input.
bool ModeLetter(const std::string& Input) {
    if (Input.empty()) {
        return false;
    }
    switch (Input.front()) {
    case ModeNormal:
        LogAdd("Usr:PolyMode:normal");
        SetModes(false, false);
        break;
    case ModeTangentArc:
        LogAdd("Usr:PolyMode:tangent");
        SetModes(true, false);
        break;
    case ModeTangentLine:
        LogAdd("Usr:PolyMode:line");
        SetModes(false, true);
        break;
    case ModeUndo:
        RemoveLastSegment();
        break;
    default:
        return false;
    }
    AskNextSegment();
    return true;
}

// The included angle of a normal-mode segment from its second input: a point gives the
// direction in which the arc leaves the start, a number the radius (negative: clockwise),
// anything else (Enter) a straight segment.
Extended NormalSweep(const std::string& Input) {
    const Osy& s = TMainVars.ArcStart;
    const Osy& e = TMainVars.ArcEnd;
    Osy p;
    if (ParseCoordInput(Input, s, p)) {
        const Extended d = DirAngle(s, p) - DirAngle(s, e);
        LogAdd("Sys:Poly angle:" + LogNumber(d));
        return -2 * LimitedTurn(d);
    }
    Extended r = 0;
    if (!EvalExpr(Input, r, false)) {
        return 0;
    }
    const bool clockwise = r < 0;
    r = std::fabs(r);
    const Extended c = Dist(s, e);
    LogAdd("Sys:Poly radius:" + LogNumber(r) + " Length:" + LogNumber(c));
    const Extended a = SweepFromRadius(r, c);
    return clockwise ? -a : a;
}

// A tangent arc leaves the current end in the direction Tangent.
Extended TangentArcSweep() {
    const Extended d = DirAngle(TMainVars.ArcStart, TMainVars.ArcEnd) - TMainVars.Tangent;
    LogAdd("Sys:Poly angle:" + LogNumber(d));
    return 2 * LimitedTurn(d);
}

// A tangent line runs along Tangent with the length of the distance to the point given.
void TangentLineEnd() {
    const Extended l = Dist(TMainVars.ArcStart, TMainVars.ArcEnd);
    TMainVars.ArcEnd = PolarOsy(TMainVars.ArcStart, l, TMainVars.Tangent);
}

void MakeSegment() {
    TMainVars.FileSaved = false;
    TMainVars.Mouse.NextMove = mmNone;
    TMainVars.Mouse.NextDown = mdNone;
    ComRedraw();
    Extended a = 0;
    if (TMainVars.UseTangArc) {
        a = TangentArcSweep();
    } else if (TMainVars.UseTangLine) {
        TangentLineEnd();
    } else {
        a = NormalSweep(ComInput());
    }
    Adresa last = TMainVars.DataEnd;
    if (!BeginFrom(last, VertexCount(last))) {
        Fail(ComInput());
        return;
    }
    EntDelete(last, TMainVars.DataStart, TMainVars.DataEnd);
    PlineAddVertex(TMainVars.ArcEnd, Epsilon, a);
    DrawNew(PlineEnd(Glob.LayerDraw, TMainVars.DataStart, TMainVars.DataEnd));
    TMainVars.Tangent = EndTangent(TMainVars.ArcStart, TMainVars.ArcEnd, a);
    ContinueFrom(TMainVars.ArcEnd);
    if (TMainVars.UseTangLine) {
        SetModes(true, false);
    }
    AskNextSegment();
    ComEndLog(EndLogName);
}

void StartPoint() {
    if (!PickPointInput(ComInput(), Osy{0, 0})) {
        ComFail(WrongPickPointErr, ComInput());
        return;
    }
    TEnPoint::Add(TMainVars.PickPoint, Glob.LayerDraw, TMainVars.DataStart, TMainVars.DataEnd);
    DrawNew(TMainVars.DataEnd);
    ContinueFrom(TMainVars.PickPoint);
    LogAdd("Usr:PickPoint" + PickPointText());
    AskNext(DrawPrompt::To, mmLine, mdCoord);
}

// A mode letter, or the end point of the next segment.
void SegmentInput() {
    const std::string input = ComInput();
    if (ModeLetter(input)) {
        return;
    }
    if (!PickPointInput(input, TMainVars.SavePick) ||
        SamePoint(TMainVars.PickPoint, TMainVars.SavePick)) {
        Fail(input);
        return;
    }
    TMainVars.ArcEnd = TMainVars.PickPoint;
    LogAdd("Usr:PickPoint" + PickPointText());
    if (NormalMode()) {
        AskNext(DrawPrompt::Radius, mmArc, mdCoord);
        return;
    }
    MakeSegment();
}

} // namespace

void ComPolyline() {
    switch (TMainVars.ComCnt) {
    case 0:
        SetModes(false, false);
        // A tangent mode chosen before the first segment continues along +X.
        TMainVars.Tangent = 0;
        ComBegin(StartLogName, DrawPrompt::Start, mmCross, mdCoord, true);
        break;
    case 1:
        StartPoint();
        break;
    case 2:
        SegmentInput();
        break;
    default:
        MakeSegment();
        break;
    }
}
