#include "cam/CamOpDg.h"

#include "cam/ContourDgState.h"
#include "model/Global.h"
#include "platform/qt/ClickFilter.h"
#include "platform/qt/OkCancelRow.h"
#include "tools/ToolData.h"
#include "tools/ToolPlungeDg.h"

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
constexpr const char* PlungePictures[] = {"ImgPlungeVert", "ImgPlungeTang", "ImgPlungeRamp"};

} // namespace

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
    pages.addTab(&machining, QStringLiteral("Obrábění"));
    pages.addTab(&BuildPlungePage(pages, pool), QStringLiteral("Zápich"));
    AddOkCancelRow(pool, form, layout, onOk, onCancel);
    ConnectPlungeMethods(form, onPlunge);
    return pages;
}

void ConnectPlungeMethods(QDialog& form, const std::function<void()>& onPlunge) {
    for (const char* m : {"RbtnToolVert", "RBtnToolTang", "RBtnToolRamp", "RBtnToolSpiral"}) {
        QObject::connect(&FindCtl<QRadioButton>(form, m), &QRadioButton::toggled, &form,
                         [onPlunge] { onPlunge(); });
    }
}

void PlungeControlsToCtl(const QWidget& form, TPlungeDgCtl& c) {
    const auto text = [&form](const char* name) {
        return FindCtl<QLineEdit>(form, name).text().toStdString();
    };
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
    img.setProperty("picture", QString::fromStdString(file));
}

void ShowPlungeMethod(QWidget& form, const char* helixPicture,
                      std::initializer_list<const char*> hidden) {
    const TPlungeMethod m = CheckedPlungeMethod(form, pmVert);
    ShowPlungeGroup(form, m);
    const std::string file = std::string(m == pmHeli ? helixPicture : PlungePictures[m]) +
                             (TMainVars.StyleType ? "Light" : "Dark") + ".bmp";
    ShowPicture(form, "ImgToolPlunge", "img", file);
    for (const char* name : hidden) {
        FindCtl<QWidget>(form, name).setVisible(false);
    }
}

bool ShowLayerTool(QWidget& form, int La, const char* toolName, const char* shape,
                   const char* layerName) {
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
