/*
 * Keeps the new-job wizard's choices and carries out its steps without touching a widget: handlers
 * read and write one shared NewFileDialog, which the form then displays. NewFileShow must run
 * first, since it returns to the first page and turns Ready on, and the job, stock and origin
 * handlers log only after that. NewFileOk drives the rest: it opens a recent drawing at once, or
 * moves on a page at a time until the stock page. There the stock size is checked, the outline
 * drawn and the choices copied into Glob.
 */
#include "formats/NewFileDgState.h"

#include "mainwin/FormState.h"
#include "mainwin/Main.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "model/UniPline.h"
#include "platform/Ui.h"
#include "services/SetDgFileHist.h"

#include <cmath>

// Outlives a single showing: the size edits, the chosen material row and the full-path switch are
// still there next time, until ResetNewFileDg.
TNewFileDgState NewFileDialog;

// Indexed by job type, so the order must follow the job type numbers. The last entry has no
// picture because NewFileJobTypeClick leaves the previous one in place for it.
const std::array<TNewFileChoice, NewFileJobTypeCount> NewFileJobTypes = {{
    {"2,5D frézování / gravírování", "JobType0.bmp", "Usr:select job: 2.5D"},
    {"2,5D + 4 osá indexace", "JobType1.bmp", "Usr:select job: 2.5D + 4 axis index"},
    {"2,5D + 4 osé kontinuální", "JobType2.bmp", "Usr:select job: 2.5D + 4 axis continuous"},
    {"2,5D frézování / soustružení", "JobType3.bmp", "Usr:select job: 2.5D milling/turning"},
    {"Otevřít nedávno uložený", "", "Usr:select job:open existing"},
}};

namespace {

constexpr const char* PictureNoStock = "ImgNoStock.bmp";
constexpr const char* PictureOriginGrid = "ImgStockOriginGrid.bmp";
// "Špatně zadaný rozměr polotovaru".
constexpr int MsgWrongStockSize = 87;
// No machine holds a stock larger than 100 m: a size beyond it is a slip of the keyboard (1e9),
// refused as a wrong number before it draws a 1000 km outline.
constexpr Extended MaxStockSize = 100000;

} // namespace

// Indexed by the NewFileStock constants. The last shape's empty texts are never used:
// ApplyStockShape skips its picture and NewFileStockShapeClick its log line.
const std::array<TNewFileChoice, NewFileStockShapeCount> NewFileStockShapes = {{
    {"Žádný", PictureNoStock, "Usr:Selet stock:none"},
    {"Čtvercový (deska)", "ImgStockBox.bmp", "Usr:Selet stock:box"},
    {"Kruhový (válec)", "ImgStockCylinder.bmp", "Usr:Selet stock:cylinder"},
    {"Vlastní (Soubor)", "", ""},
}};

// The order is what OriginColumn and OriginRow compute from: code = 3 * row + column + 1, so
// right-mid (column 2, row 1) is code 6.
const std::array<TNewFileOrigin, NewFileOriginCount> NewFileOrigins = {{
    {"RbtnLeftDown", "Usr:Select origin to:left-down"},
    {"RbtnMidDown", "Usr:Select origin to:mid-down"},
    {"RbtnRightDown", "Usr:Select origin to:right-down"},
    {"RbtnLeftMid", "Usr:Select origin to:left-mid"},
    {"RbtnCenter", "Usr:Select origin to:center"},
    {"RbtnRightMid", "Usr:Select origin to:right-mid"},
    {"RbtnLeftTop", "Usr:Select origin to:left-top"},
    {"RbtnMidTop", "Usr:Select origin to:mid-top"},
    {"RbtnRightTop", "Usr:Select origin to:right-top"},
}};

namespace {

// Shape indexes the table unchecked, so callers pass a valid one. It logs nothing, which lets
// NewFileShow use it for the defaults.
void ApplyStockShape(int Shape) {
    TNewFileDgState& s = NewFileDialog;
    s.StockShape = Shape;
    s.SizeBoxShown = Shape != NewFileStockNone;
    s.EditZShown = Shape == NewFileStockBox;
    s.OriginShown = Shape != NewFileStockNone;
    s.OriginPicture = s.OriginShown ? PictureOriginGrid : PictureNoStock;
    if (Shape == NewFileStockBox) {
        s.LabX = "X", s.LabY = "Y", s.LabZ = "Z";
    } else if (Shape == NewFileStockCylinder) {
        // A cylinder reuses the first two edits, X for the diameter and Y for the height.
        s.LabX = "D", s.LabY = "V", s.LabZ.clear();
    }
    // The own shape keeps the labels and the picture of the shape before it.
    if (Shape != NewFileStockOwn) {
        s.StockPicture = NewFileStockShapes[static_cast<std::size_t>(Shape)].Picture;
    }
}

// Skips a type that is already chosen, so picking one drawing after another logs the job line
// once.
void SelectJobType(int JobType) {
    if (NewFileDialog.JobType != JobType) {
        NewFileJobTypeClick(JobType);
    }
}

// MatRows and MatIds are filled side by side; a row number is valid for both.
void ListMaterials() {
    TNewFileDgState& s = NewFileDialog;
    s.MatRows.clear();
    s.MatIds.clear();
    for (const TMaterial& m : Glob.Material) {
        s.MatRows.push_back(MainForm.Debug ? m.Jmeno + " MID:" + std::to_string(m.MID) : m.Jmeno);
        s.MatIds.push_back(m.MID);
    }
    // A material chosen before stays chosen while the library still has its row.
    const int count = static_cast<int>(s.MatRows.size());
    // Going through the click handler also rebuilds the tool list. With an empty library row 0 is
    // out of range, and the handler turns it into -1.
    NewFileMatClick(s.MatRow >= 0 && s.MatRow < count ? s.MatRow : 0);
}

// A size edit's number; false after the log line and message 87 with Field's letter when it does
// not evaluate, lies beyond MaxStockSize or, when Positive, is not greater than 0.
bool StockSize(const std::string& Text, const char* Field, bool Positive, Extended& Value) {
    // The limit is tested only once the text has evaluated, and a NaN fails the comparison, so it
    // is refused like a bad text.
    const bool read =
        EvalExpr(TrimBlanksAndControls(Text), Value, false) && std::fabs(Value) <= MaxStockSize;
    if (read && (!Positive || Value > 0)) {
        return true;
    }
    LogAdd(std::string("Err:Wrong number: stock size ") + Field + " (" + Text + ")");
    TheUi().MessageDlg(Msg[MsgWrongStockSize] + " " + Field, DlgType::Error, DlgButtons::Ok);
    return false;
}

// The column (0 left, 1 middle, 2 right) and row (0 down, 1 middle, 2 top) of the stock point
// that the origin code puts at the drawing's (0, 0).
int OriginColumn() {
    return (NewFileDialog.Origin - 1) % 3;
}
int OriginRow() {
    return (NewFileDialog.Origin - 1) / 3;
}

bool AcceptBox() {
    TNewFileDgState& s = NewFileDialog;
    Extended x = 0, y = 0, z = 0;
    // Stops at the first bad field, so one message appears at a time and nothing is drawn or
    // stored until all three are read. Z may be zero or negative.
    if (!StockSize(s.EditStockX, "X", true, x) || !StockSize(s.EditStockY, "Y", true, y) ||
        !StockSize(s.EditStockZ, "Z", false, z)) {
        return false;
    }
    // Shifts the rectangle so that the origin point falls on (0, 0). For 100 x 50 with code 6 the
    // corner is (-2 * 100 / 2, -1 * 50 / 2) = (-100, -25), and the right edge's middle lands on
    // zero.
    const Osy lowLeft{-OriginColumn() * x / 2, -OriginRow() * y / 2};
    LogAdd("Sys:Stock size X:" + FloatToGeneralText(x) + " Y:" + FloatToGeneralText(y) +
           " Z:" + FloatToGeneralText(z) + ")");
    TEnPline::RectangleAdd(lowLeft, {lowLeft.x + x, lowLeft.y + y}, LayerMat, TMainVars.DataStart,
                           TMainVars.DataEnd);
    s.Sizes = {x, y, z};
    return true;
}

bool AcceptCylinder() {
    TNewFileDgState& s = NewFileDialog;
    Extended d = 0, v = 0;
    // The height is the second edit: its message names that field (the third one is hidden).
    if (!StockSize(s.EditStockX, "X", true, d) || !StockSize(s.EditStockY, "Y", false, v)) {
        return false;
    }
    const Extended r = d / 2;
    // The origin codes refer to the square around the circle. With diameter 100, code 1 puts the
    // centre at (50, 50), code 5 at (0, 0) and code 9 at (-50, -50).
    const Osy centre{(1 - OriginColumn()) * r, (1 - OriginRow()) * r};
    LogAdd("Sys:Stock size Dia:" + FloatToGeneralText(d) + " Height:" + FloatToGeneralText(v));
    TEnPline::CircleAdd(centre, r, LayerMat, TMainVars.DataStart, TMainVars.DataEnd);
    // Here x is the diameter and y the height, so the sizes can be read only together with the
    // stock shape.
    s.Sizes.x = d;
    s.Sizes.y = v;
    return true;
}

} // namespace

// On the stock page OK can still leave the wizard open, when a size is refused.
bool NewFileOkIsFinal() {
    const TNewFileDgState& s = NewFileDialog;
    return s.Page == NewFilePageStock ||
           (s.Page == NewFilePageJob && s.JobType == NewFileJobOpenExisting);
}

bool NewFilePagesReachable() {
    return NewFileDialog.JobType != NewFileJobOpenExisting;
}

bool NewFileBackEnabled() {
    return NewFileDialog.Page != NewFilePageJob;
}

std::string NewFileHistPath(int Row) {
    const int at = FileHistIndexOfRow(Row);
    return at < 0 ? std::string() : FileHistList[static_cast<std::size_t>(at)];
}

void NewFileShow() {
    TNewFileDgState& s = NewFileDialog;
    LogAdd("Sys:NewFileDg Open");
    s.Ready = false;
    s.Page = NewFilePageJob;
    // Set directly rather than through NewFileJobTypeClick, so the default is not logged as a
    // user's choice.
    s.JobType = 0;
    s.JobPicture = NewFileJobTypes[0].Picture;
    ApplyStockShape(NewFileStockNone);
    s.Origin = 1;
    // The list shows the history as it is now: drawings saved or deleted since are seen.
    s.FileRows = FileHistToEdit(s.FullPath);
    // Row numbers of the previous list may now mean other drawings, so no row stays selected.
    s.FileRow = -1;
    s.JobOpenEnabled = !s.FileRows.empty();
    s.Ready = true;
}

void NewFileJobTypeClick(int JobType) {
    TNewFileDgState& s = NewFileDialog;
    if (JobType < 0 || JobType >= NewFileJobTypeCount) {
        return;
    }
    // Stored even while Ready is off; only the picture and the log line wait for it.
    s.JobType = JobType;
    if (!s.Ready) {
        return;
    }
    const TNewFileChoice& c = NewFileJobTypes[static_cast<std::size_t>(JobType)];
    if (JobType != NewFileJobOpenExisting) {
        s.JobPicture = c.Picture;
    }
    LogAdd(c.LogLine);
}

// Choosing a drawing also switches the job type, so the next OK opens a drawing instead of going
// on to the materials.
void NewFileHistClick(int Row) {
    const std::string path = NewFileHistPath(Row);
    if (path.empty()) {
        return;
    }
    NewFileDialog.FileRow = Row;
    LogAdd("Usr:Select file:" + path);
    SelectJobType(NewFileJobOpenExisting);
}

// From the first page NewFileOk finds the job type just set and loads at once, so the result is
// true.
bool NewFileHistDblClick(int Row) {
    const std::string path = NewFileHistPath(Row);
    if (path.empty()) {
        return false;
    }
    NewFileDialog.FileRow = Row;
    LogAdd("Usr:Select and Open file:" + path);
    SelectJobType(NewFileJobOpenExisting);
    return NewFileOk();
}

void NewFileFullPathClick(bool FullPath) {
    NewFileDialog.FullPath = FullPath;
    NewFileDialog.FileRows = FileHistToEdit(FullPath);
}

// The materials are listed afresh on every visit, also when coming back from the stock page.
void NewFilePageShow(int Page) {
    NewFileDialog.Page = Page;
    if (Page == NewFilePageMat) {
        ListMaterials();
    }
}

// A row out of range leaves Tools empty, while a valid material without tools gets the
// NewFileNoTools line.
void NewFileMatClick(int Row) {
    TNewFileDgState& s = NewFileDialog;
    s.Tools.clear();
    if (Row < 0 || Row >= static_cast<int>(s.MatIds.size())) {
        s.MatRow = -1;
        return;
    }
    s.MatRow = Row;
    const int mid = s.MatIds[static_cast<std::size_t>(Row)];
    for (const TToolLib& entry : Glob.ToolLib) {
        for (const TMaterial& m : entry.Material) {
            if (m.MID != mid) {
                continue;
            }
            // Tools is still empty only at the first match, so the material is logged once, and
            // not at all when no tool has it.
            if (s.Tools.empty()) {
                LogAdd("Usr:select material:" + m.Jmeno + "(MID:" + std::to_string(mid) + ")");
            }
            const TTool& t = entry.Tool;
            s.Tools.push_back(MainForm.Debug ? t.JmNastroje + " TID:" + std::to_string(t.TID)
                                             : t.JmNastroje);
            // A tool is listed once, whatever number of records it holds for the material.
            break;
        }
    }
    if (s.Tools.empty()) {
        s.Tools.push_back(NewFileNoTools);
    }
}

void NewFileStockShapeClick(int Shape) {
    if (Shape < 0 || Shape >= NewFileStockShapeCount) {
        return;
    }
    ApplyStockShape(Shape);
    const char* line = NewFileStockShapes[static_cast<std::size_t>(Shape)].LogLine;
    if (NewFileDialog.Ready && *line != '\0') {
        LogAdd(line);
    }
}

// Codes start at 1 and the table at 0, hence Code - 1. The range check keeps Origin within 1 to 9,
// which the outline placement relies on.
void NewFileOriginClick(int Code) {
    if (Code < 1 || Code > NewFileOriginCount) {
        return;
    }
    NewFileDialog.Origin = Code;
    if (NewFileDialog.Ready) {
        LogAdd(NewFileOrigins[static_cast<std::size_t>(Code - 1)].LogLine);
    }
}

void NewFileBack() {
    LogAdd("Usr:Back");
    if (NewFileDialog.Page > NewFilePageJob) {
        NewFilePageShow(NewFileDialog.Page - 1);
    }
}

bool NewFileOk() {
    TNewFileDgState& s = NewFileDialog;
    LogAdd(s.Page == NewFilePageStock ? "Usr:ok" : "Usr:Next");
    if (s.Page != NewFilePageStock) {
        if (s.JobType == NewFileJobOpenExisting) {
            LoadExisting();
            return true;
        }
        // Cannot pass the last page, because the stock page never enters this branch.
        NewFilePageShow(s.Page + 1);
        return false;
    }
    // Stored before the sizes are checked: after a refused size Glob already has these choices,
    // but not yet the new stock size.
    Glob.StockShape = s.StockShape;
    Glob.JobType = s.JobType;
    Glob.StockOrigin = s.Origin;
    // With an empty material library there is nothing to choose: the job keeps its material.
    if (s.MatRow >= 0 && s.MatRow < static_cast<int>(s.MatIds.size())) {
        // MatIds is filled when the material page is shown, so going straight to the stock page by
        // its tab in a fresh state also leaves Glob.MID alone.
        Glob.MID = s.MatIds[static_cast<std::size_t>(s.MatRow)];
    }
    // Only the accept function of the chosen shape runs, and it draws only after its sizes pass,
    // so a retry adds no second outline. The other two shapes go straight on with the sizes last
    // accepted.
    if ((s.StockShape == NewFileStockBox && !AcceptBox()) ||
        (s.StockShape == NewFileStockCylinder && !AcceptCylinder())) {
        return false;
    }
    Glob.StockSize = s.Sizes;
    if (s.StockShape != NewFileStockNone) {
        // Sizes 100, 50 and 10 give "100x50x10".
        Glob.SpolParObr.RozmerPolot = FloatToGeneralText(s.Sizes.x) + "x" +
                                      FloatToGeneralText(s.Sizes.y) + "x" +
                                      FloatToGeneralText(s.Sizes.z);
    }
    return true;
}

void NewFileClose() {
    LogAdd("Sys:NewFileDg Close");
}

void ResetNewFileDg() {
    NewFileDialog = TNewFileDgState{};
}

// The function-local static is built on first use, so the form can be installed at any point of
// the start-up. The reference lets the installer assign to it.
std::function<int()>& NewFileDialogForm() {
    static std::function<int()> form;
    return form;
}

void ShowNewFileDialog() {
    // Calling an empty std::function throws, hence the test. The form's result is dropped, as
    // NewFileOk has already stored the outcome.
    if (NewFileDialogForm()) {
        NewFileDialogForm()();
    }
}
