// The settings block SETUP ... ENDSETUP: the one text form of the settings, in "Default.cfg" and
// in every drawing file; its writer, its reader, the limits applied after a read, and the last
// values of dialogs that the block carries.
#pragma once

#include <string>
#include <vector>

// The first line of "Default.cfg", written and never read.
constexpr const char* DefaultCfgVersionLine = "Ver=2.5 beta 12";
constexpr const char* DefaultCfgName = "Default.cfg";

// Where a block comes from. The settings that name programs or folders the program uses
// (GCodeEdit, BakFilesDir) and CheckUpdates are taken from the program's own "Default.cfg"
// only: a received drawing must not choose what the next export runs.
enum class TCfgSource { DefaultCfg, Drawing };

// ---- Choices and last values of dialogs, kept here for the dialogs to read and write, under
// their controls' names. Their defaults are the controls' initial states. The contour dialog's
// values are those of its own state (ContourCtl, cam/ContourDgState.h).

// The settings dialog: keep or delete the source object after rotate, mirror and offset, and
// its two check boxes that mirror Glob.WheelCheck and Glob.ZoomCenter.
struct TSetDialogCtl {
    bool RBtnRotLeave = false;
    bool RBtnRotDel = true;
    bool RBtnMirLeave = true;
    bool RBtnMirDel = false;
    bool RbtnOffLeave = false;
    bool RbtnOffDel = true;
    bool CheckBoxWheel = false;
    bool ChBoxZoomCenter = false;
};

// The pocket-fill dialog.
struct TFillDialogCtl {
    std::string EditAllError = "0,03";
    std::string EditThinError = "0,03";
    std::string EditUhelSraf = "90";
    std::string EditPresahSrafMm = "0.1";
    std::string EditPridSrafMm = "0.05";
    bool RBtnSousl = true;
    bool RBtnNesousl = false;
    std::string EditSmUhelSraf = "135";
    std::string EditSmPresahSraf = "0";
    std::string EditSmPridSraf = "0";
};

// The scale edits of the HPGL import and export dialogs.
struct THPScaleCtl {
    std::string EditXscale;
    std::string EditYscale;
};

extern TSetDialogCtl SetDialogCtl;
extern TFillDialogCtl FillDialogCtl;
extern THPScaleCtl HPInputCtl;  // initially "80"
extern THPScaleCtl HPOutputCtl; // initially "80.000"

// The dialog values back to their initial states: part of ResetGlobals.
void ResetSetDgCfg();

// ---- The block.

// Appends the block to Out (UTF-8): "SETUP", with Packed the line "  PACKED" and one line per
// layer, the key lines, "ENDSETUP".
void GlobalCfgToText(std::string& Out, bool Packed);
// Appends the block to the file, creating it when it does not exist; false when the file could
// not be written (it is then as it was).
bool GlobalCfgToFile(const std::string& FileName, bool Packed);

// Reads the first block of the lines over the current settings, then CheckGlobalCfgLimits and
// the operations panel. FileName names the source in the log line.
void LinesToGlobalCfg(const std::vector<std::string>& Lines, const std::string& FileName,
                      TCfgSource Source);
// The same from a file; a missing file is logged and changes nothing but the contour dialog's
// direction.
void FileToGlobalCfg(const std::string& FileName, TCfgSource Source);

// The format texts of coordinates and dimension numbers ("0.000"): the count of their decimals,
// and a typed count (a number, brought into 1..Max and rounded half to even) as the format;
// a text that is no number leaves Format as it was.
constexpr int DecNumMax = 6;
constexpr int DimDecNumMax = 4;
std::string FormatDecimals(const std::string& Format);
void ReadFormat(const std::string& Text, int Max, std::string& Format);

// Brings the limited settings into range.
void CheckGlobalCfgLimits();

// ---- "Default.cfg" in the program folder.
std::string DefaultCfgFileName();
// Start-up: reads it when it is there.
void LoadDefaultCfg();
// Replaces it with the version line and the packed block; false, after telling the user, when
// it was not written.
bool SaveDefaultCfg();
