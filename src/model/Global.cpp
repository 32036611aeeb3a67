#include "model/Global.h"

#include "commands/ComTable.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/TextParams.h"
#include "model/UniLog.h"

TGlobRec Glob;
TMainVarsRec TMainVars;
TOpListRec TOpList;
TMainFormState MainForm;

void ResetGlobals() {
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
    ListFree(TMainVars.AreaStart, TMainVars.AreaEnd);
    Glob = TGlobRec{};
    TMainVars = TMainVarsRec{};
    TOpList = TOpListRec{};
    MainForm = TMainFormState{};
    LogReset();
    ResetTextParams();
    ResetTexts();
    ResetComTable();
}
