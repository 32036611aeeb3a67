/*
 * Builds the controls that the operation dialogs share and carries a tool choice from a click to
 * the dialog's fields. The controls are tied together by object name: the builders set the names,
 * and the later functions look them up, so a form must be built before it is shown or read.
 * ChooseOpTool leads the choice: it reads the depth, takes either the library or the tool dialog
 * depending on AutoLayNum, then shows the resulting layer. Results go back through the references
 * in TOpToolChoice, while the tool data lives in the shared ToolCopy records.
 */
#include "cam/CamOpDg.h"

#include "cam/ContourDgState.h"
#include "model/Global.h"
#include "model/TypedInput.h"
#include "platform/Ui.h"
#include "platform/qt/ClickFilter.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolData.h"
#include "tools/ToolDg.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibOpenDg.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolLocDg.h"
#include "tools/ToolPasses.h"
#include "tools/ToolPlungeDg.h"
#include "tools/ToolRegen.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

namespace {

constexpr int ShapeSize = 16;
// Indexed by the TPlungeMethod value in ShowPlungeMethod, so the order must follow that enum. The
// helix method has no entry and must never be used as an index here.
constexpr const char* PlungePictures[] = {"ImgPlungeVert", "ImgPlungeTang", "ImgPlungeRamp"};

} // namespace

// The page must already have a layout, because the finished box is added to it at the end. The
// labels start without text; ShowLayerTool fills them later by object name.
void BuildToolBox(QWidget& page, TWidgetPool& pool, const char* box, const char* caption,
                  const char* shape, std::initializer_list<const char*> labels,
                  std::function<void()> onClick) {
    auto& tool = pool.Make<QGroupBox>(QString::fromUtf8(caption), &page);
    tool.setObjectName(box);
    auto& toolLayout = pool.Make<QHBoxLayout>(&tool);
    auto& colour = pool.Make<QFrame>(&tool);
    colour.setObjectName(shape);
    colour.setFixedSize(ShapeSize, ShapeSize);
    toolLayout.addWidget(&colour);
    // One filter serves the box, the frame and the labels. A Qt event filter sees only the events
    // of objects it is installed on, so each child needs its own installation.
    auto& clicks = pool.Make<TClickFilter>(std::move(onClick), &tool);
    tool.installEventFilter(&clicks);
    colour.installEventFilter(&clicks);
    for (const char* name : labels) {
        auto& label = pool.Make<QLabel>(&tool);
        label.setObjectName(name);
        label.installEventFilter(&clicks);
        toolLayout.addWidget(&label);
    }
    page.layout()->addWidget(&tool);
}

QWidget& BuildPlungePage(QWidget& parent, TWidgetPool& pool) {
    auto& plunge = pool.Make<QWidget>(&parent);
    auto& plungeLayout = pool.Make<QHBoxLayout>(&plunge);
    auto& plungeCtls = pool.Make<QWidget>(&plunge);
    BuildPlungeControls(plungeCtls, pool);
    plungeLayout.addWidget(&plungeCtls);
    auto& plungeImg = pool.Make<QLabel>(&plunge);
    plungeImg.setObjectName("ImgToolPlunge");
    plungeLayout.addWidget(&plungeImg);
    return plunge;
}

QTabWidget& BuildOpPages(QDialog& form, TWidgetPool& pool,
                         const std::function<void(QWidget&)>& buildMachining,
                         const std::function<void()>& onOk, const std::function<void()>& onCancel,
                         const std::function<void()>& onPlunge) {
    auto& layout = pool.Make<QVBoxLayout>(&form);
    auto& pages = pool.Make<QTabWidget>(&form);
    layout.addWidget(&pages);
    auto& machining = pool.Make<QWidget>(&pages);
    buildMachining(machining);
    // Each page scrolls on a small screen; the tabs and the buttons stay in view.
    pages.addTab(&ScrolledPage(pool, form, machining, pages), QStringLiteral("Obrábění"));
    pages.addTab(&ScrolledPage(pool, form, BuildPlungePage(pages, pool), pages),
                 QStringLiteral("Zápich"));
    AddOkCancelRow(pool, form, layout, onOk, onCancel);
    // Must come after the plunge page is built, since the buttons are looked up by name in the
    // form and have to exist.
    ConnectPlungeMethods(form, onPlunge);
    return pages;
}

void ConnectPlungeMethods(QDialog& form, const std::function<void()>& onPlunge) {
    for (const char* m : {"RbtnToolVert", "RBtnToolTang", "RBtnToolRamp", "RBtnToolSpiral"}) {
        // In an exclusive group toggled fires for the button going off as well as the one going
        // on, so one change can call onPlunge twice; the handler has to bear repetition. The
        // lambda holds its own copy of onPlunge, and the form as context ends the connection when
        // it is destroyed.
        QObject::connect(&FindCtl<QRadioButton>(form, m), &QRadioButton::toggled, &form,
                         [onPlunge] { onPlunge(); });
    }
}

void PlungeControlsToCtl(const QWidget& form, TPlungeDgCtl& c) {
    const auto text = [&form](const char* name) {
        return FindCtl<QLineEdit>(form, name).text().toStdString();
    };
    // The method already in c is handed over as the second argument, so c must hold a valid one
    // beforehand. The fields below are copied as typed, without evaluating them.
    c.PlungeMethod = CheckedPlungeMethod(form, c.PlungeMethod);
    c.EditToolPlungeFeed = text("EditToolPlungeFeed");
    c.EditToolSpiralAngle = text("EditToolSpiralAngle");
    c.EditToolRampAngle = text("EditToolRampAngle");
    c.EditToolRampLength = text("EditToolRampLength");
    c.EditTangRad = text("EditTangRad");
    c.EditTangAngle = text("EditTangAngle");
}

void ShowPicture(QWidget& form, const char* label, const char* folder, const std::string& file) {
    auto& img = FindCtl<QLabel>(form, label);
    img.setPixmap(QPixmap(
        QString::fromStdString((std::filesystem::path(Glob.ProgramDir) / folder / file).string())));
    // Keeps the bare file name, without the folder, readable from the label; it is set even if the
    // pixmap could not be loaded.
    img.setProperty("picture", QString::fromStdString(file));
}

void ShowPlungeMethod(QWidget& form, const char* helixPicture,
                      std::initializer_list<const char*> hidden) {
    const TPlungeMethod m = CheckedPlungeMethod(form, pmVert);
    ShowPlungeGroup(form, m);
    // The style suffix is added to either source, so helixPicture must come without suffix and
    // extension: "ImgPlungeTang" becomes "ImgPlungeTangLight.bmp" with StyleType set, else
    // "ImgPlungeTangDark.bmp".
    const std::string file = std::string(m == pmHeli ? helixPicture : PlungePictures[m]) +
                             (TMainVars.StyleType ? "Light" : "Dark") + ".bmp";
    ShowPicture(form, "ImgToolPlunge", "img", file);
    // Runs after ShowPlungeGroup so that these controls end up hidden whatever visibility that
    // call gave them.
    for (const char* name : hidden) {
        FindCtl<QWidget>(form, name).setVisible(false);
    }
}

bool ShowLayerTool(QWidget& form, int La, const char* toolName, const char* shape,
                   const char* layerName) {
    // Layers count from 1 and index the arrays directly, so the range is checked before any
    // access. On false the labels keep what they showed before.
    if (La < 1 || La > ToolLayerCount) {
        return false;
    }
    const bool copy = Glob.AutoLayNum;
    const TTool& tool = copy ? ToolCopy[La] : Glob.Tool[La];
    const TLayer& layer = copy ? LayerCopy[static_cast<std::size_t>(La)]
                               : Glob.TabLayer[static_cast<std::size_t>(La)];
    FindCtl<QLabel>(form, toolName).setText(QString::fromStdString(tool.JmNastroje));
    FindCtl<QLabel>(form, layerName).setText(QString::fromStdString(layer.Name));
    FindCtl<QFrame>(form, shape).setStyleSheet(ColourCss(layer.Color));
    return true;
}

namespace {

// A library tool onto the layer chosen for it: the library pick of the tool-source dialog or
// the library pick dialog, by ToolLoc; false when nothing was picked.
bool PickLibraryTool(QDialog& form, const TOpToolChoice& c) {
    bool picked = false;
    if (Glob.ToolLoc == 0) {
        ToolLocOpen = true;
        TToolLocSteps steps;
        int& La = c.La;
        steps.OpenFile = [&La] { OpenToolGeo(La); };
        picked = ToolLocDialog(form).Run("Otevřít nástroj", steps, La) == QDialog::Accepted;
    } else if (Glob.ToolLoc == 1) {
        picked = ToolLibOpenDialog(form).exec() == QDialog::Accepted;
    }
    // PickedLibTool is an index shared with the dialogs, so it is checked against the library
    // before use. A ToolLoc other than 0 or 1 opens no dialog and ends here too.
    if (!picked || PickedLibTool < 0 ||
        static_cast<std::size_t>(PickedLibTool) >= Glob.ToolLib.size()) {
        return false;
    }
    // The TID is set first because it is part of the key by which ChooseOpLayer finds the layer;
    // c.La is then the record that receives the tool.
    c.TID = Glob.ToolLib[static_cast<std::size_t>(PickedLibTool)].Tool.TID;
    ChooseOpLayer(c.La, {c.TID, c.OrigLa, c.Depth, c.OrigDepth});
    if (c.LibPicked) {
        c.LibPicked(PickedLibTool);
    }
    // The library tool with the job material's data; the layer keeps its passes.
    const TToolPasses passes = ToolCopy[c.La].Pruchod;
    LibToolToRecord(PickedLibTool, ToolCopy[c.La]);
    ToolCopy[c.La].Pruchod = passes;
    return true;
}

void EditInToolDialog(QDialog& form, const TOpToolChoice& c, TToolDialog& tools) {
    // An operation whose layer is out of range, such as 0, opens the dialog on layer 1; c.La
    // itself changes only after OK.
    const int shown = c.La >= 1 && c.La <= ToolLayerCount ? c.La : 1;
    const TToolPasses passes = ToolCopy[shown].Pruchod;
    if (Glob.AutoApplyToolOpen) {
        DepthToTool(c.Depth, static_cast<std::uint8_t>(shown), true);
    }
    if (c.PlungeKind >= 0) {
        EditToToolPlunge(shown, c.PlungeKind, form, ToolCopy);
    }
    if (ShowToolDialog(shown) != mrOk) {
        ToolCopy[shown].Pruchod = passes;
        return;
    }
    // The user may have moved to another layer in the dialog, so the layer is asked for again, and
    // the plunge controls are refilled from that layer's record rather than from the one first
    // shown.
    c.La = tools.CurrentLayer();
    Glob.LayerDraw = static_cast<std::uint8_t>(c.La);
    if (c.PlungeKind >= 0) {
        PlungeToEdit(c.La, c.PlungeKind, form, ToolCopy);
    }
}

} // namespace

void ChooseOpTool(QDialog& form, const TOpToolChoice& c) {
    auto& depthField = FindCtl<QLineEdit>(form, "EditDepth");
    if (!EvalExpr(depthField.text().toStdString(), c.Depth, false)) {
        c.Depth = -1.0L;
    }
    if (Glob.AutoLayNum) {
        // The layer is chosen for the present tool and the typed depth before the library opens,
        // so a cancelled pick still leaves a layer matching that depth. The pick's result is
        // ignored because the display below is refreshed either way.
        ChooseOpLayer(c.La, {c.TID, c.OrigLa, c.Depth, c.OrigDepth});
        PickLibraryTool(form, c);
    } else if (TToolDialog* tools = ToolDialogForm(); tools != nullptr) {
        EditInToolDialog(form, c, *tools);
    }
    c.Show(c.La);
    Extended deepest = 0;
    MaxDepth(static_cast<std::uint8_t>(ToolLayerOr1(c.La)), deepest, true);
    c.Depth = deepest;
    // The typed depth is replaced even after a cancelled choice: with the text "abc" c.Depth is -1
    // during the choice, and afterwards both it and the field hold the value MaxDepth gave for the
    // layer.
    depthField.setText(QString::fromStdString(FloatToGeneralText(deepest)));
}
