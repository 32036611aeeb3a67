// What the contour operation dialog holds between its showings: the values of its controls, its
// unit variables (operation layer, tool identifier, depths), its checks, the loading of an
// operation into it and the hook through which the generator shows it.
#pragma once

#include "cam/UniCAM.h"
#include "model/Types.h"
#include "tools/ToolRec.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The controls of TContourDialog that carry values, by their control names. The Qt form shows
// them at each showing and takes them back on OK; the generator reads them after OK.
struct TContourDgCtl {
    bool RBtnInside = false;
    bool RBtnOutside = true;
    bool RBtnBoth = false;
    bool ChBoxInsideRevers = true;
    bool RBtnSousledne = true; // else RBtnNesousledne
    std::string EditPridavek = "0";
    bool ChBox3DCorner = false;
    std::string Edit3DAngle = "170";
    bool ChBoxFillet = false;
    std::string EditDepth = "1";
    std::string EditFeed = "1";
    std::string EditOpConName;
    // The plunge page: the method buttons and the fields the generator and the checks read.
    TPlungeMethod PlungeMethod = pmVert;
    std::string EditToolPlungeFeed = "0";
    std::string EditToolRampAngle = "0";
    std::string EditToolSpiralAngle = "0";
    bool ChBoxTgIn = false;
    bool ChBoxTgOut = false;
    std::string EditTangRad = "1";
    std::string EditTangAngle = "45";
};

// The plunge controls of the fill and surface dialogs as they stand, whichever plunge record
// they show.
struct TPlungeDgCtl {
    TPlungeMethod PlungeMethod = pmVert;
    std::string EditToolPlungeFeed = "1";
    std::string EditToolSpiralAngle = "1";
    std::string EditToolRampAngle = "1";
    std::string EditToolRampLength = "1";
    std::string EditTangRad = "1";
    std::string EditTangAngle = "45";
};

// The fill and surface dialogs' checks of the plunge controls: feed, helix and ramp angles,
// ramp length and the tangential lead; true when none failed.
bool CheckPlungeDgCtl(const TPlungeDgCtl& c);

// The unit variables of the dialog.
struct TContourDgVars {
    int ContourLa = 1;
    int ContourTID = -1;
    int ContourOrigLa = 1;
    int ContourLibIndex = -1;
    Extended ContourDepth = 0;
    Extended ContourOrigDepth = 0;
};

extern TContourDgCtl ContourCtl;
extern TContourDgVars ContourVars;

// Back to the state of a freshly created dialog (part of the start-up reset).
void ResetContourDg();

// The texts of a dialog's tool box. The contour and fill dialogs each keep their own, which the
// language file may replace; the surfacing dialog shows the built-in ones.
struct TToolBoxTexts {
    std::string StrBadTool = "Špatně zadaný nástroj!"; // tool or depth unusable
    std::string StrDistance = "Odstup";                // prefix of the offset label
    std::string StrNoTool = "Hladina bez nástroje!";   // layer without tool
};

extern TToolBoxTexts ContourTexts;
extern const std::string StrContourPrefix; // prefix of new operation names

// Degrees of a dialog field to the radians an operation keeps, and back.
Extended DgRadians(Extended degrees);
Extended DgDegrees(Extended radians);

// The refusal of one dialog field: its log line with the field's text in parentheses and its
// message in an error box.
void DgRefuse(const std::string& log, const std::string& text, int msg);

// One number check of an operation dialog: "Err:" + what + " value wrong (" when the text is not
// a number, and with zeroMsg "... value zero (" when it is 0.01 or less; false after the
// refusal.
bool CheckDgNumber(const std::string& text, const std::string& what, int wrongMsg, int zeroMsg);

// The generator's reading of one field of a fill or surface run: on failure the log line
// log + " (" + text + ")" and message msg added to Errors.
bool ReadDgField(const std::string& text, const std::string& log, int msg, Extended& v,
                 std::vector<std::string>& Errors);

// The modal result of an operation dialog through its installed hook; without one (no form in
// this run) the dialog counts as cancelled, logged with its name.
int RunDgHook(const std::function<int()>& hook, const char* name);

// The checks of the plunge feed and, for their methods, the helix and ramp angles that every
// operation dialog runs on OK.
bool CheckPlungeFields(TPlungeMethod Method, const std::string& Feed, const std::string& Spiral,
                       const std::string& Ramp);

// A layer number the operation can use: a tool layer, else 1.
int ToolLayerOr1(int La);

// What the choice of an operation's layer weighs: the operation's tool, the layer it was
// edited from, and the depth against the depth it began with (none: the depth does not count).
struct TOpLayerKey {
    int TID = -1;
    int OrigLa = 1;
    Extended Depth = 0;
    std::optional<Extended> OrigDepth;
};

// Chooses the operation layer for the depth and tool of Key: with AutoLayNum a new layer after
// the last one used when the tool or the depth would change what another operation uses, else
// the layer in use; without it the drawing layer. The result is always a tool layer.
void ChooseOpLayer(int& La, const TOpLayerKey& Key);
// The same for the contour dialog's own variables.
void ChooseOpLayer(int& La);

// The dialog's validation on OK: every check runs, each failure logs its line and shows its
// message; true when none failed.
bool CheckContourDgParam(const TContourDgCtl& c, int La);

// Reads the run's parameters from the controls as the generator does after the dialog: false
// after the failing field's log line and message.
bool ContourParamsFromDg(const TContourDgCtl& c, int La, TContourParams& p);

// Loads operation OpNum into the dialog of its type (contour, fill, surface; sub-operations and
// other types load nothing). A contour's leads are loaded too, so that an edit starts from what
// the operation holds.
void CamOpToDg(int OpNum);

// The name of a new contour operation: the prefix and one more than the contour operations
// in the list.
std::string NewContourName();
// The same for any operation type: Prefix and one more than the operations of that type.
std::string NewOpName(const std::string& Prefix, int OpType);

// The offset label for La's tool at Depth in the dialog's texts: "Odstup: r mm", or the
// wrong-tool text.
std::string DistLabel(const TToolBoxTexts& Texts, int La, Extended Depth, bool TmpCopy);

// The modal showing of the dialog, installed by the Qt form; returns the modal result. Without
// one the dialog counts as cancelled.
using TContourDgShow = std::function<int()>;
void SetContourDgShow(TContourDgShow show);
int ShowContourDialog();
