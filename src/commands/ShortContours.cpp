/*
 * Moves short closed polylines to one layer and puts a marker point for each on another. OxbridOk
 * reads the typed texts from the shared OxbridFields, turns them into two layer numbers and a
 * length, and starts the walk over the drawing list only when all three are valid. The dialog is
 * opened through a hook set with SetOxbridShow.
 */
#include "commands/ShortContours.h"

#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Entity.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "platform/Ui.h"

TOxbridState OxbridFields;

const char* const OxbridCaption = "Oxbrid";
const char* const OxbridMaxLenLabel = "Uzavřené pline kratší než";
const char* const OxbridDestLayerLabel = "přesunout do hladiny:";
const char* const OxbridPointLayerLabel = "a do jejich středu vložit bod v hladině";
const char* const OxbridNote = "(Pozn.: Pline ve skupinách ignoruje)";

namespace {

constexpr int MsgWrongLayerName = 55;
constexpr int MsgWrongNumber = 56;
// Only the first sixteen tool layers can be named here.
constexpr int LastOxbridLayer = 16;

std::function<void()>& ShowHook() {
    // A local static is built on first use, so the hook can be set even during start-up of other
    // static objects.
    static std::function<void()> hook;
    return hook;
}

// Moves a closed polyline shorter than MaxLen to Dest and appends a point at the middle of its
// envelope on PointLayer. The points appended are met later in the same walk and skipped.
int MarkShortContours(Extended MaxLen, std::uint8_t Dest, std::uint8_t PointLayer) {
    int marked = 0;
    for (Adresa a = TMainVars.DataStart; a != nullptr; a = a->Next) {
        // The limit is exclusive: with MaxLen 10, a length of 9.9 is taken and 10 is left alone.
        if (a->Kind != ekPline || TEnPline::OpenPline(a) || !(TEnPline::Length(a) < MaxLen)) {
            continue;
        }
        a->Layer = Dest;
        Osy lo;
        Osy hi;
        TEnPline::Envelope(a, lo, hi);
        // An envelope from (0, 0) to (4, 2) gives the point (2, 1), which can fall outside a
        // concave contour.
        TEnPoint::Add({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, PointLayer, TMainVars.DataStart,
                      TMainVars.DataEnd);
        ++marked;
    }
    return marked;
}

} // namespace

void ResetOxbrid() {
    OxbridFields = TOxbridState{};
}

int OxbridLayer(const std::string& Name) {
    std::string wanted;
    UpperAscii(Name, wanted);
    int found = 0;
    for (int n = 1; n <= LastOxbridLayer; ++n) {
        std::string name;
        UpperAscii(Glob.TabLayer[static_cast<std::size_t>(n)].Name, name);
        if (name == wanted) {
            // The search runs on after a match, so if layers 3 and 7 share a name the result is 7.
            // Zero means not found.
            found = n;
        }
    }
    return found;
}

int OxbridOk() {
    const int dest = OxbridLayer(OxbridFields.EditDestLayer);
    // Zero here covers a failure of either name, so one test and one message serve both.
    const int pointLayer = dest != 0 ? OxbridLayer(OxbridFields.EditPointLayer) : 0;
    if (pointLayer == 0) {
        TheUi().ShowMessage(Msg[MsgWrongLayerName]);
        return -1;
    }
    // The length is checked before any record is touched, so refused input leaves the drawing
    // unchanged. It returns -1, distinct from 0 for no contour found.
    Extended maxLen = 0;
    if (!EvalExpr(OxbridFields.EditMaxLen, maxLen, false)) {
        TheUi().ShowMessage(Msg[MsgWrongNumber]);
        return -1;
    }
    const int marked = MarkShortContours(maxLen, static_cast<std::uint8_t>(dest),
                                         static_cast<std::uint8_t>(pointLayer));
    if (marked > 0) {
        TMainVars.FileSaved = false;
    }
    ComRedraw();
    return marked;
}

void SetOxbridShow(std::function<void()> Show) {
    ShowHook() = std::move(Show);
}

void ShowOxbridDialog() {
    // Calling an empty std::function would throw, so without a hook nothing happens.
    if (ShowHook()) {
        ShowHook()();
    }
}
