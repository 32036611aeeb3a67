/*
 * Keeps the contour dialog's values between its showings and turns them into what the generator
 * works with. CamOpToDg writes a stored operation into ContourCtl and ContourVars,
 * CheckContourDgParam judges the typed texts, and ContourParamsFromDg parses them again into a
 * TContourParams. The choice of an operation's layer, the naming, the offset label and the plunge
 * checks take their data as arguments, so other operation dialogs can use them too. No form class
 * appears here: the dialog is reached through an installed hook, and refusals go to the log and to
 * TheUi.
 */
#include "cam/ContourDgState.h"

#include "cam/CamOp.h"
#include "cam/FillDgState.h"
#include "cam/SurfaceDgState.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "tools/ToolData.h"
#include "tools/ToolPasses.h"

#include <algorithm>
#include <cmath>

TContourDgCtl ContourCtl;
TContourDgVars ContourVars;

TToolBoxTexts ContourTexts;
const std::string StrContourPrefix = "Kontura";

namespace {

// A number of the dialog counts as zero at or below this.
constexpr Extended DgZero = 0.01L;
// The offset label shows the radius rounded to this.
constexpr Extended DistLabelStep = 0.001L;

// These are indexes into Msg, so a number and the text at its place have to change together.
constexpr int MsgWrongStock = 41;
constexpr int MsgWrong3DAngle = 42;
constexpr int MsgWrongTangRad = 43;
constexpr int MsgWrongTangAngle = 44;
constexpr int MsgWrongDepth = 106;
constexpr int MsgPlungeFeedZero = 129;
constexpr int MsgSpiralAngleZero = 130;
constexpr int MsgRampAngleZero = 131;
constexpr int Msg3DAngleZero = 133;
constexpr int MsgPlungeFeedWrong = 134;
constexpr int MsgSpiralAngleWrong = 135;
constexpr int MsgRampAngleWrong = 136;
constexpr int MsgTangRadZero = 137;
constexpr int MsgAllowanceTooSmall = 139;
constexpr int MsgRampLengthZero = 141;
constexpr int MsgWrongRampLength = 142;

// A function-local static is built at the first call, so the hook can be installed during the
// start-up of another unit without depending on the order of initialisation.
TContourDgShow& ShowHook() {
    static TContourDgShow hook;
    return hook;
}

// The generator's reading of one field: false after its log line and message box.
bool ReadNumber(const std::string& text, const std::string& what, int msg, Extended& v,
                bool ShowInvalid = false) {
    // ShowInvalid is only handed on to EvalExpr; the log line and the message box below come on
    // every failure, whatever its value.
    if (EvalExpr(text, v, ShowInvalid)) {
        return true;
    }
    LogAdd("Err:Wrong " + what + " (" + text + ")");
    TheUi().ShowMessage(Msg[msg]);
    return false;
}

} // namespace

// The default 3-D angle of 170 degrees gives about 2.967.
Extended DgRadians(Extended degrees) {
    return Pi * degrees / 180;
}

Extended DgDegrees(Extended radians) {
    return radians * 180 / Pi;
}

void DgRefuse(const std::string& log, const std::string& text, int msg) {
    LogAdd(log + " (" + text + ")");
    TheUi().MessageDlg(Msg[msg], DlgType::Error, DlgButtons::Ok);
}

// The parse comes before the zero test, so one field raises at most one message. A zeroMsg of 0
// switches the size test off, and then a negative number passes; otherwise 0.005 and -5 are both
// refused as zero while 0.02 passes.
bool CheckDgNumber(const std::string& text, const std::string& what, int wrongMsg, int zeroMsg) {
    Extended v = 0;
    if (!EvalExpr(text, v, false)) {
        DgRefuse("Err:" + what + " value wrong", text, wrongMsg);
        return false;
    }
    if (zeroMsg != 0 && v <= DgZero) {
        DgRefuse("Err:" + what + " value zero", text, zeroMsg);
        return false;
    }
    return true;
}

// Opens no box, unlike ReadNumber: the message joins Errors, so a caller can go on to further
// fields and collect several failures.
bool ReadDgField(const std::string& text, const std::string& log, int msg, Extended& v,
                 std::vector<std::string>& Errors) {
    if (EvalExpr(text, v, false)) {
        return true;
    }
    LogAdd(log + " (" + text + ")");
    Errors.push_back(Msg[msg]);
    return false;
}

// Calling an empty std::function throws, so the hook is tested first.
int RunDgHook(const std::function<int()>& hook, const char* name) {
    if (!hook) {
        LogAdd(std::string("Err:") + name + " dialog not available");
        return mrCancel;
    }
    return hook();
}

bool CheckPlungeFields(TPlungeMethod Method, const std::string& Feed, const std::string& Spiral,
                       const std::string& Ramp) {
    bool ok = CheckDgNumber(Feed, "Plunge feed", MsgPlungeFeedWrong, MsgPlungeFeedZero);
    if (Method == pmHeli) {
        // The check stands left of && so that it runs and shows its message even when ok is
        // already false.
        ok = CheckDgNumber(Spiral, "Spiral angle", MsgSpiralAngleWrong, MsgSpiralAngleZero) && ok;
    }
    if (Method == pmRamp) {
        ok = CheckDgNumber(Ramp, "Ramp angle", MsgRampAngleWrong, MsgRampAngleZero) && ok;
    }
    return ok;
}

// Only the fields of the chosen method are judged. With pmVert that is the feed alone, and a bad
// text left in a ramp or tangent field does not matter.
bool CheckPlungeDgCtl(const TPlungeDgCtl& c) {
    bool ok = CheckPlungeFields(c.PlungeMethod, c.EditToolPlungeFeed, c.EditToolSpiralAngle,
                                c.EditToolRampAngle);
    if (c.PlungeMethod == pmRamp) {
        ok = CheckDgNumber(c.EditToolRampLength, "Ramp length", MsgWrongRampLength,
                           MsgRampLengthZero) &&
             ok;
    }
    if (c.PlungeMethod == pmTang) {
        // These dialogs name the two tangent radius failures the other way round.
        ok = CheckDgNumber(c.EditTangRad, "Tangent radius", MsgTangRadZero, MsgWrongTangRad) && ok;
        ok = CheckDgNumber(c.EditTangAngle, "Tangent angle", MsgWrongTangAngle, 0) && ok;
    }
    return ok;
}

// Assigning fresh structs brings back their member initialisers, such as depth "1" and layer 1.
// ContourTexts and the installed hook are not touched.
void ResetContourDg() {
    ContourCtl = TContourDgCtl{};
    ContourVars = TContourDgVars{};
}

// A number out of range becomes 1, not the nearest layer: 0 and ToolLayerCount + 1 both give 1.
int ToolLayerOr1(int La) {
    return La >= 1 && La <= ToolLayerCount ? La : 1;
}

namespace {

// The layer after LastLa for an operation that must not share it; the last tool layer when
// none is left.
int NextOpLayer() {
    // LastLa is made valid before one is added, so a LastLa of 0 gives 1 + 1 = 2.
    return std::min(ToolLayerOr1(TOpList.LastLa) + 1, static_cast<int>(ToolLayerCount));
}

} // namespace

// A new operation is weighed against the last layer used, an edited one against Key.OrigLa. An
// edit is weighed even without AutoLayNum, since the shortcut to the drawing layer needs both
// flags off.
void ChooseOpLayer(int& La, const TOpLayerKey& Key) {
    if (!Glob.AutoLayNum && !Glob.OpEdit) {
        La = ToolLayerOr1(Glob.LayerDraw);
        return;
    }
    // The test sees the caller's La before it is narrowed to a byte and before ToolLayerOr1 turns
    // a bad number into 1, so the depth is not applied to layer 1 by accident.
    if (La >= 1 && La <= ToolLayerCount && Glob.AutoApplyToolOpen) {
        DepthToTool(Key.Depth, static_cast<std::uint8_t>(La), true);
    }
    La = ToolLayerOr1(La);
    // The comparison is exact: depths that differ in the last digit count as different.
    const bool sameDepth = !Key.OrigDepth || Key.Depth == *Key.OrigDepth;
    if (!Glob.OpEdit) {
        const int last = ToolLayerOr1(TOpList.LastLa);
        // With LastLa 3, another tool gives layer 4, and the same tool at the same depth stays on
        // 3. The same tool at a new depth moves to 4 only if layer 3 holds operations. A negative
        // LastTID skips the tool comparison.
        if (TOpList.LastTID >= 0 && TOpList.LastTID != Key.TID) {
            La = NextOpLayer();
        } else if (sameDepth) {
            La = last;
        } else {
            La = OpsCountOfLayer(last) > 0 ? NextOpLayer() : last;
        }
        return;
    }
    const int orig = ToolLayerOr1(Key.OrigLa);
    // A change moves the edited operation away only when its layer is shared, which leaves the
    // layer's other operations as they were. NextOpLayer counts from LastLa: with orig 3 and
    // LastLa 5 the result is 6, not 4.
    const bool shared = OpsCountOfLayer(orig) > 1;
    if (shared && ToolCopy[orig].TID != Key.TID) {
        La = NextOpLayer();
    } else if (sameDepth) {
        La = orig;
    } else {
        La = shared ? NextOpLayer() : orig;
    }
}

// The original depth is always passed here, so a changed contour depth always counts. The braces
// follow the member order of TOpLayerKey.
void ChooseOpLayer(int& La) {
    const TContourDgVars& v = ContourVars;
    ChooseOpLayer(La, {v.ContourTID, v.ContourOrigLa, v.ContourDepth, v.ContourOrigDepth});
}

bool CheckContourDgParam(const TContourDgCtl& c, int La) {
    bool ok = CheckPlungeFields(c.PlungeMethod, c.EditToolPlungeFeed, c.EditToolSpiralAngle,
                                c.EditToolRampAngle);
    if (c.PlungeMethod == pmTang) {
        ok = CheckDgNumber(c.EditTangRad, "Tangent radius", MsgWrongTangRad, MsgTangRadZero) && ok;
        // A zero message of 0 means that the angle only has to be a number.
        ok = CheckDgNumber(c.EditTangAngle, "Tangent angle", MsgWrongTangAngle, 0) && ok;
    }
    Extended pridavek = 0;
    if (!EvalExpr(c.EditPridavek, pridavek, false)) {
        DgRefuse("Err:Addition value wrong", c.EditPridavek, MsgWrongStock);
        ok = false;
    } else {
        // An allowance that eats the whole tool radius leaves no offset to cut along.
        Extended depth = 0;
        Extended r = 0;
        // The size is judged only when the depth parses and the tool yields a radius. With r 3, an
        // allowance of -3 sums to 0 and is refused. A depth that does not parse is refused later,
        // by ContourParamsFromDg.
        if (EvalExpr(c.EditDepth, depth, false) && ToolDistLa(La, r, depth, true) &&
            r + pridavek <= Epsilon) {
            DgRefuse("Err:Addition value too small", c.EditPridavek, MsgAllowanceTooSmall);
            ok = false;
        }
    }
    if (c.ChBox3DCorner) {
        ok = CheckDgNumber(c.Edit3DAngle, "3d angle", MsgWrong3DAngle, Msg3DAngleZero) && ok;
    }
    return ok;
}

// Stops at the first bad field, having filled p only up to there, so p must not be used after
// false.
bool ContourParamsFromDg(const TContourDgCtl& c, int La, TContourParams& p) {
    if (!ReadNumber(c.EditDepth, "depth", MsgWrongDepth, p.Depth)) {
        return false;
    }
    p.La = ToolLayerOr1(La);
    p.Name = c.EditOpConName;
    p.Inside = c.RBtnInside || c.RBtnBoth;
    p.Outside = c.RBtnOutside || c.RBtnBoth;
    p.Revers = c.ChBoxInsideRevers;
    p.Sousledne = c.RBtnSousledne;
    p.Fillet = c.ChBoxFillet;
    p.Corner3D = c.ChBox3DCorner;
    if (!ReadNumber(c.EditPridavek, "stock", MsgWrongStock, p.Pridavek)) {
        return false;
    }
    p.Corner3DUhel = 0;
    if (p.Corner3D) {
        if (!ReadNumber(c.Edit3DAngle, "3D angle", MsgWrong3DAngle, p.Corner3DUhel, true)) {
            return false;
        }
        p.Corner3DUhel = DgRadians(p.Corner3DUhel);
    }
    const bool tangential = c.PlungeMethod == pmTang;
    p.TgIn = tangential && c.ChBoxTgIn;
    p.TgOut = tangential && c.ChBoxTgOut;
    // These match the initial "1" and "45" of the fields and stand when neither lead is on; the
    // texts are not read then.
    p.TgPolomer = 1;
    p.TgUhel = Pi / 4;
    if (p.TgIn || p.TgOut) {
        if (!ReadNumber(c.EditTangRad, "tang. radius", MsgWrongTangRad, p.TgPolomer)) {
            return false;
        }
        if (!ReadNumber(c.EditTangAngle, "tang. angle", MsgWrongTangAngle, p.TgUhel)) {
            return false;
        }
        p.TgUhel = DgRadians(p.TgUhel);
    }
    return true;
}

void CamOpToDg(int OpNum) {
    if (OpNum > TOpList.CamCnt - 1) {
        LogAdd("Err:CamOpToDg FAILED, OpNum > OpCount (OpNum:" + std::to_string(OpNum) +
               "OpCount:" + std::to_string(TOpList.CamCnt - 1) + ")");
        return;
    }
    if (OpNum < 0) {
        return;
    }
    const TCamOp& op = TOpList.Cam[OpNum];
    if (op.OpType == OpTypePocket) {
        FillOpToDg(op);
        return;
    }
    if (op.OpType == OpTypeSurface) {
        SurfaceOpToDg(op);
        return;
    }
    if (op.OpType != OpTypeContour) {
        return;
    }
    ContourVars.ContourLa = ToolLayerOr1(op.La1);
    // The layer was brought into range first because it is the index here.
    ContourVars.ContourTID = Glob.Tool[ContourVars.ContourLa].TID;
    ContourCtl.EditOpConName = op.Name;
    ContourCtl.ChBoxFillet = op.Fillet;
    ContourCtl.ChBoxInsideRevers = op.Revers;
    ContourCtl.RBtnSousledne = op.Sousledne;
    // The 3-D option follows the islands' side, as the check box's own handler has it.
    ContourCtl.ChBox3DCorner = op.Corner3D && op.Revers;
    ContourCtl.Edit3DAngle = FloatToGeneralText(DgDegrees(op.Corner3DUhel));
    ContourCtl.EditPridavek = FloatToGeneralText(op.Pridavek);
    ContourCtl.EditDepth = FloatToGeneralText(op.Depth);
    ContourCtl.RBtnBoth = op.Inside && op.Outside;
    ContourCtl.RBtnInside = op.Inside && !op.Outside;
    ContourCtl.RBtnOutside = !op.Inside && op.Outside;
    // The leads of the operation, so that an edit starts from what it was generated with.
    if (op.TgIn || op.TgOut) {
        ContourCtl.PlungeMethod = pmTang;
        ContourCtl.ChBoxTgIn = op.TgIn;
        ContourCtl.ChBoxTgOut = op.TgOut;
        ContourCtl.EditTangRad = FloatToGeneralText(op.TgPolomer);
        ContourCtl.EditTangAngle = FloatToGeneralText(DgDegrees(op.TgUhel));
    } else {
        // Method, radius and angle stay as they were. With both boxes clear, ContourParamsFromDg
        // sets no lead even under pmTang.
        ContourCtl.ChBoxTgIn = false;
        ContourCtl.ChBoxTgOut = false;
    }
}

// Two contours and one pocket in the list make the next contour "Kontura3". The second loop bound
// keeps k inside the capacity whatever CamCnt says.
std::string NewOpName(const std::string& Prefix, int OpType) {
    int count = 0;
    for (int k = 0; k < TOpList.CamCnt && k < CamOpCapacity; ++k) {
        if (TOpList.Cam[k].OpType == OpType) {
            ++count;
        }
    }
    return Prefix + std::to_string(count + 1);
}

std::string NewContourName() {
    return NewOpName(StrContourPrefix, OpTypeContour);
}

std::string DistLabel(const TToolBoxTexts& Texts, int La, Extended Depth, bool TmpCopy) {
    Extended r = 0;
    if (!ToolDistLa(La, r, Depth, TmpCopy)) {
        return Texts.StrBadTool;
    }
    // An r of 2.99967 is rounded to 3000 steps of 0.001 and so shows as 3.
    const Extended rounded =
        static_cast<Extended>(RoundHalfEven(r / DistLabelStep)) * DistLabelStep;
    return Texts.StrDistance + ": " + FloatToGeneralText(rounded) + "mm";
}

void SetContourDgShow(TContourDgShow show) {
    ShowHook() = std::move(show);
}

int ShowContourDialog() {
    return RunDgHook(ShowHook(), "Contour");
}
