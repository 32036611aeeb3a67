// The about box THelpDialog: the version, the contact values of the "Info" file, the update
// state, the change log of "Changelog.txt" and the way to the log viewer.
#pragma once

#include "mainwin/LoggedDg.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class THelpDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit THelpDialog(QWidget* owner);
    // The update check's answer: one of StrUnknown, StrUpToDate, StrOutOfDate on its colour.
    void ShowUpdateState(const std::string& Text, int Color);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void FormShow() override;

private:
    QLabel* email_ = nullptr;
    QLabel* phone_ = nullptr;
    QLabel* updtInfo_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* sysLog_ = nullptr;
};

// Makes the help menu's about item show the box, owned by the main window.
void InstallHelpDialog(QWidget* mainWindow);
