// The parts the operation dialogs (contour, fill, surface) share: the tool box, the plunge page
// and its picture, the plunge-method buttons' handler, the showing of a layer's tool, and the
// one dialog object the main window owns for the run.
#pragma once

#include "model/Types.h"
#include "platform/qt/WidgetPool.h"
#include "tools/ToolRec.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class QWidget;
class QTabWidget;

// The control of form w with that object name; it must exist.
template <typename T>
T& FindCtl(const QObject& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    Q_ASSERT(c != nullptr);
    return *c;
}

// A group box with a colour frame and the labels, all of which choose the tool when clicked;
// added to page's layout.
void BuildToolBox(QWidget& page, TWidgetPool& pool, const char* box, const char* caption,
                  const char* shape, std::initializer_list<const char*> labels,
                  std::function<void()> onClick);

// The plunge controls with the picture ImgToolPlunge beside them, in a new widget of parent.
QWidget& BuildPlungePage(QWidget& parent, TWidgetPool& pool);

// The pages of a contour or surface dialog: "Obrábění" built by buildMachining, then the plunge
// page "Zápich", and the OK and Cancel row; the plunge-method buttons call onPlunge.
QTabWidget& BuildOpPages(QDialog& form, TWidgetPool& pool,
                         const std::function<void(QWidget&)>& buildMachining,
                         const std::function<void()>& onOk, const std::function<void()>& onCancel,
                         const std::function<void()>& onPlunge);

// Every plunge-method button of form calls onPlunge when toggled.
void ConnectPlungeMethods(QDialog& form, const std::function<void()>& onPlunge);

struct TPlungeDgCtl;
// The plunge controls of form as they stand into c.
void PlungeControlsToCtl(const QWidget& form, TPlungeDgCtl& c);

// Shows the chosen method's group and its picture (helixPicture for the helix method) and hides
// the helix controls the form does not use.
void ShowPlungeMethod(QWidget& form, const char* helixPicture,
                      std::initializer_list<const char*> hidden);

// Shows La's tool: its name, the layer's name and colour (from the working copies with
// AutoLayNum, else from the job); false, showing nothing, for a layer without a tool.
bool ShowLayerTool(QWidget& form, int La, const char* toolName, const char* shape,
                   const char* layerName);

// The tool choice of an operation dialog (a click on its tool box). With AutoLayNum a library
// tool (through the tool-source dialog or the library pick dialog, by ToolLoc) goes onto the
// layer ChooseOpLayer finds for it, keeping that layer's passes; without it the tool dialog
// opens on the operation's layer, and its OK makes the layer it shows the operation's layer
// and the drawing layer, while Cancel gives that layer its passes back. The depth comes from
// EditDepth (-1, the deepest pass, when it is no number) and goes back there as the deepest
// pass of the layer chosen.
struct TOpToolChoice {
    int& La;
    int& TID;
    int OrigLa = 1;
    // The operation's depth as the choice reads it; OrigDepth as in TOpLayerKey.
    Extended& Depth;
    std::optional<Extended> OrigDepth = std::nullopt;
    // The plunge record (TPlungeObjects index) the plunge controls show, stored before the tool
    // dialog opens and shown again after its OK; -1 when the controls are left alone.
    int PlungeKind = -1;
    // Shows the layer's tool on the dialog.
    std::function<void(int La)> Show = nullptr;
    // Told which library entry was picked (the contour dialog keeps it).
    std::function<void(int LibIndex)> LibPicked = nullptr;
};
void ChooseOpTool(QDialog& form, const TOpToolChoice& c);

// A picture file of the program folder's subfolder into a label (nothing when it is missing).
void ShowPicture(QWidget& form, const char* label, const char* folder, const std::string& file);

// The main window's one dialog of type D, made at the first showing.
template <typename D>
D& OwnedDialog(QWidget* mainWindow) {
    auto* dialog = mainWindow->findChild<D*>();
    if (dialog == nullptr) {
        // The main window owns the dialog for the rest of the run.
        dialog = std::make_unique<D>(mainWindow).release();
    }
    return *dialog;
}
