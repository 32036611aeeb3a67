// The import placement dialog TDxfInputDialog: where an imported drawing lands and which of a
// drawing file's sections are taken over.
#pragma once

#include "formats/DxfIn.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

class TDxfInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDxfInputDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct TBoxBinding {
        QCheckBox* Box;
        bool TDxfInputState::*Field;
    };
    std::array<TBoxBinding, 6> Boxes();

    QGridLayout layout_;
    QLabel labPosition_, labDestX_, labDestY_;
    QLineEdit editXdest_, editYdest_;
    QRadioButton rBtnZeroDxfCoord_, rBtnLeftBottom_;
    QCheckBox chBoxTools_, chBoxCfg_, chBoxOps_, chBoxTech_, chBoxPluns_, chBoxOuts_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes IMPORT show a dialog owned by mainWindow.
void InstallDxfInputDialog(QWidget* mainWindow);
