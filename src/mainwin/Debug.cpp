/*
 * Fills the debug labels of MainForm from the panel sizes and the view values in Glob, and handles
 * the other debug controls. A click on the panel takes a snapshot of the values and then runs the
 * resize, recalculation and redraw, whereas the mouse position label follows each move while Debug
 * is on.
 */
#include "mainwin/Debug.h"

#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "model/Global.h"
#include "model/Selection.h"

#include <charconv>
#include <string>

namespace {

// Significant digits of the general number text of the labels.
constexpr int GeneralDigits = 15;

// The general format drops trailing zeros and turns to an exponent for very large or small values:
// 2.5 gives "2.5", 1e20 gives "1e+20". The buffer has ample room for 15 digits, sign, point and
// exponent.
std::string General(Extended v) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, GeneralDigits);
    return {buf, r.ptr};
}

// The cast cuts towards zero, so -3.7 gives "-3"; v must be finite and within the range of long
// long.
std::string Int(Extended v) {
    return std::to_string(static_cast<long long>(v));
}

std::string Pair(const std::string& x, const std::string& y) {
    return "X:" + x + " Y:" + y;
}

} // namespace

void PanelDebugClick() {
    const Osy& s = Glob.OknoStart;
    const Osy& o = Glob.Okno;
    MainForm.LabOpsWidth = "OpsW:" + std::to_string(EdgePanelSize(MainForm.OpsPanel));
    MainForm.LabLayWidth = "LayW:" + std::to_string(EdgePanelSize(MainForm.LayPanel));
    MainForm.LabIcoHeight = "IcoH:" + std::to_string(EdgePanelSize(MainForm.IconsPanel));
    MainForm.LabComHeight = "ComH:" + std::to_string(MainForm.ComPanelHeight);
    MainForm.LabOknoStart = "okno start " + Pair(Int(s.x), Int(s.y));
    MainForm.LabOkno = "okno " + Pair(Int(o.x), Int(o.y));
    MainForm.LabBoduNaMm = "PxPerMm:" + General(Glob.BoduNaMm);
    MainForm.LabZoomR = "ZoomR:" + General(Glob.ZoomInRatio);
    MainForm.LabZoomMax = "ZoomMax " + Pair(General(Glob.ZoomMax.x), General(Glob.ZoomMax.y));
    MainForm.LabZoomMin = "ZoomMin " + Pair(General(Glob.ZoomMin.x), General(Glob.ZoomMin.y));
    // The label texts above are already built, so they show the values from before this pass.
    FormResize();
    RecalcOkno();
    ComRedraw();
    FormResize();
}

void PanelDebugMouseMove() {
    if (!MainForm.Debug) {
        return;
    }
    const TPoint& p = TMainVars.NewPosPix;
    MainForm.LabMosPosPX = "X" + std::to_string(p.X) + " Y" + std::to_string(p.Y);
}

void SbtnCntSelClick() {
    CountSelected();
}

void SpeedButton4Click() {
    MainForm.MemoDebugEnabled = !MainForm.MemoDebugEnabled;
    // Cleared whichever way the switch goes.
    MainForm.CursorHidden = false;
}
