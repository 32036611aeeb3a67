// The error list dialog TErrorDialog: one memo of error lines, shown modally by the G-code
// reader and the fill generators; Escape in the list closes it.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>

class QPlainTextEdit;

class TErrorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TErrorDialog(QWidget* owner);
    // Takes the caption, size, position and lines of ErrorDialog() and shows them modally.
    void ShowList();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TWidgetPool pool_;
    QPlainTextEdit* list_ = nullptr;
};

void InstallErrorDialog(QWidget* mainWindow);
