/*
 * Holds the state of the EPS import dialog and converts between its texts and the global error and
 * target point. Showing writes the globals into the texts, and OK checks the three texts before it
 * changes any global. The form has to store its widgets in EpsInputDialog before the OK and close
 * handlers run.
 */
#include "formats/EpsIn.h"

#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"

#include <algorithm>
#include <cmath>

TEpsInputState EpsInputDialog;

namespace {

constexpr Extended LeastError = 0.000001L;
constexpr Extended GreatestError = 1;

// Besides text that does not evaluate, this turns away infinities and NaN: a NaN would pass
// through std::clamp unchanged, and either could end up in Glob.Dest.
bool Evaluated(const std::string& Text, const char* What, Extended& V) {
    if (EvalExpr(Text, V, true) && std::isfinite(V)) {
        return true;
    }
    LogAdd(std::string("Err:Wrong number ") + What + " (" + Text + ")");
    return false;
}

} // namespace

void EpsInDgShow() {
    LogAdd("Sys:EpsInDg Open");
    EpsInputDialog.EditError = FloatToGeneralText(Glob.ErrorConv);
    EpsInputDialog.EditXdest = FloatToGeneralText(Glob.Dest.x);
    EpsInputDialog.EditYdest = FloatToGeneralText(Glob.Dest.y);
}

void EpsInDgOk() {
    LogAdd("Usr:ok");
    const TEpsInputState& s = EpsInputDialog;
    Extended error = 0;
    Extended x = 0;
    Extended y = 0;
    // The || stops at the first failure, so one bad text gives one log line and the later texts
    // are not evaluated.
    if (!Evaluated(s.EditError, "Error", error) || !Evaluated(s.EditXdest, "X pos", x) ||
        !Evaluated(s.EditYdest, "Y pos", y)) {
        return;
    }
    // An entered 0 becomes 0.000001 and an entered 5 becomes 1, while 0.05 stays as it is.
    Glob.ErrorConv = std::clamp(error, LeastError, GreatestError);
    Glob.Dest = {x, y};
}

void EpsInDgCancel() {
    LogAdd("Usr:cancel");
}

// The line has no closing parenthesis and an "Err;": the log's readers know it in this form.
void EpsInDgClose() {
    const TEpsInputState& s = EpsInputDialog;
    LogAdd("Sys:EpsInDg Close (Xpos:" + s.EditXdest + ", Ypos:" + s.EditYdest + ", Err;" +
           s.EditError + ", Curves:" + (s.RBtnToArc ? "Arcs" : "Lines"));
}
