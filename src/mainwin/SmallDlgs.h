// The small modal dialogs other units show: the yes/no question, the copy-from-layer question,
// the save question at closing, the about box and the choice of one CAM operation. The Qt forms
// install themselves here; until then (plain tests, start-up) the questions go to the Ui and the
// about box and the operation choice end at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TSmallDialogs {
    // TConfirmDialog with the question as its caption: 1 (yes) or 2 (no).
    std::function<int(const std::string& Question)> Confirm;
    // TCopyFromToolDialog: 1 (OK) or 2; Text holds the edit field's text after it closes.
    std::function<int(std::string& Text)> CopyFromTool;
    // TEndDialog: 6 (save first), 7 (quit without saving) or 4 (back to the program).
    std::function<int()> End;
    // THelpDialog, the about box.
    std::function<void()> Help;
    // TToolMatLibDialog, the tool and material library.
    std::function<void()> ToolMatLib;
    // The log viewer TErrLogDialog, shown without blocking, all lines.
    std::function<void()> SysLog;
    // TSelOpsDialog over the operations Ops (numbers of TOpList.Cam), a line each with its name:
    // 1 (OK) with Chosen = the index in Ops of the chosen line, else 2.
    std::function<int(const std::vector<int>& Ops, int& Chosen)> SelOps;
};
TSmallDialogs& SmallDialogs();

// True when the user answers the question (a message text such as "Uložit soubor ?") yes.
bool ConfirmQuestion(const std::string& Question);

// Asks for the tool layer whose settings are to be copied: 1..64, or 0 when the user cancels or
// types anything else (then the message "Špatná hladina" has been shown).
int AskCopyFromLayer();
// The layer number the copy-from-layer text reads as: a typed number that is a whole 1..64, or 0.
int CopyFromLayerNumber(const std::string& Text);

// The save question when the program is closed with an unsaved drawing: mrYes, mrNo or mrRetry.
int EndQuestion();

// Shows the operation choice over the operations Ops (numbers of TOpList.Cam, one line each with
// its name); on OK the chosen one becomes TOpList.Index. False when nothing was chosen.
bool ChooseCamOp(const std::vector<int>& Ops);

// The contact values of the about box, read from the "Info" file of the program folder: a line
// "key = value"; a line without "=" takes its whole trimmed text as the key and keeps the
// previous value. Keys are compared as written ("Email", "Phone").
struct TContactInfo {
    std::string Email;
    std::string Phone;
};
TContactInfo ReadContactInfo(const std::string& FileName);
