/*
 * Holds the state of the placement dialog and moves the target point between Glob.Dest and the
 * edit texts. Showing turns the point into text, and OK evaluates the text back into the point.
 * The form must copy its widgets into DxfInputDialog before it calls the OK handler, which reads
 * the texts from there.
 */
#include "formats/DxfIn.h"

#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"

TDxfInputState DxfInputDialog;

void DxfInDgShow() {
    LogAdd("Sys:DxfInDg Open");
    DxfInputDialog.EditXdest = FloatTrimmed(Glob.Dest.x);
    DxfInputDialog.EditYdest = FloatTrimmed(Glob.Dest.y);
}

void DxfInDgOk() {
    LogAdd("Usr:ok");
    Extended x = 0;
    Extended y = 0;
    if (!EvalExpr(DxfInputDialog.EditXdest, x, true)) {
        LogAdd("Err:Wrong number X pos (" + DxfInputDialog.EditXdest + ")");
        return;
    }
    if (!EvalExpr(DxfInputDialog.EditYdest, y, true)) {
        LogAdd("Err:Wrong number Y pos (" + DxfInputDialog.EditYdest + ")");
        return;
    }
    // Reached only after both texts evaluated, so a bad Y cannot leave a new X beside the old Y.
    Glob.Dest = {x, y};
}

void DxfInDgCancel() {
    LogAdd("Usr:cancel");
}

void DxfInDgClose() {
    LogAdd("Sys: DxfInDg Close (Xpos:" + FloatTrimmed(Glob.Dest.x) +
           " Ypos:" + FloatTrimmed(Glob.Dest.y) +
           " Origin:" + (DxfInputDialog.RBtnZeroDxfCoord ? "0,0" : "Down-left") + ")");
}
