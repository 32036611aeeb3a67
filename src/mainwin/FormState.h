// What the plain units read and write of the main form's controls and flags. The Qt main form
// shows this state; commands and the model never touch a widget.
#pragma once

#include "mainwin/LayerRows.h"

#include <string>
#include <vector>

class Canvas;

struct TStatusPanel {
    std::string Caption;
    int Color = 0; // background, 0x00BBGGRR
};

// A panel at an edge of the main window (operations, layers, icons): shown or hidden, and when
// shown either expanded or collapsed to a thin strip.
struct TEdgePanel {
    bool Visible = true;
    bool Expanded = false;
    int Size = 0; // expanded width (side panels) or height (icon bar), pixels
};

// The side panels' expanded widths; the form widens them where their captions, in the program's
// font and language, need more.
constexpr int OpsPanelWidth = 137;
constexpr int LayPanelWidth = 104;

struct TMainFormState {
    // Window
    std::string Caption;
    std::string AppTitle;
    // Client area of the main window below its menu, as the Qt form measures it.
    int ClientWidth = 1008;
    int ClientHeight = 710;

    // Edge panels and the menu
    TEdgePanel OpsPanel{false, false, OpsPanelWidth};
    TEdgePanel LayPanel{true, false, LayPanelWidth};
    TEdgePanel IconsPanel{true, false, 45};
    bool MenuAttached = true; // the menu's expanded flag
    int ComPanelHeight = 76;  // the command panel at the bottom edge

    // Sizes the resize handler gives the controls inside the panels
    int ScrollBoxLayTop = 0;
    int ScrollBoxLayHeight = 0;
    int SpBtnLoHiTop = 0;
    int ListBoxOpsTop = 0;
    int ListBoxOpsHeight = 0;
    int PanelDebugHeight = 0;
    int MemoDebugOpsHeight = 0;

    // Timers: autosave (Timer1) and the deferred start-up (Timer2)
    int Timer1Interval = 10000; // ms
    bool Timer1Enabled = true;
    // An autosave that failed was told of; the next one that fails again is not, until one
    // has succeeded.
    bool AutoSaveFailureTold = false;
    bool Timer2Enabled = false;

    bool UndoMnuEnabled = true;
    // ---- Undo menu item: the caption the undo ring gives it; empty until the first snapshot
    // or undo, while the item keeps the caption of the menu design or of "ComSet.cfg".
    std::string UndoMnuCaption;

    bool CursorHidden = false; // no cursor shape over the form
    bool PanelDebugVisible = false;
    bool LabMosPosPXVisible = false;
    std::string LabCsize1;

    // Command panel
    std::string ComLine1;        // the previous input line
    std::string ComLine2 = "?>"; // prompt, ">" and the typed input
    std::string StepLine;        // ComLine2 as the running command's last step left it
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

    // ---- Debug panel: the layout values its click shows, the entity-list dump and whether its
    // two memos take input.
    std::string LabOpsWidth, LabLayWidth, LabIcoHeight, LabComHeight, LabOknoStart, LabOkno;
    std::string LabBoduNaMm, LabZoomR, LabZoomMax, LabZoomMin;
    std::vector<std::string> MemoDebugAdr;
    bool MemoDebugEnabled = true;

    // ---- Background picture: the size of the picture control Podsviceni, whose aspect the
    // view's picture keeps; 0 x 0 while it holds no picture.
    int PodsviceniWidth = 0;
    int PodsviceniHeight = 0;

    // The view's canvas, on which operations that change one entity draw it at once; set by the
    // main form while it is shown, null otherwise.
    Canvas* ViewCanvas = nullptr;

    // ---- Mouse input and live preview: the pointer is over the operations panel (no
    // crosshair then), the 20 ms selection-preview timer (its tick does nothing; the first
    // preview outside the selection modes disables it for good), the operations list box's
    // enabled state, and the debug read-out of the mouse pixel position.
    bool OverOpsPanel = false;
    bool SelPreviewTimerEnabled = true;
    bool ListBoxOpsEnabled = true;
    std::string LabMosPosPX;

    // ---- Layer panel: its rows as shown.
    TLayPanelView LayRows;
    // ---- Icon toolbar: the set shown, 0..7.
    int IconSet = 0;

    bool Ready = false;  // set at the end of the first showing; the repaint waits for it
    bool Debug = false;  // command-line parameter "debug"
    bool NotCmd = false; // while set, the paint event does not repaint
};

extern TMainFormState MainForm;
