/*
 * Changes the visible window ZoomMin-ZoomMax and the scale BoduNaMm, then repaints. Zooming in
 * pushes the old window on a stack in Glob.ZoomArr and ComZoomPreview pops it; fitting to a box
 * restarts the stack, while panning touches neither stack nor scale. The scale is taken from one
 * side of the window, so a new window has to keep the proportions of Glob.Okno. The window command
 * runs over several calls: TMainVars.ComCnt chooses the step and SavePick carries the first corner
 * to the next one.
 */
#include "mainwin/Zoom.h"

#include "mainwin/FormState.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"

#include <algorithm>
#include <cstddef>

namespace {

// The highest ZoomIndex, 16 * 4 = 64; a view stored there takes elements 64 to 67 of ZoomArr.
constexpr int ZoomHistoryTop = ZoomHistoryViews * ZoomViewValues;
constexpr int PromptFirstCorner = 1;
constexpr int PromptSecondCorner = 2;

// The slot is the index of the view's first value, a multiple of ZoomViewValues, not the number of
// the view.
void StoreView(int slot) {
    auto& arr = Glob.ZoomArr;
    const auto i = static_cast<std::size_t>(slot);
    arr[i] = Glob.ZoomMin.x;
    arr[i + 1] = Glob.ZoomMin.y;
    arr[i + 2] = Glob.ZoomMax.x;
    arr[i + 3] = Glob.ZoomMax.y;
}

void LoadView(int slot) {
    const auto& arr = Glob.ZoomArr;
    const auto i = static_cast<std::size_t>(slot);
    Glob.ZoomMin = {arr[i], arr[i + 1]};
    Glob.ZoomMax = {arr[i + 2], arr[i + 3]};
}

// Uses the width alone, so the window must already have the proportions of Okno and a width above
// zero.
void ScaleToWidth() {
    Glob.BoduNaMm = Glob.Okno.x / (Glob.ZoomMax.x - Glob.ZoomMin.x);
}

// The highlight of the operation under the mouse hint follows the new scale; the operation
// panel's hints build it once the operation list is shown there.
void RebuildCamHighlight() {}

void EndZoom() {
    RebuildCamHighlight();
    ComRedraw();
}

// A box with no width or height would divide by zero: it is widened to 2 mm.
void WidenFlatBox(Extended& lo, Extended& hi) {
    // Holds for an inverted pair too. hi is set first because it needs the old lo: 5 and 5 become
    // 4 and 6.
    if (hi - lo <= Epsilon) {
        hi = lo + 1;
        lo = lo - 1;
    }
}

// Fits lo..hi with its margin to the view, keeping the bottom-left corner; resets the history.
void FitToView(Osy lo, Osy hi) {
    WidenFlatBox(lo.x, hi.x);
    WidenFlatBox(lo.y, hi.y);
    const Osy m{lo.x - (hi.x - lo.x) * ZoomFitMargin, lo.y - (hi.y - lo.y) * ZoomFitMargin};
    const Osy M{hi.x + (hi.x - lo.x) * ZoomFitMargin, hi.y + (hi.y - lo.y) * ZoomFitMargin};
    Glob.ZoomMin = m;
    Glob.ZoomMax = M;
    const Osy& okno = Glob.Okno;
    // The side that fills the view sets the scale, and the other is stretched at its upper end.
    // For a box from 0,0 to 100,50 and an Okno of 800 x 600, 102 / 51 = 2 is not below 1.33, so
    // the width rules and the height grows from 51 to 76.5.
    if ((M.x - m.x) / (M.y - m.y) < okno.x / okno.y) {
        Glob.BoduNaMm = okno.y / (M.y - m.y);
        Glob.ZoomMax.x = m.x + okno.x / Glob.BoduNaMm;
    } else {
        Glob.BoduNaMm = okno.x / (M.x - m.x);
        Glob.ZoomMax.y = m.y + okno.y / Glob.BoduNaMm;
    }
    Glob.ZoomIndex = 0;
    StoreView(0);
    EndZoom();
}

// The box of the whole drawing; false for an empty drawing.
bool DrawingBox(Osy& lo, Osy& hi) {
    bool any = false;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        Osy blo, bhi;
        if (!EntityOps::Envelope(a, blo, bhi)) {
            continue;
        }
        if (!any) {
            lo = blo;
            hi = bhi;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, blo.x), std::min(lo.y, blo.y)};
        hi = {std::max(hi.x, bhi.x), std::max(hi.y, bhi.y)};
    }
    return any;
}

void ZoomWindowFirstCorner() {
    if (!ParseCoordInput(TMainVars.Command[1], Osy{0, 0}, TMainVars.PickPoint)) {
        TMainVars.ComCnt = -1;
        return;
    }
    TMainVars.SavePick = TMainVars.PickPoint;
    MainForm.ComLine2 = Prompt[PromptSecondCorner];
    TMainVars.Mouse.NextMove = mmWin;
    TMainVars.Mouse.NextDown = mdCoord;
    ComRedraw();
}

void ZoomWindowSecondCorner() {
    // The step count and the mouse modes are reset ahead of the checks, so that every early return
    // leaves them reset too.
    TMainVars.ComCnt = -1;
    TMainVars.PickPoint = TMainVars.SavePick;
    TMainVars.TmpPickPoint = TMainVars.SavePick;
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdCoord;
    ComRedraw();
    if (Glob.ZoomMax.x - Glob.ZoomMin.x < ZoomWindowMinSize ||
        Glob.ZoomMax.y - Glob.ZoomMin.y < ZoomWindowMinSize) {
        return;
    }
    const Osy a = TMainVars.SavePick;
    Osy b = a;
    const bool valid = ParseCoordInput(TMainVars.Command[2], a, b);
    // Two corners on one line span no window; refused before the history changes.
    if (valid && (std::fabs(b.x - a.x) <= Epsilon || std::fabs(b.y - a.y) <= Epsilon)) {
        LogAdd("Err:Zoom window has no area");
        return;
    }
    if (!PushView() || !valid) {
        return;
    }
    TMainVars.PickPoint = b;
    Glob.ZoomMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    Glob.ZoomMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    const Extended w = Glob.ZoomMax.x - Glob.ZoomMin.x;
    const Extended h = Glob.ZoomMax.y - Glob.ZoomMin.y;
    const Osy& okno = Glob.Okno;
    // The picked box is enlarged to the right or upwards, never cut: 10 x 10 in an Okno of 800 x
    // 600 becomes 13.33 x 10.
    if (okno.x / okno.y > w / h) {
        Glob.ZoomMax.x = Glob.ZoomMin.x + h * okno.x / okno.y;
    } else {
        Glob.ZoomMax.y = Glob.ZoomMin.y + w * okno.y / okno.x;
    }
    ScaleToWidth();
    ComRedraw();
}

void ShiftWindow(const Osy& d) {
    Glob.ZoomMin = {Glob.ZoomMin.x + d.x, Glob.ZoomMin.y + d.y};
    Glob.ZoomMax = {Glob.ZoomMax.x + d.x, Glob.ZoomMax.y + d.y};
    ComRedraw();
}

} // namespace

bool PushView() {
    if (Glob.ZoomIndex >= ZoomHistoryTop) {
        return false;
    }
    // The index moves before the store, so it names the newest view and slot 0 stays the base.
    Glob.ZoomIndex = static_cast<std::uint8_t>(Glob.ZoomIndex + ZoomViewValues);
    StoreView(Glob.ZoomIndex);
    return true;
}

bool ZoomInAbout(Extended R) {
    const Osy m = Glob.ZoomMin;
    const Osy M = Glob.ZoomMax;
    const Osy P = TMainVars.PosMouse;
    if (!PushView()) {
        return false;
    }
    if (Glob.ZoomCenter) {
        const Osy half{(M.x - m.x) / (2 * R), (M.y - m.y) / (2 * R)};
        Glob.ZoomMin = {P.x - half.x, P.y - half.y};
        Glob.ZoomMax = {P.x + half.x, P.y + half.y};
    } else {
        // The distance from the cursor to each side shrinks by R, so the cursor keeps its relative
        // place: with 0 to 100, the cursor at 25 and R = 2, the window becomes 12.5 to 62.5.
        Glob.ZoomMin = {P.x - (P.x - m.x) / R, P.y - (P.y - m.y) / R};
        Glob.ZoomMax = {P.x + (M.x - P.x) / R, P.y + (M.y - P.y) / R};
    }
    Glob.BoduNaMm = Glob.Okno.x / ((M.x - m.x) / R);
    EndZoom();
    return true;
}

void ComZoomIn() {
    RecalcOkno();
    ZoomInAbout(Glob.ZoomInRatio);
}

void ComZoomPreview() {
    RecalcOkno();
    if (Glob.ZoomIndex >= ZoomViewValues) {
        LoadView(Glob.ZoomIndex);
        Glob.ZoomIndex = static_cast<std::uint8_t>(Glob.ZoomIndex - ZoomViewValues);
    } else {
        // With nothing left to pop, the window grows by WheelRatio about the cursor and becomes
        // the new base view.
        const Osy m = Glob.ZoomMin;
        const Osy M = Glob.ZoomMax;
        const Osy P = TMainVars.PosMouse;
        const Extended R = Glob.WheelRatio;
        Glob.ZoomMin = {P.x - (P.x - m.x) * R, P.y - (P.y - m.y) * R};
        Glob.ZoomMax = {P.x + (M.x - P.x) * R, P.y + (M.y - P.y) * R};
        StoreView(0);
    }
    ScaleToWidth();
    EndZoom();
}

void ComZoomObject() {
    RecalcOkno();
    Osy lo, hi;
    if (!DrawingBox(lo, hi)) {
        lo = Glob.MinLim;
        hi = Glob.MaxLim;
    }
    FitToView(lo, hi);
}

void ComZoomLimits() {
    RecalcOkno();
    FitToView(Glob.MinLim, Glob.MaxLim);
}

void ComZoomWindow() {
    switch (TMainVars.ComCnt) {
    case 0:
        MainForm.ComLine2 = Prompt[PromptFirstCorner];
        TMainVars.Mouse.NextMove = mmCross;
        TMainVars.Mouse.NextDown = mdCoord;
        ComRedraw();
        break;
    case 1:
        ZoomWindowFirstCorner();
        break;
    default:
        // A count of -1, as the corner steps leave it, also lands here and does nothing.
        if (TMainVars.ComCnt >= 2) {
            ZoomWindowSecondCorner();
        }
        break;
    }
}

void ComPan(TPanDir Dir) {
    const Extended dx = (Glob.ZoomMax.x - Glob.ZoomMin.x) * Glob.PanRatio;
    const Extended dy = (Glob.ZoomMax.y - Glob.ZoomMin.y) * Glob.PanRatio;
    switch (Dir) {
    case TPanDir::Left:
        ShiftWindow({-dx, 0});
        break;
    case TPanDir::Right:
        ShiftWindow({dx, 0});
        break;
    case TPanDir::Up:
        ShiftWindow({0, dy});
        break;
    case TPanDir::Down:
        ShiftWindow({0, -dy});
        break;
    }
}

void PanDragStart() {
    TMainVars.SavedPosMouse = TMainVars.PosMouse;
}

void PanDragEnd() {
    const Osy& p = TMainVars.PosMouse;
    const Osy& s = TMainVars.SavedPosMouse;
    // Start minus end: a drag from x = 10 to x = 15 moves the window by -5, which brings the
    // grabbed point under the pointer.
    ShiftWindow({s.x - p.x, s.y - p.y});
}
