/*
 * Runs the clipboard commands step by step and the dialog commands in a single call. ComClipCopy
 * and ComClipPaste are entered again for each step, with TMainVars.ComCnt telling which one is
 * due, and their last step turns the typed or picked input into a point. The drawing's objects
 * travel as text through MemoClip, which both commands share.
 */
#include "commands/ClipCmds.h"

#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "formats/UniClip.h"
#include "mainwin/FormState.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Clipboard.h"
#include "platform/Ui.h"

// The text last copied or pasted; a paste overwrites it with what the clipboard holds.
std::string MemoClip;

namespace {

constexpr int BasePointPrompt = 11;
constexpr int InsertPointPrompt = 12;
const Osy Origin{0, 0};

// Shows a dialog that may not exist yet; its modal result, mrCancel without one.
int ShowForm(const std::function<int()>& form) {
    return form ? form() : mrCancel;
}

} // namespace

TDialogForms& DialogForms() {
    static TDialogForms forms;
    return forms;
}

void ComClipCopy(bool Cut) {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd("Sys:ComClipCopy Start");
        AskSelection();
        break;
    case 1:
        // Until the selection step reports that it is finished, the base point is not asked for.
        if (!SelectionStep()) {
            return;
        }
        AskNext(BasePointPrompt, mmCross, mdCoord);
        TMainVars.Mouse.OsnapAuto.Search = true;
        break;
    default: {
        const std::string input = ComInput();
        ComFinishStep();
        // Input that gives no point ends the command with a message; the clipboard, the drawing
        // and the selection stay as they were.
        if (!PickPointInput(input, Origin)) {
            ComFail(WrongPickPointErr, input);
        } else {
            // The line with the base point is put in first, and the clipboard is set only once the
            // objects have been written too.
            MemoClip = ClipBaseLine(TMainVars.PickPoint) + "\r\n";
            ClipWriteObjects(MemoClip, Cut, true);
            TheClipboard().SetText(MemoClip);
            UnmarkSelectedRec(TMainVars.DataStart);
            ComRedraw();
        }
        LogAdd("Sys:ComClipCopy End");
        break;
    }
    }
}

void ComClipPaste() {
    if (TMainVars.ComCnt == 0) {
        LogAdd("Sys:ComClipPaste Start");
        AskNext(InsertPointPrompt, mmCross, mdCoord);
        TMainVars.Mouse.OsnapAuto.Search = true;
        return;
    }
    const std::string input = ComInput();
    ComFinishStep();
    if (!PickPointInput(input, Origin)) {
        ComFail(WrongPickPointErr, input);
    } else {
        MemoClip = TheClipboard().Text();
        Adresa first = nullptr;
        Adresa last = nullptr;
        // The objects are read into a separate list, with the picked point as the place to insert
        // them, and are then joined to the end of the drawing.
        ClipReadObjects(MemoClip, TMainVars.PickPoint, first, last);
        ListConcat(TMainVars.DataStart, TMainVars.DataEnd, first, last);
        DrawingChanged();
        UnmarkSelectedRec(TMainVars.DataStart);
        RefreshPanel(PanelHooks().UpdateLayPanel);
        ComRedraw();
    }
    LogAdd("Sys:ComClipPaste End");
}

void ComLayer() {
    LogAdd("Sys:ComLayer Start");
    TMainVars.ComCnt = -1;
    // The directions are worked out again only after OK, while the panel is refreshed after a
    // cancel too.
    if (ShowForm(DialogForms().Layer) == mrOk) {
        FindDirAll(TMainVars.DataStart);
    }
    AktualizaceListy();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    LogAdd("Sys:ComLayer End");
}

void ComLength() {
    LogAdd("Sys:ComLength Start");
    TMainVars.ComCnt = -1;
    ShowForm(DialogForms().Length);
    LogAdd("Sys:ComLength End");
}

void ComTool() {
    LogAdd("Sys:ComTool Start");
    TMainVars.ComCnt = -1;
    // The drawing counts as unsaved as soon as the dialog is opened, whatever its result.
    TMainVars.FileSaved = false;
    ShowForm(DialogForms().Tool);
    LogAdd("Sys:ComTool End");
}

void ComSpecial() {
    TMainVars.ComCnt = -1;
    RefreshPanel(PanelHooks().UpdateLayPanel);
}

void ComUser() {
    TMainVars.ComCnt = -1;
    RefreshPanel(PanelHooks().UpdateLayPanel);
}
