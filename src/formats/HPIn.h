// The HPGL import dialog THPInputDialog (form in HPInDg): its position and origin choice, which
// live for the whole run (the scale edits are the settings' HPInputCtl), and its handlers.
#pragma once

#include <string>

struct THPInputState {
    std::string EditXdest = "0";
    std::string EditYdest = "0";
    bool RBtnZeroHpCoord = true; // else RBtnLeftBottom
};

extern THPInputState HPInputDialog;

void HPInDgShow();
void HPInDgOk();
void HPInDgCancel();
void HPInDgClose();
