// The import placement dialog TDxfInputDialog (form in DxfInDg): its controls' state, which
// lives for the whole run, and its handlers.
#pragma once

#include <string>

struct TDxfInputState {
    std::string EditXdest;
    std::string EditYdest;
    bool RBtnZeroDxfCoord = true; // else RBtnLeftBottom
    bool ChBoxTools = true;
    bool ChBoxToolsVisible = true;
    bool ChBoxCfg = false;
    bool ChBoxOps = true;
    bool ChBoxTech = true;
    bool ChBoxPluns = true;
    bool ChBoxOuts = true;
};

extern TDxfInputState DxfInputDialog;

// On show: the target point into the edits.
void DxfInDgShow();
// OK: Glob.Dest from the edits when both evaluate (each failure logged).
void DxfInDgOk();
void DxfInDgCancel();
void DxfInDgClose();
