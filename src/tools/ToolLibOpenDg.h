// The library pick dialog TToolLibOpenDialog ("Otevřít nástroj z knihovny"): the library tools
// with cutting data for the job's material, filtered by tool type; OK leaves the chosen one in
// PickedLibTool (ToolLibPick.h) and says whether it is to be applied to the layer.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

class TToolLibOpenDialog : public QDialog {
    Q_OBJECT
public:
    explicit TToolLibOpenDialog(QWidget* owner);
    // The "apply to the layer" box as it was when the dialog last closed.
    bool ApplyToLayer() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void FillList();
    void RowClicked(int row);
    void FilterClicked(int box);

    TWidgetPool pool_;
    QListWidget* list_ = nullptr;
    QCheckBox* apply_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::array<QCheckBox*, 13> types_{};
    std::vector<int> rowMap_; // PickRowMap: list row to library tool
    bool shown_ = false;      // false while the dialog fills itself on showing
};

// The top window above w (the main window for the dialogs of the run).
QWidget& TopWindow(QWidget& w);
// The dialog T of the run, made on first use as a child of owner's top window, which keeps it
// for the rest of the run.
template <typename T>
T& DialogOfRun(QWidget& owner) {
    QWidget& top = TopWindow(owner);
    auto* d = top.findChild<T*>();
    if (d == nullptr) {
        d = std::make_unique<T>(&top).release();
    }
    return *d;
}
// The dialog of the run, made on first use as a child of owner's top window.
TToolLibOpenDialog& ToolLibOpenDialog(QWidget& owner);
