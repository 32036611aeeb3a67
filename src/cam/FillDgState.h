// What the fill (pocket) operation dialog holds between its showings: the values of its
// controls, its unit variables (the two tool layers and tools), its checks on OK, the reading of
// a pocket run's parameters from it or from a stored operation, and the hook that shows it.
#pragma once

#include "cam/ContourDgState.h"
#include "model/Types.h"
#include "tools/ToolRec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TCamOp;

// The controls of TFillDialog that carry values, by their control names.
struct TFillDgCtl {
    bool RBtnMeandr = true;
    bool RBtnOffset = false;
    bool RbtnSpiral = false;
    bool RBtnSingleTool = true;
    bool RBtnSingleToolErr = false;
    bool RBtnDoubleTool = false;
    std::string EditThinError = "0,03";
    std::string EditAllError = "0,03";
    bool ChBoxCrossing = true;
    std::string EditPresahSrafMm = "0.1";
    std::string EditPridSrafMm = "0.05";
    std::string EditUhelSraf = "90";
    std::string EditSmPresahSraf = "0";
    std::string EditSmPridSraf = "0";
    std::string EditSmUhelSraf = "135";
    bool RBtnSousl = true; // else RBtnNesousl
    bool ChBox3DCorner = false;
    std::string Edit3DAngle = "170";
    std::string EditDepth = "1";
    std::string EditFeed = "1";
    std::string EditOpPockName;
    // The plunge controls as they stand, whichever plunge they hold.
    TPlungeDgCtl Plunge;
};

// The unit variables of the dialog.
struct TFillDgVars {
    int FillLa1 = 1;
    int FillLa2 = 2;
    int FillTID1 = -1;
    int FillTID2 = -1;
    int FillOrigLa1 = 1;
    int FillOrigLa2 = 2;
};

extern TFillDgCtl FillCtl;
extern TFillDgVars FillVars;

// Back to the state of a freshly created dialog (part of the start-up reset).
void ResetFillDg();

// The dialog's texts that the language file may replace.
struct TFillDgTexts {
    TToolBoxTexts Tool;
    std::string StrNoUsed = "NEPOUŽIT"; // the smaller tool's name with one tool
};

extern TFillDgTexts FillTexts;
extern const std::string StrFillPrefix; // prefix of new fill operation names

// The name of a new fill operation: the prefix and one more than the pockets in the list.
std::string NewFillName();

// The dialog's validation on OK: every check runs, each failure logs its line and shows its
// message; true when none failed.
bool CheckFillDgParam(const TFillDgCtl& c);

// Everything one pocket run needs, filled from the dialog (new operation, edit) or from the
// stored operation (regeneration), so that no run reads stale controls. Angles in radians,
// lengths in millimetres; the overlaps as entered (the steps are derived at every run).
struct TPocketParams {
    std::string Name;
    int La1 = 1;
    int La2 = 2;
    std::uint8_t FillType = 0; // 0 meander, 1 offsets
    std::uint8_t Strategy = 0; // 0 one tool, 1 with thin places, 2 main and rest tool
    bool Sousledne = true;
    Extended Depth = 1;
    Extended AllError = 0;
    Extended ThinError = 0;
    Extended MFillUhel = 0;
    Extended MFillPresah = 0;
    Extended MfillPridavek = 0;
    Extended RFillUhel = 0;
    Extended RFillPresah = 0;
    Extended RFillPridavek = 0;
    bool Crossing = false;
    bool Corner3D = false;
    Extended Corner3DUhel = 0;
};

// The record a stored pocket operation regenerates from.
TPocketParams PocketParamsFromOp(const TCamOp& op);

// Reads the run's parameters from the controls as the generator does after the dialog: every
// unreadable field logs its line and adds its message to Errors, and reading goes on.
void PocketParamsFromDg(const TFillDgCtl& c, const TFillDgVars& v, TPocketParams& p,
                        std::vector<std::string>& Errors);

// An angle in radians brought into [0, pi], as the fills take the stroke direction.
Extended FillAngle(Extended radians);

// Loads a pocket operation into the dialog's controls and variables.
void FillOpToDg(const TCamOp& op);

// The modal showing of the dialog, installed by the Qt form; returns the modal result. Without
// one the dialog counts as cancelled.
using TFillDgShow = std::function<int()>;
void SetFillDgShow(TFillDgShow show);
int ShowFillDialog();
