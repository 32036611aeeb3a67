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

// The Part's own form of the line: "PosY;" and no closing parenthesis.
void HPInDgClose() {
    LogAdd("Sys:HpglInDg Close (ScaleX:" + HPInputCtl.EditXscale +
           " ScaleY:" + HPInputCtl.EditYscale + " PosX:" + HPInputDialog.EditXdest + " PosY;" +
           HPInputDialog.EditYdest +
           " Origin:" + (HPInputDialog.RBtnZeroHpCoord ? "0,0" : "Down-left"));
}
