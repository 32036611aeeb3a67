/*
 * Asks where a tool comes from or goes to and closes after one choice. ToolLocOpen decides both
 * the button captions and the branch a click takes. Loading from the library runs the pick dialog
 * on top and closes with its result; the other choices run a step given to Run and then reject,
 * leaving the work to that step.
 */
#include "tools/ToolLocDg.h"

#include "model/UniLog.h"
#include "tools/ToolLibOpenDg.h"

#include <QHBoxLayout>
#include <QPushButton>

bool ToolLocOpen = true;

namespace {

constexpr const char* StrFromLib = "Z knihovny";
constexpr const char* StrToLib = "Do knihovny";
constexpr const char* StrFromFile = "Ze souboru";
constexpr const char* StrToFile = "Do souboru";

} // namespace

TToolLocDialog::TToolLocDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ToolLocDialog");
    auto& layout = pool_.Make<QHBoxLayout>(this);
    auto& lib = pool_.Make<QPushButton>(QString::fromUtf8(StrFromLib), this);
    lib.setObjectName("SbtnLib");
    auto& file = pool_.Make<QPushButton>(QString::fromUtf8(StrFromFile), this);
    file.setObjectName("SbtnFile");
    auto& cancel = pool_.Make<QPushButton>(QStringLiteral("Cancel"), this);
    cancel.setObjectName("BitBtn1");
    layout.addWidget(&lib);
    layout.addWidget(&file);
    layout.addWidget(&cancel);
    connect(&lib, &QPushButton::clicked, this, [this] { SbtnLibClick(); });
    connect(&file, &QPushButton::clicked, this, [this] { SbtnFileClick(); });
    connect(&cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The steps are copied and stay in the dialog until the next Run, so whatever their functions
// capture by reference must live at least until exec returns. La serves the log lines only.
int TToolLocDialog::Run(const std::string& Caption, const TToolLocSteps& Steps, int La) {
    setWindowTitle(QString::fromStdString(Caption));
    steps_ = Steps;
    layer_ = La;
    return exec();
}

void TToolLocDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LogAdd("Sys:ToolLocDg Open");
    // Captions are set on each show because the same dialog serves opening and saving, and
    // ToolLocOpen may have changed since.
    findChild<QPushButton*>("SbtnLib")->setText(
        QString::fromUtf8(ToolLocOpen ? StrFromLib : StrToLib));
    findChild<QPushButton*>("SbtnFile")
        ->setText(QString::fromUtf8(ToolLocOpen ? StrFromFile : StrToFile));
}

void TToolLocDialog::SbtnLibClick() {
    LogAdd("Usr:Library");
    if (ToolLocOpen) {
        LogAdd("Usr:Lib load");
        // Passing on the pick dialog's result makes Run return accepted after an OK there and
        // rejected after a cancel.
        done(ToolLibOpenDialog(*this).exec());
        return;
    }
    LogAdd("Usr:Lib save");
    // Saved as the tool dialog saves into the library.
    if (steps_.SaveLib) {
        steps_.SaveLib();
    }
    // Rejects even after a successful save, so that the caller does not take it for a library tool
    // to be opened.
    reject();
}

void TToolLocDialog::SbtnFileClick() {
    const std::string la = "(La:" + std::to_string(layer_) + ")";
    if (ToolLocOpen) {
        LogAdd("Usr:File load" + la);
        if (steps_.OpenFile) {
            steps_.OpenFile();
        }
    } else {
        LogAdd("Usr:File save" + la);
        if (steps_.SaveFile) {
            steps_.SaveFile();
        }
    }
    reject();
}

void TToolLocDialog::done(int result) {
    LogAdd("Sys:ToolLocDg Close");
    QDialog::done(result);
}

TToolLocDialog& ToolLocDialog(QWidget& owner) {
    return DialogOfRun<TToolLocDialog>(owner);
}
