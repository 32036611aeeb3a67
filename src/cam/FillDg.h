// The fill operation dialog TFillDialog: the main and the smaller tool, the fill type and the
// strategy, the fill parameters of each tool, the finishing options, and on two further tabs the
// roughing and the finishing plunge. Its values live in FillCtl between showings.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QTabBar;
class QWidget;

class TFillDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFillDialog(QWidget* owner);

    // Shows the tools of the two layers: names, layer names and colours, distances.
    void FillDgShowTools(int La1, int La2);
    // The enabling rules of the fill type and strategy.
    void Switch();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildMachiningPanel(QWidget& panel);
    void FormShow();
    void CtlToControls();
    void ControlsToCtl();
    void FillTabSwitch(int tab);
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void GrBoxMainToolMouseDown();
    void GrBoxSmallToolMouseDown();
    void UpdateFillImage();
    void SetPlunge();
    // The layer and plunge kind whose plunge tab t shows.
    int PlungeLayer(int tab) const;

    template <typename T>
    T& Find(const char* name) const;

    TWidgetPool pool_;
    QTabBar* tabs_ = nullptr;
    int plungeTab_ = 0;
};

// Creates the dialog for the main window and makes the pocket generator show it.
void InstallFillDialog(QWidget* mainWindow);
