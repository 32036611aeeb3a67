// The EPS import dialog TEpsInputDialog: where the imported drawing's lower-left corner lands,
// curves as lines or arcs, and the largest error of the conversion.
#pragma once

#include "formats/EpsIn.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TEpsInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEpsInputDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QGridLayout layout_;
    QGroupBox grBoxPosition_;
    QGridLayout positionLayout_;
    QLabel labXdest_, labYdest_;
    QLineEdit editXdest_, editYdest_;
    QGroupBox grBoxConversion_;
    QGridLayout conversionLayout_;
    QRadioButton rBtnToLine_, rBtnToArc_;
    QLabel labError_, labErrorUnit_;
    QLineEdit editError_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes IMPORT of an EPS, AI or PRN file show a dialog owned by mainWindow.
void InstallEpsInputDialog(QWidget* mainWindow);
