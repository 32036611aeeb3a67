/*
 * Keeps the surface dialog's state and converts it to and from operation parameters, without
 * touching the controls. SurfaceOpToDg loads a stored operation into the globals,
 * CheckSurfaceDgParam tests the entered texts, and SurfaceParamsFromDg turns them into numbers;
 * SurfaceParamsFromOp reaches the same parameters directly from an operation. All of them share
 * one coding of the edge mode: 0 inside, 1 on the edge, 2 outside.
 */
#include "cam/SurfaceDgState.h"

#include "cam/CamOp.h"
#include "cam/ContourDgState.h"
#include "mainwin/Texts.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

TSurfaceDgCtl SurfaceCtl;
TSurfaceDgVars SurfaceVars;

const std::string StrSurfacePrefix = "Povrch";

namespace {

constexpr int MsgWrongStock = 41;
constexpr int MsgWrongWiden = 72;
constexpr int MsgWrongOverlap = 74;
constexpr int MsgWrongDepth = 108;
constexpr int MsgOverlapTooSmall = 138;

// A static inside the function is built on first use, so the hook can be set regardless of the
// order in which globals are initialised.
TSurfaceDgShow& ShowHook() {
    static TSurfaceDgShow hook;
    return hook;
}

} // namespace

void ResetSurfaceDg() {
    SurfaceCtl = TSurfaceDgCtl{};
    SurfaceVars = TSurfaceDgVars{};
}

std::string NewSurfaceName() {
    return NewOpName(StrSurfacePrefix, OpTypeSurface);
}

// Inside wins if several flags are set, and no flag at all means the edge, matching what
// CtlToControls displays.
std::uint8_t EdgeModeOf(const TSurfaceDgCtl& c) {
    if (c.RBtnInside) {
        return 0;
    }
    return c.RbtnOutside ? 2 : 1;
}

// Goes on after a failure, so one call reports each wrong field. The depth is not tested here; its
// errors come from SurfaceParamsFromDg.
bool CheckSurfaceDgParam(const TSurfaceDgCtl& c) {
    bool ok = CheckPlungeDgCtl(c.Plunge);
    Extended v = 0;
    if (!EvalExpr(c.EditPresahSraf, v, false)) {
        DgRefuse("Err:Fill overhang value wrong", c.EditPresahSraf, MsgWrongOverlap);
        ok = false;
    } else if (v + Epsilon < Epsilon) {
        DgRefuse("Err:Fill overhang value zero", c.EditPresahSraf, MsgOverlapTooSmall);
        ok = false;
    }
    if (!EvalExpr(c.EditDistOver, v, false)) {
        DgRefuse("Err:Edge dist value wrong", c.EditDistOver, MsgWrongStock);
        ok = false;
    }
    return ok;
}

TSurfaceParams SurfaceParamsFromOp(const TCamOp& op) {
    TSurfaceParams p;
    p.Name = op.Name;
    p.La = op.La1;
    // An unknown mode falls back to the edge, which also drops the distance: a stored mode 5 gives
    // mode 1 and DistOver 0.
    p.EdgeMode = op.EdgeMode <= 2 ? op.EdgeMode : 1;
    p.Sousledne = op.Sousledne;
    p.Depth = op.Depth;
    p.DistOver = p.EdgeMode == 1 ? 0 : op.MfillPridavek;
    p.Presah = op.MFillPresah;
    p.Angle = op.MFillUhel;
    return p;
}

Extended AlongYAngle() {
    // Rounded to float precision, so it is about 4e-8 larger than Pi / 2 and an exact comparison
    // with Pi / 2 fails.
    return static_cast<Extended>(static_cast<float>(Pi / 2));
}

void SurfaceParamsFromDg(const TSurfaceDgCtl& c, const TSurfaceDgVars& v, TSurfaceParams& p,
                         std::vector<std::string>& Errors) {
    p.Name = c.EditOpSurfName;
    p.La = v.SurfaceLa;
    p.EdgeMode = EdgeModeOf(c);
    p.Sousledne = c.RBtnSousledne;
    p.Angle = c.RbtnAlongX ? 0 : AlongYAngle();
    ReadDgField(c.EditDepth, "Err:Wrong depth", MsgWrongDepth, p.Depth, Errors);
    p.DistOver = 0;
    // On the edge the distance has no meaning, so its text is not read and cannot add an error.
    if (p.EdgeMode != 1) {
        ReadDgField(c.EditDistOver, "Err:Wrong Dist. over", MsgWrongWiden, p.DistOver, Errors);
    }
    ReadDgField(c.EditPresahSraf, "Err:Wrong hangover", MsgWrongOverlap, p.Presah, Errors);
}

void SurfaceOpToDg(const TCamOp& op) {
    // The layer is settled first because the next line uses it as an index into Glob.Tool.
    SurfaceVars.SurfaceLa = ToolLayerOr1(op.La1);
    SurfaceVars.SurfaceTID = Glob.Tool[SurfaceVars.SurfaceLa].TID;
    TSurfaceDgCtl& c = SurfaceCtl;
    c.EditOpSurfName = op.Name;
    c.EditDistOver = FloatToGeneralText(op.MfillPridavek);
    SurfaceVars.DistOverText = c.EditDistOver;
    // Only an angle of zero degrees selects the X stroke; any other angle is shown as along Y.
    c.RbtnAlongX = DgDegrees(op.MFillUhel) == 0;
    c.RBtnInside = op.EdgeMode == 0;
    c.RbtnEdge = op.EdgeMode == 1;
    c.RbtnOutside = op.EdgeMode == 2;
    c.EditPresahSraf = FloatToGeneralText(op.MFillPresah);
    c.EditDepth = FloatToGeneralText(op.Depth);
    c.RBtnSousledne = op.Sousledne;
}

void SetSurfaceDgShow(TSurfaceDgShow show) {
    ShowHook() = std::move(show);
}

int ShowSurfaceDialog() {
    return RunDgHook(ShowHook(), "Surface");
}
