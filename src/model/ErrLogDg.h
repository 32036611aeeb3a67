// The log viewer TErrLogDialog: the program log shown live in a borderless window that stays on
// top of the main window across the drawing view's width, every line coloured by its category.
#pragma once

#include "model/ErrLogLines.h"
#include "platform/qt/WidgetPool.h"

#include <QWidget>
#include <vector>

class QPlainTextEdit;
class QTextCursor;
class QToolButton;
class QPushButton;

class TErrLogDialog : public QWidget {
    Q_OBJECT
public:
    explicit TErrLogDialog(QWidget* owner);
    ~TErrLogDialog() override;
    // Shows the viewer (not modally) with every line.
    void ShowViewer();
    // A line was written: it is appended at the next timed refresh while the viewer is shown.
    void LiveUpdate();
    bool Shown() const { return shown_; }
    // Appends the live lines written since the last call (the event loop calls it).
    void FlushLive();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    int HeightBelow(int top) const;
    void FullRefresh(int Mode);
    void AddLine(QTextCursor& Cursor, const TShownLogLine& Line);
    void ScrollToEnd();
    void FocusMainForm();
    TLiveLogView LiveView() const;

    TWidgetPool pool_;
    QPlainTextEdit* edit_ = nullptr;
    QToolButton* expand_ = nullptr;
    QToolButton* sysLog_ = nullptr;
    QToolButton* errLog_ = nullptr;
    QToolButton* timeStamp_ = nullptr;
    QToolButton* odsaz_ = nullptr;
    QPushButton* ok_ = nullptr;
    TLogLineFormatter formatter_;
    TLiveLogLines live_{formatter_};
    bool shown_ = false;
    bool expanded_ = false;
    bool flushPending_ = false;
    int mode_ = 0;
};

// Makes the about box's Syslog button show the viewer and hooks it to the log, owned by the main
// window.
void InstallErrLogDialog(QWidget* mainWindow);
