/*
 * Shows the last lines of the program log in a frameless tool window that follows new lines as
 * they are written. Opening it or pressing a mode or format button reloads the box from the log,
 * while lines logged in between are counted in live_ and appended in batches by a timer. Both
 * paths colour and insert lines through AddLine and then scroll to the end. The flag shown_
 * separates a window that is being filled or closed from one that takes live lines, and the
 * keyboard is handed back to the main window after clicks and scrolling.
 */
#include "model/ErrLogDg.h"

#include "mainwin/FormState.h"
#include "mainwin/SmallDlgs.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/qt/FitToScreen.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/QtCanvas.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* ShownText = "Zobrazeno posledních";
constexpr const char* RecordsText = "záznamů";
constexpr int CollapsedHeight = 255;
constexpr int LiveFlushMs = 50;

} // namespace

// Builds the widgets once; their later place and content come from FormShow. The window has a
// parent but is still top-level because of Qt::Tool, so its geometry is in screen coordinates.
TErrLogDialog::TErrLogDialog(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("ErrLogDialog");
    KeepOwnFont(*this);
    setWindowTitle(QStringLiteral("SysLog"));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    layout.setContentsMargins(0, 0, 0, 0);
    layout.setSpacing(0);
    edit_ = &pool_.Make<QPlainTextEdit>(this);
    edit_->setObjectName("REditLog");
    edit_->setReadOnly(true);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, ColorFromBgr(LogColorDefault));
    edit_->setPalette(pal);
    // Mouse events on the text go to the viewport and not to this form, so a filter is needed to
    // see them.
    edit_->viewport()->installEventFilter(this);
    layout.addWidget(edit_, 1);

    auto& panel = pool_.Make<QWidget>(this);
    panel.setObjectName("PanelBtns");
    auto& row = pool_.Make<QHBoxLayout>(&panel);
    const auto button = [this, &row, &panel](const char* name, const char* caption,
                                             bool checkable) -> QToolButton* {
        auto& b = pool_.Make<QToolButton>(&panel);
        b.setObjectName(name);
        b.setText(QString::fromUtf8(caption));
        b.setCheckable(checkable);
        row.addWidget(&b);
        return &b;
    };
    expand_ = button("SbtnExpandPlcMacro", "↕", true);
    sysLog_ = button("SbtnSysLog", "Sys log", true);
    errLog_ = button("SbtnErrLog", "Error log", true);
    auto& modes = pool_.Make<QButtonGroup>(this);
    modes.addButton(sysLog_);
    modes.addButton(errLog_);
    // Exclusive, so checking one log button releases the other; the code only ever checks the one
    // it wants.
    modes.setExclusive(true);
    timeStamp_ = button("SbtnTimeStamp", "Čas", true);
    timeStamp_->setChecked(true);
    odsaz_ = button("SbtnOdsaz", "Odsazení", true);
    odsaz_->setChecked(true);
    row.addStretch(1);
    ok_ = &pool_.Make<QPushButton>(QStringLiteral("OK"), &panel);
    ok_->setObjectName("BitBtnOk");
    row.addWidget(ok_);
    layout.addWidget(&panel);

    // The signal is clicked, which setChecked does not emit, so checking a button from code causes
    // no reload.
    connect(sysLog_, &QToolButton::clicked, this, [this] { FullRefresh(0); });
    connect(errLog_, &QToolButton::clicked, this, [this] { FullRefresh(1); });
    for (QToolButton* b : {timeStamp_, odsaz_}) {
        connect(b, &QToolButton::clicked, this, [this] {
            (mode_ == 0 ? sysLog_ : errLog_)->setChecked(true);
            FullRefresh(mode_);
        });
    }
    connect(expand_, &QToolButton::clicked, this, [this] {
        expanded_ = !expanded_;
        // The height is worked out again from the present top edge, so the window grows or shrinks
        // downwards in place.
        resize(width(), HeightBelow(y()));
    });
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    resize(static_cast<int>(Glob.Okno.x), CollapsedHeight);
}

// Expanded as tall as the view, else a few lines; no lower than the screen's work area reaches
// below top, so that the buttons stay in view on a small screen (the lines scroll).
int TErrLogDialog::HeightBelow(int top) const {
    const int wanted = expanded_ ? static_cast<int>(Glob.Okno.y) : CollapsedHeight;
    // An empty area means no usable screen is known, and the wanted height is taken as it is.
    const QRect room = WorkAreaOf(*this);
    if (room.isEmpty()) {
        return wanted;
    }
    // QRect's bottom is the last row inside, hence the + 1. With bottom 1079 and top 800 there are
    // 280 rows: a wanted 255 stays, a wanted 900 becomes 280. The layout's minimum wins over both,
    // even when top lies so low that the room is negative.
    return std::max(std::min(wanted, room.bottom() + 1 - top), minimumSizeHint().height());
}

TErrLogDialog::~TErrLogDialog() {
    // The log holds a callback with a bare pointer to this viewer, so it is withdrawn before
    // anything is torn down.
    LogSetRefresh(nullptr);
    // The box is freed before this form's own base: no event of its freeing may reach us.
    edit_->viewport()->removeEventFilter(this);
}

// Runs FormShow on each call, so asking again for an open viewer puts it back in place and reloads
// it.
void TErrLogDialog::ShowViewer() {
    show();
    raise();
    FormShow();
}

void TErrLogDialog::FormShow() {
    int left = static_cast<int>(Glob.OknoStart.x);
    int width = static_cast<int>(Glob.Okno.x);
    // In debug mode the viewer leaves the debug panel free: left 10 and width 800 with a panel 200
    // wide become 210 and 600. A missing panel changes nothing.
    if (MainForm.Debug && parentWidget() != nullptr) {
        if (const QWidget* debug = parentWidget()->findChild<QWidget*>("PanelDebug")) {
            left += debug->width();
            width -= debug->width();
        }
    }
    const QPoint at(left, 2 * static_cast<int>(Glob.OknoStart.y));
    const QPoint global = parentWidget() != nullptr ? parentWidget()->mapToGlobal(at) : at;
    setGeometry(global.x(), global.y(), std::max(width, 1), HeightBelow(global.y()));
    setWindowTitle(QString::fromUtf8("SysLog (") + QString::fromUtf8(ShownText) + " " +
                   QString::number(Glob.MaxShowLogCount) + " " + QString::fromUtf8(RecordsText) +
                   ")");
    (mode_ == 0 ? sysLog_ : errLog_)->setChecked(true);
    FullRefresh(mode_);
    // Set only after the full load, so lines logged meanwhile are noted as skipped and start no
    // timer.
    shown_ = true;
}

// Reloads the box from scratch, with formatter and live view restarted along with it. Painting is
// off while the box is emptied and filled, and comes back on before the scroll to the end.
void TErrLogDialog::FullRefresh(int Mode) {
    formatter_.Reset();
    edit_->setUpdatesEnabled(false);
    edit_->clear();
    // The box keeps the last lines only; the live update relies on it to drop the oldest.
    edit_->setMaximumBlockCount(std::max(Glob.MaxShowLogCount, 1));
    const bool time = timeStamp_->isChecked();
    const bool indent = odsaz_->isChecked();
    live_.Restart();
    QTextCursor cursor(edit_->document());
    cursor.beginEditBlock();
    for (const std::string& line : LogLinesToShow(Glob.MaxShowLogCount, Mode)) {
        AddLine(cursor, formatter_.Format(line, time, indent));
    }
    cursor.endEditBlock();
    edit_->setUpdatesEnabled(true);
    ScrollToEnd();
}

void TErrLogDialog::AddLine(QTextCursor& Cursor, const TShownLogLine& Line) {
    Cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so the first line goes into it; a new block there
    // would leave a blank line on top.
    if (!edit_->document()->isEmpty()) {
        Cursor.insertBlock();
    }
    QTextCharFormat format;
    // The colour is given with each insertion, since text would otherwise take on the format of
    // the line before.
    format.setForeground(ColorFromBgr(Line.Color));
    Cursor.insertText(QString::fromStdString(Line.Text), format);
}

TLiveLogView TErrLogDialog::LiveView() const {
    // Has the same lower limit of 1 as the box's block count, where Qt would take 0 as no limit at
    // all.
    return {static_cast<std::size_t>(std::max(Glob.MaxShowLogCount, 1)), timeStamp_->isChecked(),
            odsaz_->isChecked()};
}

// Called through the callback registered with the log. A viewer that is not ready, shown and
// visible only tells live_ that a line was passed over.
void TErrLogDialog::LiveUpdate() {
    if (!MainForm.Ready || !shown_ || !isVisible()) {
        live_.Skipped(LiveView());
        return;
    }
    live_.Written(LiveView());
    // Lines are read, appended and scrolled to in batches, a few times a second: a repaint for
    // every line would cost more than writing it.
    if (!flushPending_) {
        // One timer serves all lines until it fires: 40 lines within 50 ms cause a single flush.
        // Giving this as context makes Qt drop the call if the viewer is destroyed first.
        flushPending_ = true;
        QTimer::singleShot(LiveFlushMs, this, [this] { FlushLive(); });
    }
}

void TErrLogDialog::FlushLive() {
    // Cleared before the early return below; if it stayed set, no later line would start a timer
    // again.
    flushPending_ = false;
    const std::vector<TShownLogLine> lines = live_.Take(LiveView());
    if (lines.empty()) {
        return;
    }
    QTextCursor cursor(edit_->document());
    cursor.beginEditBlock();
    for (const TShownLogLine& line : lines) {
        AddLine(cursor, line);
    }
    cursor.endEditBlock();
    ScrollToEnd();
}

void TErrLogDialog::ScrollToEnd() {
    if (!MainForm.Ready) {
        return;
    }
    edit_->moveCursor(QTextCursor::End);
    edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
    // If the viewer has become the active window, the keyboard goes back to the main window so
    // that typing is not lost here.
    if (isActiveWindow()) {
        FocusMainForm();
    }
}

void TErrLogDialog::FocusMainForm() {
    if (parentWidget() != nullptr) {
        parentWidget()->activateWindow();
        parentWidget()->setFocus();
    }
}

void TErrLogDialog::closeEvent(QCloseEvent* event) {
    LogAdd("Sys:Syslog Close");
    // Closing only hides the window, and the object stays for the next opening, which starts again
    // in mode 0. With shown_ off, later lines are only noted as skipped.
    mode_ = 0;
    shown_ = false;
    QWidget::closeEvent(event);
}

// A click on the text or the form hands the keyboard back to the command line.
void TErrLogDialog::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    FocusMainForm();
}

bool TErrLogDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Acts on the release, when a drag that selects text is over. The event is not consumed,
        // so the text box still handles it.
        FocusMainForm();
    }
    return QWidget::eventFilter(watched, event);
}

void InstallErrLogDialog(QWidget* mainWindow) {
    // The release hands ownership to the main window, which deletes the viewer as its Qt child.
    // The viewer is created hidden and appears once SysLog is called.
    auto* viewer = std::make_unique<TErrLogDialog>(mainWindow).release();
    SmallDialogs().SysLog = [viewer] { viewer->ShowViewer(); };
    LogSetRefresh([viewer] { viewer->LiveUpdate(); });
}
