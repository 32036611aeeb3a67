/*
 * Starts LAYER without the command line; a ComCnt of -1 means idle.
 */
#include "commands/DialogCmds.h"

#include "commands/ClipCmds.h"
#include "commands/Dispatcher.h"
#include "model/Global.h"

void LayerFromMenu() {
    if (TMainVars.ComCnt != -1) {
        FormKeyPress(KeyEscape);
    }
    ComLayer();
}
