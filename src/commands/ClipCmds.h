// The clipboard commands CLIPCOPY, CLIPCUT and CLIPPASTE, the commands that only show a dialog
// (LAYER, STATISTIC, TOOL), the plug-in command USER and SPEC.
#pragma once

#include <functional>
#include <string>

// The hidden memo of the main window that holds the clipboard text on its way.
extern std::string MemoClip;

void ComClipCopy(bool Cut);
void ComClipPaste();
void ComLayer();
void ComLength();
void ComTool();
void ComSpecial();
// USER: no plug-in library is loaded by this program, so the command ends at once.
void ComUser();

// The dialogs of LAYER, STATISTIC and TOOL, installed by their forms; an unset one is a dialog
// that does not exist yet, and its command ends at once.
struct TDialogForms {
    std::function<int()> Layer;             // TViewDialog
    std::function<int()> Length;            // TLengthDialog
    std::function<int()> Tool;              // TToolDialog
    std::function<int(int La)> ToolOnLayer; // TToolDialog on tool layer La's tab
};
TDialogForms& DialogForms();
