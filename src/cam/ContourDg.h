// The contour operation dialog TContourDialog: the tool layer and its tool, side, milling
// direction, allowance, rounding, 3-D corners, depth and name, and on its second page the
// contour plunge of the layer's tool. Its values live in ContourCtl between showings.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QLineEdit;
class QLabel;
class QAbstractButton;
class QTabWidget;

class TContourDialog : public QDialog {
    Q_OBJECT
public:
    explicit TContourDialog(QWidget* owner);

    // Shows La's tool: its name, the layer's name and colour, the offset at the stored depth.
    void LayToolToDg(int La);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildMachiningPage(QWidget& page);
    void FormShow();
    void CtlToControls();
    void ControlsToCtl();
    void BitBtnOKClick();
    void BitBtnCancelClick();
    void BtnToolSelectClick();
    void EditDepthKeyUp();
    void ChBoxInsideReversClick();
    void ShowSidePicture();
    void SetPlunge();

    template <typename T>
    T& Find(const char* name) const;

    TWidgetPool pool_;
    QTabWidget* pages_ = nullptr;
};

// Creates the dialog for the main window and makes the contour generator show it.
void InstallContourDialog(QWidget* mainWindow);
