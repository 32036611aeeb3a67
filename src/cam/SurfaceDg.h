// The surface operation dialog TSurfaceDialog: the tool, the name, the depth, where the tool
// runs against the contour, the overlap, the milling and stroke direction, and on its second
// page the surface plunge of the layer's tool. Its values live in SurfaceCtl between showings.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QTabWidget;

class TSurfaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSurfaceDialog(QWidget* owner);

    void SurfaceDlgShowTool(int La);
    // The edge mode applied to the distance field, and its picture.
    void Switch();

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
    void GrBoxToolMouseDown();
    void SetPlunge();

    template <typename T>
    T& Find(const char* name) const;

    TWidgetPool pool_;
    QTabWidget* pages_ = nullptr;
};

void InstallSurfaceDialog(QWidget* mainWindow);
