/*
 * Builds the tool, cutting-data, outputs and helix controls, fills them from TTool, TToolTech and
 * TToolOutputs records, and reads typed numbers back. Tables pair an edit and its label with a
 * member pointer, so one row drives both building and filling. Controls are looked up by object
 * name, so the builders must have run on a page before the fillers, pictures and couplings are
 * used on it. Millimetre or percent state lives in the captions of the unit buttons, which the
 * helix coupling and TRezPodBinding::Recalc read back. TRezPodBinding needs Bind before Recalc,
 * since Recalc works through the stored pointers.
 */
#include "tools/ToolPagesDg.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "platform/Ui.h"
#include "platform/qt/WidgetPool.h"
#include "tools/ToolPassGrid.h"
#include "tools/ToolPlungeDg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <filesystem>
#include <limits>

// Row order is the order on the form. GeoToControls reads the record through the member pointer of
// the row, while the tooth count is kept out of the table and written separately with to_string.
const std::array<TGeoCtl, 6> GeoCtls = {{
    {"EditToolDSpodni", "LabToolDSpodni", "Ds = Spodní průměr", &TTool::SpodniPrumer},
    {"EditToolR", "LabToolR", "R  =  Rádius", &TTool::Radius},
    {"EditToolU", "LabToolU", "U  =  Úhel", &TTool::UhelSpicky},
    {"EditToolV", "LabToolV", "V =   Výška (nepovinná)", &TTool::VyskaKuzele},
    {"EditToolDHorni", "LabToolDHorni", "Dh = Horní průměr", &TTool::HorniPrumer},
    {"EditToolBrit", "LabToolBrit", "B  =  Délka břitu", &TTool::DelkaBritu},
}};

const std::array<TTechIntCtl, 3> TechIntCtls = {{
    {"EditToolMaxSpindlePower", "LabToolMaxSpindlePower", "Max zatížení vřetene (W)",
     &TToolTech::MaxPwr},
    {"EditToolMaxSpindleSpeed", "LabToolMaxSpindleSpeed", "Max otáčky nástroje (ot/min)",
     &TToolTech::MaxN},
    {"EditToolN", "LabToolN", "n - otáčky nástroje (ot/min)", &TToolTech::N},
}};

// BuildToolTechRows recognises the Ap and Ae rows by their edit names and gives them a unit
// button. Renaming either edit here alone would drop its button, which TechToControls and Recalc
// look up.
const std::array<TTechNumCtl, 6> TechNumCtls = {{
    {"EditToolVc", "LabToolVc", "Vc - Řezná rychlost (m/min)", &TToolTech::Vc},
    {"EditToolFz", "LabToolFz", "Fz - Posuv na zub (mm)", &TToolTech::Fz},
    {"EditToolFn", "LabToolFn", "Fn - Posuv na otáčku (mm)", &TToolTech::Fn},
    {"EditToolVf", "LabToolVf", "Vf - Posuv (mm/s)", &TToolTech::Vf},
    {"EditToolAp", "LabToolAp", "Ap - Max. hloubka", &TToolTech::Ap},
    {"EditToolAe", "LabToolAe", "Ae - Boční zatížení", &TToolTech::Ae},
}};

// Positions matter: BuildToolOutputsRows takes row 0 for the laser group, row 1 for the coolant
// and row 2 for the air blow, so reordering would put an edit into the wrong group.
const std::array<TOutNumCtl, 3> OutNumCtls = {{
    {"EditToolLaserTime", "LabToolLaserWaitStart", "Prodleva zapnutí (s)",
     &TToolOutputs::LaserTime},
    {"EditToolChlazTime", "LabToolCoolantTime", "Prodleva pro spuštění (s)",
     &TToolOutputs::CoolantTime},
    {"EditToolOfukTime", "LabToolOfukTime", "Délka ofuku (s)", &TToolOutputs::OfukTime},
}};

// Repeats the edit names of the two cutting-data tables in the same order, without the spindle
// power, so a renamed edit must be changed in both places.
const std::array<const char*, RezPodFieldCount> RezPodFieldEdits = {"EditToolMaxSpindleSpeed",
                                                                    "EditToolN",
                                                                    "EditToolVc",
                                                                    "EditToolFz",
                                                                    "EditToolFn",
                                                                    "EditToolVf",
                                                                    "EditToolAp",
                                                                    "EditToolAe"};

// The index is the value of TToolTech::Method: TechToControls checks button k when k equals the
// method. The captions given to BuildToolTechRows must follow the same order.
const std::array<const char*, 3> MillMethodButtons = {"RbtnToolBothMill", "RBtnToolClimbMill",
                                                      "RBtnToolConvMill"};
const std::array<const char*, 4> PlungeMethodButtons = {"RbtnToolVert", "RBtnToolTang",
                                                        "RBtnToolRamp", "RBtnToolSpiral"};

namespace {

constexpr int MsgWrongNumber = 97;
constexpr const char* StrNotApplicable = "---";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Evaluates the text as an expression and refuses infinities and NaN. x may already be overwritten
// when the finite test fails, so the callers pass a local and copy it out on success.
bool ReadFinite(const QString& text, Extended& x) {
    return EvalExpr(text.toStdString(), x, false) && std::isfinite(static_cast<double>(x));
}

// Both limits are inclusive, and NaN fails the comparisons, so it never counts as fitting.
bool FitsInt(Extended v) {
    return v >= static_cast<Extended>(std::numeric_limits<int>::min()) &&
           v <= static_cast<Extended>(std::numeric_limits<int>::max());
}

void SetEditText(const QWidget& Frm, const char* edit, const std::string& text) {
    PageCtl<QLineEdit>(Frm, edit).setText(Q(text));
}

} // namespace

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. v is written only on success.
bool ReadTypedInt(const QString& text, int& v) {
    Extended x = 0;
    // The range is tested before rounding, so RoundHalfEven gets a value within int. As a result
    // 2147483647.4 is refused, although it would round down to the largest int.
    if (!ReadFinite(text, x) || !FitsInt(x)) {
        return false;
    }
    const long long r = RoundHalfEven(x);
    if (!FitsInt(static_cast<Extended>(r))) {
        return false;
    }
    v = static_cast<int>(r);
    return true;
}

// Cuts the fraction instead of rounding: 2.9 gives 2 and -2.9 gives -2. The range is tested after
// the cut, so 2147483647.9 is accepted here, unlike in ReadTypedInt.
bool ReadTypedIntPart(const QString& text, int& v) {
    Extended x = 0;
    if (!ReadFinite(text, x)) {
        return false;
    }
    const Extended t = std::trunc(x);
    if (!FitsInt(t)) {
        return false;
    }
    v = static_cast<int>(t);
    return true;
}

// Accepts whatever EvalExpr accepts, with no finite or range test, so limits are up to the caller.
// On failure v keeps its old value.
bool ReadTypedNumber(const QString& text, Extended& v) {
    Extended x = 0;
    if (!EvalExpr(text.toStdString(), x, false)) {
        return false;
    }
    v = x;
    return true;
}

// The label is joined straight onto the message text, so any separator has to come from one of the
// two.
void WrongNumber(const std::string& label) {
    TheUi().MessageDlg(Msg[MsgWrongNumber] + label, DlgType::Error, DlgButtons::Ok);
}

// With the base "ImgTool3" the result is img/ImgTool3Light.bmp or img/ImgTool3Dark.bmp under the
// program folder, depending on StyleType. Whether the file exists is not checked.
std::string StylePicture(const std::string& base) {
    const std::string file = base + (TMainVars.StyleType ? "Light" : "Dark") + ".bmp";
    return (std::filesystem::path(Glob.ProgramDir) / "img" / file).string();
}

// A picture that cannot be loaded gives a null pixmap, so the label goes blank and no error is
// raised.
void ShowPicture(QWidget& Frm, const char* label, const std::string& file) {
    PageCtl<QLabel>(Frm, label).setPixmap(QPixmap(Q(file)));
}

// The normal colour is taken from the top window, not from the label, because the label's own
// palette may still hold the red of an earlier call.
void SetLabelRed(QLabel& l, bool red) {
    QPalette p = l.palette();
    const QWidget* top = l.window();
    p.setColor(QPalette::WindowText,
               red ? QColor(Qt::red) : top->palette().color(QPalette::WindowText));
    l.setPalette(p);
}

// Adds rows in the order they appear on the page. The texts for the name, material and type rows
// come from Captions because they differ between callers, while the other captions are fixed here
// and in GeoCtls.
void BuildToolGeoRows(QWidget& Page, TWidgetPool& Pool, QFormLayout& Form,
                      const TGeoCaptions& Captions) {
    const auto edit = [&](const char* name, const char* labelName, const char* caption) {
        auto& l = Pool.Make<QLabel>(QString::fromUtf8(caption), &Page);
        // The name and material rows pass no label name, so their labels stay unnamed and cannot
        // be found later through PageCtl.
        if (labelName != nullptr) {
            l.setObjectName(labelName);
        }
        auto& e = Pool.Make<QLineEdit>(&Page);
        e.setObjectName(name);
        Form.addRow(&l, &e);
    };
    edit("EditToolJmNastroje", nullptr, Captions.Name);
    edit("EditToolMatNastroje", nullptr, Captions.Material);
    edit("EditToolTnum", "LabToolTnum", "T");
    edit("EditToolDnum", "LabToolDnum", "D");
    // The combo box is left empty here. It has to be given its items before GeoToControls runs,
    // which ignores a type at or past the item count.
    auto& type = Pool.Make<QComboBox>(&Page);
    type.setObjectName("CboxToolTType");
    Form.addRow(&Pool.Make<QLabel>(QString::fromUtf8(Captions.Type), &Page), &type);
    for (const TGeoCtl& g : GeoCtls) {
        edit(g.Edit, g.Label, g.Caption);
    }
    edit("EditToolPocetBritu", "LabToolPocetBritu", "Počet břitů");
}

void BuildToolTechRows(QWidget& Page, TWidgetPool& Pool, QBoxLayout& Layout,
                       const std::array<const char*, 3>& MethodCaptions) {
    auto& form = Pool.Make<QFormLayout>();
    const auto edit = [&](const char* name, const char* labelName, const char* caption,
                          const char* units) {
        auto& l = Pool.Make<QLabel>(QString::fromUtf8(caption), &Page);
        l.setObjectName(labelName);
        auto& e = Pool.Make<QLineEdit>(&Page);
        e.setObjectName(name);
        // Without a unit button the edit is the whole field. Otherwise the edit and the button
        // share a horizontal row, and the button starts in millimetres until TechToControls or a
        // handler changes its caption.
        if (units == nullptr) {
            form.addRow(&l, &e);
            return;
        }
        auto& row = Pool.Make<QHBoxLayout>();
        row.addWidget(&e);
        auto& u = Pool.Make<QPushButton>(QString::fromUtf8(StrMm), &Page);
        u.setObjectName(units);
        u.setToolTip(QString::fromUtf8(StrUnitsHint));
        row.addWidget(&u);
        form.addRow(&l, &row);
    };
    for (const TTechIntCtl& c : TechIntCtls) {
        edit(c.Edit, c.Label, c.Caption, nullptr);
    }
    for (const TTechNumCtl& c : TechNumCtls) {
        // The string_view makes the comparisons below compare characters; two const char pointers
        // would be compared by address.
        const std::string_view n = c.Edit;
        edit(c.Edit, c.Label, c.Caption,
             n == "EditToolAp"   ? "SbtnToolApUnits"
             : n == "EditToolAe" ? "SBtnToolAeUnits"
                                 : nullptr);
    }
    Layout.addLayout(&form);
    auto& method = Pool.Make<QGroupBox>(QStringLiteral("Způsob frézování"), &Page);
    auto& ml = Pool.Make<QHBoxLayout>(&method);
    // k picks the object name and the caption together, and the buttons share one parent box, so
    // Qt's auto-exclusive radio behaviour applies among them.
    for (std::size_t k = 0; k < MillMethodButtons.size(); ++k) {
        auto& b = Pool.Make<QRadioButton>(QString::fromUtf8(MethodCaptions[k]), &method);
        b.setObjectName(MillMethodButtons[k]);
        ml.addWidget(&b);
    }
    Layout.addWidget(&method);
}

// Makes three group boxes, each with its own form, and names the controls so that OutsToControls
// can fill them.
void BuildToolOutputsRows(QWidget& Page, TWidgetPool& Pool, QBoxLayout& Layout) {
    const auto group = [&](const char* name, const char* caption) -> QFormLayout& {
        auto& g = Pool.Make<QGroupBox>(QString::fromUtf8(caption), &Page);
        g.setObjectName(name);
        Layout.addWidget(&g);
        // Building the form on the group box makes f.parentWidget() return that box, which check
        // and edit below use as the parent of their controls.
        return Pool.Make<QFormLayout>(&g);
    };
    const auto check = [&](QFormLayout& f, const char* name, const char* caption) {
        auto& c = Pool.Make<QCheckBox>(QString::fromUtf8(caption), f.parentWidget());
        c.setObjectName(name);
        f.addRow(&c);
    };
    const auto edit = [&](QFormLayout& f, const char* name, const char* label,
                          const char* caption) {
        auto& l = Pool.Make<QLabel>(QString::fromUtf8(caption), f.parentWidget());
        l.setObjectName(label);
        auto& e = Pool.Make<QLineEdit>(f.parentWidget());
        e.setObjectName(name);
        f.addRow(&l, &e);
    };
    QFormLayout& laser = group("GrBoxToolLaser", "Laser");
    check(laser, "ChBoxToolLaser", "Použít");
    edit(laser, OutNumCtls[0].Edit, OutNumCtls[0].Label, OutNumCtls[0].Caption);
    QFormLayout& coolant = group("GrBoxToolCoolant", "Chlazení");
    // Also left without items. OutsToControls uses CoolantType directly as the index, so the items
    // must be added in the order of those values.
    auto& type = Pool.Make<QComboBox>(coolant.parentWidget());
    type.setObjectName("CBoxToolCoolantType");
    coolant.addRow(&type);
    edit(coolant, OutNumCtls[1].Edit, OutNumCtls[1].Label, OutNumCtls[1].Caption);
    check(coolant, "ChBoxToolCoolCross", "Chladit i při přejezdech");
    QFormLayout& air = group("GrBoxToolAirBlow", "Ofuk nástroje");
    check(air, "ChBoxToolOfukUse", "Použít");
    edit(air, "EditToolOfukCount", "LabToolOfukCount", "Počet");
    edit(air, OutNumCtls[2].Edit, OutNumCtls[2].Label, OutNumCtls[2].Caption);
}

// BuildPlungeControls must come first: it provides the helix group box and the three edits named
// below. The group's layout has to be a QFormLayout, since the label lookup and the extra row
// depend on it.
void BuildToolHelixRows(QWidget& Page, TWidgetPool& Pool) {
    BuildPlungeControls(Page, Pool);
    auto& helix = PageCtl<QGroupBox>(Page, "GrBoxToolPlungeSpiral");
    auto* helixForm = qobject_cast<QFormLayout*>(helix.layout());
    Q_ASSERT(helixForm != nullptr);
    // The labels get names here so that CoupleHelix can turn one red and ShowPlungeMethodControls
    // can hide them along with their edits.
    const auto nameLabel = [&](const char* edit, const char* label) {
        qobject_cast<QLabel*>(helixForm->labelForField(&PageCtl<QLineEdit>(Page, edit)))
            ->setObjectName(label);
    };
    nameLabel("EditToolSpiralRad", "LabToolSpiralRad");
    nameLabel("EditToolSpiralPitch", "LabToolSpiralPitch");
    nameLabel("EditToolSpiralAngle", "LabToolSpiralAngle");
    // The hole diameter the helix mills, shown beside the helix diameter; never stored.
    auto& hole = Pool.Make<QLineEdit>(&helix);
    hole.setObjectName("EditToolHoleRad");
    auto& holeLabel = Pool.Make<QLabel>(QString::fromUtf8("D2 - Průměr obrobení  (mm)"), &helix);
    holeLabel.setObjectName("LabToolHoleRad");
    helixForm->addRow(&holeLabel, &hole);
}

// Setting texts and the combo index emits Qt change signals, so a caller with handlers attached
// has to keep them quiet during the fill; the dialog has filling_ for this.
void GeoToControls(QWidget& Frm, const TTool& t) {
    SetEditText(Frm, "EditToolJmNastroje", t.JmNastroje);
    SetEditText(Frm, "EditToolMatNastroje", t.MatNastroje);
    SetEditText(Frm, "EditToolTnum", std::to_string(t.Tnum));
    SetEditText(Frm, "EditToolDnum", std::to_string(t.Dnum));
    auto& type = PageCtl<QComboBox>(Frm, "CboxToolTType");
    // A type outside the combo's items leaves the previous selection showing instead of clearing
    // it.
    if (t.ToolType >= 0 && t.ToolType < type.count()) {
        type.setCurrentIndex(t.ToolType);
    }
    for (const TGeoCtl& g : GeoCtls) {
        SetEditText(Frm, g.Edit, FloatToGeneralText(t.*g.Field));
    }
    SetEditText(Frm, "EditToolPocetBritu", std::to_string(t.PocetBritu));
}

// The flag is put back to its former value, so the button behaves as before afterwards. This
// covers autoExclusive only; the exclusivity of a QButtonGroup is a separate setting.
void UncheckButton(QAbstractButton& b) {
    // A checked button of an exclusive group cannot be unchecked while it is exclusive.
    const bool exclusive = b.autoExclusive();
    b.setAutoExclusive(false);
    b.setChecked(false);
    b.setAutoExclusive(exclusive);
}

void TechToControls(QWidget& Frm, const TToolTech& tech) {
    for (const TTechIntCtl& c : TechIntCtls) {
        SetEditText(Frm, c.Edit, std::to_string(tech.*c.Field));
    }
    for (const TTechNumCtl& c : TechNumCtls) {
        SetEditText(Frm, c.Edit, FloatToGeneralText(tech.*c.Field));
    }
    // With Method 2 and button 0 checked, k = 0 clears the old button and k = 2 checks the new
    // one. A Method of 3 or more matches no button and leaves the three unchecked.
    for (std::size_t k = 0; k < MillMethodButtons.size(); ++k) {
        auto& b = PageCtl<QRadioButton>(Frm, MillMethodButtons[k]);
        if (k == tech.Method) {
            b.setChecked(true);
        } else if (b.isChecked()) {
            UncheckButton(b);
        }
    }
    // These captions are the unit state itself: Recalc later decides between percent and
    // millimetres by comparing them with StrPercent.
    PageCtl<QPushButton>(Frm, "SbtnToolApUnits").setText(tech.ApPercent ? StrPercent : StrMm);
    PageCtl<QPushButton>(Frm, "SBtnToolAeUnits").setText(tech.AePercent ? StrPercent : StrMm);
}

void OutsToControls(QWidget& Frm, const TToolOutputs& o) {
    PageCtl<QCheckBox>(Frm, "ChBoxToolLaser").setChecked(o.LaserUse);
    for (const TOutNumCtl& c : OutNumCtls) {
        SetEditText(Frm, c.Edit, FloatToGeneralText(o.*c.Field));
    }
    // A coolant type at or past CoolantCount keeps the combo's current choice.
    if (o.CoolantType < CoolantCount) {
        PageCtl<QComboBox>(Frm, "CBoxToolCoolantType").setCurrentIndex(o.CoolantType);
    }
    PageCtl<QCheckBox>(Frm, "ChBoxToolCoolCross").setChecked(o.CoolantRapid);
    PageCtl<QCheckBox>(Frm, "ChBoxToolOfukUse").setChecked(o.OfukUse);
    SetEditText(Frm, "EditToolOfukCount", std::to_string(o.OfukCount));
}

// Switches the page to tool type t: picture, enabled fields and the type's preset values. The
// presets overwrite the edits, so a record's stored values must be shown after this call, not
// before it. The picture and the LabToolBrit caption are set before the range check.
void ToolTypeToControls(QWidget& Frm, int t) {
    ShowPicture(Frm, "ImgToolNastroj", StylePicture("ImgTool" + std::to_string(t)));
    PageCtl<QLabel>(Frm, "LabToolBrit")
        .setText(
            QString::fromUtf8(t == ThreadMillToolType ? "B =  Max. hloubka" : "B  =  Délka břitu"));
    // A type the list does not hold (a drawing's or a short type file's) keeps the page as it is.
    if (t < 0 || static_cast<std::size_t>(t) >= Glob.MillToolType.size()) {
        return;
    }
    const TToolType& tt = Glob.MillToolType[static_cast<std::size_t>(t)];
    // Val is both a preset and a switch: zero or more is written into the edit, -2 or less writes
    // "---", and anything between, such as -1, leaves the text alone. Whole cuts the fraction for
    // integer fields, so 18000.7 is written as 18000.
    struct TEna {
        const char* Edit;
        const char* Label;
        bool Ena;
        Extended Val;
        bool Whole;
    };
    const std::array<TEna, 16> ena = {{
        {"EditToolDSpodni", "LabToolDSpodni", tt.GeoEnaDSpodni, tt.GeoValDSpodni, false},
        {"EditToolR", "LabToolR", tt.GeoEnaR, tt.GeoValR, false},
        {"EditToolU", "LabToolU", tt.GeoEnaU, tt.GeoValU, false},
        {"EditToolV", "LabToolV", tt.GeoEnaV, tt.GeoValV, false},
        {"EditToolDHorni", "LabToolDHorni", tt.GeoEnaDHorni, tt.GeoValDHorni, false},
        {"EditToolBrit", "LabToolBrit", tt.GeoEnaBrit, tt.GeoValBrit, false},
        {"EditToolPocetBritu", "LabToolPocetBritu", tt.GeoEnaPocetBritu, tt.GeoValPocetBritu,
         false},
        {"EditToolMaxSpindlePower", "LabToolMaxSpindlePower", tt.TechEnaMaxSpPw, tt.TechValMaxSpPw,
         true},
        {"EditToolMaxSpindleSpeed", "LabToolMaxSpindleSpeed", tt.TechEnaMaxSpRev,
         tt.TechValMaxSpRev, true},
        {"EditToolN", "LabToolN", tt.TechEnaN, tt.TechValN, true},
        {"EditToolVc", "LabToolVc", tt.TechEnaVc, tt.TechValVc, false},
        {"EditToolFz", "LabToolFz", tt.TechEnaFz, tt.TechValFz, false},
        {"EditToolFn", "LabToolFn", tt.TechEnaFn, tt.TechValFn, false},
        {"EditToolVf", "LabToolVf", tt.TechEnaVf, tt.TechValVf, false},
        {"EditToolAp", "LabToolAp", tt.TechEnaAp, tt.TechValAp, false},
        {"EditToolAe", "LabToolAe", tt.TechEnaAe, tt.TechValAe, false},
    }};
    // Ena and Val are independent: a disabled field can still receive a preset or "---", and an
    // enabled one can keep its text.
    for (const TEna& e : ena) {
        PageCtl<QLineEdit>(Frm, e.Edit).setEnabled(e.Ena);
        PageCtl<QLabel>(Frm, e.Label).setEnabled(e.Ena);
        if (e.Val >= 0) {
            SetEditText(Frm, e.Edit,
                        e.Whole ? std::to_string(static_cast<long long>(std::trunc(e.Val)))
                                : FloatTrimmed(e.Val));
        } else if (e.Val <= -2) {
            SetEditText(Frm, e.Edit, StrNotApplicable);
        }
    }
}

// Picks the picture for the plunge method and, for a helix, the fields that apply to the kind of
// path. The vertical, tangential and ramp methods change the picture alone, so the helix fields
// keep their visibility.
void ShowPlungeMethodControls(QWidget& Frm, int kind, int method) {
    static constexpr std::array<const char*, 3> Straight = {"ImgPlungeVert", "ImgPlungeTang",
                                                            "ImgPlungeRamp"};
    if (method >= pmVert && method < pmHeli) {
        // The method is used directly as the index, so the order of the names in Straight must
        // follow the pm values, counted from zero.
        ShowPicture(Frm, "ImgToolPlunge", StylePicture(Straight[static_cast<std::size_t>(method)]));
        return;
    }
    if (method != pmHeli) {
        return;
    }
    // The brace lists below fill these flags by position, so reordering the members would show the
    // wrong fields.
    struct TShown {
        bool Rad, Hole, Pitch, Angle, Checks;
    };
    TShown shown{};
    std::string picture;
    // A point shows both diameters, the pitch and the two check boxes, but no angle. Pocket
    // roughing shows the helix diameter and the angle; contours and pocket finishing show the
    // angle alone.
    switch (kind) {
    case pkPoint:
        // The point picture depends on this check box, so the function has to run again after the
        // box is toggled.
        picture = PageCtl<QCheckBox>(Frm, "ChBoxToolSpiralupward").isChecked()
                      ? "ImgPlungeHelixUpPoint"
                      : "ImgPlungeHelixDnPoint";
        shown = {true, true, true, false, true};
        break;
    case pkCont:
    case pkPockFin:
        picture = "ImgPlungeHelixCont";
        shown = {false, false, false, true, false};
        break;
    case pkPockRough:
        picture = "ImgPlungeHelixPock";
        shown = {true, false, false, true, false};
        break;
    default:
        return; // open paths and surfaces keep the picture and the fields
    }
    ShowPicture(Frm, "ImgToolPlunge", StylePicture(picture));
    // The lookup asks for plain QWidget because the lists mix edits, labels, buttons and check
    // boxes.
    const auto show = [&Frm](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names) {
            PageCtl<QWidget>(Frm, n).setVisible(on);
        }
    };
    show({"EditToolSpiralRad", "LabToolSpiralRad", "SbtnToolSpiralRadUnits"}, shown.Rad);
    show({"EditToolHoleRad", "LabToolHoleRad"}, shown.Hole);
    show({"EditToolSpiralPitch", "LabToolSpiralPitch"}, shown.Pitch);
    show({"EditToolSpiralAngle", "LabToolSpiralAngle"}, shown.Angle);
    show({"ChBoxToolSpiralupward", "ChBoxToolSpiralLeft"}, shown.Checks);
}

namespace {

// One direction of the helix coupling: From's value gives To's, or From's label turns red.
void CoupleHelix(QWidget& Frm, Extended& LastDia, const char* From, const char* FromLabel,
                 const char* To, bool (*Convert)(Extended, Extended, bool, Extended&)) {
    Extended d = 0;
    // LastDia belongs to the caller and outlasts the call. While the lower diameter is unreadable,
    // for instance half typed, the conversion goes on with the last value that could be read.
    if (ReadTypedNumber(PageCtl<QLineEdit>(Frm, "EditToolDSpodni").text(), d)) {
        LastDia = d;
    }
    const bool percent = PageCtl<QPushButton>(Frm, "SbtnToolSpiralRadUnits").text() == StrPercent;
    Extended v = 0;
    Extended out = 0;
    const bool ok = ReadTypedNumber(PageCtl<QLineEdit>(Frm, From).text(), v) &&
                    Convert(v, LastDia, percent, out);
    // Red covers both unreadable text and a value Convert refuses. In either case the target edit
    // keeps its old text, and the target's own label is not touched.
    SetLabelRed(PageCtl<QLabel>(Frm, FromLabel), !ok);
    if (ok) {
        // setText emits textChanged but not textEdited, so a handler on textChanged of the target
        // would start the opposite coupling and rewrite the field being typed.
        SetEditText(Frm, To, RezPodText(out));
    }
}

} // namespace

void HelixDiaToHoleDia(QWidget& Frm, Extended& LastDia) {
    CoupleHelix(Frm, LastDia, "EditToolSpiralRad", "LabToolSpiralRad", "EditToolHoleRad",
                HelixToHoleDia);
}

void HoleDiaToHelixDia(QWidget& Frm, Extended& LastDia) {
    CoupleHelix(Frm, LastDia, "EditToolHoleRad", "LabToolHoleRad", "EditToolSpiralRad",
                HoleToHelixDia);
}

// Swaps the unit inside the existing caption, so the rest of the text survives. Once the wanted
// unit is there, another call with the same VelUnit finds nothing to replace.
void ShowFeedUnit(QWidget& Frm) {
    const bool perMin = Glob.SpolParObr.VelUnit == MmPerMin;
    auto& label = PageCtl<QLabel>(Frm, "LabToolVf");
    QString vf = label.text();
    vf.replace(perMin ? StrMmPerSec : StrMmPerMin, perMin ? StrMmPerMin : StrMmPerSec);
    label.setText(vf);
}

// Stores plain pointers to the controls, so it must run after the page is built, again if the
// controls are rebuilt, and the binding must not be used once they are destroyed. Index v follows
// RezPodNames.
void TRezPodBinding::Bind(const QWidget& Frm) {
    for (std::size_t v = 0; v < RezPodNames.size(); ++v) {
        Edits[v] = &PageCtl<QLineEdit>(Frm, RezPodNames[v].Edit);
        Labels[v] = &PageCtl<QLabel>(Frm, RezPodNames[v].Label);
    }
}

// Copies the controls into a TRezPodFields, lets RecalcRezPodFields work on that copy, and writes
// back just the differences. Field is passed through to tell the calculation which field to start
// from.
std::array<bool, RezPodPageCount> TRezPodBinding::Recalc(const QWidget& Frm, int Field) {
    TRezPodFields f;
    f.VelUnit = Glob.SpolParObr.VelUnit;
    f.ApPercent = PageCtl<QPushButton>(Frm, "SbtnToolApUnits").text() == StrPercent;
    f.AePercent = PageCtl<QPushButton>(Frm, "SBtnToolAeUnits").text() == StrPercent;
    for (std::size_t v = 0; v < Edits.size(); ++v) {
        f.Edits[v].Text = Edits[v]->text().toStdString();
        // The enabled state goes along with the text, so the calculation can tell fields the tool
        // type has switched off.
        f.Edits[v].Enabled = Edits[v]->isEnabled();
    }
    const TRezPodFields before = f;
    RecalcRezPodFields(f, Field);
    for (std::size_t v = 0; v < Edits.size(); ++v) {
        const TRezPodEdit& e = f.Edits[v];
        // Writing an unchanged text would still move the cursor to the end and drop the selection
        // and undo history, which would disturb the edit being typed in.
        if (e.Text != before.Edits[v].Text) {
            Edits[v]->setText(Q(e.Text));
        }
        // An unset LabelRed means the calculation leaves this label alone. Red remembers the last
        // colour set here and saves needless palette changes, so a label recoloured elsewhere
        // would not be noticed.
        if (e.LabelRed && *e.LabelRed != Red[v]) {
            Red[v] = *e.LabelRed;
            SetLabelRed(*Labels[v], Red[v]);
        }
    }
    return f.PageFlags;
}
