// The short-contour special TOxbridDialog: closed top-level polylines shorter than a length move
// to one layer and get a point at the middle of their envelope on another. Its fields keep what
// was typed for the whole run.
#pragma once

#include <functional>
#include <string>

struct TOxbridState {
    std::string EditMaxLen = "3";
    std::string EditDestLayer = "T1";
    std::string EditPointLayer = "T2";
};

extern TOxbridState OxbridFields;

extern const char* const OxbridCaption;
extern const char* const OxbridMaxLenLabel;
extern const char* const OxbridDestLayerLabel;
extern const char* const OxbridPointLayerLabel;
extern const char* const OxbridNote;

// Back to the defaults of a freshly created dialog.
void ResetOxbrid();

// The layer among 1..16 whose name is Name, letters a..z compared without case; the last one
// when several match, 0 when none does.
int OxbridLayer(const std::string& Name);

// OK: message 55 for a layer name that matches none, 56 for a length that is no number, and then
// nothing changes; else the special runs. Returns the number of polylines marked, -1 on refusal.
int OxbridOk();

// The modal showing, installed by the Qt form; without one nothing is shown.
void SetOxbridShow(std::function<void()> Show);
void ShowOxbridDialog();
