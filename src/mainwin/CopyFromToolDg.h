// TCopyFromToolDialog: asks for the tool layer whose settings the tool dialog copies.
#pragma once

#include "mainwin/LoggedDg.h"

#include <string>

class QLineEdit;

class TCopyFromToolDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TCopyFromToolDialog(QWidget* owner);
    // Shows the form modally: 1 (OK) or 2; Text receives the edit field's text.
    int Ask(std::string& Text);

protected:
    void FormShow() override;
    std::string CloseLine() const override;
    void reject() override;

private:
    QLineEdit* edit_ = nullptr;
};

// Makes AskCopyFromLayer show the form, owned by the main window.
void InstallCopyFromToolDialog(QWidget* mainWindow);
