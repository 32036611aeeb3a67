// The clean-up filter dialog TFiltrDialog's values between showings, the filter that its OK runs
// on the selected polylines (duplicates, short segments, trace-end arcs with their spokes) and
// the hook through which FILTR shows it.
#pragma once

#include <functional>
#include <string>

struct TFiltrDgCtl {
    bool ChBoxSmall = true;
    std::string EditSmall = "0,01";
    bool ChBoxDuplicity = true;
    bool RBtnEqLayer = true; // else RBtnAnyLayer
    bool ChBoxArc = false;
};

extern TFiltrDgCtl FiltrCtl;

// Back to the state of a freshly created dialog.
void ResetFiltrDg();

// The captions and the help text of the dialog.
extern const char* const FiltrCaption;
extern const char* const FiltrSmallCaption;
extern const char* const FiltrDuplicityCaption;
extern const char* const FiltrEqLayerCaption;
extern const char* const FiltrAnyLayerCaption;
extern const char* const FiltrArcCaption;
extern const char* const FiltrHelp;

// The dialog's events: its showing, OK (the filter on the selected top-level polylines, with
// the values of FiltrCtl) and Cancel.
void FiltrDgShow();
void FiltrDgOk();
void FiltrDgCancel();

// The modal showing, installed by the Qt form; without one the dialog counts as cancelled.
void SetFiltrDgShow(std::function<int()> show);
int ShowFiltrDialog();
