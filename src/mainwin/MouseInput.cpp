#include "mainwin/MouseInput.h"

#include "commands/Dispatcher.h"
#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Preview.h"
#include "mainwin/Redraw.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr char PromptEnd = '>';

void PressEnter() {
    FormKeyPress(KeyEnter);
}

void ClosePanelsOnMove() {
    if (MainForm.OpsPanel.Visible && MainForm.OpsPanel.Expanded) {
        if (Glob.ViewPanelOps == PanelAutoHide) {
            PanelOpsOff();
        } else {
            MainForm.ListBoxOpsEnabled = false;
        }
    }
    PanelLayOff();
    PanelIconsOff();
}

// What a click enters: the snap point while the running command takes one, else the cursor.
Osy ClickPoint() {
    const TOsnapAuto& o = TMainVars.Mouse.OsnapAuto;
    return o.Enabled && o.Search && o.PointFound ? o.LastPoint : TMainVars.PosMouse;
}

std::string ClickNumber(Extended v, const std::string& Format) {
    std::string s = FormatDecNum(v, Format);
    // A number format may use a decimal comma; the command line reads points only.
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// The two numbers a click enters in the current mode; false when it enters nothing.
bool ClickNumbers(const Osy& c, std::string& tx, std::string& ty) {
    const std::string coordFormat = MainForm.SnapOnMnu ? Glob.DecNum : ClickNumberFormat;
    Osy v;
    switch (TMainVars.Mouse.Down) {
    case mdCoord:
        tx = ClickNumber(c.x, coordFormat);
        ty = ClickNumber(c.y, coordFormat);
        return true;
    case mdScale:
        if (!SelectionScaleFactors(c, TMainVars.SavePick, v)) {
            return false;
        }
        break;
    case mdSize:
        v = SelectionNewSize(c, TMainVars.SavePick);
        break;
    default:
        return false;
    }
    tx = ClickNumber(v.x, ClickNumberFormat);
    ty = ClickNumber(v.y, ClickNumberFormat);
    return true;
}

// The numbers replace whatever was typed behind the prompt.
void TypeBehindPrompt(const std::string& text) {
    std::string& line = MainForm.ComLine2;
    const std::size_t p = line.find(PromptEnd);
    line = p == std::string::npos ? text : line.substr(0, p + 1) + text;
}

void LeftDown() {
    const Osy c = ClickPoint();
    TMainVars.PickPoint = TMainVars.PosMouse;
    TMainVars.TmpPickPoint = TMainVars.PosMouse;
    if (TMainVars.Mouse.Down == mdSel) {
        TMainVars.Mouse.NextMove = mmWin;
        return;
    }
    std::string tx;
    std::string ty;
    if (!ClickNumbers(c, tx, ty)) {
        return;
    }
    const std::string text = tx + " " + ty;
    ParseCoordInput(text, Osy{0, 0}, TMainVars.PickPoint);
    TMainVars.TmpPickPoint = TMainVars.PickPoint;
    TypeBehindPrompt(text);
    PressEnter();
    ComRedraw();
}

// The end of a selection drag; a release near the press is a pick.
void SelectionUp() {
    const Extended h = PickBoxHalf();
    TMainVars.Mouse.NextMove = mmSel;
    TMainVars.Mouse.NextDown = mdSel;
    ComRedraw();
    const Osy& m = TMainVars.PosMouse;
    const Osy& p = TMainVars.PickPoint;
    std::uint8_t mode = m.x <= p.x ? SelModeCrossing : SelModeWindow;
    Osy lo{std::min(m.x, p.x), std::min(m.y, p.y)};
    Osy hi{std::max(m.x, p.x), std::max(m.y, p.y)};
    if (std::fabs(m.x - p.x) <= h && std::fabs(m.y - p.y) <= h) {
        mode = SelModePick;
        lo = {m.x - h, m.y - h};
        hi = {m.x + h, m.y + h};
    }
    SelectEntities(lo, hi, mode);
    ComRedraw();
}

} // namespace

void FormMouseEnter() {
    MainForm.OverOpsPanel = false;
}

void Shape1MouseEnter() {
    MainForm.OverOpsPanel = true;
    MainForm.ListBoxOpsEnabled = true;
    ComRedraw();
}

void FormMouseMove(int X, int Y) {
    if (TMainVars.Mouse.Move == mmCross) {
        Glob.DrawHighLight = 0;
    }
    TMainVars.NewPosPix = {X, Y};
    if (MainForm.Debug) {
        MainForm.LabMosPosPX = "X" + std::to_string(X) + " Y" + std::to_string(Y);
    }
    if (TOpList.LastHintIndex > -1) {
        TOpList.LastHintIndex = -1;
    }
    ClosePanelsOnMove();
    MainForm.OverOpsPanel = false;
    ComRedraw();
}

void FormMouseDown(TMouseButton Button) {
    switch (Button) {
    case TMouseButton::Right:
        PressEnter();
        break;
    case TMouseButton::Middle:
        // Only the pan starts: the press must not type into a command waiting for a point.
        PanDragStart();
        break;
    case TMouseButton::Left:
        LeftDown();
        break;
    }
}

void FormMouseUp(TMouseButton Button) {
    if (Button == TMouseButton::Middle) {
        PanDragEnd();
    } else if (Button == TMouseButton::Left && TMainVars.Mouse.Down == mdSel) {
        SelectionUp();
    }
}
