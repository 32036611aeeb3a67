// The yes/no question TConfirmDialog: the question is its caption; Ano gives 1, Ne (also the
// Escape key) 2.
#pragma once

#include "mainwin/LoggedDg.h"

#include <string>

class TConfirmDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TConfirmDialog(QWidget* owner);
    // Shows the question modally; 1 (yes) or 2 (no).
    int Ask(const std::string& Question);

protected:
    std::string OpenLine() const override;
    void reject() override;
};

// Makes ConfirmQuestion show the form, owned by the main window.
void InstallConfirmDialog(QWidget* mainWindow);
