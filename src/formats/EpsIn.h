// The EPS import dialog TEpsInputDialog (form in EpsInDg): where the imported drawing's
// lower-left corner lands, how its curves are converted and within which error; the edits'
// texts and the curve choice live for the whole run, and its handlers.
#pragma once

#include <string>

struct TEpsInputState {
    std::string EditXdest;
    std::string EditYdest;
    std::string EditError;
    bool RBtnToArc = true; // else RBtnToLine
};

extern TEpsInputState EpsInputDialog;

// On show: Glob.Dest and Glob.ErrorConv into the edits.
void EpsInDgShow();
// OK: the error, then the position evaluated; all three stored when all are numbers (the error
// kept within 0.000001 to 1 mm), nothing at the first that is not (logged).
void EpsInDgOk();
void EpsInDgCancel();
void EpsInDgClose();
