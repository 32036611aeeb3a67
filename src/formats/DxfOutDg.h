// The export options dialog TDxfOutDialog: polyline widths from the layers' tools, texts as
// polylines, inches.
#pragma once

#include "formats/DxfOut.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

class TDxfOutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDxfOutDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct TBoxBinding {
        QCheckBox* Box;
        bool TDxfOutState::*Field;
    };
    std::array<TBoxBinding, 3> Boxes();

    QVBoxLayout layout_;
    QCheckBox chBoxPlineWidth_;
    QLabel labPlineWidth_;
    QCheckBox chBoxExplodeText_, chBoxToInch_;
    QLabel labLayer_;
    QPushButton bitBtnOK_;
};

// Makes EXPORT and EXPORTSEL of a DXF file show a dialog owned by mainWindow.
void InstallDxfOutDialog(QWidget* mainWindow);
