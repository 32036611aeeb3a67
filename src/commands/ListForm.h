// The history window TFormList: the command history, oldest line first, in a read-only memo at
// the right edge of the main window.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QVBoxLayout>

class TFormList : public QDialog {
    Q_OBJECT
public:
    explicit TFormList(QWidget* owner);
    QPlainTextEdit& Memo() { return memo_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void CaretToEnd();

    QVBoxLayout layout_;
    QPlainTextEdit memo_;
};

// Makes the HISTORY command show a new history window owned by mainWindow, modally.
void InstallHistoryWindow(QWidget* mainWindow);
