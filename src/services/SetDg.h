// The settings dialog TSetDialog: the program settings page by page, the GUI style, the
// program font and the command table, built from the control table of SetDgState.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

struct TSetControl;
class QFormLayout;

class TSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSetDialog(QWidget* owner);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void AddControl(QFormLayout& form, QWidget& page, const TSetControl& c);
    void AddPickerButton(QFormLayout& form, QWidget& page, const char* Name, const char* Caption,
                         void (*Pick)());
    // The plain state onto the widgets and back.
    void StateToControls();
    void ControlsToState();

    QListWidget lBoxTabs_;
    QTabWidget pageControl_;
    QPushButton bitBtnOK_, bitBtnCancel_, btnLoad_, btnSave_;
    // Last, so that the pages and their controls go before the members above.
    TWidgetPool pool_;
    QTableWidget* grid_ = nullptr;
};

// Makes SET show the dialog, owned by mainWindow; reads the font list once.
void InstallSetDialog(QWidget* mainWindow);
