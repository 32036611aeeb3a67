/*
 * Keeps the pocket dialog's control values and tool layers in the globals FillCtl and FillVars and
 * turns them into the parameters of a run. FillOpToDg loads a stored operation into them, the form
 * installed through SetFillDgShow works on them, CheckFillDgParam validates the typed texts, and
 * PocketParamsFromDg reads them into a TPocketParams. PocketParamsFromOp builds the same record
 * straight from a stored operation without touching the globals. The controls hold degrees while
 * records and operations hold radians, so angles are converted both on loading and on reading.
 */
#include "cam/FillDgState.h"

#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

TFillDgCtl FillCtl;
TFillDgVars FillVars;

const std::string StrFillPrefix = "Výplň objektu";
TFillDgTexts FillTexts;

namespace {

constexpr int MsgWrongStock = 41;
constexpr int MsgWrong3DAngle = 42;
constexpr int MsgWrongWiden = 72;
constexpr int MsgWrongAngle = 73;
constexpr int MsgWrongOverlap = 74;
constexpr int MsgWrongDepth = 108;
constexpr int Msg3DAngleZero = 133;
constexpr int MsgOverlapTooSmall = 138;
constexpr int MsgAllowanceTooSmall = 139;
constexpr int MsgThinTooSmall = 140;

// The hook is built on first use, so SetFillDgShow may be called even while other globals are
// still being initialised.
TFillDgShow& ShowHook() {
    static TFillDgShow hook;
    return hook;
}

void ErrorBox(int msg) {
    TheUi().MessageDlg(Msg[msg], DlgType::Error, DlgButtons::Ok);
}

// A field that must be a number above the global tolerance, or with AllowZero not below zero by
// more than it. A null log line refuses with the message alone.
bool CheckAbove(const std::string& text, const char* wrongLog, int wrongMsg, const char* zeroLog,
                int zeroMsg, bool AllowZero) {
    Extended v = 0;
    const bool number = EvalExpr(text, v, false);
    // With AllowZero a typed "0" passes, as for the thin value; without it "0" is refused, as for
    // the main overlap. The tolerance keeps rounding noise around zero from deciding.
    const bool inRange = number && (AllowZero ? v >= -Epsilon : v > Epsilon);
    if (inRange) {
        return true;
    }
    // The number flag picks the pair: unreadable text gets the wrong pair, a readable value out of
    // range gets the zero pair.
    const char* log = number ? zeroLog : wrongLog;
    const int msg = number ? zeroMsg : wrongMsg;
    if (log != nullptr) {
        DgRefuse(log, text, msg);
    } else {
        ErrorBox(msg);
    }
    return false;
}

// Reads one field of a run; the rest tool's overlap and allowance log their line without the
// field's text.
bool ReadField(const std::string& text, const std::string& log, int msg, Extended& v,
               std::vector<std::string>& Errors, bool withText = true) {
    if (withText) {
        return ReadDgField(text, log, msg, v, Errors);
    }
    if (EvalExpr(text, v, false)) {
        return true;
    }
    LogAdd(log);
    Errors.push_back(Msg[msg]);
    return false;
}

} // namespace

// FillTexts is left alone, so texts replaced by the language file survive the reset.
void ResetFillDg() {
    FillCtl = TFillDgCtl{};
    FillVars = TFillDgVars{};
}

std::string NewFillName() {
    return NewOpName(StrFillPrefix, OpTypePocket);
}

bool CheckFillDgParam(const TFillDgCtl& c) {
    const bool two = c.RBtnDoubleTool;
    bool ok = CheckAbove(c.EditThinError, "Err:Thin value wrong", MsgWrongWiden,
                         "Err:Thin value zero", MsgThinTooSmall, true);
    Extended v = 0;
    if (!EvalExpr(c.EditAllError, v, false)) {
        DgRefuse("Err:Wide value zero or wrong", c.EditAllError, MsgWrongWiden);
        ok = false;
    }
    // The check stands to the left of "&& ok" here and below, because the other way round an
    // earlier failure would short-circuit it and its message would not appear.
    ok = CheckDgNumber(c.EditUhelSraf, "Main fill angle", MsgWrongAngle, 0) && ok;
    ok = CheckAbove(c.EditPresahSrafMm, "Err:Main fill overhang value wrong", MsgWrongOverlap,
                    "Err:Main fill overhang value zero", MsgOverlapTooSmall, false) &&
         ok;
    ok = CheckAbove(c.EditPridSrafMm, nullptr, MsgWrongStock, nullptr, MsgWrongStock, false) && ok;
    // The rest tool's fields count only with two tools, so a leftover bad text in them cannot
    // block OK for a single tool.
    if (two) {
        ok = CheckDgNumber(c.EditSmUhelSraf, "Rest fill angle", MsgWrongAngle, 0) && ok;
        ok = CheckAbove(c.EditSmPresahSraf, "Err:Rest fill overhang value wrong", MsgWrongOverlap,
                        "Err:Rest fill overhang value zero", MsgOverlapTooSmall, false) &&
             ok;
        ok = CheckAbove(c.EditSmPridSraf, "Err:Rest fill addition value wrong", MsgWrongStock,
                        "Err:Rest fill addition value zero", MsgAllowanceTooSmall, true) &&
             ok;
    }
    ok = CheckPlungeDgCtl(c.Plunge) && ok;
    if (c.ChBox3DCorner) {
        ok = CheckDgNumber(c.Edit3DAngle, "3d angle", MsgWrong3DAngle, Msg3DAngleZero) && ok;
    }
    return ok;
}

TPocketParams PocketParamsFromOp(const TCamOp& op) {
    TPocketParams p;
    p.Name = op.Name;
    p.La1 = op.La1;
    p.La2 = op.La2;
    // A run knows two fill types, so any other stored value, such as the 2 that FillOpToDg shows
    // as spiral, runs as meander.
    p.FillType = op.FillType == 1 ? 1 : 0;
    p.Strategy = op.Strategy <= 2 ? op.Strategy : 0;
    p.Sousledne = op.Sousledne;
    p.Depth = op.Depth;
    p.AllError = op.AllError;
    p.ThinError = op.ThinError;
    p.MFillUhel = FillAngle(op.MFillUhel);
    p.MFillPresah = op.MFillPresah;
    p.MfillPridavek = op.MfillPridavek;
    p.RFillUhel = FillAngle(op.RFillUhel);
    p.RFillPresah = op.RFillPresah;
    p.RFillPridavek = op.RFillPridavek;
    p.Crossing = op.Crossing;
    p.Corner3D = op.Corner3D;
    p.Corner3DUhel = op.Corner3D ? op.Corner3DUhel : 0;
    return p;
}

// A stroke direction is the same line after half a turn, so angles are folded by pi: -45 degrees
// becomes 315, then 135, and 270 becomes 90. Exactly pi stays pi. One turn at most is added and
// one half turn taken off, so the result lies in [0, pi] for inputs from -2 pi to 2 pi.
Extended FillAngle(Extended radians) {
    Extended a = radians;
    if (a < 0) {
        a += 2 * Pi;
    }
    if (a > Pi) {
        a -= Pi;
    }
    return a;
}

void PocketParamsFromDg(const TFillDgCtl& c, const TFillDgVars& v, TPocketParams& p,
                        std::vector<std::string>& Errors) {
    p.Name = c.EditOpPockName;
    p.La1 = v.FillLa1;
    p.La2 = v.FillLa2;
    ReadField(c.EditDepth, "Err:Wrong depth", MsgWrongDepth, p.Depth, Errors);
    ReadField(c.EditAllError, "Err:Wrong widen", MsgWrongWiden, p.AllError, Errors);
    // Without either of the two buttons below the strategy is 0; if both were set, the double tool
    // would win because it is tested last.
    p.Strategy = 0;
    if (c.RBtnSingleToolErr) {
        p.Strategy = 1;
    }
    if (c.RBtnDoubleTool) {
        p.Strategy = 2;
    }
    p.FillType = c.RBtnOffset ? 1 : 0;
    p.Sousledne = c.RBtnSousl;
    // The thin value is cleared first, so strategies 0 and 2 do not carry over what the caller's
    // record held.
    p.ThinError = 0;
    if (p.Strategy == 1) {
        ReadField(c.EditThinError, "Err:Wrong widen", MsgWrongWiden, p.ThinError, Errors);
    }
    Extended deg = 0;
    // The field is in degrees, so it goes through deg and reaches p only when readable; otherwise
    // p keeps the angle the caller passed in.
    if (ReadField(c.EditUhelSraf, "Err:Wrong angle of fill", MsgWrongAngle, deg, Errors)) {
        p.MFillUhel = FillAngle(DgRadians(deg));
    }
    ReadField(c.EditPresahSrafMm, "Err:Wrong fill overhang", MsgWrongOverlap, p.MFillPresah,
              Errors);
    ReadField(c.EditPridSrafMm, "Err:Wrong fill overhang", MsgWrongStock, p.MfillPridavek, Errors);
    p.Corner3D = c.ChBox3DCorner;
    p.Crossing = c.ChBoxCrossing;
    p.Corner3DUhel = 0;
    // The limit angle is read only with 3D corners on, so a bad text in the unused field adds no
    // error.
    if (p.Corner3D &&
        ReadField(c.Edit3DAngle, "Err:Wrong 3D corner limit angle", MsgWrong3DAngle, deg, Errors)) {
        p.Corner3DUhel = DgRadians(deg);
    }
    // Cleared before the strategy test, so a run without a rest tool has zeros here whatever the
    // rest fields contain.
    p.RFillUhel = p.RFillPresah = p.RFillPridavek = 0;
    if (p.Strategy == 2) {
        if (ReadField(c.EditSmUhelSraf, "Err:Wrong fill angle", MsgWrongAngle, deg, Errors)) {
            p.RFillUhel = FillAngle(DgRadians(deg));
        }
        ReadField(c.EditSmPresahSraf, "Err:Wrong widen of rest tool", MsgWrongOverlap,
                  p.RFillPresah, Errors, false);
        ReadField(c.EditSmPridSraf, "Err:Wrong overhang of rest tool", MsgWrongStock,
                  p.RFillPridavek, Errors, false);
    }
}

void FillOpToDg(const TCamOp& op) {
    TFillDgVars& v = FillVars;
    TFillDgCtl& c = FillCtl;
    // FillLa1 has to be settled first: it indexes Glob.Tool and stands in for a missing second
    // layer.
    v.FillLa1 = ToolLayerOr1(op.La1);
    v.FillLa2 = op.La2 >= 1 && op.La2 <= ToolLayerCount ? op.La2 : v.FillLa1;
    v.FillTID1 = Glob.Tool[v.FillLa1].TID;
    // Without a valid second layer FillLa2 repeats the first, but the tool id becomes -1 instead
    // of the main tool's, so the two cases stay distinguishable.
    v.FillTID2 = op.La2 >= 1 && op.La2 <= ToolLayerCount ? Glob.Tool[op.La2].TID : -1;
    c.RBtnMeandr = op.FillType == 0;
    c.RBtnOffset = op.FillType == 1;
    c.RbtnSpiral = op.FillType == 2;
    c.RBtnSingleTool = op.Strategy == 0;
    c.RBtnSingleToolErr = op.Strategy == 1;
    c.RBtnDoubleTool = op.Strategy == 2;
    c.EditOpPockName = op.Name;
    c.EditThinError = FloatToGeneralText(op.ThinError);
    c.EditAllError = FloatToGeneralText(op.AllError);
    c.EditUhelSraf = FloatToGeneralText(DgDegrees(op.MFillUhel));
    c.EditPresahSrafMm = FloatToGeneralText(op.MFillPresah);
    c.EditPridSrafMm = FloatToGeneralText(op.MfillPridavek);
    c.EditSmUhelSraf = FloatToGeneralText(DgDegrees(op.RFillUhel));
    c.EditSmPresahSraf = FloatToGeneralText(op.RFillPresah);
    c.EditSmPridSraf = FloatToGeneralText(op.RFillPridavek);
    c.Edit3DAngle = FloatToGeneralText(DgDegrees(op.Corner3DUhel));
    c.ChBoxCrossing = op.Crossing;
    c.ChBox3DCorner = op.Corner3D;
    c.EditDepth = FloatToGeneralText(op.Depth);
    c.RBtnSousl = op.Sousledne;
}

void SetFillDgShow(TFillDgShow show) {
    ShowHook() = std::move(show);
}

int ShowFillDialog() {
    return RunDgHook(ShowHook(), "Fill");
}
