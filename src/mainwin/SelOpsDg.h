// TSelOpsDialog: the choice of one CAM operation among several, with the status of the operation
// under the mouse as a hint and its source objects highlighted in the view.
#pragma once

#include "mainwin/LoggedDg.h"

#include <vector>

class QListWidget;
class QPushButton;

class TSelOpsDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TSelOpsDialog(QWidget* owner);
    ~TSelOpsDialog() override;
    // Shows the operations Ops (numbers of TOpList.Cam) modally: 1 with Chosen = the index in
    // Ops of the chosen line, or 2.
    int Choose(const std::vector<int>& Ops, int& Chosen);
    // The status hint for the line at the list's pixel Pos (none below the last line).
    void ListBoxOpsMouseMove(const QPoint& Pos);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::vector<int> ops_;
};

// Makes ChooseCamOp show the form, owned by the main window.
void InstallSelOpsDialog(QWidget* mainWindow);
