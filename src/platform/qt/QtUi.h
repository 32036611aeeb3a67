// The program's Ui on Qt's standard dialogs.
#pragma once

#include "platform/Ui.h"

// Implements the Ui calls with modal Qt dialogs, all opened over the widget in parent_. Results
// come back through the reference arguments, which are written only when the user accepts.
class QWidget;

class QtUi : public Ui {
public:
    explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const std::string& text) override;
    // Closing the box without a button of its own answer gives mrCancel.
    int MessageDlg(const std::string& text, DlgType type, DlgButtons buttons) override;
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override;
    bool OpenFileDialog(const std::string& filter, const std::string& initialDir,
                        std::string& fileName) override;
    bool SaveFileDialog(const std::string& filter, const std::string& initialDir,
                        std::string& fileName) override;
    // filterIndex counts from 1, both as the entry to open on and as the one chosen.
    bool OpenFileDialogAt(const std::string& filter, const std::string& initialDir,
                          std::string& fileName, int& filterIndex,
                          const std::string& title) override;
    bool SaveFileDialogAt(const std::string& filter, const std::string& initialDir,
                          std::string& fileName, int& filterIndex,
                          const std::string& title) override;
    // Red is the low byte: (255, 128, 0) is 33023.
    bool PickColor(int& color) override;
    bool PickFolder(const std::string& title, std::string& folder) override;

private:
    QWidget* parent_;
};
