// The program's start-up and shut-down on the global records: the main form's creation, first
// showing, deferred start-up, resizing and closing. The Qt main form runs these steps from its
// own handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr const char* ProgramVersion = "2.5 beta 12";
// The layer scroll box never grows beyond this, however tall the window.
constexpr int ScrollBoxLayMaxHeight = 765;
// The deferred start-up runs this long after the first showing.
constexpr int StartupDelayMs = 50;
constexpr int MsPerMinute = 60000;
// The autosave timer's interval for the AutoSave setting: at most what the timer holds (some 24
// days), as a longer interval would wrap round to a few seconds or to none.
int AutoSaveIntervalMs();

// What the program finds about itself at start.
struct TStartEnv {
    std::string ProgramDir; // the executable's folder, no trailing separator
    std::string WorkDir;    // the current working folder
    int PxPerInch = 96;     // the screen's density
};

// Reads the GUI style's name from the first line of the "Style" file, when there is one.
void ReadStyleFile();
// The forms made after the main form, in their order; each runs its creation then.
void CreateRemainingForms();

void FormCreate(const TStartEnv& Env);
// Params: the command-line parameters after the program's name. Runs once.
// Loads every ".shp" file of Folder and, recursively, of its sub-folders (names beginning with
// "." are skipped) into the font table.
void LoadShpFontFolder(const std::string& Folder);
// The Text menu's font reload: the table emptied, the built-in font and the font folder again.
void ReloadFontsMnuClick();

void FormShow(const std::vector<std::string>& Params);
// The new-job wizard's "Otevřít nedávno uložený": the recent drawing of its chosen row opened as
// OPEN opens a file, so that a missing or damaged one leaves the drawing as it was. No row
// chosen opens nothing.
void LoadExisting();
void Timer2Timer();
void MaxWin();
void FormResize();
void Timer1Timer();

// The save-as that closing offers for an unsaved drawing; true when the drawing was saved.
using TSaveAs = std::function<bool()>;
// Whether the main form may close now: an unsaved drawing closes without saving only when the
// user says so, and after "save" only when the save succeeded; otherwise the program goes on.
bool FormCloseQuery(const TSaveAs& SaveAs);
// The save-as offered at exit until the file commands provide theirs: it saves nothing.
bool SaveAsAtExit();
// The shut-down once the close goes ahead: frees the drawing, writes the tool files and the log.
void FormClose();

// "LumenArch  (2.5 beta 12)".
std::string MainCaption();
// The command-line tests of the first showing.
bool IsDebugMode(const std::vector<std::string>& Params);
bool OpensDrawing(const std::vector<std::string>& Params);
bool ReadsFileHistory(const std::vector<std::string>& Params);
// The layer scroll box's height in a layer panel of that height.
int LayerScrollBoxHeight(int PanelHeight, int BoxTop);
