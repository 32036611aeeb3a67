#include "mainwin/Snap.h"

#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "model/Global.h"

#include <cmath>

namespace {

// The angle-snap step as ComASnapDn shows it: right-aligned in at least six characters.
constexpr int ASnapDnTextWidth = 6;
// Steps reached by repeated multiplying or dividing by the ratio carry its rounding: 1 divided
// four times by 10 falls a hair below 0.0001. The bounds allow for that much.
constexpr Extended StepBoundSlack = 1e-9L;

bool WithinMax(Extended step) {
    return step <= SnapStepMax * (1 + StepBoundSlack);
}

bool WithinMin(Extended step) {
    return step >= SnapStepMin * (1 - StepBoundSlack);
}

void Toggle(bool& check) {
    check = !check;
    ComRedraw();
    AktualizaceListy();
}

void ShowSnapStep() {
    ComRedraw();
    MainForm.PanelSnap.Caption = SnapStepText(Glob.SnapDist.x);
}

Extended SnapAxis(Extended v, Extended start, Extended step) {
    // A step of zero or less has no lattice: the coordinate stays.
    if (!(step > 0)) {
        return v;
    }
    return static_cast<Extended>(RoundHalfEven((v - start) / step)) * step + start;
}

} // namespace

void ComGrid() {
    MainForm.GridOnMnu = !MainForm.GridOnMnu;
    ComRedraw();
}

void ComSnap() {
    Toggle(MainForm.SnapOnMnu);
}

void ComOrtho() {
    Toggle(MainForm.OrthoOnMnu);
}

void ComASnap() {
    Toggle(MainForm.ASnapOnMnu);
}

void ComSnapUp() {
    const Extended r = Glob.SnapRatio;
    if (MainForm.SnapOnMnu && WithinMax(Glob.SnapDist.x * r) && WithinMax(Glob.SnapDist.y * r)) {
        Glob.SnapDist = {Glob.SnapDist.x * r, Glob.SnapDist.y * r};
        ShowSnapStep();
    }
}

void ComSnapDn() {
    const Extended r = Glob.SnapRatio;
    if (MainForm.SnapOnMnu && WithinMin(Glob.SnapDist.x / r) && WithinMin(Glob.SnapDist.y / r)) {
        Glob.SnapDist = {Glob.SnapDist.x / r, Glob.SnapDist.y / r};
        ShowSnapStep();
    }
}

void ComASnapUp() {
    if (MainForm.ASnapOnMnu && WithinMax(Glob.ASnapDist * Glob.SnapRatio)) {
        Glob.ASnapDist *= Glob.SnapRatio;
        ComRedraw();
        MainForm.PanelASnap.Caption = ASnapStepText(Glob.ASnapDist, 1);
    }
}

void ComASnapDn() {
    if (MainForm.ASnapOnMnu && WithinMin(Glob.ASnapDist / Glob.SnapRatio)) {
        Glob.ASnapDist /= Glob.SnapRatio;
        ComRedraw();
        MainForm.PanelASnap.Caption = ASnapStepText(Glob.ASnapDist, ASnapDnTextWidth);
    }
}

Osy GridSnapPoint(const Osy& P) {
    return {SnapAxis(P.x, Glob.SnapStart.x, Glob.SnapDist.x),
            SnapAxis(P.y, Glob.SnapStart.y, Glob.SnapDist.y)};
}

Osy OrthoPoint(const Osy& P, const Osy& From) {
    const Extended dx = std::fabs(P.x - From.x);
    const Extended dy = std::fabs(P.y - From.y);
    return dx < dy ? Osy{From.x, P.y} : Osy{P.x, From.y};
}

// Angle snap leaves the position alone: the preview only measures the direction.
void ApplyCursorModes(Osy& P) {
    if (TMainVars.Mouse.OsnapAuto.Enabled) {
        return;
    }
    const TMouseMove move = TMainVars.Mouse.Move;
    if (MainForm.SnapOnMnu && move != mmSel && move != mmWin) {
        P = GridSnapPoint(P);
    }
    if (MainForm.OrthoOnMnu && move != mmWin && move != mmRect && move != mmCross &&
        move != mmSel) {
        P = OrthoPoint(P, TMainVars.PickPoint);
    }
}
