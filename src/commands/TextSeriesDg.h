// The text-series special's form TPexlinDialog ("Záměna textu s exportem do MDF"): the
// placeholder, a number series or a table, the file names, and MDF or PLT to write the files.
// The form lives for the whole run, so its fields keep what was typed from one use to the next.
#pragma once

#include "mainwin/LoggedDg.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TPexlinDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TPexlinDialog(QWidget* owner);

private:
    void Output(bool OutputHpgl);
    void BtnFromFileClick();
    void BtnClearClick();

    QLineEdit* editReplaced_ = nullptr;
    QRadioButton* rBtnNumber_ = nullptr;
    QLineEdit* editStart_ = nullptr;
    QLineEdit* editInkrement_ = nullptr;
    QLineEdit* editEnd_ = nullptr;
    QRadioButton* rBtnTable_ = nullptr;
    QPlainTextEdit* table_ = nullptr;
    QLineEdit* editName_ = nullptr;
    QLineEdit* editFirst_ = nullptr;
};

// Makes the menu item "Záměna textu s exportem do MDF" show the form, owned by the main window.
void InstallPexlinDialog(QWidget* mainWindow);
