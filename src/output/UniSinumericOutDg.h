// The Sinumerik export dialog TSinumericDialog: block numbering, program stop, work offset,
// control version, tool change, the tool layers to be machined and the setup sheet.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>

class TSinumericDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSinumericDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ControlsToRecord();
    void FillGrid();

    QGroupBox grBoxZeroPoint_, groupBox1_, grBoxProgramStop_, groupBox2_, grBoxSinumTChange_,
        rGroupStopMode_;
    std::array<QRadioButton, 4> rBtnZero_;
    std::array<QRadioButton, 3> rBtnStopMode_;
    QCheckBox chBoxLineCount_, chBoxProgStop_, chBoxArcToLines_;
    QLabel labNumIncrement_;
    QLineEdit editInkrement_, editArcErr_;
    QComboBox cboxProgStopType_, cboxSinumVer_, cboxSinumTChange_;
    QTableWidget drawGrid_;
    QPushButton bitBtnOK_, bitBtnCancel_, btnSave_;
};

// Makes EXPORT and EXPORTSEL show the dialog, owned by mainWindow, before the ".mpf" writer.
void InstallSinumericDialog(QWidget* mainWindow);
