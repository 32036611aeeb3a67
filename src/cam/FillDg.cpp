/*
 * Builds the pocket fill dialog in code, loads its widgets from FillCtl at each showing and reads
 * them back before they are checked or logged. Plunge edits go into ToolCopy, which FormShow takes
 * from Glob.Tool, and OK copies the layers in use back. One plunge page serves both plunge tabs:
 * plungeTab_ tells whose record its controls hold, and that record must be stored before another
 * is loaded. Widgets are found by object name, so the names given while building and those used by
 * the handlers have to agree.
 */
#include "cam/FillDg.h"

#include "cam/CamOp.h"
#include "cam/CamOpDg.h"
#include "cam/ContourDgState.h"
#include "cam/FillDgState.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolData.h"
#include "tools/ToolDg.h"
#include "tools/ToolPasses.h"
#include "tools/ToolPlungeDg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <filesystem>

namespace {

constexpr const char* FormCaption = "Výplně objektů";
// The left edge of the smaller tool's name with one tool and with two.
constexpr int SmallNameLeftOne = 40;
constexpr int SmallNameLeftTwo = 6;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Returns a reference, so callers have no null to test; the name and the type T both have to fit a
// widget that the build methods created.
template <typename T>
T& TFillDialog::Find(const char* name) const {
    return FindCtl<T>(*this, name);
}

TFillDialog::TFillDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("FillDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    tabs_ = &pool_.Make<QTabBar>(this);
    tabs_->setObjectName("TabControl1");
    // The order of the tabs is their meaning elsewhere: PlungeLayer, FillTabSwitch and plungeTab_
    // take 0 as machining, 1 as the roughing plunge and 2 as the finishing plunge.
    tabs_->addTab(QStringLiteral("Obrábění"));
    tabs_->addTab(QStringLiteral("Zápich hrubování"));
    tabs_->addTab(QStringLiteral("Zápich finish"));
    layout.addWidget(tabs_);
    // The pages scroll on a small screen; the tabs and the buttons stay in view.
    auto& pages = AddScrolledLayout<QVBoxLayout>(pool_, *this, layout);
    auto& machining = pool_.Make<QWidget>(this);
    machining.setObjectName("PanelObrab");
    BuildMachiningPanel(machining);
    pages.addWidget(&machining);
    QWidget& plunge = BuildPlungePage(*this, pool_);
    plunge.setObjectName("PanelZapich");
    pages.addWidget(&plunge);
    // The dialog opens on the machining page: the plunge page, counted in the first layout,
    // would make it as tall as both pages together.
    plunge.setVisible(false);
    // The shared plunge page brings the tangential method with it; hiding its button keeps the
    // user from choosing it for a fill.
    Find<QWidget>("RBtnToolTang").setVisible(false);
    AddOkCancelRow(
        pool_, *this, layout, [this] { BitBtnOKClick(); }, [this] { BitBtnCancelClick(); });
    // Connected only after the pages are built: adding the first tab already makes it current and
    // emits the signal, and FillTabSwitch looks up panels that would not exist yet.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int t) { FillTabSwitch(t); });
    ConnectPlungeMethods(*this, [this] { SetPlunge(); });
}

// Lays the panel out from top to bottom and connects the toggles last, because Switch goes through
// ControlsToCtl, which looks up nearly every widget made here.
void TFillDialog::BuildMachiningPanel(QWidget& panel) {
    auto& layout = pool_.Make<QVBoxLayout>(&panel);
    BuildToolBox(panel, pool_, "GrBoxMainTool", " Hlavní nástroj ", "ShapeColor",
                 {"LabToolName", "LabDist", "LabLaName"}, [this] { GrBoxMainToolMouseDown(); });
    BuildToolBox(panel, pool_, "GrBoxSmallTool", " Menší nástroj ", "ShapeSmallColor",
                 {"LabSmallToolName", "LabSmallDist", "LabSmallLaName"},
                 [this] { GrBoxSmallToolMouseDown(); });
    const auto radio = [&](QLayout& into, const char* name, const char* caption) {
        auto& b = pool_.Make<QRadioButton>(QString::fromUtf8(caption), &panel);
        b.setObjectName(name);
        into.addWidget(&b);
        return &b;
    };
    auto& form = pool_.Make<QFormLayout>();
    const auto edit = [&](const char* name, const char* label) -> QLineEdit& {
        auto& e = pool_.Make<QLineEdit>(&panel);
        e.setObjectName(name);
        form.addRow(&pool_.Make<QLabel>(QString::fromUtf8(label), &panel), &e);
        return e;
    };
    edit("EditOpPockName", "Název operace");
    QLineEdit& depth = edit("EditDepth", "Hloubka");
    QLineEdit& feed = edit("EditFeed", "Posuv");
    // The labels that addRow was given have no names of their own; FormShow needs them to grey
    // each label together with its field.
    form.labelForField(&depth)->setObjectName("LabOpDepth");
    form.labelForField(&feed)->setObjectName("labOpFeed");
    const auto keyUp = [this] {
        ControlsToCtl();
        FillDgShowTools(FillVars.FillLa1, FillVars.FillLa2);
    };
    // textEdited comes from typing and not from setText, so loading the fields in CtlToControls
    // does not run keyUp.
    connect(&depth, &QLineEdit::textEdited, this, keyUp);
    connect(&feed, &QLineEdit::textEdited, this, keyUp);
    layout.addLayout(&form);

    auto& types = pool_.Make<QHBoxLayout>();
    // The fill types and the strategies share their panel: each set is a group of its own, or
    // checking a strategy would clear the fill type.
    auto& typeGroup = pool_.Make<QButtonGroup>(this);
    typeGroup.addButton(radio(types, "RBtnMeandr", "Meandry"));
    typeGroup.addButton(radio(types, "RBtnOffset", "Offsety"));
    QRadioButton* spiral = radio(types, "RbtnSpiral", "Spirálně");
    typeGroup.addButton(spiral);
    // Hidden but still a member of the group: CtlToControls checks it when FillCtl.RbtnSpiral is
    // set, and UpdateFillImage has a picture for it.
    spiral->setVisible(false);
    layout.addLayout(&types);
    auto& strategy = pool_.Make<QFormLayout>();
    // The three strategy buttons join no group. Qt keeps ungrouped radio buttons with one parent
    // exclusive among themselves, so the shared panel as parent is what makes them exclude each
    // other.
    auto& single = pool_.Make<QRadioButton>(QStringLiteral("Jedním nástrojem"), &panel);
    single.setObjectName("RBtnSingleTool");
    strategy.addRow(&single);
    auto& thin =
        pool_.Make<QRadioButton>(QStringLiteral("Jedním  + rozšířit úzká místa o:"), &panel);
    thin.setObjectName("RBtnSingleToolErr");
    auto& thinEdit = pool_.Make<QLineEdit>(&panel);
    thinEdit.setObjectName("EditThinError");
    strategy.addRow(&thin, &thinEdit);
    auto& two =
        pool_.Make<QRadioButton>(QStringLiteral("Dvěmi nástroji = Zbytkové obrábění"), &panel);
    two.setObjectName("RBtnDoubleTool");
    strategy.addRow(&two);
    auto& all = pool_.Make<QLineEdit>(&panel);
    all.setObjectName("EditAllError");
    strategy.addRow(&pool_.Make<QLabel>(QStringLiteral("Rozšířit celý objekt o:"), &panel), &all);
    auto& crossing = pool_.Make<QCheckBox>(QStringLiteral("Přejezd po dně výplně"), &panel);
    crossing.setObjectName("ChBoxCrossing");
    strategy.addRow(&crossing);
    layout.addLayout(&strategy);
    // The last three arguments are object names, in the order overlap, allowance, angle. Swapping
    // two of them would put a value under the wrong label, since the handlers find the edits by
    // name alone.
    const auto fillBox = [&](const char* caption, const char* overlap, const char* allowance,
                             const char* angle) {
        auto& box = pool_.Make<QGroupBox>(QString::fromUtf8(caption), &panel);
        auto& f = pool_.Make<QFormLayout>(&box);
        for (const auto& [name, label] :
             {std::pair{overlap, "Přesah"}, std::pair{allowance, "Přídavek"},
              std::pair{angle, "Úhel"}}) {
            auto& e = pool_.Make<QLineEdit>(&box);
            e.setObjectName(name);
            f.addRow(&pool_.Make<QLabel>(QString::fromUtf8(label), &box), &e);
        }
        layout.addWidget(&box);
    };
    fillBox(" Výplň hlavním nástrojem ", "EditPresahSrafMm", "EditPridSrafMm", "EditUhelSraf");
    fillBox(" Výplň menším nástrojem ", "EditSmPresahSraf", "EditSmPridSraf", "EditSmUhelSraf");
    auto& finish = pool_.Make<QGroupBox>(QStringLiteral(" Finish "), &panel);
    auto& finishLayout = pool_.Make<QFormLayout>(&finish);
    // The group box as parent makes these two an exclusive set apart from the strategy buttons,
    // which belong to the panel.
    auto& climb = pool_.Make<QRadioButton>(QStringLiteral("Sousledně"), &finish);
    climb.setObjectName("RBtnSousl");
    auto& conventional = pool_.Make<QRadioButton>(QStringLiteral("Nesousledně"), &finish);
    conventional.setObjectName("RBtnNesousl");
    finishLayout.addRow(&climb, &conventional);
    auto& corner = pool_.Make<QCheckBox>(QStringLiteral("3D vytažení rohů do úhlu"), &finish);
    corner.setObjectName("ChBox3DCorner");
    auto& angle = pool_.Make<QLineEdit>(&finish);
    angle.setObjectName("Edit3DAngle");
    finishLayout.addRow(&corner, &angle);
    layout.addWidget(&finish);
    auto& picture = pool_.Make<QLabel>(&panel);
    picture.setObjectName("ImgPocket");
    layout.addWidget(&picture);

    // A choice toggles two buttons, one off and one on, so Switch can run twice for one click. It
    // works everything out anew from the present checks, so the repeat changes nothing.
    for (const char* name :
         {"RBtnMeandr", "RBtnOffset", "RBtnSingleTool", "RBtnSingleToolErr", "RBtnDoubleTool"}) {
        connect(&Find<QRadioButton>(name), &QRadioButton::toggled, this, [this] { Switch(); });
    }
    connect(&crossing, &QCheckBox::toggled, this, [this] { UpdateFillImage(); });
}

void TFillDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Loads one showing in a fixed order: the tab state, the tool copies, the operation's variables,
// the depth, then the controls. ToolCopy has to be fresh before PlungeToEdit reads it.
void TFillDialog::FormShow() {
    LogAdd("Sys:PocketDg Open");
    SaveOpFlags();
    // Cleared before FillTabSwitch(0) runs, or that call would take the controls of the previous
    // showing for a tab being left and store them in a tool record.
    plungeTab_ = 0;
    {
        // The signal is blocked and the switch called by hand, so it runs exactly once, also when
        // tab 0 is current already and no signal would come.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    FillTabSwitch(0);
    for (const char* name : {"LabOpDepth", "EditDepth", "labOpFeed", "EditFeed"}) {
        Find<QWidget>(name).setEnabled(Glob.AutoApplyToolOpen);
    }
    // Taking new copies drops the plunge edits of an earlier showing that ended in cancel.
    ToolCopy = Glob.Tool;
    LayerCopy = Glob.TabLayer;
    TFillDgVars& v = FillVars;
    // An edit remembers the layers it starts from, and the main tool's choice later hands on
    // FillOrigLa1. A new fill takes the last operation's tool for both tools, and gets a new name
    // and no 3-D corners.
    if (Glob.OpEdit) {
        v.FillOrigLa1 = v.FillLa1;
        v.FillOrigLa2 = v.FillLa2;
    } else {
        v.FillTID1 = v.FillTID2 = TOpList.LastTID;
        FillCtl.ChBox3DCorner = false;
        FillCtl.EditOpPockName = NewFillName();
    }
    // The depth is worked out for the main tool at each showing, replacing the text kept in
    // FillCtl. For a layer out of range it stays 0.
    Extended depth = 0;
    if (TToolArr::InRange(v.FillLa1)) {
        MaxDepth(static_cast<std::uint8_t>(v.FillLa1), depth, true);
    }
    FillCtl.EditDepth = FloatToGeneralText(depth);
    CtlToControls();
    // The controls show the finishing plunge of the tool that finishes.
    const int finLa = PlungeLayer(2);
    if (TToolArr::InRange(finLa)) {
        PlungeToEdit(finLa, pkPockFin, *this, ToolCopy);
    }
    Find<QWidget>("RBtnToolSpiral").setEnabled(!FillCtl.RBtnMeandr);
    // Called directly because setChecked on a button that is already checked emits nothing, and
    // the enabled states would then keep their old values.
    Switch();
    FillDgShowTools(v.FillLa1, v.FillLa2);
    Find<QWidget>("BitBtnOK").setFocus();
}

// With FillLa1 3 and FillLa2 5, tab 1 gives 3, and tab 2 gives 5 under the two-tool strategy and 3
// otherwise. The strategy comes from FillCtl, so ControlsToCtl must have run since it last
// changed. The result may be out of range, which is why callers test it.
int TFillDialog::PlungeLayer(int tab) const {
    return tab == 2 && FillCtl.RBtnDoubleTool ? FillVars.FillLa2 : FillVars.FillLa1;
}

// Stores first, loads second and sets plungeTab_ last. Both plunge tabs use the same widgets, so
// loading first would overwrite the values just typed. Even with one tool the tabs stay apart, as
// pkPockRough and pkPockFin are separate records of that tool.
void TFillDialog::FillTabSwitch(int tab) {
    // Each plunge tab keeps its own record: the roughing plunge of the main tool and the
    // finishing plunge of the tool that finishes. Leaving a tab stores it there only.
    if (plungeTab_ != 0 && TToolArr::InRange(PlungeLayer(plungeTab_))) {
        EditToToolPlunge(PlungeLayer(plungeTab_), plungeTab_ == 1 ? pkPockRough : pkPockFin, *this,
                         ToolCopy);
    }
    Find<QWidget>("PanelObrab").setVisible(tab == 0);
    Find<QWidget>("PanelZapich").setVisible(tab != 0);
    if (tab != 0 && TToolArr::InRange(PlungeLayer(tab))) {
        PlungeToEdit(PlungeLayer(tab), tab == 1 ? pkPockRough : pkPockFin, *this, ToolCopy);
        // A meander fill closes the helix to the roughing plunge only; the finishing tab leaves it
        // open whatever the fill.
        Find<QWidget>("RBtnToolSpiral")
            .setEnabled(tab == 2 || !Find<QRadioButton>("RBtnMeandr").isChecked());
    }
    plungeTab_ = tab;
}

// A layer whose tool can't be shown gets the no-tool text in place of the name and the bad-tool
// text in place of the offset. The smaller tool is written only under the two-tool strategy, so
// the text that Switch puts in its name label otherwise survives.
void TFillDialog::FillDgShowTools(int La1, int La2) {
    const auto show = [this](int La, const char* name, const char* shape, const char* layer,
                             const char* dist) {
        if (!ShowLayerTool(*this, La, name, shape, layer)) {
            Find<QLabel>(dist).setText(Q(FillTexts.Tool.StrBadTool));
            Find<QLabel>(name).setText(Q(FillTexts.Tool.StrNoTool));
            return;
        }
        Find<QLabel>(dist).setText(Q(DistLabel(FillTexts.Tool, La, DeepestPassDepth, false)));
    };
    show(La1, "LabToolName", "ShapeColor", "LabLaName", "LabDist");
    if (FillCtl.RBtnDoubleTool) {
        show(La2, "LabSmallToolName", "ShapeSmallColor", "LabSmallLaName", "LabSmallDist");
    }
}

// Reads the controls first, because the rest tests FillCtl. For a meander fill with two tools both
// angles open, the smaller tool's allowance opens and the main tool's closes.
void TFillDialog::Switch() {
    ControlsToCtl();
    const TFillDgCtl& c = FillCtl;
    const bool two = c.RBtnDoubleTool;
    Find<QWidget>("EditThinError").setEnabled(c.RBtnSingleToolErr);
    Find<QWidget>("EditUhelSraf").setEnabled(c.RBtnMeandr);
    Find<QWidget>("EditPridSrafMm").setEnabled(!two);
    Find<QWidget>("EditSmUhelSraf").setEnabled(c.RBtnMeandr && two);
    Find<QWidget>("EditSmPridSraf").setEnabled(two);
    Find<QWidget>("EditSmPresahSraf").setEnabled(two);
    // The name label is left out of the hiding because it carries the StrNoUsed text while the
    // smaller tool is off.
    for (const char* name : {"ShapeSmallColor", "LabSmallLaName", "LabSmallDist"}) {
        Find<QWidget>(name).setVisible(two);
    }
    auto& smallName = Find<QLabel>("LabSmallToolName");
    smallName.setEnabled(two);
    smallName.setContentsMargins(two ? SmallNameLeftTwo : SmallNameLeftOne, 0, 0, 0);
    if (two) {
        FillDgShowTools(FillVars.FillLa1, FillVars.FillLa2);
    } else {
        smallName.setText(Q(FillTexts.StrNoUsed));
    }
    UpdateFillImage();
}

// Asks the buttons and not FillCtl: the crossing box calls this directly, without a ControlsToCtl
// before it. Crossing changes the picture only for the offset fill.
void TFillDialog::UpdateFillImage() {
    const char* file = "ImgPocket1.png";
    if (Find<QRadioButton>("RBtnOffset").isChecked()) {
        file = Find<QCheckBox>("ChBoxCrossing").isChecked() ? "ImgPocket3.png" : "ImgPocket2.png";
    } else if (Find<QRadioButton>("RbtnSpiral").isChecked()) {
        file = "ImgPocket4.png";
    }
    ShowPicture(*this, "ImgPocket", "Img", file);
}

// The finishing list names the helix radius and its unit button in addition to the fields of the
// roughing list. The else branch also serves the machining tab, where plungeTab_ is 0.
void TFillDialog::SetPlunge() {
    // Roughing helices keep their radius and angle; finishing ones only the angle.
    if (plungeTab_ == 1) {
        ShowPlungeMethod(*this, "ImgPlungeHelixPock",
                         {"EditToolSpiralPitch", "ChBoxToolSpiralupward", "ChBoxToolSpiralLeft"});
    } else {
        ShowPlungeMethod(*this, "ImgPlungeHelixCont",
                         {"EditToolSpiralPitch", "EditToolSpiralRad", "SbtnToolSpiralRadUnits",
                          "ChBoxToolSpiralupward", "ChBoxToolSpiralLeft"});
    }
}

void TFillDialog::CtlToControls() {
    // This has to be a copy. Checking a radio button emits toggled, which runs Switch and
    // ControlsToCtl and writes the half-loaded controls into FillCtl; through a reference, the
    // lines below would then read those values in place of the ones to be shown.
    const TFillDgCtl c = FillCtl;
    const auto check = [this](const char* name, bool on) {
        Find<QAbstractButton>(name).setChecked(on);
    };
    const auto text = [this](const char* name, const std::string& t) {
        Find<QLineEdit>(name).setText(Q(t));
    };
    // Only the button to be set is named, since its exclusive set clears the others. With no flag
    // set, the choice falls to the meander and, below, to the single tool.
    check(c.RBtnOffset ? "RBtnOffset" : (c.RbtnSpiral ? "RbtnSpiral" : "RBtnMeandr"), true);
    check(c.RBtnDoubleTool ? "RBtnDoubleTool"
                           : (c.RBtnSingleToolErr ? "RBtnSingleToolErr" : "RBtnSingleTool"),
          true);
    check(c.RBtnSousl ? "RBtnSousl" : "RBtnNesousl", true);
    check("ChBoxCrossing", c.ChBoxCrossing);
    check("ChBox3DCorner", c.ChBox3DCorner);
    text("EditThinError", c.EditThinError);
    text("EditAllError", c.EditAllError);
    text("EditPresahSrafMm", c.EditPresahSrafMm);
    text("EditPridSrafMm", c.EditPridSrafMm);
    text("EditUhelSraf", c.EditUhelSraf);
    text("EditSmPresahSraf", c.EditSmPresahSraf);
    text("EditSmPridSraf", c.EditSmPridSraf);
    text("EditSmUhelSraf", c.EditSmUhelSraf);
    text("Edit3DAngle", c.Edit3DAngle);
    text("EditDepth", c.EditDepth);
    text("EditFeed", c.EditFeed);
    text("EditOpPockName", c.EditOpPockName);
}

// Takes every field, also disabled and hidden ones, and keeps numbers as typed text. A half-typed
// value therefore causes no trouble while editing; CheckFillDgParam judges it on OK.
void TFillDialog::ControlsToCtl() {
    TFillDgCtl& c = FillCtl;
    const auto checked = [this](const char* name) {
        return Find<QAbstractButton>(name).isChecked();
    };
    const auto text = [this](const char* name) {
        return Find<QLineEdit>(name).text().toStdString();
    };
    c.RBtnMeandr = checked("RBtnMeandr");
    c.RBtnOffset = checked("RBtnOffset");
    c.RbtnSpiral = checked("RbtnSpiral");
    c.RBtnSingleTool = checked("RBtnSingleTool");
    c.RBtnSingleToolErr = checked("RBtnSingleToolErr");
    c.RBtnDoubleTool = checked("RBtnDoubleTool");
    c.RBtnSousl = checked("RBtnSousl");
    c.ChBoxCrossing = checked("ChBoxCrossing");
    c.ChBox3DCorner = checked("ChBox3DCorner");
    c.EditThinError = text("EditThinError");
    c.EditAllError = text("EditAllError");
    c.EditPresahSrafMm = text("EditPresahSrafMm");
    c.EditPridSrafMm = text("EditPridSrafMm");
    c.EditUhelSraf = text("EditUhelSraf");
    c.EditSmPresahSraf = text("EditSmPresahSraf");
    c.EditSmPridSraf = text("EditSmPridSraf");
    c.EditSmUhelSraf = text("EditSmUhelSraf");
    c.Edit3DAngle = text("Edit3DAngle");
    c.EditDepth = text("EditDepth");
    c.EditFeed = text("EditFeed");
    c.EditOpPockName = text("EditOpPockName");
    // The plunge page is read as it stands, so c.Plunge holds the record its controls were last
    // loaded with, whichever tab is in front.
    PlungeControlsToCtl(*this, c.Plunge);
}

// A failed check returns with the dialog open and no tool changed. After it, the open plunge tab
// goes into ToolCopy first and the layers go to Glob.Tool second; the other way round, that tab's
// edits would miss the copy.
void TFillDialog::BitBtnOKClick() {
    LogAdd("Usr:ok");
    ControlsToCtl();
    if (!CheckFillDgParam(FillCtl)) {
        return;
    }
    // Only a plunge tab's own record takes the controls; on the machining tab they hold a
    // record already stored.
    if (plungeTab_ != 0 && TToolArr::InRange(PlungeLayer(plungeTab_))) {
        EditToToolPlunge(PlungeLayer(plungeTab_), plungeTab_ == 1 ? pkPockRough : pkPockFin, *this,
                         ToolCopy);
    }
    const int La1 = FillVars.FillLa1;
    const int La2 = FillVars.FillLa2;
    if (TToolArr::InRange(La1)) {
        Glob.Tool[La1] = ToolCopy[La1];
    }
    // The second layer is copied only when its tool takes part. Other layers of Glob.Tool keep
    // their contents.
    if (FillCtl.RBtnDoubleTool && TToolArr::InRange(La2)) {
        Glob.Tool[La2] = ToolCopy[La2];
    }
    accept();
}

void TFillDialog::BitBtnCancelClick() {
    LogAdd("Usr:cancel");
    reject();
}

// QDialog ends both accept() and reject() here, so FillCtl takes the controls after a cancel too,
// and the log line names the operation as typed. Glob.Tool is not written here.
void TFillDialog::done(int result) {
    ControlsToCtl();
    const TFillDgVars& v = FillVars;
    LogAdd("Sys:PocketDg Close (OpJm:" + FillCtl.EditOpPockName +
           ", OpNum:" + std::to_string(TOpList.Index) + ", La1:" + std::to_string(v.FillLa1) +
           ", TID1:" + std::to_string(v.FillTID1) + ", La2:" + std::to_string(v.FillLa2) +
           ", TID2:" + std::to_string(v.FillTID2));
    QDialog::done(result);
}

void TFillDialog::GrBoxMainToolMouseDown() {
    LogAdd("Usr:Select main tool");
    TFillDgVars& v = FillVars;
    Extended depth = 0;
    ChooseOpTool(*this, {.La = v.FillLa1,
                         .TID = v.FillTID1,
                         .OrigLa = v.FillOrigLa1,
                         .Depth = depth,
                         .Show = [this](int La) {
                             // A plunge tab shows the record of the tool now chosen.
                             if (plungeTab_ != 0 && TToolArr::InRange(PlungeLayer(plungeTab_))) {
                                 PlungeToEdit(PlungeLayer(plungeTab_),
                                              plungeTab_ == 1 ? pkPockRough : pkPockFin, *this,
                                              ToolCopy);
                             }
                             FillDgShowTools(La, FillVars.FillLa2);
                         }});
    RestoreOpFlags();
}

void TFillDialog::GrBoxSmallToolMouseDown() {
    // The smaller tool's box is built whatever the strategy, so a click on it has to be ignored
    // unless two tools are chosen.
    if (!Find<QRadioButton>("RBtnDoubleTool").isChecked()) {
        return;
    }
    LogAdd("Usr:Select rest tool");
    TFillDgVars& v = FillVars;
    // Without a tool dialog FillLa2 keeps its layer, and the steps below still bring SmallTool,
    // the TID and the labels into line with it.
    if (TToolDialog* tools = ToolDialogForm(); tools != nullptr) {
        ShowToolDialog(ToolLayerOr1(Glob.SmallTool));
        // The rest tool is the tool of FillLa2: the rest layer setting follows it, so that
        // the fill and the dialog name one tool.
        v.FillLa2 = tools->CurrentLayer();
    }
    // The range is tested because the layer becomes an index into Glob.Tool. A number outside it
    // leaves SmallTool and FillTID2 unchanged.
    if (TToolArr::InRange(v.FillLa2)) {
        Glob.SmallTool = v.FillLa2;
        v.FillTID2 = Glob.Tool[v.FillLa2].TID;
    }
    FillDgShowTools(v.FillLa1, v.FillLa2);
    RestoreOpFlags();
}

// The dialog is asked for at each showing and not at installation. exec() returns once done() has
// run, and its result becomes the mrOk or mrCancel that the hook's caller expects. The hook keeps
// the bare window pointer, so the window must live as long as the hook can be called.
void InstallFillDialog(QWidget* mainWindow) {
    SetFillDgShow([mainWindow] {
        return OwnedDialog<TFillDialog>(mainWindow).exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
