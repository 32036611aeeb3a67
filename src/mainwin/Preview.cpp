/*
 * Draws what follows the cursor at the end of a repaint and fills the two read-outs LabelParam and
 * LabelCoord. RedrawCursor sets the pen, turns the pointer's pixel into PosMouse and MovePt, takes
 * over the requested mouse modes and then lets PreviewOfMode pick one preview by the current Move.
 * The previews read their fixed points from TMainVars, draw on the given canvas and return the
 * text to show. Transform previews work on temporary copies of the selection or on its four frame
 * corners, so the drawing itself stays unchanged.
 */
#include "mainwin/Preview.h"

#include "commands/DrawCmds.h"
#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Snap.h"
#include "mainwin/ViewMap.h"
#include "mainwin/ViewPrim.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Selection.h"
#include "model/TypedInput.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The radius shown for an arc that is as good as straight.
constexpr Extended StraightArcRadius = 1000000;

Extended Degrees(Extended Radians) {
    return Radians * 180 / Pi;
}

std::string Num(Extended v) {
    return FormatDecNum(v, Glob.DecNum);
}

// The read-out of a rubber band from A to B: its length and direction.
std::string LengthAndAngle(const Osy& A, const Osy& B) {
    return Num(Dist(A, B)) + " < " + Num(Degrees(DirAngle(A, B)));
}

std::string ArcText(Extended Radius, Extended Sweep) {
    return "R=" + Num(Radius) + " <" + Num(Degrees(Sweep));
}

std::string PairText(const Osy& V) {
    return Num(V.x) + " x " + Num(V.y);
}

// The pen of one preview: the crosshair colour is the one the preview started with.
struct TPreviewPen {
    Canvas& Canv;
    int Cross;

    void Thin() const {
        Canv.State.PenWidth = 1;
        Canv.State.PenColor = Cross;
    }
    void Object(int Color) const {
        Canv.State.PenWidth = Glob.PrevObjWidth;
        Canv.State.PenColor = Color;
    }
    void LayerColour() const { Object(Glob.TabLayer[Glob.LayerDraw].Color); }
};

// The Raw operations draw on the form's canvas; during a repaint that is the canvas painted.
class TFormCanvasScope {
public:
    // The canvas must outlive the scope; the destructor puts the former pointer back on every way
    // out of the block.
    explicit TFormCanvasScope(Canvas& Canv) : saved_(MainForm.ViewCanvas) {
        MainForm.ViewCanvas = &Canv;
    }
    ~TFormCanvasScope() { MainForm.ViewCanvas = saved_; }
    TFormCanvasScope(const TFormCanvasScope&) = delete;
    TFormCanvasScope& operator=(const TFormCanvasScope&) = delete;

private:
    Canvas* saved_;
};

std::uint8_t SelModeOf(TSelectMode Mode) {
    switch (Mode) {
    case selCross:
        return SelModeCrossing;
    case selPick:
        return SelModePick;
    default:
        return SelModeWindow;
    }
}

// While the timer runs the highlight is held back, so a selection preview is drawn only once
// SelPreviewTimerEnabled is false.
bool SelectionHighlightDue() {
    return Glob.SelPreview && !MainForm.SelPreviewTimerEnabled;
}

// The box is drawn in whole pixels around MovePt, while the highlight uses the same box in
// millimetres from PickBoxHalf. TmpPickPoint and SelPreviewType are set even while the timer holds
// the highlight back.
void PreviewPick(const TPreviewPen& pen) {
    Canvas& c = pen.Canv;
    c.State.PenWidth = 1;
    c.State.Opacity = 1.0f;
    const int h = Glob.SelectSize / 2;
    const TPoint& m = TMainVars.MovePt;
    c.MoveTo(m.X - h, m.Y - h);
    c.LineTo(m.X + h, m.Y - h);
    c.LineTo(m.X + h, m.Y + h);
    c.LineTo(m.X - h, m.Y + h);
    c.LineTo(m.X - h, m.Y - h);
    if (Glob.SelPreview) {
        const Extended hm = PickBoxHalf();
        TMainVars.TmpPickPoint = {TMainVars.PosMouse.x + hm, TMainVars.PosMouse.y + hm};
        Glob.SelPreviewType = selPick;
        if (SelectionHighlightDue()) {
            PreviewSelection(selPick);
        }
    }
}

void PreviewWindow(Canvas& Canv) {
    const Osy& pick = TMainVars.PickPoint;
    Canv.State.PenColor = TMainVars.PosMouse.x >= pick.x ? PreviewGreen : PreviewRed;
    DrawRectFrame(pick, TMainVars.PosMouse, Canv, 0, 1.0f);
    TMainVars.TmpPickPoint = pick;
    if (Glob.SelPreview) {
        // selWin stands for both kinds here; PreviewSelection itself changes it to selCross when
        // the cursor lies left of the pick.
        Glob.SelPreviewType = selWin;
        if (SelectionHighlightDue()) {
            PreviewSelection(selWin);
        }
    }
}

std::string PreviewRect(const TPreviewPen& pen) {
    const Osy& a = TMainVars.PickPoint;
    const Osy& b = TMainVars.PosMouse;
    pen.LayerColour();
    DrawRectFrame(a, b, pen.Canv, 0, Glob.PrevObjOpac);
    return PairText({b.x - a.x, b.y - a.y});
}

std::string PreviewLine(const TPreviewPen& pen, const Osy& p) {
    DrawCrosshair(TMainVars.MovePt, pen.Canv);
    pen.LayerColour();
    DrawSegment(p, TMainVars.PickPoint, pen.Canv, 0, Glob.PrevObjOpac);
    return LengthAndAngle(TMainVars.PickPoint, p);
}

std::string PreviewLineTangent(const TPreviewPen& pen, const Osy& p) {
    DrawCrosshair(TMainVars.MovePt, pen.Canv);
    // The length is the cursor's full distance from ArcStart, not its projection on the tangent:
    // with ArcStart (0, 0), Tangent 0 and the cursor at (3, 4), l is 5 and the line ends at (5,
    // 0).
    const Extended l = Dist(p, TMainVars.ArcStart);
    const Osy q = PolarOsy(TMainVars.ArcStart, l, TMainVars.Tangent);
    pen.LayerColour();
    DrawSegment(TMainVars.PickPoint, q, pen.Canv, 0, Glob.PrevObjOpac);
    return Num(l) + " < " + Num(Degrees(TMainVars.Tangent));
}

// Turn is the angle between chord and tangent, half the sweep, hence chord / (2 sin turn): a chord
// of 10 gives radius 5 at 90 degrees and 10 at 30 degrees. For a turn within Epsilon the fixed
// radius avoids dividing by zero.
Extended RadiusOfTurn(Extended Chord, Extended Turn) {
    const Extended s = std::sin(std::fabs(Turn));
    return std::fabs(Turn) > Epsilon ? Chord / (2 * s) : StraightArcRadius;
}

// The ends are fixed; the cursor gives the direction in which the arc leaves its start.
std::string PreviewArc(const TPreviewPen& pen, const Osy& p) {
    const Osy& s = TMainVars.ArcStart;
    const Osy& e = TMainVars.ArcEnd;
    pen.Thin();
    DrawSegment(s, p, pen.Canv, 0, Glob.PrevObjOpac);
    const Extended d = LimitedTurn(DirAngle(s, p) - DirAngle(s, e));
    // The angle between chord and start tangent is half the sweep, and an arc leaving to the left
    // of the chord bends clockwise, hence the minus: leaving 30 degrees to the left gives a sweep
    // of -60 degrees.
    const Extended sweep = -2 * d;
    pen.LayerColour();
    // A sweep of zero makes the straight segment between the ends, as the command does.
    if (IsStraight(sweep)) {
        DrawSegment(s, e, pen.Canv, 0, Glob.PrevObjOpac);
    } else {
        DrawArc(s, e, pen.Canv, sweep, 0, Glob.PrevObjOpac);
    }
    return ArcText(RadiusOfTurn(Dist(s, e), d), sweep);
}

// The start and its tangent are fixed; the cursor is the end. Dark green for a
// counter-clockwise arc, red once the cursor needs more than a half circle.
std::string PreviewArcTangent(const TPreviewPen& pen, const Osy& p) {
    const Osy& s = TMainVars.ArcStart;
    // Here the tangent is fixed and the chord turns, so the sign is kept: a tangent of 0 and a
    // cursor at 45 degrees give a sweep of 90 degrees. With d at or below zero, down to -HalfPi,
    // the pen keeps the crosshair colour.
    Extended d = WrappedTurn(DirAngle(s, p) - TMainVars.Tangent);
    if (d > 0) {
        pen.Canv.State.PenColor = PreviewDarkGreen;
    }
    // The test must see the turn before LimitedTurn is applied; red then replaces the green set
    // above.
    if (std::fabs(d) > HalfPi) {
        d = LimitedTurn(d);
        pen.Canv.State.PenColor = PreviewRed;
    }
    const Extended sweep = 2 * d;
    pen.Canv.State.PenWidth = Glob.PrevObjWidth;
    if (IsStraight(sweep)) {
        DrawSegment(s, p, pen.Canv, 0, Glob.PrevObjOpac);
    } else {
        DrawArc(s, p, pen.Canv, sweep, 0, Glob.PrevObjOpac);
    }
    pen.Canv.State.PenColor = pen.Cross;
    return ArcText(RadiusOfTurn(Dist(s, p), d), sweep);
}

std::string PreviewCircle(const TPreviewPen& pen, const Osy& p) {
    const Osy& c = TMainVars.PickPoint;
    const Extended r = Dist(p, c);
    pen.Thin();
    DrawSegment(c, p, pen.Canv, 0, 1.0f);
    pen.LayerColour();
    DrawCircle(c, pen.Canv, r, 0, Glob.PrevObjOpac);
    return "R=" + Num(r) + " D=" + Num(2 * r);
}

// ---- The transformed selection

// One transform of the selection, as the copies and as the frame's corners.
struct TSelTransform {
    bool Drawable = true; // false: nothing to draw (a factor that would divide by zero)
    bool Copies = true;   // the mode draws copies when ManipShowObj is set
    void (*Copy)(Adresa& a, Adresa& First, Adresa& Last, const Osy& p) = nullptr;
    Osy (*Corner)(const Osy& c, const Osy& p) = nullptr;
};

Osy DragVector(const Osy& p) {
    return {p.x - TMainVars.PickPoint.x, p.y - TMainVars.PickPoint.y};
}

Extended BandAngle(const Osy& p) {
    return DirAngle(TMainVars.PickPoint, p);
}

// The factors of both previews; callers test Drawable first.
Osy ScaleFactorsAt(const Osy& p) {
    Osy f{1, 1};
    SelectionScaleFactors(p, TMainVars.PickPoint, f);
    return f;
}

Osy SizeFactorsAt(const Osy& p) {
    Osy f{1, 1};
    SelectionRatio(SelectionNewSize(p, TMainVars.PickPoint), f);
    return f;
}

// The lambdas capture nothing, since they are stored as plain function pointers; all they need
// comes through p and TMainVars. When rotating, mirroring and scaling, copies take their base from
// SavePick and corners from PickPoint, so the two previews match when both hold the same point.
TSelTransform TransformOf(TMouseMove Move) {
    TSelTransform t;
    switch (Move) {
    case mmDragEnv:
        t.Copy = [](Adresa& a, Adresa&, Adresa&, const Osy& p) {
            EntityOps::RawMove(a, DragVector(p));
        };
        t.Corner = [](const Osy& c, const Osy& p) {
            const Osy v = DragVector(p);
            return Osy{c.x + v.x, c.y + v.y};
        };
        break;
    case mmRotEnv:
        t.Copy = [](Adresa& a, Adresa&, Adresa&, const Osy& p) {
            EntityOps::RawRotate(a, TMainVars.SavePick, BandAngle(p));
        };
        t.Corner = [](const Osy& c, const Osy& p) {
            return EntityOps::RotatedPoint(c, TMainVars.PickPoint, BandAngle(p));
        };
        break;
    case mmMirEnv:
        t.Copy = [](Adresa& a, Adresa&, Adresa&, const Osy& p) {
            EntityOps::RawMirror(a, TMainVars.SavePick, p);
        };
        t.Corner = [](const Osy& c, const Osy& p) {
            return EntityOps::MirroredPoint(c, TMainVars.PickPoint, p);
        };
        break;
    case mmScalEnv:
        // The copies are scaled by the factors a click would enter, so the preview shows the
        // result.
        t.Copy = [](Adresa& a, Adresa& First, Adresa& Last, const Osy& p) {
            const Osy f = ScaleFactorsAt(p);
            // With the cursor level with the base point in x or y a factor is zero; the copy is
            // then neither scaled nor drawn.
            if (f.x > 0 && f.y > 0) {
                EntityOps::RawNpropScale(a, TMainVars.SavePick, f, First, Last, a);
            }
        };
        t.Corner = [](const Osy& c, const Osy& p) {
            return EntityOps::NpropScaledPoint(c, TMainVars.PickPoint, ScaleFactorsAt(p));
        };
        break;
    case mmSizeEnv:
        // Copy stays null in this mode, so Copies must be false: DrawTransformedCopies tests it
        // before calling through the pointer.
        t.Copies = false;
        t.Corner = [](const Osy& c, const Osy& p) {
            return EntityOps::NpropScaledPoint(c, TMainVars.PickPoint, SizeFactorsAt(p));
        };
        break;
    default:
        t.Drawable = false;
        break;
    }
    return t;
}

void DrawTransformedCopies(const TSelTransform& t, const Osy& p, Canvas& Canv) {
    if (!t.Copies) {
        return;
    }
    const TFormCanvasScope scope(Canv);
    Adresa first = nullptr;
    Adresa last = nullptr;
    // The marked entities are copied into a list of their own, so the transforms do not touch the
    // drawing.
    CopyMarkedRec(TMainVars.DataStart, first, last);
    for (Adresa a = first; a != nullptr;) {
        // The successor is read first, because Copy takes a by reference and may change or replace
        // it.
        Adresa next = a->Next;
        t.Copy(a, first, last, p);
        a = next;
    }
    ListFree(first, last);
}

void DrawTransformedFrame(const TSelTransform& t, const Osy& p, Canvas& Canv) {
    const std::array<Osy, 4> env{TMainVars.SelEnv1, TMainVars.SelEnv2, TMainVars.SelEnv3,
                                 TMainVars.SelEnv4};
    std::array<Osy, 4> c{};
    std::transform(env.begin(), env.end(), c.begin(), [&](const Osy& e) { return t.Corner(e, p); });
    for (std::size_t i = 0; i < c.size(); ++i) {
        DrawSegment(c[i], c[(i + 1) % c.size()], Canv, 0, Glob.PrevObjOpac);
    }
}

// Drawable is written in the scale and size modes alone; otherwise the value from TransformOf
// stays. The size mode returns its text even when there is no factor: the base (0, 0) and p (30,
// 10) give 60 and 20.
std::string TransformText(TMouseMove Move, const Osy& p, bool& Drawable) {
    const Osy& base = TMainVars.PickPoint;
    Osy f;
    switch (Move) {
    case mmScalEnv:
        Drawable = SelectionScaleFactors(p, base, f);
        return Drawable ? PairText(f) : std::string();
    case mmSizeEnv:
        Drawable = SelectionRatio(SelectionNewSize(p, base), f);
        return PairText(SelectionNewSize(p, base));
    default:
        return LengthAndAngle(base, p);
    }
}

std::string PreviewTransform(const TPreviewPen& pen, TMouseMove Move, const Osy& p) {
    DrawCrosshair(TMainVars.MovePt, pen.Canv);
    pen.Thin();
    DrawSegment(p, TMainVars.PickPoint, pen.Canv, 0, Glob.PrevObjOpac);
    TSelTransform t = TransformOf(Move);
    // The text comes first because it settles Drawable; drawing without that test would use the
    // factors 1, 1 that ScaleFactorsAt and SizeFactorsAt fall back to.
    const std::string text = TransformText(Move, p, t.Drawable);
    pen.Object(Glob.PrevObjColor);
    if (!t.Drawable) {
        return text;
    }
    if (Glob.ManipShowObj) {
        DrawTransformedCopies(t, p, pen.Canv);
    } else {
        DrawTransformedFrame(t, p, pen.Canv);
    }
    return text;
}

std::string PreviewOfMode(const TPreviewPen& pen, TMouseMove Move) {
    const Osy p = PreviewPoint();
    switch (Move) {
    case mmSel:
        PreviewPick(pen);
        return {};
    case mmCross:
        DrawCrosshair(TMainVars.MovePt, pen.Canv);
        return {};
    case mmWin:
        PreviewWindow(pen.Canv);
        return {};
    case mmRect:
        return PreviewRect(pen);
    case mmLine:
        return PreviewLine(pen, p);
    case mmLineTg:
        return PreviewLineTangent(pen, p);
    case mmArc:
        return PreviewArc(pen, p);
    case mmArcTg:
        return PreviewArcTangent(pen, p);
    case mmCircle:
        return PreviewCircle(pen, p);
    case mmDragEnv:
    case mmRotEnv:
    case mmMirEnv:
    case mmScalEnv:
    case mmSizeEnv:
        return PreviewTransform(pen, Move, p);
    default:
        return {};
    }
}

void MakeModesCurrent() {
    TMouseMode& m = TMainVars.Mouse;
    // With object snap off the early return is not taken, so the status line is refreshed on each
    // repaint.
    if (m.NextMove == m.Move && m.NextDown == m.Down && m.OsnapAuto.Enabled) {
        return;
    }
    m.Move = m.NextMove;
    m.Down = m.NextDown;
    AktualizaceListy();
}

bool ApertureShown() {
    const TMouseMode& m = TMainVars.Mouse;
    return m.OsnapAuto.Enabled && m.OsnapAuto.Search && m.Move != mmNone && m.Move != mmWin &&
           m.Move != mmSel;
}

} // namespace

std::string FormatDecNum(Extended Value, const std::string& Format) {
    return FormatDecimal(Value, Format);
}

Extended PickBoxHalf() {
    // BoduNaMm is pixels per millimetre: a SelectSize of 10 at 4 pixels per millimetre gives 1.25.
    return Glob.SelectSize / (2 * Glob.BoduNaMm);
}

Osy PreviewPoint() {
    const TOsnapAuto& o = TMainVars.Mouse.OsnapAuto;
    return o.PointFound ? o.LastPoint : TMainVars.PosMouse;
}

bool SelectionRatio(const Osy& V, Osy& F) {
    const Extended w = TMainVars.SelEnv3.x - TMainVars.SelEnv1.x;
    const Extended h = TMainVars.SelEnv3.y - TMainVars.SelEnv1.y;
    // A selection without width or height has no factor; the scale command refuses it too.
    if (!(w >= Epsilon && h >= Epsilon)) {
        return false;
    }
    // A selection 40 wide and 20 high with V (60, 10) gives the factors 1.5 and 0.5.
    F = {V.x / w, V.y / h};
    return true;
}

bool SelectionScaleFactors(const Osy& P, const Osy& Base, Osy& F) {
    // The absolute values keep the factors from going negative, so a cursor on the other side of
    // the base scales but does not mirror.
    return SelectionRatio({std::fabs(P.x - Base.x), std::fabs(P.y - Base.y)}, F);
}

Osy SelectionNewSize(const Osy& P, const Osy& Base) {
    return {2 * std::fabs(P.x - Base.x), 2 * std::fabs(P.y - Base.y)};
}

void DrawCrosshair(const TPoint& P, Canvas& Canv) {
    if (MainForm.OverOpsPanel) {
        return;
    }
    const int left = static_cast<int>(Glob.OknoStart.x);
    const int top = static_cast<int>(Glob.OknoStart.y);
    const int right = static_cast<int>(Glob.Okno.x + Glob.OknoStart.x);
    const int bottom = static_cast<int>(Glob.Okno.y + Glob.OknoStart.y);
    switch (Glob.CursorType) {
    case 1:
        Canv.MoveTo(left, P.Y);
        Canv.LineTo(right, P.Y);
        Canv.MoveTo(P.X, top);
        Canv.LineTo(P.X, bottom);
        break;
    case 2:
        Canv.MoveTo(left, P.Y);
        Canv.LineTo(P.X - CrosshairGap, P.Y);
        Canv.MoveTo(P.X + CrosshairGap, P.Y);
        Canv.LineTo(right, P.Y);
        Canv.MoveTo(P.X, top);
        Canv.LineTo(P.X, P.Y - CrosshairGap);
        Canv.MoveTo(P.X, P.Y + CrosshairGap);
        Canv.LineTo(P.X, bottom);
        break;
    default:
        break;
    }
}

void PreviewSelection(TSelectMode Mode) {
    const Osy& m = TMainVars.PosMouse;
    Osy lo;
    Osy hi;
    if (Mode == selPick) {
        const Extended h = PickBoxHalf();
        lo = {m.x - h, m.y - h};
        hi = {m.x + h, m.y + h};
    } else {
        const Osy& t = TMainVars.TmpPickPoint;
        // The drag direction decides, whatever window mode came in. With TmpPickPoint (10, 5) and
        // the cursor at (4, 8) this is a crossing window from (4, 5) to (10, 8).
        Mode = m.x <= t.x ? selCross : selWin;
        lo = {std::min(t.x, m.x), std::min(t.y, m.y)};
        hi = {std::max(t.x, m.x), std::max(t.y, m.y)};
    }
    CollectHighlight(lo, hi, SelModeOf(Mode));
}

void UpdateCursorPosition() {
    TMainVars.PosMouse = PixelToWorld(TMainVars.NewPosPix.X, TMainVars.NewPosPix.Y);
    ApplyCursorModes(TMainVars.PosMouse);
    // The pixel is calculated back from the adjusted position, so the crosshair sits on the
    // snapped point and not under the pointer; NewPosPix keeps the raw pixel.
    TMainVars.MovePt = WorldToPixel(TMainVars.PosMouse);
}

void RedrawCursor(Canvas& Canv) {
    Canv.State.Opacity = Glob.CrossHairOpac;
    Canv.State.Pen = PenStyle::Solid;
    Canv.State.PenWidth = Glob.CrossHairWidth;
    Canv.State.Brush = BrushStyle::Clear;
    const bool arrow = Glob.Arrow;
    // Cleared while the preview draws and put back at the end; a return added in between must
    // restore it too.
    Glob.Arrow = false;

    UpdateCursorPosition();
    // Exclusive or with the background: 0xFFFFFF on 0x400000 gives 0xBFFFFF, whereas a crosshair
    // colour equal to the background gives 0.
    const TPreviewPen pen{Canv, Glob.CrossHairColor ^ Glob.BackColor};
    Canv.State.PenColor = pen.Cross;

    // This must come before Move is read, or the repaint would still draw the preview of the
    // former mode.
    MakeModesCurrent();
    const TMouseMove move = TMainVars.Mouse.Move;
    if (ApertureShown()) {
        const int h = Glob.OsnapSize / 2;
        const TPoint& m = TMainVars.MovePt;
        Canv.Ellipse(m.X - h, m.Y - h, m.X + h, m.Y + h);
    }
    if (move != mmSel && move != mmWin) {
        MainForm.SelPreviewTimerEnabled = false;
    }

    MainForm.LabelParam = PreviewOfMode(pen, move);
    MainForm.LabelCoord = Num(TMainVars.PosMouse.x) + "  " + Num(TMainVars.PosMouse.y);
    Glob.Arrow = arrow;
}
