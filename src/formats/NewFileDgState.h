// The new-job wizard's plain side: its three pages (job type or a recent drawing, material,
// stock), the choices it keeps for the whole run, and what finishing it stores in Glob and draws
// on layer 65.
#pragma once

#include "model/Types.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

constexpr int NewFilePageJob = 0;
constexpr int NewFilePageMat = 1;
constexpr int NewFilePageStock = 2;
constexpr int NewFileJobTypeCount = 5;
// The job type that opens a recent drawing instead of starting a new one.
constexpr int NewFileJobOpenExisting = 4;
constexpr int NewFileStockNone = 0;
constexpr int NewFileStockBox = 1;
constexpr int NewFileStockCylinder = 2;
constexpr int NewFileStockOwn = 3;
constexpr int NewFileStockShapeCount = 4;
constexpr int NewFileOriginCount = 9;
// The only line of the tool list of a material that no library tool has.
constexpr const char* NewFileNoTools = "( Žádné nástroje )";

struct TNewFileChoice {
    const char* Caption;
    const char* Picture; // in the program's Img folder; empty: none
    const char* LogLine; // empty: none
};
extern const std::array<TNewFileChoice, NewFileJobTypeCount> NewFileJobTypes;
extern const std::array<TNewFileChoice, NewFileStockShapeCount> NewFileStockShapes;
// The origin buttons by origin code - 1, from left-down to right-top.
struct TNewFileOrigin {
    const char* Button;
    const char* LogLine;
};
extern const std::array<TNewFileOrigin, NewFileOriginCount> NewFileOrigins;

// The wizard's controls as its handlers leave them; the form shows them and reads the edits back.
struct TNewFileDgState {
    int Page = NewFilePageJob;
    int JobType = 0;
    bool JobOpenEnabled = false;       // "Otevřít nedávno uložený": only with a recent file
    std::string JobPicture;            // ImgJobType
    bool FullPath = false;             // ChBoxFullpath
    std::vector<std::string> FileRows; // LBoxFileHist, newest first
    int FileRow = -1;
    std::vector<std::string> MatRows; // LBoxMat
    std::vector<int> MatIds;          // the MID of each row
    int MatRow = -1;
    std::vector<std::string> Tools; // MemoTools
    int StockShape = NewFileStockNone;
    bool SizeBoxShown = false; // GrBoxStockSizeBox, else GrBoxStockSizeNone
    bool EditZShown = true;
    std::string LabX = "X", LabY = "Y", LabZ = "Z";
    std::string StockPicture;  // ImgStockShape and ImgStockSizeNone
    bool OriginShown = false;  // the nine origin buttons
    std::string OriginPicture; // ImgStockOrig
    int Origin = 1;            // the origin code, 1 to 9
    std::string EditStockX = "100", EditStockY = "50", EditStockZ = "10";
    Osy3D Sizes; // the stock sizes last accepted
    // Off while the wizard sets itself up: the choice handlers then neither log nor change
    // pictures.
    bool Ready = false;
};
extern TNewFileDgState NewFileDialog;

// What the OK button shows: "Další " with the arrow on its right, or "  Ok" with the tick.
bool NewFileOkIsFinal();
// Whether pages 1 and 2 can be reached (not while a recent drawing is to be opened).
bool NewFilePagesReachable();
bool NewFileBackEnabled();

// FormShow: page 0 with the defaults; the recent files listed again.
void NewFileShow();
void NewFileJobTypeClick(int JobType);
void NewFileHistClick(int Row);
// Selects the drawing and runs OK; true when the wizard closes.
bool NewFileHistDblClick(int Row);
void NewFileFullPathClick(bool FullPath);
// A page shown, by a button or its tab: the material page lists the library.
void NewFilePageShow(int Page);
void NewFileMatClick(int Row);
void NewFileStockShapeClick(int Shape);
void NewFileOriginClick(int Code);
void NewFileBack();
// True when the wizard closes: after a recent drawing was opened, or the stock was accepted.
bool NewFileOk();
void NewFileClose();
void ResetNewFileDg();

// The path of a recent-file row (newest first); empty for no row.
std::string NewFileHistPath(int Row);

// The modal wizard, installed by its Qt form; unset, none is shown.
std::function<int()>& NewFileDialogForm();
// Shows the wizard when there is one to show.
void ShowNewFileDialog();
