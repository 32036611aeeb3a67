// What the plain units read and write of the main form's controls and flags. The Qt main form
// shows this state; commands and the model never touch a widget.
#pragma once

#include <string>
#include <vector>

struct TStatusPanel {
    std::string Caption;
    int Color = 0; // background, 0x00BBGGRR
};

struct TMainFormState {
    // Command panel
    std::string ComLine1;        // the previous input line
    std::string ComLine2 = "?>"; // prompt, ">" and the typed input
    std::string LabelParam;
    std::string LabelCoord;

    // Status line
    TStatusPanel Panel_L_D, PanelDraw, PanelSnap, PanelASnap, PanelOrtho, PanelSelect, PanelInfo;

    // Menu check marks that hold view modes
    bool GridOnMnu = true;
    bool SnapOnMnu = true;
    bool OrthoOnMnu = false;
    bool ASnapOnMnu = false;

    // Debug panel
    std::string labObjAdr;
    std::vector<std::string> MemoDebugOps;

    bool Ready = false;  // set at the end of the first showing; the repaint waits for it
    bool Debug = false;  // command-line parameter "debug"
    bool NotCmd = false; // while set, the paint event does not repaint
};

extern TMainFormState MainForm;
