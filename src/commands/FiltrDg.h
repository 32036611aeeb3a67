// The clean-up filter dialog TFiltrDialog: which of the three filters run and with what length.
// Its values live in FiltrCtl between showings.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class TFiltrDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFiltrDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QGridLayout layout_;
    QCheckBox chBoxSmall_;
    QLineEdit editSmall_;
    QLabel labMm_;
    QCheckBox chBoxDuplicity_;
    QRadioButton rBtnEqLayer_, rBtnAnyLayer_;
    QCheckBox chBoxArc_;
    QPlainTextEdit memoHelp_;
    QPushButton bitBtnOk_, bitBtnCancel_;
};

// Makes FILTR show a dialog owned by mainWindow.
void InstallFiltrDialog(QWidget* mainWindow);
