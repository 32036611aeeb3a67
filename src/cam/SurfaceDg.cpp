/*
 * Shows and edits the parameters of a surface operation, with SurfaceCtl as the store between
 * showings. On showing, FormShow prepares SurfaceCtl and SurfaceVars, writes them to the controls
 * and then refreshes what depends on them; ControlsToCtl carries the values back on OK and again
 * on every closing. Plunge edits go to ToolCopy first, and only an accepted dialog copies the
 * chosen layer's tool to Glob.Tool. Controls are reached by object name, so the names set while
 * building the page are what the other methods rely on.
 */
#include "cam/SurfaceDg.h"

#include "cam/CamOp.h"
#include "cam/CamOpDg.h"
#include "cam/ContourDgState.h"
#include "cam/SurfaceDgState.h"
#include "commands/Dispatcher.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolData.h"
#include "tools/ToolPasses.h"
#include "tools/ToolPlungeDg.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* FormCaption = "Parametry obrábění povrchu";
// The language file has no section for this dialog: its tool box keeps the built-in texts.
const TToolBoxTexts SurfaceTexts;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The template is defined here and not in the header, so it can be instantiated only by code in
// this source file.
template <typename T>
T& TSurfaceDialog::Find(const char* name) const {
    return FindCtl<T>(*this, name);
}

TSurfaceDialog::TSurfaceDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("SurfaceDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    // The callbacks capture this and run only on user action, after construction. The returned tab
    // widget is kept so that FormShow can go back to the first page.
    pages_ = &BuildOpPages(
        *this, pool_, [this](QWidget& page) { BuildMachiningPage(page); },
        [this] { BitBtnOKClick(); }, [this] { BitBtnCancelClick(); }, [this] { SetPlunge(); });
}

void TSurfaceDialog::BuildMachiningPage(QWidget& page) {
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    BuildToolBox(page, pool_, "GrBoxTool", " Nástroj ", "ShapeColor",
                 {"LabToolName", "LabLaName", "LabDistFromOrig"}, [this] { GrBoxToolMouseDown(); });
    auto& form = pool_.Make<QFormLayout>();
    // Puts a captioned field in the form and returns it, so that the caption can be fetched with
    // labelForField and given a name of its own where it has to be greyed together with its field.
    const auto edit = [&](const char* name, const char* label) -> QLineEdit& {
        auto& e = pool_.Make<QLineEdit>(&page);
        e.setObjectName(name);
        form.addRow(&pool_.Make<QLabel>(QString::fromUtf8(label), &page), &e);
        return e;
    };
    edit("EditOpSurfName", "Název operace");
    QLineEdit& depth = edit("EditDepth", "Hloubka");
    QLineEdit& feed = edit("EditFeed", "Posuv");
    form.labelForField(&depth)->setObjectName("LabOpDepth");
    form.labelForField(&feed)->setObjectName("labOpFeed");
    QLineEdit& dist = edit("EditDistOver", "Od hrany");
    form.labelForField(&dist)->setObjectName("LabDistover");
    auto& units = pool_.Make<QLabel>(QStringLiteral("mm"), &page);
    units.setObjectName("LabDistoverUnits");
    form.addRow(&units);
    edit("EditPresahSraf", "Přesah");
    layout.addLayout(&form);
    // Each call puts its buttons in a group box of their own. Radio buttons exclude only siblings
    // under the same parent, so the edge mode, milling direction and stroke direction stay
    // independent choices.
    const auto radios = [&](std::initializer_list<std::pair<const char*, const char*>> items) {
        auto& row = pool_.Make<QGroupBox>(&page);
        auto& rowLayout = pool_.Make<QHBoxLayout>(&row);
        for (const auto& [name, caption] : items) {
            auto& b = pool_.Make<QRadioButton>(QString::fromUtf8(caption), &row);
            b.setObjectName(name);
            rowLayout.addWidget(&b);
        }
        layout.addWidget(&row);
    };
    radios({{"RBtnInside", "Uvnitř"}, {"RbtnEdge", "Na hraně"}, {"RbtnOutside", "Zvenčí"}});
    radios({{"RBtnSousledne", "Sousledně"}, {"RBtnNesousledne", "Nesousledně"}});
    radios({{"RbtnAlongX", "Podél X"}, {"RbtnAlongY", "Podél Y"}});
    auto& picture = pool_.Make<QLabel>(&page);
    picture.setObjectName("ImgSurface");
    layout.addWidget(&picture);
    // A change of mode emits toggled twice, once for the button going off and once for the one
    // going on. Acting only on the latter runs Switch once per change.
    for (const char* name : {"RBtnInside", "RbtnEdge", "RbtnOutside"}) {
        connect(&Find<QRadioButton>(name), &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                Switch();
            }
        });
    }
}

void TSurfaceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The order matters: ToolCopy must be filled before the plunge fields are read from it, SurfaceCtl
// must be complete before CtlToControls, and SurfaceDlgShowTool comes last because it reads the
// depth field.
void TSurfaceDialog::FormShow() {
    LogAdd("Sys:SurfaceDg Open");
    pages_->setCurrentIndex(0);
    SaveOpFlags();
    for (const char* name : {"LabOpDepth", "EditDepth", "labOpFeed", "EditFeed"}) {
        Find<QWidget>(name).setEnabled(Glob.AutoApplyToolOpen);
    }
    // The dialog's working copy of the tools. Plunge edits are made in it, so they reach Glob.Tool
    // only through OK.
    ToolCopy = Glob.Tool;
    LayerCopy = Glob.TabLayer;
    TSurfaceDgVars& v = SurfaceVars;
    // An edited operation keeps its layer and remembers it as the original one. A new operation
    // takes the last used tool, a fresh name and zero distances, while its other choices stay as
    // the previous showing left them.
    if (Glob.OpEdit) {
        v.SurfaceOrigLa = v.SurfaceLa;
    } else {
        v.SurfaceTID = TOpList.LastTID;
        SurfaceCtl.EditOpSurfName = NewSurfaceName();
        SurfaceCtl.EditDistOver = SurfaceCtl.EditPresahSraf = v.DistOverText = "0";
    }
    // Stays 0 when the layer is outside the tool array, which also skips the plunge fields, as
    // there is no tool to read them from.
    Extended depth = 0;
    if (TToolArr::InRange(v.SurfaceLa)) {
        MaxDepth(static_cast<std::uint8_t>(v.SurfaceLa), depth, true);
        PlungeToEdit(v.SurfaceLa, pkSurf, *this, ToolCopy);
    }
    SurfaceCtl.EditDepth = FloatToGeneralText(depth);
    CtlToControls();
    // Called explicitly because setChecked emits no signal when the button is already checked, and
    // the distance field and picture would then not be refreshed.
    Switch();
    SurfaceDlgShowTool(v.SurfaceLa);
    Find<QWidget>("BitBtnOK").setFocus();
}

// Without a usable tool on the layer both labels show the built-in warning texts and the depth is
// not looked at.
void TSurfaceDialog::SurfaceDlgShowTool(int La) {
    auto& dist = Find<QLabel>("LabDistFromOrig");
    if (!ShowLayerTool(*this, La, "LabToolName", "ShapeColor", "LabLaName")) {
        dist.setText(Q(SurfaceTexts.StrBadTool));
        Find<QLabel>("LabToolName").setText(Q(SurfaceTexts.StrNoTool));
        return;
    }
    Extended depth = 0;
    // The evaluated depth serves only as a test that the field holds a number; the label itself is
    // made from DeepestPassDepth. It stays blank for an edited operation or when the tool is not
    // applied automatically.
    const bool number = EvalExpr(Find<QLineEdit>("EditDepth").text().toStdString(), depth, false);
    dist.setText(!Glob.OpEdit && Glob.AutoApplyToolOpen && number
                     ? Q(DistLabel(SurfaceTexts, La, DeepestPassDepth, false))
                     : QString());
}

// Uses the enabled state of the distance field as the memory of the previous mode. Entering edge
// mode saves the text only while the field is enabled, so a repeated call does not save again;
// leaving it restores the text only if the field was disabled, so going from inside to outside
// keeps what was typed. For example, 2.5 typed for inside is saved on choosing the edge and
// returns on choosing outside.
void TSurfaceDialog::Switch() {
    auto& dist = Find<QLineEdit>("EditDistOver");
    const bool edge = Find<QRadioButton>("RbtnEdge").isChecked();
    if (edge) {
        if (dist.isEnabled()) {
            SurfaceVars.DistOverText = dist.text().toStdString();
        }
    } else if (!dist.isEnabled()) {
        dist.setText(Q(SurfaceVars.DistOverText));
    }
    for (const char* name : {"EditDistOver", "LabDistover", "LabDistoverUnits"}) {
        Find<QWidget>(name).setEnabled(!edge);
    }
    // The picture numbers match the edge modes of EdgeModeOf: 0 inside, 1 on the edge, 2 outside.
    const char* file = edge ? "ImgSurface1.png"
                            : (Find<QRadioButton>("RBtnInside").isChecked() ? "ImgSurface0.png"
                                                                            : "ImgSurface2.png");
    ShowPicture(*this, "ImgSurface", "Img", file);
}

void TSurfaceDialog::SetPlunge() {
    ShowPlungeMethod(*this, "ImgPlungeHelixCont",
                     {"EditToolSpiralPitch", "EditToolSpiralRad", "SbtnToolSpiralRadUnits",
                      "ChBoxToolSpiralupward", "ChBoxToolSpiralLeft"});
}

void TSurfaceDialog::CtlToControls() {
    // Reads from a copy, so handlers that run during setChecked cannot change values still to be
    // written. Only the chosen button of each group is set, as the group clears the others; with
    // neither inside nor outside set, the edge is chosen.
    const TSurfaceDgCtl c = SurfaceCtl;
    Find<QRadioButton>(c.RBtnInside ? "RBtnInside" : (c.RbtnOutside ? "RbtnOutside" : "RbtnEdge"))
        .setChecked(true);
    Find<QRadioButton>(c.RBtnSousledne ? "RBtnSousledne" : "RBtnNesousledne").setChecked(true);
    Find<QRadioButton>(c.RbtnAlongX ? "RbtnAlongX" : "RbtnAlongY").setChecked(true);
    Find<QLineEdit>("EditDistOver").setText(Q(c.EditDistOver));
    Find<QLineEdit>("EditPresahSraf").setText(Q(c.EditPresahSraf));
    Find<QLineEdit>("EditDepth").setText(Q(c.EditDepth));
    Find<QLineEdit>("EditFeed").setText(Q(c.EditFeed));
    Find<QLineEdit>("EditOpSurfName").setText(Q(c.EditOpSurfName));
}

// The opposite milling direction and the Y stroke have no fields of their own here: they are what
// holds when RBtnSousledne or RbtnAlongX is false.
void TSurfaceDialog::ControlsToCtl() {
    TSurfaceDgCtl& c = SurfaceCtl;
    const auto checked = [this](const char* name) {
        return Find<QAbstractButton>(name).isChecked();
    };
    const auto text = [this](const char* name) {
        return Find<QLineEdit>(name).text().toStdString();
    };
    c.RBtnInside = checked("RBtnInside");
    c.RbtnEdge = checked("RbtnEdge");
    c.RbtnOutside = checked("RbtnOutside");
    c.RBtnSousledne = checked("RBtnSousledne");
    c.RbtnAlongX = checked("RbtnAlongX");
    c.EditDistOver = text("EditDistOver");
    c.EditPresahSraf = text("EditPresahSraf");
    c.EditDepth = text("EditDepth");
    c.EditFeed = text("EditFeed");
    c.EditOpSurfName = text("EditOpSurfName");
    PlungeControlsToCtl(*this, c.Plunge);
}

void TSurfaceDialog::BitBtnOKClick() {
    LogAdd("Usr:ok");
    ControlsToCtl();
    // The check works on SurfaceCtl, so the controls must be read first. A refusal leaves the
    // dialog open with the entered texts.
    if (!CheckSurfaceDgParam(SurfaceCtl)) {
        return;
    }
    const int La = SurfaceVars.SurfaceLa;
    if (TToolArr::InRange(La)) {
        EditToToolPlunge(La, pkSurf, *this, ToolCopy);
        // Only this layer's entry is copied back; changes to other entries of ToolCopy are
        // dropped.
        Glob.Tool[La] = ToolCopy[La];
    }
    accept();
}

void TSurfaceDialog::BitBtnCancelClick() {
    LogAdd("Usr:cancel");
    reject();
}

void TSurfaceDialog::done(int result) {
    // Runs after Cancel too, so SurfaceCtl then also holds what the controls showed. It comes
    // before the log line, which prints the operation name from SurfaceCtl.
    ControlsToCtl();
    LogAdd("Sys:SurfaceDg Close (OpJm:" + SurfaceCtl.EditOpSurfName + ", OpNum:" +
           std::to_string(TOpList.Index) + ", SurfaceLa:" + std::to_string(SurfaceVars.SurfaceLa) +
           ", TID:" + std::to_string(SurfaceVars.SurfaceTID));
    QDialog::done(result);
}

void TSurfaceDialog::GrBoxToolMouseDown() {
    LogAdd("Usr:Select tool");
    TSurfaceDgVars& v = SurfaceVars;
    // Read before the tool is chosen and put back for a new operation, so that choosing its tool
    // does not change the layer being drawn on. For an edited operation the layer stays as the
    // choice left it.
    const std::uint8_t layerDraw = Glob.LayerDraw;
    Extended depth = 0;
    ChooseOpTool(*this, {.La = v.SurfaceLa,
                         .TID = v.SurfaceTID,
                         .OrigLa = v.SurfaceOrigLa,
                         .Depth = depth,
                         .PlungeKind = pkSurf,
                         .Show = [this](int La) { SurfaceDlgShowTool(La); }});
    if (!Glob.OpEdit) {
        Glob.LayerDraw = layerDraw;
    }
    RefreshPanel(PanelHooks().UpdateLayPanel);
    RestoreOpFlags();
}

void InstallSurfaceDialog(QWidget* mainWindow) {
    SetSurfaceDgShow([mainWindow] {
        // Every result other than Accepted counts as a cancel.
        return OwnedDialog<TSurfaceDialog>(mainWindow).exec() == QDialog::Accepted ? mrOk
                                                                                   : mrCancel;
    });
}
