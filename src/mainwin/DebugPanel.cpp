/*
 * Builds the debug panel's widgets from two tables and shows in them the text that the program
 * keeps in MainForm. Input goes one way: a button or mouse event runs a plain handler, then calls
 * changed_ so that the form can show the new state. Sync goes the other way and copies MainForm
 * into the labels and memos. The handlers never touch a widget, so a changed value stays unseen
 * until Sync runs. changed_ is called without a test and must hold a function.
 */
#include "mainwin/DebugPanel.h"

#include "cam/CamOpFile.h"
#include "mainwin/Debug.h"
#include "mainwin/FormState.h"

#include <QMouseEvent>
#include <QString>
#include <string>

namespace {

// Text points into the global MainForm, so it stays valid and reads the current string whenever it
// is followed.
struct TLabelDef {
    const char* Name;
    const std::string* Text; // null: the program writes no text into it
};

struct TButtonDef {
    const char* Name;
    const char* Caption;
    void (*Click)(); // null: no action
};

// The position here is the button's column. The size must match ButtonCount, because the
// constructor indexes both arrays with the same i.
const std::array<TButtonDef, 6> Buttons = {{
    {"SbtnDumpUndo", "Undo", DumpUndoOps},
    {"SbtnDumpCamOp", "CamOp", DumpCamOps},
    {"SbtnCntSel", "CntSel", SbtnCntSelClick},
    {"SbtnCountLastSel", "CntLast", nullptr},
    {"SpeedButton4", "Enab", SpeedButton4Click},
    {"SbtnAdrList", "Adr", DumpAdrList},
}};

std::array<TLabelDef, 12> Labels() {
    return {{{"LabOpsWidth", &MainForm.LabOpsWidth},
             {"LabLayWidth", &MainForm.LabLayWidth},
             {"LabIcoHeight", &MainForm.LabIcoHeight},
             {"LabComHeight", &MainForm.LabComHeight},
             {"LabOknoStart", &MainForm.LabOknoStart},
             {"LabOkno", &MainForm.LabOkno},
             {"LabBoduNaMm", &MainForm.LabBoduNaMm},
             {"LabZoomR", &MainForm.LabZoomR},
             {"LabZoomMax", &MainForm.LabZoomMax},
             {"LabZoomMin", &MainForm.LabZoomMin},
             {"labDbgMin", nullptr},
             {"LabDbgMax", nullptr}}};
}

} // namespace

TDebugPanel::TDebugPanel(QWidget* parent, QPlainTextEdit& MemoDebugOps,
                         std::function<void()> Changed)
    : QFrame(parent), memoDebugOps_(MemoDebugOps), changed_(std::move(Changed)),
      memoDebugAdr_(this), layout_(this) {
    // Without tracking, Qt sends move events only while a mouse button is held.
    setMouseTracking(true);
    const auto labels = Labels();
    int row = 0;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // The labels are members built without a parent, so they get it here. Members are
        // destroyed before the QFrame base and leave its child list themselves, so Qt does not
        // delete them.
        labels_[i].setParent(this);
        labels_[i].setObjectName(labels[i].Name);
        layout_.addWidget(&labels_[i], row++, 0, 1, static_cast<int>(ButtonCount));
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QPushButton& b = buttons_[i];
        b.setParent(this);
        b.setObjectName(Buttons[i].Name);
        b.setText(Buttons[i].Caption);
        // After twelve labels row is 12, so the buttons stand in row 12, columns 0 to 5, and the
        // memo below in row 13.
        layout_.addWidget(&b, row, static_cast<int>(i));
        if (void (*click)() = Buttons[i].Click) {
            // click is captured by value since it ends with this pass of the loop.
            connect(&b, &QPushButton::clicked, this, [this, click] {
                click();
                changed_();
            });
        }
    }
    memoDebugAdr_.setObjectName("MemoDebugAdr");
    memoDebugAdr_.setReadOnly(true);
    layout_.addWidget(&memoDebugAdr_, row + 1, 0, 1, static_cast<int>(ButtonCount));
}

void TDebugPanel::Sync() {
    const auto labels = Labels();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // Labels without a source keep their blank text.
        if (labels[i].Text != nullptr) {
            labels_[i].setText(QString::fromStdString(*labels[i].Text));
        }
    }
    QStringList lines;
    for (const std::string& line : MainForm.MemoDebugAdr) {
        lines << QString::fromStdString(line);
    }
    memoDebugAdr_.setPlainText(lines.join('\n'));
    memoDebugAdr_.setEnabled(MainForm.MemoDebugEnabled);
    // This memo belongs to the caller; only its enabled state is set here, not its text.
    memoDebugOps_.setEnabled(MainForm.MemoDebugEnabled);
}

void TDebugPanel::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    PanelDebugClick();
    // Called after the handler, as its result is what has to be shown.
    changed_();
}

void TDebugPanel::mouseMoveEvent(QMouseEvent* event) {
    QFrame::mouseMoveEvent(event);
    PanelDebugMouseMove();
    changed_();
}
