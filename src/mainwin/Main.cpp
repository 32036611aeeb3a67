/*
 * Runs the program's life cycle on the shared records MainForm, Glob and TMainVars; the Qt window
 * calls these steps and then copies the records to its widgets. FormCreate prepares logging, the
 * command line and the fonts, FormShow loads texts and settings and opens or starts a drawing, and
 * Timer2Timer finishes once the window is visible. FormResize recomputes panel heights and the
 * visible part of the drawing, also when MaxWin calls it. FormCloseQuery must agree before
 * FormClose frees the drawing. MainForm.Ready marks the span between the first showing and the
 * shut-down.
 */
#include "mainwin/Main.h"

#include "cam/CamOp.h"
#include "commands/ComTable.h"
#include "commands/Dispatcher.h"
#include "commands/FileCmds.h"
#include "commands/UndoRing.h"
#include "formats/HPOut.h"
#include "formats/NewFileDgState.h"
#include "mainwin/FormHost.h"
#include "mainwin/FormState.h"
#include "mainwin/LayerTable.h"
#include "mainwin/Panels.h"
#include "mainwin/Redraw.h"
#include "mainwin/SmallDlgs.h"
#include "mainwin/Texts.h"
#include "mainwin/Zoom.h"
#include "model/Global.h"
#include "model/IntFont.h"
#include "model/TextParams.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "services/FirstRunDgState.h"
#include "services/SetDgCfg.h"
#include "services/SetDgFileHist.h"
#include "services/SetDgState.h"
#include "services/UniLang.h"
#include "services/UniPlg.h"
#include "services/UniUpdate.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolTypeFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/utsname.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* FontFolderName = "FONT";
constexpr const char* DebugParam = "debug";
constexpr const char* DrawingExtension = ".mdf";
// Room the layer panel keeps below its scroll box, and the gap above the low/high button.
constexpr int ScrollBoxLayBottomGap = 29;
constexpr int SpBtnLoHiGap = 3;
// The debug panel's memo leaves this much of the panel to the fields above it.
constexpr int MemoDebugOpsReserve = 300;

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y", &local);
    return buf;
}

// Gives the system name and kernel release, such as "Linux 6.1.0", or an empty text when uname
// fails.
std::string OsVersionText() {
    utsname u{};
    if (uname(&u) != 0) {
        return {};
    }
    return std::string(u.sysname) + " " + u.release;
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 letters pass through untouched:
// ".MDF" becomes ".mdf".
std::string LowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return s;
}

// Runs at creation and again at the end of FormShow, as the settings loaded in between may change
// CursorType.
void SetCursorShape() {
    MainForm.CursorHidden = Glob.CursorType == 1;
}

void ClearCommandLine() {
    MainForm.ComLine2 = "?>";
    TMainVars.Command[0].clear();
    // -1 means that no command is running; any other value makes the Qt form send Escape after a
    // failed step.
    TMainVars.ComCnt = -1;
    TMainVars.LastCom.clear();
    TMainVars.Mouse.Move = mmCross;
    TMainVars.LastColor = Glob.BackColor;
    TMainVars.ArrList.fill({});
    TMainVars.IndexList = 1;
    MainForm.LabelParam.clear();
}

// A hidden icon bar takes no height, so the side panels then reach up to the top of the client
// area.
int SidePanelHeight() {
    const int icons = MainForm.IconsPanel.Visible ? EdgePanelSize(MainForm.IconsPanel) : 0;
    return MainForm.ClientHeight - icons - MainForm.ComPanelHeight;
}

// A resized view keeps its bottom-left corner and its scale; its window grows or shrinks to what
// the view now shows, so that the clipping of the repaint covers the whole view.
void FitWindowToView() {
    // The scale is a divisor here, so nothing is done until it is positive. With ZoomMin.x 10,
    // Okno.x 800 and a scale of 4, ZoomMax.x becomes 10 + 800 / 4 = 210.
    if (Glob.BoduNaMm > 0) {
        Glob.ZoomMax = {Glob.ZoomMin.x + Glob.Okno.x / Glob.BoduNaMm,
                        Glob.ZoomMin.y + Glob.Okno.y / Glob.BoduNaMm};
    }
}

// The table emptied, the built-in font first (so it takes slot 0), then the font folder.
void LoadAllFonts() {
    FontFreeMem();
    LoadInternalFont();
    LoadShpFontFolder((fs::path(Glob.ProgramDir) / FontFolderName).string());
}

} // namespace

std::string MainCaption() {
    return std::string("LumenArch ") + " (" + ProgramVersion + ")";
}

bool IsDebugMode(const std::vector<std::string>& Params) {
    return !Params.empty() && Params.front().find(DebugParam) != std::string::npos;
}

bool OpensDrawing(const std::vector<std::string>& Params) {
    return !Params.empty() &&
           LowerAscii(fs::path(Params.front()).extension().string()) == DrawingExtension;
}

bool ReadsFileHistory(const std::vector<std::string>& Params) {
    return Params.empty() || Params.front() == DebugParam;
}

// A panel of 600 with the box at 40 gives 600 - 40 - 29 = 531; one of 900 gives 831, cut to 765. A
// panel too low for the box gives 0, not a negative height.
int LayerScrollBoxHeight(int PanelHeight, int BoxTop) {
    return std::clamp(PanelHeight - BoxTop - ScrollBoxLayBottomGap, 0, ScrollBoxLayMaxHeight);
}

void ReadStyleFile() {
    std::ifstream in(fs::path(Glob.ProgramDir) / StyleFileName);
    std::string line;
    if (in && std::getline(in, line)) {
        // A file with Windows line ends leaves a carriage return after the name, and the style
        // would then not be found by its name.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Glob.GuiStyle = line;
    }
}

void CreateRemainingForms() {
    // The tool library dialog's creation reads the library.
    CreateToolMatLib();
}

// Multiplied as long long so that a large setting cannot overflow before the clamp: 5 gives
// 300000, and from 35792 on the result stays at the largest int. Zero or a negative setting gives
// 0, for which the Qt form keeps the timer stopped.
int AutoSaveIntervalMs() {
    const long long ms = static_cast<long long>(Glob.AutoSave) * MsPerMinute;
    return static_cast<int>(std::clamp<long long>(ms, 0, std::numeric_limits<int>::max()));
}

void FormCreate(const TStartEnv& Env) {
    LogSetSize(LogDefaultSize);
    LogAdd("-----[" + TodayText() + "]-----");
    MainForm.Ready = false;
    MainForm.NotCmd = false;
    // Clamped before the cast, as a byte would wrap: 300 would turn into 44.
    Glob.PxPerInch = static_cast<std::uint8_t>(std::clamp(Env.PxPerInch, 1, 255));
    // Must be set before LoadAllFonts, which looks for the font folder below it.
    Glob.ProgramDir = Env.ProgramDir;
    LogAdd("Sys:" + MainCaption() + " START");
    LogAdd("Sys:Os version=" + OsVersionText());
    KeepUnfinishedAutoSave();
    LoadComSet();

    LogAdd("Sys:Init Params");
    Glob.IniDirOpenSave = Env.WorkDir;
    Glob.IniDirExpImp = Env.WorkDir;
    Glob.GCodeEd.clear();
    SetCursorShape();
    MainForm.Timer1Interval = AutoSaveIntervalMs();
    MainForm.GridOnMnu = true;
    MainForm.SnapOnMnu = true;
    MainForm.OrthoOnMnu = false;
    // Every undo slot empty and the undo menu item disabled.
    ClearUndoTab();
    ClearCommandLine();
    FormResize();

    LoadAllFonts();
    // Slot 0 holds the built-in font only after LoadAllFonts, so the name cannot be taken earlier.
    TextStyle.JmFontu = FontSlot(0).Name;

    InitCamOps();
    // Follows the setting of JmFontu, so that DimTextStyle starts with the built-in font too.
    DimTextStyle = TextStyle;
    HPOutDgStartTable();
}

void LoadShpFontFolder(const std::string& Folder) {
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec and ends the loop without an exception.
    // Entries come in no fixed order, so the fonts may load in a different order on another
    // machine.
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            continue;
        }
        // Tested before the extension, so a folder whose own name ends in ".shp" is searched and
        // not loaded as a font.
        if (it->is_directory(ec)) {
            LoadShpFontFolder(it->path().string());
            continue;
        }
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == ".shp") {
            LogAdd("Sys:Load SHP font (" + name + ")");
            LoadFont(Folder, name);
        }
    }
}

void ReloadFontsMnuClick() {
    LoadAllFonts();
    ComRedraw();
}

void FormShow(const std::vector<std::string>& Params) {
    // Ready is set near the end of this function, so a later call changes nothing.
    if (MainForm.Ready) {
        return;
    }
    InitLanguage();
    LoadLanguageFile();
    ComZoomLimits();
    LoadToolTypes();
    InitView();
    LoadDefaultCfg();
    ApplyFont(Glob.ProgramFont, Glob.ProgramFontSize);
    MainForm.Caption = MainCaption();
    MainForm.Debug = IsDebugMode(Params);
    MainForm.PanelDebugVisible = MainForm.Debug;
    MainForm.LabMosPosPXVisible = MainForm.Debug;
    // A drawing given on the command line skips the recent-file list, the first-run wizard and the
    // new-file dialog.
    if (OpensDrawing(Params)) {
        OpenDrawingFile(Params.front());
    } else {
        if (ReadsFileHistory(Params)) {
            LoadFileHist();
        }
        // The marker goes first, so that a wizard broken off is not offered again.
        if (TakeFirstRunMarker() && ServiceForms().FirstRun) {
            ServiceForms().FirstRun();
        }
        if (Glob.ShowNewFileDg) {
            ShowNewFileDialog();
        }
        // A reopened drawing keeps the job type it was saved with.
        if (NewFileDialog.JobType != NewFileJobOpenExisting) {
            Glob.JobType = NewFileDialog.JobType;
        }
        ComZoomLimits();
    }
    MainForm.AppTitle = Glob.JmSouboru;
    AktualizaceListy();
    ApplyPanelModes();
    // The rows show the layers the settings file has just set; until now they were empty.
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RefreshPanel(PanelHooks().CamOpsToPanel);
    // Whatever the start-up did to the drawing does not count as a change, so closing right away
    // asks no question.
    TMainVars.FileSaved = true;
    SetCursorShape();
    // From here on the window's resize events reach FormResize; earlier ones only measure the
    // client area.
    MainForm.Ready = true;
    LoadUserPlugin();
    // The Qt form reads this flag after FormShow returns and then starts its single-shot timer for
    // Timer2Timer.
    MainForm.Timer2Enabled = true;
}

void LoadExisting() {
    const std::string chosen = NewFileHistPath(NewFileDialog.FileRow);
    if (chosen.empty()) {
        LogAdd("Err:No recent file chosen, nothing opened");
        return;
    }
    fs::path file(chosen);
    // "part7" is opened as "part7.mdf", while a name that already has an extension is kept.
    if (!file.has_extension()) {
        file += DrawingExtension;
    }
    OpenDrawingFile(file.string());
}

void Timer2Timer() {
    MainForm.Timer2Enabled = false;
    MaxWin();
    if (TFormHost* host = FormHost()) {
        host->ApplyStyle(Glob.GuiStyle);
    }
    TMainVars.StyleType = !IsDarkStyle(Glob.GuiStyle);
    ComZoomLimits();
    InitOsnapIco();
    RunUpdateCheck(ShowNewsIfAny);
}

// Maximise waits a short while for the new size and measures the client area again, so FormResize
// has to follow it to lay out the panels for that size. Without a form host the sizes are only
// recomputed.
void MaxWin() {
    RecalcOkno();
    if (TFormHost* host = FormHost()) {
        host->Maximise();
    }
    FormResize();
    RecalcOkno();
    ComRedraw();
    RecalcOkno();
}

void FormResize() {
    ShowActiveLayer();
    MainForm.PanelSnap.Caption = SnapStepText(Glob.SnapDist.x);
    const int sideHeight = SidePanelHeight();
    MainForm.ScrollBoxLayHeight = LayerScrollBoxHeight(sideHeight, MainForm.ScrollBoxLayTop);
    // Uses the box height set just above, so the button keeps its gap below the box.
    MainForm.SpBtnLoHiTop = MainForm.ScrollBoxLayTop + MainForm.ScrollBoxLayHeight + SpBtnLoHiGap;
    MainForm.ListBoxOpsHeight = std::max(sideHeight - MainForm.ListBoxOpsTop, 0);
    if (MainForm.Debug) {
        MainForm.MemoDebugOpsHeight = std::max(MainForm.PanelDebugHeight - MemoDebugOpsReserve, 0);
    }
    const Osy before = Glob.Okno;
    RecalcOkno();
    // An unchanged view size leaves the zoom window exactly as it was.
    if (Glob.Okno != before) {
        FitWindowToView();
    }
    ComRedraw();
    // Set only around PaintForm, which repaints the view before it returns; a merely queued
    // repaint would run after the flag is cleared.
    MainForm.NotCmd = true;
    if (TFormHost* host = FormHost()) {
        host->PaintForm();
    }
    MainForm.NotCmd = false;
    ComRedraw();
}

void Timer1Timer() {
    AutoSaveDrawing();
}

bool FormCloseQuery(const TSaveAs& SaveAs) {
    if (TMainVars.FileSaved) {
        return true;
    }
    // The end dialog's three answers: save, quit, back to the program.
    switch (EndQuestion()) {
    case mrYes:
        return SaveAs();
    case mrNo:
        return true;
    default:
        // Every answer other than yes or no keeps the program open.
        return false;
    }
}

// The window's close handler passes this to FormCloseQuery, so its result decides whether the
// close goes on.
bool SaveAsAtExit() {
    return ComSaveAs();
}

void FormClose() {
    // Only now that the close goes ahead: a user who returned to the program keeps USER.
    UnloadUserPlugin();
    MainForm.Timer1Enabled = false;
    // Cleared before the drawing is freed, so that a late resize event no longer runs FormResize.
    MainForm.Ready = false;
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    ClearUndoTab();
    ToolLibToFile(ToolLibFileName());
    ToolTypeToFile(ToolTypeFileName());
    EndAutoSaveRun();
    LogAdd("Lumenarch END");
    // Comes last, so that the saved log includes the END line and whatever the steps above logged.
    LogSaveToFile();
}
