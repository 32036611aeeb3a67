/*
 * Switches the edge panels and the menu between their states and fills the status line. Expanding,
 * collapsing, attaching or detaching ends in PanelChanged, which recalculates the view before
 * repainting; a call that finds the state already set returns early and causes no repaint.
 * ApplyPanelModes carries the modes in Glob over to the flags in MainForm, while AktualizaceListy
 * turns the snap settings and the current mouse mode into captions and colours.
 */
#include "mainwin/Panels.h"

#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Global.h"

#include <cstdio>

namespace {

// Ends every expand and collapse: the view rectangle follows the panels.
void PanelChanged() {
    RecalcOkno();
    ComRedraw();
}

void PanelOn(TEdgePanel& panel) {
    if (panel.Expanded) {
        return;
    }
    panel.Expanded = true;
    PanelChanged();
}

// Only an auto-hiding panel collapses.
void PanelOff(TEdgePanel& panel, int mode) {
    if (!panel.Expanded || mode < PanelAutoHide) {
        return;
    }
    panel.Expanded = false;
    PanelChanged();
}

// A mode outside the three constants leaves the panel as it is. For PanelHidden, off() reaches
// PanelOff with that same mode and returns there, so Expanded keeps its value and Visible alone
// changes.
void ApplyPanelMode(int mode, TEdgePanel& panel, void (*on)(), void (*off)()) {
    if (mode == PanelHidden) {
        off();
        panel.Visible = false;
    } else if (mode == PanelShown || mode == PanelAutoHide) {
        on();
        panel.Visible = true;
    }
}

} // namespace

int EdgePanelSize(const TEdgePanel& panel) {
    return panel.Expanded ? panel.Size : CollapsedPanelSize;
}

void PanelOpsOn() {
    PanelOn(MainForm.OpsPanel);
}
void PanelOpsOff() {
    PanelOff(MainForm.OpsPanel, Glob.ViewPanelOps);
}
void PanelLayOn() {
    PanelOn(MainForm.LayPanel);
}
void PanelLayOff() {
    PanelOff(MainForm.LayPanel, Glob.ViewPanelLays);
}
void PanelIconsOn() {
    PanelOn(MainForm.IconsPanel);
}
void PanelIconsOff() {
    PanelOff(MainForm.IconsPanel, Glob.ViewPanelIcons);
}

void PanelMenuOn() {
    if (MainForm.MenuAttached) {
        return;
    }
    MainForm.MenuAttached = true;
    PanelChanged();
}

// Unlike PanelOff this tests no mode, so ApplyPanelModes can detach the menu with PanelHidden.
void PanelMenuOff() {
    if (!MainForm.MenuAttached) {
        return;
    }
    MainForm.MenuAttached = false;
    PanelChanged();
}

void MenuOff() {}
void MenuOn() {}

void ApplyPanelModes() {
    ApplyPanelMode(Glob.ViewPanelOps, MainForm.OpsPanel, PanelOpsOn, PanelOpsOff);
    ApplyPanelMode(Glob.ViewPanelLays, MainForm.LayPanel, PanelLayOn, PanelLayOff);
    ApplyPanelMode(Glob.ViewPanelIcons, MainForm.IconsPanel, PanelIconsOn, PanelIconsOff);
    if (Glob.ViewPanelMenu == PanelHidden) {
        PanelMenuOff();
    } else if (Glob.ViewPanelMenu == PanelShown || Glob.ViewPanelMenu == PanelAutoHide) {
        PanelMenuOn();
    }
    // A panel becomes visible or hidden after its On or Off has measured the view.
    RecalcOkno();
}

// 0.5 gives "0.5000"; 12.5 gives "12.5000", as the width is a minimum and cuts nothing off.
std::string SnapStepText(Extended Step) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%6.4Lf", Step);
    return buf;
}

// The star takes the width from MinWidth: 5 gives "5.0" for width 1 and "  5.0" for width 5.
std::string ASnapStepText(Extended Step, int MinWidth) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.1Lf", MinWidth, Step);
    return buf;
}

void ShowActiveLayer() {
    const TLayer& active = Glob.TabLayer[Glob.LayerDraw];
    MainForm.PanelDraw.Caption = active.Name;
    MainForm.PanelDraw.Color = active.Color;
}

void AktualizaceListy() {
    const TMouseMove move = TMainVars.Mouse.Move;
    ShowActiveLayer();

    MainForm.PanelSnap.Caption = MainForm.SnapOnMnu ? SnapStepText(Glob.SnapDist.x) : StrOff;
    MainForm.PanelSnap.Color = (move == mmSel || move == mmWin) ? StatusSilver : StatusWhite;

    MainForm.PanelASnap.Caption = MainForm.ASnapOnMnu ? ASnapStepText(Glob.ASnapDist, 1) : StrOff;

    MainForm.PanelOrtho.Caption = MainForm.OrthoOnMnu ? StrOn : StrOff;
    // Ortho is greyed in mmCross and mmRect as well, where the snap field stays white.
    const bool orthoIdle = move == mmSel || move == mmCross || move == mmWin || move == mmRect;
    MainForm.PanelOrtho.Color = orthoIdle ? StatusSilver : StatusWhite;
}
