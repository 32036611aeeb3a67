// The HPGL import dialog THPInputDialog: steps per millimetre of each axis, where the imported
// drawing lands and which of its points lands there.
#pragma once

#include "formats/HPIn.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class THPInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit THPInputDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QGridLayout layout_;
    QLabel labScale_, labAxisX_, labAxisY_, labPosition_;
    QLineEdit editXscale_, editYscale_, editXdest_, editYdest_;
    QRadioButton rBtnZeroHpCoord_, rBtnLeftBottom_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes IMPORT of a plotter file show a dialog owned by mainWindow.
void InstallHPInputDialog(QWidget* mainWindow);
