/*
 * Maps the sign of a wheel step to a zoom in about the cursor or to the step back of
 * ComZoomPreview.
 */
#include "mainwin/Wheel.h"

#include "mainwin/Redraw.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"

namespace {

// With CheckBoxWheel checked, rolling towards the user (delta <= 0) zooms in.
bool ZoomsIn(int WheelDelta) {
    return Glob.WheelCheck ? WheelDelta <= 0 : WheelDelta > 0;
}

bool WideEnough() {
    return Glob.ZoomMax.x - Glob.ZoomMin.x >= WheelMinSize &&
           Glob.ZoomMax.y - Glob.ZoomMin.y >= WheelMinSize;
}

} // namespace

bool FormMouseWheel(int WheelDelta) {
    RecalcOkno();
    if (!ZoomsIn(WheelDelta)) {
        ComZoomPreview();
        return false;
    }
    if (!WideEnough()) {
        return false;
    }
    // True needs both a completed zoom and centring; a full history gives false.
    return ZoomInAbout(Glob.WheelRatio) && Glob.ZoomCenter;
}
