// The drawing statistics dialog TInfoDialog ("Info"): the selected objects counted per layer and
// kind, and the corners, centre and size of their box. Shown without blocking; the next INFO
// fills it anew.
#pragma once

#include "mainwin/LoggedDg.h"

class QTableWidget;
class QPushButton;

class TInfoDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TInfoDialog(QWidget* owner);
    // Fills both tables from the current selection and its box (TMainVars.SelEnv1..SelEnv4).
    void Aktualize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetCell(QTableWidget& grid, int row, int col, const std::string& text);
    void FitColumns();

    QTableWidget* cnt_ = nullptr;
    QTableWidget* size_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Makes ShowSelectionInfo fill and show the form, owned by the main window.
void InstallInfoDialog(QWidget* mainWindow);
