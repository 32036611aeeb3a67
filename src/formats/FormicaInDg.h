// The Formica PCB import dialog TFormicaInDg: which PCB layers are imported and whether the
// traces stay centre lines.
#pragma once

#include "formats/FormicaIn.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

class TFormicaInDg : public QDialog {
    Q_OBJECT
public:
    explicit TFormicaInDg(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QGridLayout layout_;
    QLabel labLayer_;
    QListWidget checkListBox_;
    QCheckBox chBoxSingle_;
    QLabel labNote1_, labNote2_;
    QPushButton bitBtnOK_, bitBtnCancel_;
};

// Makes IMPORT of a ".pcb" file show the dialog, owned by mainWindow, and then read the file.
void InstallFormicaInDialog(QWidget* mainWindow);
