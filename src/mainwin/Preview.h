// The live preview of the running command, drawn last in every repaint: the cursor's world
// position with grid snap and ortho, the crosshair, rubber bands, the transformed selection of
// the transform commands, the live selection highlight and the read-outs of the command panel.
#pragma once

#include "model/Global.h"
#include "model/Types.h"
#include "platform/Canvas.h"

#include <string>

// Colours of the preview, 0x00BBGGRR.
constexpr int PreviewGreen = 0x00FF00;
constexpr int PreviewDarkGreen = 0x008000;
constexpr int PreviewRed = 0x0000FF;

// Half the length of each gap of the crosshair with a gap, pixels.
constexpr int CrosshairGap = 20;

// The number format of the coordinates a click enters while grid snap is off.
constexpr const char* ClickNumberFormat = "0.000000";

// Value in a number format such as "0.000", written by FormatDecimal.
std::string FormatDecNum(Extended Value, const std::string& Format);

// The repaint's last layer; makes the mouse modes the command asked for current.
// The cursor's world position from the pointer's pixel, after grid snap and ortho.
void UpdateCursorPosition();
void RedrawCursor(Canvas& Canv);
// The crosshair through the pixel P in the current pen, by Glob.CursorType.
void DrawCrosshair(const TPoint& P, Canvas& Canv);
// The highlight of what a selection would take now: the window from TmpPickPoint to the cursor
// (selWin, selCross: by the drag direction) or the pick box around the cursor (selPick).
void PreviewSelection(TSelectMode Mode);

// Half the pick box in millimetres.
Extended PickBoxHalf();

// The point the preview moves: the object-snap point when one was found, else the cursor.
Osy PreviewPoint();

// V in units of the selection's width and height (SelEnv1..SelEnv3). False, with F untouched,
// for a selection of no width or no height.
bool SelectionRatio(const Osy& V, Osy& F);
// The factors of the scale mode: the distance of P from Base in units of the selection's width
// and height. False, with F untouched, for a selection of no width or no height.
bool SelectionScaleFactors(const Osy& P, const Osy& Base, Osy& F);
// The new width and height of the size mode: twice the distance of P from Base (the centre).
Osy SelectionNewSize(const Osy& P, const Osy& Base);
