// The HPGL export dialog THPOutputDialog: steps per millimetre, arcs as chords, the
// step-information header, the table of files and pens of the tool layers, one file only, and
// the skew field of the text-series special function.
#pragma once

#include "formats/HPOut.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class THPOutputDialog : public QDialog {
    Q_OBJECT
public:
    explicit THPOutputDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void TableToState();
    void StateToTable();

    QGridLayout layout_;
    QLabel labStepPerMm_, labStepX_, labStepY_;
    QLineEdit editXscale_, editYscale_;
    QCheckBox chBoxExplodeArc_, chBoxInfoToPlt_;
    QTableWidget strGrid_;
    QCheckBox chBoxOnlyOne_;
    QPushButton btnDelTab_, btnFillTab_;
    QLabel lblPexlin_;
    QLineEdit editPexlin_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes EXPORT and EXPORTSEL of a plotter file show a dialog owned by mainWindow.
void InstallHPOutputDialog(QWidget* mainWindow);
