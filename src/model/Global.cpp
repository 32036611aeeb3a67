#include "model/Global.h"

#include "cam/CamOpsPanelState.h"
#include "cam/ContourDgState.h"
#include "cam/FillDgState.h"
#include "cam/MeaRepDgState.h"
#include "cam/SurfaceDgState.h"
#include "commands/ArrayCmds.h"
#include "commands/CircleCentres.h"
#include "commands/ComTable.h"
#include "commands/DialFace.h"
#include "commands/Dispatcher.h"
#include "commands/FiltrDgState.h"
#include "commands/ShortContours.h"
#include "commands/UndoRing.h"
#include "formats/NewFileDgState.h"
#include "mainwin/FormState.h"
#include "mainwin/Texts.h"
#include "model/IntFont.h"
#include "model/TextDgFields.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "output/ErrorDgState.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"
#include "services/SetDgFileHist.h"
#include "services/UniLang.h"
#include "services/UniPlg.h"
#include "services/UniUpdate.h"
#include "tools/ToolData.h"

#include <filesystem>

TGlobRec Glob;
TMainVarsRec TMainVars;
TOpListRec TOpList;
TMainFormState MainForm;

namespace {

// The start values that come from the run or from other defaults, in the order the main form
// sets them: the file dialogs start in the working folder, the last colour is the background.
void SetStartDefaults() {
    std::error_code ec;
    const std::string workDir = std::filesystem::current_path(ec).string();
    Glob.IniDirOpenSave = workDir;
    Glob.IniDirExpImp = workDir;
    TMainVars.LastColor = Glob.BackColor;
}

} // namespace

void ResetGlobals() {
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    ListFree(TMainVars.ViewStart, TMainVars.ViewEnd);
    ListFree(TMainVars.AreaStart, TMainVars.AreaEnd);
    ClearUndoTab();
    Glob = TGlobRec{};
    TMainVars = TMainVarsRec{};
    TOpList = TOpListRec{};
    MainForm = TMainFormState{};
    SetStartDefaults();
    LogReset();
    ResetTextParams();
    FontFreeMem();
    SetTextFontList({});
    ResetTexts();
    ResetToolData(); // after the texts: the tool types take their names
    ResetComTable();
    ResetComProcs();
    ResetContourDg();
    ResetFiltrDg();
    ResetVelmora();
    ResetZeltra();
    ResetOxbrid();
    ResetChosenFileFolder();
    ResetArrayDialogs();
    ResetFillDg();
    ResetSurfaceDg();
    ResetErrorDg();
    ResetReportDg();
    ResetOpsPanel();
    ResetSetDgCfg();
    ResetFileHist();
    ResetNewFileDg();
    ResetLanguage();
    UnloadUserPlugin();
    ResetUpdateCheck();
}
