// The tool-source dialog TToolLocDialog: whether a tool is opened from (saved to) the library or a
// tool geometry file. Its file buttons and its save-to-library button run the caller's steps.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <functional>

// True: a tool is being opened; false: saved. Set by the caller before showing.
extern bool ToolLocOpen;

// What the buttons do for the tool dialog's current layer.
struct TToolLocSteps {
    std::function<void()> OpenFile; // load a geometry file into the layer
    std::function<void()> SaveFile; // save the layer's tool into a geometry file
    std::function<void()> SaveLib;  // save the layer's tool into the library
};

class TToolLocDialog : public QDialog {
    Q_OBJECT
public:
    explicit TToolLocDialog(QWidget* owner);
    // Shows the dialog with Caption; OK only when a library tool was picked to be opened.
    int Run(const std::string& Caption, const TToolLocSteps& Steps, int La);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void SbtnLibClick();
    void SbtnFileClick();

    TWidgetPool pool_;
    TToolLocSteps steps_;
    int layer_ = 0;
};

TToolLocDialog& ToolLocDialog(QWidget& owner);
