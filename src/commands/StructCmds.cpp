// DELETE: the one way a command frees linked entities is CamOpsEraseEntities, which keeps the
// operation list true.
#include "cam/CamOp.h"
#include "commands/Dispatcher.h"
#include "commands/DrawCmds.h"
#include "commands/EditCmds.h"
#include "model/Global.h"
#include "model/UniLog.h"

namespace {

constexpr const char* DeleteLog = "ComDelete";

void DeleteSelected() {
    TMainVars.ComCnt = -1;
    TMainVars.FileSaved = false;
    const std::vector<Adresa> doomed = SelectedEntities();
    LogAdd("Sys:Deleted:" + std::to_string(doomed.size()) + " objects");
    CamOpsEraseEntities(doomed);
    TMainVars.Mouse.NextMove = mmCross;
    TMainVars.Mouse.NextDown = mdNone;
    RefreshPanel(PanelHooks().CamOpsToPanel);
    ComEndLog(DeleteLog);
}

} // namespace

void ComDelete() {
    switch (TMainVars.ComCnt) {
    case 0:
        LogAdd(std::string("Sys:") + DeleteLog + " Start");
        AskSelection();
        break;
    default:
        if (SelectionStep()) {
            DeleteSelected();
        }
        break;
    }
}
