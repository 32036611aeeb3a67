// The Sinumerik export dialog's plain side: the controls it keeps for the whole run, the tool
// layers it lists, what it stores into the settings when it closes, and the setup sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colours of the grid's rows: one for each run of layers with the same tool key.
constexpr int SinumRowYellow = 0x00FFFF;
constexpr int SinumRowGreen = 0x008000;

// The item counts of the dialog's choices.
constexpr int SinumVerCount = 2;
constexpr int SinumTChangeCount = 2;
constexpr int SinumProgStopTypeCount = 2;
constexpr int SinumStopModeCount = 3;
constexpr int SinumZeroPointCount = 4;

struct TSinumericRow {
    int Layer = 0;
    int Color = SinumRowYellow;
};

// The controls of TSinumericDialog (initial values until first shown) and its row table.
struct TSinumericDgState {
    int ZeroPoint = 0; // RBtnG54 .. RBtnG57
    bool ChBoxLineCount = false;
    std::string EditInkrement = "10";
    bool ChBoxProgStop = false;
    int CboxProgStopType = 0;
    int CboxSinumVer = 0;
    int CboxSinumTChange = 0;
    int RGroupStopMode = 0;
    std::string EditArcErr = "0.01";
    bool ChBoxArcToLines = false;
    std::vector<TSinumericRow> Rows; // grid rows 1.., one per listed tool layer
    std::string ExportFile;          // the program being exported: the sheet's proposed name
};

extern TSinumericDgState SinumericDialog;

// The caption texts of the dialog and the setup sheet, replaceable by the language file.
extern std::string StrLumenLayer, StrToolName, StrNote1, StrNote2, StrReport, StrFile, StrDate,
    StrVer, StrTech, StrMatCrossHeight, StrClampCrossHeight, StrStartXYNote, StrSizeNote,
    StrMaterialNote;
// FormCreate: the captions' built-in texts (also how a reset language puts them back).
void SinumericDgCreate();

// A choice read from the settings: an item outside 0 .. Count - 1 is item 0.
int SinumItem(int Value, int Count);
// "T" + Tnum + "D" + Dnum of the layer's tool.
std::string SinumToolKey(int Layer);

// FormShow: the log line, the listed layers and their colours, the controls from the settings.
void SinumericDgShow();
// BitBtnOKClick.
void SinumericDgOk();
// FormClose, on OK and Cancel alike: the settings from the controls, and the log line.
void SinumericDgClose();
// The text of the close log line from the controls.
std::string SinumericDgCloseText();

// BtnSaveClick: asks for a file and writes the setup sheet of the listed layers.
void SaveSinumericReport();
// The setup sheet's lines for a file of that name (without folder).
std::vector<std::string> SinumericReportLines(const std::string& FileName);
