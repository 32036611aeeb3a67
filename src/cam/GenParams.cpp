/*
 * Converts the common machining parameters between the stored record and the texts of a dialog.
 * The record keeps the rapid feed in mm/s whatever unit is chosen; GenParTextsOf multiplies by 60
 * for mm/min and StoreGenParams divides again. StoreGenParams works on a copy and writes it back
 * only after the checks have passed.
 */
#include "cam/GenParams.h"

#include "model/Geom.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <cstddef>

namespace {

constexpr const char* BuiltInRapidmmps = "Rychloposuv [mm/s]";
constexpr const char* BuiltInRapidmmpm = "Rychloposuv [mm/min]";

constexpr Extended SecondsPerMinute = 60;

const std::string MsgHeightBelowStock =
    "Chyba:Výška přejezdu ani výška zápichu nesmí ležet pod povrchem materiálu";
const std::string MsgRapidNotPositive = "Chyba:Rychloposuv musí být větší než 0";

// Evaluates Text into v when it is a number; v keeps its value otherwise.
void ReadKept(const std::string& Text, Extended& v) {
    // Evaluating into a local keeps v untouched whatever a failed evaluation leaves behind.
    Extended r = 0;
    if (EvalExpr(Text, r, false)) {
        v = r;
    }
}

} // namespace

std::string StrRapidmmps = BuiltInRapidmmps;
std::string StrRapidmmpm = BuiltInRapidmmpm;

void ResetRapidLabels() {
    StrRapidmmps = BuiltInRapidmmps;
    StrRapidmmpm = BuiltInRapidmmpm;
}

const std::string& RapidLabel(TVelUnit Unit) {
    return Unit == MmPerMin ? StrRapidmmpm : StrRapidmmps;
}

bool ConvertRapidText(std::string& Text, TVelUnit From, TVelUnit To) {
    Extended v = 0;
    if (From == To || !EvalExpr(Text, v, false)) {
        return false;
    }
    // 50 mm/s becomes 3000 mm/min, and 3000 mm/min becomes 50 mm/s.
    Text = FloatToGeneralText(To == MmPerMin ? v * SecondsPerMinute : v / SecondsPerMinute);
    return true;
}

TGenParTexts GenParTextsOf(const TSpolParObr& Par) {
    TGenParTexts t;
    t.VelUnit = Par.VelUnit;
    t.Rychloposuv = FloatToGeneralText(Par.VelUnit == MmPerMin ? Par.Rychloposuv * SecondsPerMinute
                                                               : Par.Rychloposuv);
    t.PrejezdNadMat = FloatToGeneralText(Par.PrejezdNadMat);
    t.PrejezdNadUpin = FloatToGeneralText(Par.PrejezdNadUpin);
    t.DepthToPlunge = FloatToGeneralText(Par.DepthToPlunge);
    t.PocatekXY = Par.PocatekXY;
    t.RozmerPolot = Par.RozmerPolot;
    t.MatIndex = Par.MatIndex;
    t.Poznamka = Par.Poznamka;
    return t;
}

bool StoreGenParams(const TGenParTexts& T, TSpolParObr& Par) {
    // All changes go into this copy, so a refusal further down leaves Par as it was, unit
    // included.
    TSpolParObr p = Par;
    p.VelUnit = T.VelUnit;
    // The stored feed is first expressed in the chosen unit, as the typed text is. In mm/min a
    // stored 50 becomes 3000: typing "2400" then stores 40, while an unreadable text leaves 3000,
    // which divides back to 50.
    Extended rapid = p.VelUnit == MmPerMin ? p.Rychloposuv * SecondsPerMinute : p.Rychloposuv;
    ReadKept(T.Rychloposuv, rapid);
    p.Rychloposuv = p.VelUnit == MmPerMin ? rapid / SecondsPerMinute : rapid;
    ReadKept(T.PrejezdNadMat, p.PrejezdNadMat);
    ReadKept(T.DepthToPlunge, p.DepthToPlunge);
    ReadKept(T.PrejezdNadUpin, p.PrejezdNadUpin);
    // Zero is accepted. For a text that did not evaluate, the stored height is what gets tested.
    if (p.PrejezdNadMat < 0 || p.PrejezdNadUpin < 0 || p.DepthToPlunge < 0) {
        LogAdd("Err:Travel height below the stock (" + T.PrejezdNadMat + ", " + T.PrejezdNadUpin +
               ", " + T.DepthToPlunge + ")");
        TheUi().MessageDlg(MsgHeightBelowStock, DlgType::Error, DlgButtons::Ok);
        return false;
    }
    // The test comes after the conversion, so the tolerance applies to mm/s in both units.
    if (p.Rychloposuv <= Epsilon) {
        LogAdd("Err:Rapid feed not above zero (" + T.Rychloposuv + ")");
        TheUi().MessageDlg(MsgRapidNotPositive, DlgType::Error, DlgButtons::Ok);
        return false;
    }
    p.PocatekXY = T.PocatekXY;
    p.RozmerPolot = T.RozmerPolot;
    // An index outside the material list leaves both the stored index and name, so the two change
    // together.
    if (T.MatIndex >= 0 && static_cast<std::size_t>(T.MatIndex) < Glob.Material.size()) {
        p.MatIndex = T.MatIndex;
        p.MatPolot = Glob.Material[static_cast<std::size_t>(T.MatIndex)].Jmeno;
    }
    p.Poznamka = T.Poznamka;
    Par = p;
    return true;
}
