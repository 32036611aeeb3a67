// The Formica PCB export dialog TFormicaOutDg: which layers go to which Formica layer, the
// layers whose circles are pads, the diameter ranges of the line and pad types and the step.
#pragma once

#include "formats/FormicaOut.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

class TFormicaOutDg : public QDialog {
    Q_OBJECT
public:
    explicit TFormicaOutDg(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void TablesToState();
    void StateToTables();
    void StepClicked(bool checked);

    QGridLayout layout_;
    QTableWidget strGridLayer_, strGridLineType_, strGridPadType_;
    QGroupBox grBoxOut_;
    QVBoxLayout outLayout_;
    QRadioButton rBtnInch_, rBtnMetric_;
    QLabel labPadSearch_;
    QLineEdit editPadLayer_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes EXPORT and EXPORTSEL of a ".pcb" file show the dialog, owned by mainWindow, and then
// write the file.
void InstallFormicaOutDialog(QWidget* mainWindow);
