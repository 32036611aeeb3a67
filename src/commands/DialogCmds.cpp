#include "commands/DialogCmds.h"

#include "commands/Dispatcher.h"
#include "mainwin/Panels.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniLog.h"
#include "platform/Forms.h"
#include "platform/Ui.h"

void ComLayer() {
    LogAdd("Sys:ComLayer Start");
    TMainVars.ComCnt = -1;
    if (ShowForm(ViewDialogName) == mrOk) {
        FindDirAll(TMainVars.DataStart);
    }
    AktualizaceListy();
    RefreshPanel(PanelHooks().UpdateLayPanel);
    LogAdd("Sys:ComLayer End");
}

void LayerFromMenu() {
    if (TMainVars.ComCnt != -1) {
        FormKeyPress(KeyEscape);
    }
    ComLayer();
}
