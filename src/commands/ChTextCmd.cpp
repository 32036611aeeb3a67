// CHANGETEXTS: the selected texts handed to the text replacement dialog.
#include "commands/ChTextDgState.h"
#include "commands/TextCmds.h"
#include "model/Global.h"
#include "model/UniLog.h"

namespace {

constexpr const char* ChangeTextsLog = "ComChangeTexts";

} // namespace

void ComChangeTexts() {
    if (!TextSelectionSteps(ChangeTextsLog)) {
        return;
    }
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdNone;
    ShowChangeTextDialog();
    LogAdd(std::string("Sys:") + ChangeTextsLog + " End");
}
