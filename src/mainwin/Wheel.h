// Zooming with the mouse wheel: one wheel step zooms in about the cursor or takes the previous
// view, sharing the view history of the zoom commands.
#pragma once

#include "model/Types.h"

// The wheel zooms in no further once the view is narrower or lower than this, mm.
constexpr Extended WheelMinSize = 0.005L;

// One wheel step of WheelDelta (positive: rolled away from the user). Returns true when the
// view was centred on the cursor (Glob.ZoomCenter), so that the form moves the mouse pointer to
// the middle of its window.
bool FormMouseWheel(int WheelDelta);
