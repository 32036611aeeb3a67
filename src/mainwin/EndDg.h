// TEndDialog: the save question when the program is closed with an unsaved drawing.
#pragma once

#include "mainwin/LoggedDg.h"

class TEndDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TEndDialog(QWidget* owner);

protected:
    void reject() override;
};

// Makes EndQuestion show the form, owned by the main window.
void InstallEndDialog(QWidget* mainWindow);
