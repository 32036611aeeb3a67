/*
 * Builds the text-series form and turns its fields into one PexlinOutput call. The constructor
 * creates the widgets through pool_, fills them from a default TPexlinParams and connects the
 * buttons. Both writing buttons lead to Output, which copies the widgets into a fresh
 * TPexlinParams and passes on which format was chosen. InstallPexlinDialog makes one form and
 * registers a callback that runs it, so the widgets themselves are the state carried from one use
 * to the next.
 */
#include "commands/TextSeriesDg.h"

#include "commands/ChTextDg.h"
#include "commands/TextSeries.h"
#include "model/UniLog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Decodes as UTF-8, so accented letters in the captions do not depend on the local 8-bit encoding.
QString Q(const char* s) {
    return QString::fromUtf8(s);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Gives UTF-8, the counterpart of Q, so text survives the way into the parameters and back.
std::string S(const QString& s) {
    return s.toStdString();
}

} // namespace

TPexlinDialog::TPexlinDialog(QWidget* owner) : TLoggedDialog(owner, "PexlinDialog", "PexlinDg") {
    setWindowTitle(Q(PexlinCaption));
    const TPexlinParams start;
    auto& layout = pool_.Make<QVBoxLayout>(this);
    const auto edit = [this](QWidget* parent, const char* name, const std::string& text) {
        auto& e = pool_.Make<QLineEdit>(Q(text), parent);
        e.setObjectName(name);
        return &e;
    };
    const auto label = [this](QWidget* parent, const char* caption) {
        return &pool_.Make<QLabel>(Q(caption), parent);
    };
    const auto button = [this](QWidget* parent, const char* name, const char* caption) {
        auto& b = pool_.Make<QPushButton>(Q(caption), parent);
        b.setObjectName(name);
        return &b;
    };

    auto& replaced = pool_.Make<QGroupBox>(Q(PexlinGroupReplaced), this);
    auto& replacedLayout = pool_.Make<QVBoxLayout>(&replaced);
    editReplaced_ = edit(&replaced, "EditReplaced", start.EditReplaced);
    replacedLayout.addWidget(editReplaced_);
    layout.addWidget(&replaced);

    // Both radio buttons have this widget as parent, and Qt makes radio buttons of one parent
    // exclusive: checking one unchecks the other without a button group. Under different parents
    // both could be checked.
    auto& by = pool_.Make<QWidget>(this);
    auto& grid = pool_.Make<QGridLayout>(&by);
    rBtnNumber_ = &pool_.Make<QRadioButton>(Q(PexlinNumberCaption), &by);
    rBtnNumber_->setObjectName("RBtnNumber");
    rBtnNumber_->setChecked(start.RBtnNumber);
    editStart_ = edit(&by, "EditStart", start.EditStart);
    editInkrement_ = edit(&by, "EditInkrement", start.EditInkrement);
    editEnd_ = edit(&by, "EditEnd", start.EditEnd);
    rBtnTable_ = &pool_.Make<QRadioButton>(Q(PexlinTableCaption), &by);
    rBtnTable_->setObjectName("RBtnTable");
    rBtnTable_->setChecked(!start.RBtnNumber);
    table_ = &pool_.Make<QPlainTextEdit>(&by);
    table_->setObjectName("Table");
    table_->setLineWrapMode(QPlainTextEdit::NoWrap);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPushButton* fromFile = button(&by, "BtnFromFile", PexlinFromFileCaption);
    QPushButton* clear = button(&by, "BtnClear", PexlinClearCaption);
    // r moves on only with the last cell of a row, so a label and its field share one: the start
    // value is in row 1, the table in row 5, the two buttons in row 6.
    int r = 0;
    grid.addWidget(rBtnNumber_, r++, 0, 1, 2);
    grid.addWidget(label(&by, PexlinStartLabel), r, 0);
    grid.addWidget(editStart_, r++, 1);
    grid.addWidget(label(&by, PexlinIncrementLabel), r, 0);
    grid.addWidget(editInkrement_, r++, 1);
    grid.addWidget(label(&by, PexlinEndLabel), r, 0);
    grid.addWidget(editEnd_, r++, 1);
    grid.addWidget(rBtnTable_, r++, 0, 1, 2);
    grid.addWidget(table_, r++, 0, 1, 2);
    grid.addWidget(fromFile, r, 0);
    grid.addWidget(clear, r, 1);
    // Stretch 1 gives this part, and so the table, the spare height when the form grows.
    layout.addWidget(&by, 1);

    layout.addWidget(label(this, PexlinNameNote));
    editName_ = edit(this, "EditName", start.EditName);
    layout.addWidget(editName_);
    layout.addWidget(label(this, PexlinFirstNote));
    editFirst_ = edit(this, "EditFirst", start.EditFirst);
    layout.addWidget(editFirst_);
    for (const char* note : {PexlinExampleNote, PexlinCountNote, PexlinPadNote, PexlinPadNote2}) {
        layout.addWidget(label(this, note));
    }

    auto& buttons = pool_.Make<QHBoxLayout>();
    QPushButton* mdf = button(this, "BitBtnMDF", "MDF");
    QPushButton* plt = button(this, "BitBtnPLT", "PLT");
    QPushButton* cancel = button(this, "BitBtnCancel", "Storno");
    // Enter in a line edit writes MDF; in the table it starts a new line.
    mdf->setDefault(true);
    buttons.addStretch(1);
    buttons.addWidget(mdf);
    buttons.addWidget(plt);
    buttons.addWidget(cancel);
    layout.addLayout(&buttons);

    connect(mdf, &QPushButton::clicked, this, [this] { Output(false); });
    connect(plt, &QPushButton::clicked, this, [this] { Output(true); });
    // Cancelling resets no field, so edits made before it are still there at the next use.
    connect(cancel, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:cancel");
        reject();
    });
    connect(fromFile, &QPushButton::clicked, this, [this] { BtnFromFileClick(); });
    connect(clear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
}

// BitBtnMDFClick and BitBtnPLTClick: the files, then the form closes whatever came of them.
void TPexlinDialog::Output(bool OutputHpgl) {
    LogAdd(OutputHpgl ? "Usr:PLT" : "Usr:MDF");
    TPexlinParams p;
    // The fields go over as typed: start, increment and end are not parsed here, so PexlinOutput
    // receives empty or non-numeric text too.
    p.EditReplaced = S(editReplaced_->text());
    p.RBtnNumber = !rBtnTable_->isChecked();
    p.EditStart = S(editStart_->text());
    p.EditInkrement = S(editInkrement_->text());
    p.EditEnd = S(editEnd_->text());
    // Lines are separated by a single \n here, on Windows too.
    p.Table = S(table_->toPlainText());
    p.EditName = S(editName_->text());
    p.EditFirst = S(editFirst_->text());
    PexlinOutput(p, OutputHpgl);
    accept();
}

// The table file is read as CHANGETEXTS reads its own: UTF-8 when valid, else Windows-1250.
void TPexlinDialog::BtnFromFileClick() {
    LoadTableInto(*table_);
}

void TPexlinDialog::BtnClearClick() {
    LogAdd("Usr:clear");
    // This also drops the editor's undo history, so Ctrl+Z does not bring the table back.
    table_->clear();
}

void InstallPexlinDialog(QWidget* mainWindow) {
    auto* form = std::make_unique<TPexlinDialog>(mainWindow).release(); // the window owns it
    // The callback holds a bare pointer, so it must not run once the main window has deleted the
    // form. exec returns only when the form is closed.
    SetPexlinShow([form] { form->exec(); });
}
