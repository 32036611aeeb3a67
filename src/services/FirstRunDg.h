// The first-run wizard TFirstRunDialog: the look of the program page by page, saved into
// "Default.cfg" at its end; and the news dialog TNewsDialog of a freshly installed version.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

class QRadioButton;

class TFirstRunDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFirstRunDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // One page: its title, its hint, and its buttons with preview images or its radio group.
    QWidget& AddPage(int Index, const char* Title, const char* Hint);
    void AddImageChoices(QWidget& Page, const char* ButtonPrefix, const char* ImagePrefix,
                         const std::vector<const char*>& Captions, int PreviewKind);
    void AddGroupChoices(QWidget& Page, const char* Group, const std::vector<const char*>& Items);
    QRadioButton* Button(const char* Prefix, int Number) const;
    void StateToControls();
    void ControlsToState();

    QListWidget lBoxParts_;
    QTabWidget pageControl_;
    QPushButton bitBtnBack_, bitBtnOk_;
    TWidgetPool pool_;
};

class TNewsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewsDialog(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QPlainTextEdit memoNews_;
    QPushButton bitBtnOK_;
    TWidgetPool pool_;
};

// Makes the start-up show the wizard and the news, owned by mainWindow.
void InstallFirstRunDialogs(QWidget* mainWindow);
