// Zoom, pan and the history of views: the commands that change the view window.
#pragma once

#include "model/Types.h"

// Views the history holds beyond its base view, and the values of one stored view.
constexpr int ZoomHistoryViews = 16;
constexpr int ZoomViewValues = 4;
// Zoom window refuses to zoom in further once the view is narrower or lower than this, mm.
constexpr Extended ZoomWindowMinSize = 0.05L;
// Margin that zoom to drawing and zoom to limits leave around their box, as a fraction.
constexpr Extended ZoomFitMargin = 0.01L;

// Pushes the current view on the history; false (and no change) when the history is full.
bool PushView();

// Pushes the current view and zooms in by R about the cursor TMainVars.PosMouse (centred on it
// with Glob.ZoomCenter), then repaints; false, with nothing changed, when the history is full.
bool ZoomInAbout(Extended R);

void ComZoomIn();
void ComZoomPreview();
void ComZoomObject();
void ComZoomLimits();
// The step procedure of ZOOMW: step TMainVars.ComCnt with the inputs in Command[1] and [2].
void ComZoomWindow();

enum class TPanDir { Left, Right, Up, Down };
// One arrow-key step: the window moves by PanRatio of its size; scale and history stay.
void ComPan(TPanDir Dir);
// The middle button: pressed keeps the cursor position, released moves the window by the drag.
void PanDragStart();
void PanDragEnd();
