// FILTR: the clean-up filter on the selected polylines, through its dialog.
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/FiltrDgState.h"
#include "commands/PlineEditCmds.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"

namespace {

constexpr const char* FilterLog = "ComFilter";

} // namespace

void ComFiltr() {
    if (TMainVars.ComCnt == 0) {
        LogAdd(std::string("Sys:") + FilterLog + " Start");
        AskSelection();
        return;
    }
    if (!SelectionStep()) {
        return;
    }
    // ComCnt is already -1 while the modal form is open, so the command counts as ended whichever
    // button closes it.
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    ShowFiltrDialog();
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdNone;
    // Cancel and a refused length both leave the filter before its own unmarking, so the marks are
    // cleared here too.
    UnmarkSelectedRec(TMainVars.DataStart);
    ComEndLog(FilterLog);
}
