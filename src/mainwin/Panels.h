// The panels at the edges of the main window (operations, layers, icons, menu), their modes and
// the status line.
#pragma once

#include "mainwin/FormState.h"
#include "model/Types.h"

#include <string>

// Width or height of a collapsed edge panel, pixels.
constexpr int CollapsedPanelSize = 10;

// Panel modes of Glob.ViewPanelOps, ViewPanelLays, ViewPanelIcons, ViewPanelMenu.
constexpr int PanelHidden = 0;
constexpr int PanelShown = 1;
constexpr int PanelAutoHide = 2;

// Status-line backgrounds, 0x00BBGGRR.
constexpr int StatusSilver = 0xC0C0C0;
constexpr int StatusWhite = 0xFFFFFF;

// The size a visible edge panel takes from the client area: expanded or collapsed.
int EdgePanelSize(const TEdgePanel& panel);

void ApplyPanelModes();
void PanelOpsOn();
void PanelOpsOff();
void PanelLayOn();
void PanelLayOff();
void PanelIconsOn();
void PanelIconsOff();
void PanelMenuOn();
void PanelMenuOff();
// A command starts or ends collecting input; the menu stays usable, so nothing changes.
void MenuOff();
void MenuOn();

// Refreshes the status line's active-layer, snap, angle-snap and ortho fields.
void AktualizaceListy();

// The snap step as the status line shows it: four decimals, at least six characters.
std::string SnapStepText(Extended Step);
// The angle-snap step: one decimal, right-aligned in at least MinWidth characters.
std::string ASnapStepText(Extended Step, int MinWidth);
// The active layer's name on its colour, in PanelDraw.
void ShowActiveLayer();
