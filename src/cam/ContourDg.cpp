/*
 * Builds and runs the Qt dialog for the machining parameters of a contour operation. Values live
 * in the shared ContourCtl and ContourVars: FormShow fills the widgets from them, ControlsToCtl
 * reads the widgets back, and most handlers call it before they work with ContourCtl. Widgets are
 * reached by object name, so the names set while building are the link between the methods. Plunge
 * and depth handling change the tools in ToolCopy, and OK copies the tool of the chosen layer to
 * Glob.Tool after the parameters have passed their check. InstallContourDialog registers the
 * function that shows the dialog.
 */
#include "cam/ContourDg.h"

#include "cam/CamOp.h"
#include "cam/CamOpDg.h"
#include "cam/ContourDgState.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/ClickFilter.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolData.h"
#include "tools/ToolPasses.h"
#include "tools/ToolPlungeDg.h"
#include "tools/ToolRegen.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* FormCaption = "Parametry obrábění kontury";

// The contour plunge of a layer tool (index of TPlungeObjects).
constexpr int ContourPlunge = pkCont;

// fromStdString reads the bytes as UTF-8, and toStdString in ControlsToCtl writes UTF-8, so
// accented names survive the round trip.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The reversed case is tested first because it replaces the picture of either single side. With
// both sides chosen the reversal makes no difference and the result is ImgContour4.png.
const char* SidePicture(const TContourDgCtl& c) {
    if ((c.RBtnInside || c.RBtnOutside) && c.ChBoxInsideRevers) {
        return "ImgContour3.png";
    }
    if (c.RBtnInside) {
        return "ImgContour2.png";
    }
    return c.RBtnOutside ? "ImgContour1.png" : "ImgContour4.png";
}

} // namespace

template <typename T>
T& TContourDialog::Find(const char* name) const {
    // The name must match a setObjectName call exactly; a renamed widget still compiles and is
    // missed when the dialog runs.
    return FindCtl<T>(*this, name);
}

TContourDialog::TContourDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("ContourDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    // The callbacks tie the pages and buttons made by BuildOpPages to this dialog: one fills the
    // machining page, two handle OK and Cancel, and the last sets up the plunge display.
    pages_ = &BuildOpPages(
        *this, pool_, [this](QWidget& page) { BuildMachiningPage(page); },
        [this] { BitBtnOKClick(); }, [this] { BitBtnCancelClick(); }, [this] { SetPlunge(); });
}

void TContourDialog::BuildMachiningPage(QWidget& page) {
    auto& layout = pool_.Make<QVBoxLayout>(&page);
    BuildToolBox(page, pool_, "GrBoxTool", " Nástroj ", "ShapeColor",
                 {"LabToolActive", "LabToolName", "LabDistFromOrig"},
                 [this] { BtnToolSelectClick(); });

    auto& where = pool_.Make<QGroupBox>(QStringLiteral(" Kde obrábět "), &page);
    where.setObjectName("GrBoxWhere");
    auto& whereLayout = pool_.Make<QVBoxLayout>(&where);
    const std::pair<const char*, const char*> sides[] = {{"RBtnInside", "Zevnitř / Vlevo"},
                                                         {"RBtnOutside", "Zvenčí / Vpravo"},
                                                         {"RBtnBoth", "Oboje"}};
    for (const auto& [name, caption] : sides) {
        // Qt makes radio buttons with the same parent exclusive. The side buttons belong to this
        // box and the two direction buttons to another, so a choice in one group does not clear
        // the other.
        auto& b = pool_.Make<QRadioButton>(QString::fromUtf8(caption), &where);
        b.setObjectName(name);
        whereLayout.addWidget(&b);
        // A change of side fires toggled on the button that goes off and on the one that goes on,
        // so the picture is set twice and ends with the new side.
        connect(&b, &QRadioButton::toggled, this, [this] { ShowSidePicture(); });
    }
    auto& whereNote =
        pool_.Make<QLabel>(QStringLiteral("Otevřené pline a body vždy zvenčí"), &where);
    whereNote.setObjectName("LabWhere1");
    whereLayout.addWidget(&whereNote);
    layout.addWidget(&where);

    auto& revers = pool_.Make<QCheckBox>(QStringLiteral("Vnitřky z druhé strany"), &page);
    revers.setObjectName("ChBoxInsideRevers");
    connect(&revers, &QCheckBox::toggled, this, [this] { ChBoxInsideReversClick(); });
    layout.addWidget(&revers);

    auto& how = pool_.Make<QGroupBox>(QStringLiteral(" Jak obrábět "), &page);
    how.setObjectName("GrBoxHow");
    auto& howLayout = pool_.Make<QHBoxLayout>(&how);
    auto& climb = pool_.Make<QRadioButton>(QStringLiteral("Sousledně"), &how);
    climb.setObjectName("RBtnSousledne");
    auto& conventional = pool_.Make<QRadioButton>(QStringLiteral("Nesousledně"), &how);
    conventional.setObjectName("RBtnNesousledne");
    howLayout.addWidget(&climb);
    howLayout.addWidget(&conventional);
    layout.addWidget(&how);

    auto& form = pool_.Make<QFormLayout>();
    const auto edit = [&](const char* name, const char* label) -> QLineEdit& {
        auto& e = pool_.Make<QLineEdit>(&page);
        e.setObjectName(name);
        auto& l = pool_.Make<QLabel>(QString::fromUtf8(label), &page);
        form.addRow(&l, &e);
        return e;
    };
    edit("EditPridavek", "Přídavek (mm)");
    auto& corner = pool_.Make<QCheckBox>(QStringLiteral("3D vytažení rohů do úhlu"), &page);
    corner.setObjectName("ChBox3DCorner");
    auto& angle = pool_.Make<QLineEdit>(&page);
    angle.setObjectName("Edit3DAngle");
    form.addRow(&corner, &angle);
    QLineEdit& depth = edit("EditDepth", "Hloubka");
    QLineEdit& feed = edit("EditFeed", "Posuv");
    // The labels get names of their own because FormShow enables or disables them together with
    // their edits. labelForField finds them through the rows that the lambda added.
    form.labelForField(&depth)->setObjectName("LabOpDepth");
    form.labelForField(&feed)->setObjectName("labOpFeed");
    // textEdited reports typing but not setText, so filling the edits in CtlToControls does not
    // start a new choice of layer. The feed edit shares the handler, which evaluates the depth
    // text in both cases.
    connect(&depth, &QLineEdit::textEdited, this, [this] { EditDepthKeyUp(); });
    connect(&feed, &QLineEdit::textEdited, this, [this] { EditDepthKeyUp(); });
    edit("EditOpConName", "Název operace");
    layout.addLayout(&form);

    auto& fillet = pool_.Make<QGroupBox>(QStringLiteral(" Zaoblení "), &page);
    fillet.setObjectName("GrBoxFillet");
    auto& filletLayout = pool_.Make<QVBoxLayout>(&fillet);
    auto& filletBox =
        pool_.Make<QCheckBox>(QStringLiteral("Orig. před generováním kontury zaoblit."), &fillet);
    filletBox.setObjectName("ChBoxFillet");
    filletLayout.addWidget(&filletBox);
    for (const char* note : {"(Vhodné pro razníky)", "Poloměr = horní poloměr nástroje",
                             "s 3D vytažením rohu = spodní poloměr nástroje"}) {
        filletLayout.addWidget(&pool_.Make<QLabel>(QString::fromUtf8(note), &fillet));
    }
    layout.addWidget(&fillet);

    auto& picture = pool_.Make<QLabel>(&page);
    picture.setObjectName("ImgContour");
    picture.setToolTip(QStringLiteral("Klikni pro Help"));
    layout.addWidget(&picture);
}

void TContourDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Order matters here: the tool copy and the layer come first, then the new operation's defaults,
// then the widgets, and last the tool display, which evaluates the depth text in ContourCtl.
void TContourDialog::FormShow() {
    LogAdd("Sys:ContourDg Open");
    pages_->setCurrentIndex(0);
    SaveOpFlags();
    for (const char* name : {"LabOpDepth", "EditDepth", "labOpFeed", "EditFeed"}) {
        Find<QWidget>(name).setEnabled(Glob.AutoApplyToolOpen);
    }
    // Changes of plunge and tool are made in the copy, so that Cancel can drop them and OK can
    // take over one layer.
    ToolCopy = Glob.Tool;
    LayerCopy = Glob.TabLayer;
    ContourVars.ContourLa = ToolLayerOr1(ContourVars.ContourLa);
    const int La = ContourVars.ContourLa;
    // An edited operation keeps the values already in ContourCtl and just notes its original
    // layer. A new one gets the last tool ID, a fresh name and a depth from MaxDepth, stored as
    // both current and original depth.
    if (Glob.OpEdit) {
        ContourVars.ContourOrigLa = La;
    } else {
        ContourVars.ContourTID = TOpList.LastTID;
        ContourCtl.EditOpConName = NewContourName();
        Extended depth = 0;
        MaxDepth(static_cast<std::uint8_t>(La), depth, true);
        ContourVars.ContourDepth = ContourVars.ContourOrigDepth = depth;
        ContourCtl.EditDepth = FloatToGeneralText(depth);
        ContourCtl.ChBox3DCorner = false;
    }
    // The plunge page shows the layer tool's contour plunge; an edited operation's own leads
    // then take their place, so that OK keeps what the operation was made with.
    const TContourDgCtl loaded = ContourCtl;
    // Setting the widgets fires toggled handlers that write ContourCtl again from the widgets, and
    // PlungeToEdit then fills the plunge page from the tool. The copy taken before still has the
    // operation's own leads for the block below.
    CtlToControls();
    PlungeToEdit(La, ContourPlunge, *this, ToolCopy);
    if (Glob.OpEdit && (loaded.ChBoxTgIn || loaded.ChBoxTgOut)) {
        Find<QRadioButton>("RBtnToolTang").setChecked(true);
        Find<QCheckBox>("ChBoxTgIn").setChecked(loaded.ChBoxTgIn);
        Find<QCheckBox>("ChBoxTgOut").setChecked(loaded.ChBoxTgOut);
        Find<QLineEdit>("EditTangRad").setText(Q(loaded.EditTangRad));
        Find<QLineEdit>("EditTangAngle").setText(Q(loaded.EditTangAngle));
    }
    // Brings ContourCtl in line with what the widgets show after both fillings, including the
    // plunge page.
    ControlsToCtl();
    LayToolToDg(La);
}

void TContourDialog::LayToolToDg(int La) {
    auto& dist = Find<QLabel>("LabDistFromOrig");
    if (La < 1 || La > ToolLayerCount) {
        dist.setText(Q(ContourTexts.StrBadTool));
        Find<QLabel>("LabToolActive").setText(Q(ContourTexts.StrNoTool));
        return;
    }
    ShowLayerTool(*this, La, "LabToolActive", "ShapeColor", "LabToolName");
    Extended depth = ContourVars.ContourDepth;
    if (!EvalExpr(ContourCtl.EditDepth, depth, false)) {
        // When the text does not evaluate, the last good depth is set again, so the label does not
        // depend on what the failed attempt left in the variable.
        depth = ContourVars.ContourDepth;
    }
    dist.setText(Q(DistLabel(ContourTexts, La, depth, true)));
}

void TContourDialog::CtlToControls() {
    // A copy, not a reference: the first setChecked can fire toggled, and ShowSidePicture then
    // runs ControlsToCtl, which overwrites ContourCtl from widgets not yet filled. Through a
    // reference the lines below would put the old widget contents back.
    const TContourDgCtl c = ContourCtl;
    // Both wins over inside, and outside is the fallback, so one button ends up checked even when
    // no flag is set.
    Find<QRadioButton>(c.RBtnBoth ? "RBtnBoth" : (c.RBtnInside ? "RBtnInside" : "RBtnOutside"))
        .setChecked(true);
    Find<QCheckBox>("ChBoxInsideRevers").setChecked(c.ChBoxInsideRevers);
    Find<QRadioButton>(c.RBtnSousledne ? "RBtnSousledne" : "RBtnNesousledne").setChecked(true);
    Find<QLineEdit>("EditPridavek").setText(Q(c.EditPridavek));
    Find<QCheckBox>("ChBox3DCorner").setChecked(c.ChBox3DCorner && c.ChBoxInsideRevers);
    // Set here as well as in ChBoxInsideReversClick, because toggled does not fire when the box
    // already had the wanted state.
    Find<QCheckBox>("ChBox3DCorner").setEnabled(c.ChBoxInsideRevers);
    Find<QLineEdit>("Edit3DAngle").setText(Q(c.Edit3DAngle));
    Find<QCheckBox>("ChBoxFillet").setChecked(c.ChBoxFillet);
    Find<QLineEdit>("EditDepth").setText(Q(c.EditDepth));
    Find<QLineEdit>("EditFeed").setText(Q(c.EditFeed));
    Find<QLineEdit>("EditOpConName").setText(Q(c.EditOpConName));
}

void TContourDialog::ControlsToCtl() {
    TContourDgCtl& c = ContourCtl;
    const auto checked = [this](const char* name) {
        // QAbstractButton is the common base of radio buttons and check boxes, so one lookup
        // serves both.
        return Find<QAbstractButton>(name).isChecked();
    };
    const auto text = [this](const char* name) {
        return Find<QLineEdit>(name).text().toStdString();
    };
    c.RBtnInside = checked("RBtnInside");
    c.RBtnOutside = checked("RBtnOutside");
    c.RBtnBoth = checked("RBtnBoth");
    c.ChBoxInsideRevers = checked("ChBoxInsideRevers");
    // The opposite button is not stored; false here stands for it, and CtlToControls checks it in
    // that case.
    c.RBtnSousledne = checked("RBtnSousledne");
    c.EditPridavek = text("EditPridavek");
    c.ChBox3DCorner = checked("ChBox3DCorner");
    c.Edit3DAngle = text("Edit3DAngle");
    c.ChBoxFillet = checked("ChBoxFillet");
    c.EditDepth = text("EditDepth");
    c.EditFeed = text("EditFeed");
    c.EditOpConName = text("EditOpConName");
    c.PlungeMethod = CheckedPlungeMethod(*this, c.PlungeMethod);
    c.EditToolPlungeFeed = text("EditToolPlungeFeed");
    c.EditToolRampAngle = text("EditToolRampAngle");
    c.EditToolSpiralAngle = text("EditToolSpiralAngle");
    c.ChBoxTgIn = checked("ChBoxTgIn");
    c.ChBoxTgOut = checked("ChBoxTgOut");
    c.EditTangRad = text("EditTangRad");
    c.EditTangAngle = text("EditTangAngle");
}

void TContourDialog::BitBtnOKClick() {
    LogAdd("Usr:Ok");
    ControlsToCtl();
    const int La = ContourVars.ContourLa;
    // A failed check leaves the dialog open with the entries as typed, and neither ToolCopy nor
    // Glob.Tool has been changed by this click.
    if (!CheckContourDgParam(ContourCtl, La)) {
        return;
    }
    EditToToolPlunge(La, ContourPlunge, *this, ToolCopy);
    // The plunge values must be in ToolCopy before this line. Just the chosen layer's tool is
    // taken over; changes made to other layers in the copy are dropped.
    Glob.Tool[La] = ToolCopy[La];
    accept();
}

void TContourDialog::BitBtnCancelClick() {
    LogAdd("Usr:Cancel");
    reject();
}

// QDialog routes accept, reject and the Escape key through done, so ContourCtl takes the widget
// values on Cancel too. The result code, not ContourCtl, tells whether the dialog was confirmed.
void TContourDialog::done(int result) {
    ControlsToCtl();
    LogAdd("Sys:ContourDg Close (OpJm:" + ContourCtl.EditOpConName + ", OpNum:" +
           std::to_string(TOpList.Index) + ", La:" + std::to_string(ContourVars.ContourLa) +
           ", TID:" + std::to_string(ContourVars.ContourTID) + ")");
    QDialog::done(result);
}

void TContourDialog::BtnToolSelectClick() {
    LogAdd("Usr:Tool select");
    TContourDgVars& v = ContourVars;
    // Show lets the tool choice refresh this dialog's tool display. LibPicked keeps the library
    // index, which EditDepthKeyUp needs to load the same tool again after a change of depth.
    ChooseOpTool(*this, {.La = v.ContourLa,
                         .TID = v.ContourTID,
                         .OrigLa = v.ContourOrigLa,
                         .Depth = v.ContourDepth,
                         .OrigDepth = v.ContourOrigDepth,
                         .PlungeKind = ContourPlunge,
                         .Show = [this](int La) { LayToolToDg(La); },
                         .LibPicked = [](int k) { ContourVars.ContourLibIndex = k; }});
}

void TContourDialog::EditDepthKeyUp() {
    Extended depth = 0;
    // Text that does not evaluate, as while a number is half typed, changes nothing: the last good
    // depth, layer and tool stay.
    if (!EvalExpr(Find<QLineEdit>("EditDepth").text().toStdString(), depth, false)) {
        return;
    }
    ContourVars.ContourDepth = depth;
    // ContourCtl has to hold the new depth text before LayToolToDg evaluates it further down.
    ControlsToCtl();
    ChooseOpLayer(ContourVars.ContourLa);
    // Read after ChooseOpLayer, so the tool and the display below belong to the layer that is set
    // once the depth has been taken into account.
    const int La = ContourVars.ContourLa;
    if (ContourVars.ContourLibIndex >= 0) {
        // The library tool chosen in this dialog, again, with the layer's own passes.
        const TToolPasses passes = ToolCopy[La].Pruchod;
        LibToolToRecord(ContourVars.ContourLibIndex, ToolCopy[La]);
        // LibToolToRecord writes to the whole tool record, so the passes are saved before it and
        // put back after it.
        ToolCopy[La].Pruchod = passes;
    }
    LayToolToDg(La);
    Find<QLabel>("LabDistFromOrig").setText(Q(DistLabel(ContourTexts, La, depth, true)));
}

void TContourDialog::ChBoxInsideReversClick() {
    auto& revers = Find<QCheckBox>("ChBoxInsideRevers");
    auto& corner = Find<QCheckBox>("ChBox3DCorner");
    // 3D corners go together with the reversed inside: without it the box is cleared as well as
    // disabled, so ControlsToCtl does not read a tick that can no longer be changed.
    if (!revers.isChecked()) {
        corner.setChecked(false);
    }
    corner.setEnabled(revers.isChecked());
    ShowSidePicture();
}

// The islands' side changes the picture of a chosen side as the side buttons do.
void TContourDialog::ShowSidePicture() {
    // SidePicture looks at ContourCtl and not at the widgets, so the state just clicked has to be
    // read first.
    ControlsToCtl();
    if (findChild<QLabel*>("ImgContour") == nullptr) {
        return; // still being built
    }
    ShowPicture(*this, "ImgContour", "Img", SidePicture(ContourCtl));
}

void TContourDialog::SetPlunge() {
    // The helix group of the contour dialog keeps only its angle.
    ShowPlungeMethod(*this, "ImgPlungeHelixCont",
                     {"EditToolSpiralPitch", "EditToolSpiralRad", "SbtnToolSpiralRadUnits",
                      "ChBoxToolSpiralupward", "ChBoxToolSpiralLeft"});
}

void InstallContourDialog(QWidget* mainWindow) {
    // The function keeps the bare mainWindow pointer, so the window has to exist whenever the
    // dialog is opened. Any result other than Accepted is passed on as mrCancel.
    SetContourDgShow([mainWindow] {
        return OwnedDialog<TContourDialog>(mainWindow).exec() == QDialog::Accepted ? mrOk
                                                                                   : mrCancel;
    });
}
