/*
 * Copies the command history into a read-only memo once, when the dialog is built, and shows it
 * modally until it is closed. Each opening builds a new dialog, so lines added later appear at the
 * next opening. The memo's key presses reach the dialog's event filter before the memo itself;
 * Escape goes through reject to done, where the closing is logged and a redraw requested.
 */
#include "commands/ListForm.h"

#include "commands/History.h"
#include "mainwin/Redraw.h"
#include "model/UniLog.h"
#include "platform/qt/FormFont.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace {

constexpr const char* FormCaption = "Historie";
// Where the window sits against its owner: below the menu and toolbar, at the right edge.
constexpr int OwnerTopOffset = 42;
constexpr int OwnerRightGap = 5;
constexpr int OwnerHeightLess = 80;
constexpr int FormWidth = 300;

} // namespace

TFormList::TFormList(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), layout_(this), memo_(this) {
    setObjectName("FormList");
    KeepOwnFont(*this);
    setWindowTitle(FormCaption);
    setCursor(Qt::ArrowCursor);
    memo_.setObjectName("Memo1");
    memo_.setReadOnly(true);
    memo_.installEventFilter(this);
    layout_.setContentsMargins(0, 0, 0, 0);
    layout_.addWidget(&memo_);

    QString text;
    for (const std::string& line : HistoryLines()) {
        text += QString::fromStdString(line) + '\n';
    }
    memo_.setPlainText(text);
    CaretToEnd();

    if (owner != nullptr) {
        const QRect o = owner->geometry();
        // For an owner at (0, 0) of 1000 by 700 this gives left 1000 - 300 - 5 = 695, top 42,
        // width 300 and height 620.
        setGeometry(o.left() + o.width() - FormWidth - OwnerRightGap, o.top() + OwnerTopOffset,
                    FormWidth, o.height() - OwnerHeightLess);
    }
}

void TFormList::CaretToEnd() {
    memo_.moveCursor(QTextCursor::End);
}

void TFormList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LogAdd("Sys:HistDg Open");
    CaretToEnd();
}

bool TFormList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &memo_ || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    // Runs before the key is looked at, so a key left to the memo, such as Page Up, starts from
    // the last line.
    CaretToEnd();
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_End:
        return true;
    case Qt::Key_Home:
        memo_.moveCursor(QTextCursor::Start);
        return true;
    default:
        return false;
    }
}

void TFormList::done(int result) {
    LogAdd("Sys:HistDg Close");
    ComRedraw();
    QDialog::done(result);
}

void InstallHistoryWindow(QWidget* mainWindow) {
    // The lambda keeps the bare pointer, so mainWindow must outlive the installed hook.
    SetHistoryWindow([mainWindow] {
        TFormList form(mainWindow);
        form.exec();
    });
}
