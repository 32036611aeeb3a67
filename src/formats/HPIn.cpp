#include "formats/HPIn.h"

#include "model/UniLog.h"
#include "services/SetDgCfg.h"

THPInputState HPInputDialog;

void HPInDgShow() {
    LogAdd("Sys:HpglInDg Open");
}

void HPInDgOk() {
    LogAdd("Usr:ok");
}

void HPInDgCancel() {
    LogAdd("Usr:cancel");
}

// The line keeps its "PosY;" and has no closing parenthesis: the log's readers know it in this
// form.
void HPInDgClose() {
    LogAdd("Sys:HpglInDg Close (ScaleX:" + HPInputCtl.EditXscale +
           " ScaleY:" + HPInputCtl.EditYscale + " PosX:" + HPInputDialog.EditXdest + " PosY;" +
           HPInputDialog.EditYdest +
           " Origin:" + (HPInputDialog.RBtnZeroHpCoord ? "0,0" : "Down-left"));
}
