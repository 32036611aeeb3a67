/*
 * Asks a yes/no question in a modal window whose title bar carries the question, above a single
 * row of two buttons. Installing creates one form and hooks it into SmallDialogs().Confirm, so
 * each question reuses that form and replaces the previous caption.
 */
#include "mainwin/ConfDg.h"

#include "mainwin/SmallDlgs.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr const char* DesignCaption = "Pozor";
constexpr int FormWidth = 300;
} // namespace

TConfirmDialog::TConfirmDialog(QWidget* owner)
    : TLoggedDialog(owner, "ConfirmDialog", "ConfirmDg") {
    setWindowTitle(QString::fromUtf8(DesignCaption));
    auto& row = pool_.Make<QHBoxLayout>(this);
    auto& yes = pool_.Make<QPushButton>(QString::fromUtf8("Ano"), this);
    yes.setObjectName("BitBtnYes");
    // Enter answers yes unless the other button has the focus.
    yes.setDefault(true);
    auto& no = pool_.Make<QPushButton>(QStringLiteral("Ne"), this);
    no.setObjectName("BitBtnNo");
    row.addWidget(&yes);
    row.addWidget(&no);
    connect(&yes, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:Yes");
        done(mrOk);
    });
    // Goes through the override, so the button and Escape share one log line and one result.
    connect(&no, &QPushButton::clicked, this, &TConfirmDialog::reject);
    setMinimumWidth(FormWidth);
}

int TConfirmDialog::Ask(const std::string& Question) {
    // The caption must be set before exec(), because OpenLine builds its log text from it.
    setWindowTitle(QString::fromStdString(Question));
    return exec();
}

std::string TConfirmDialog::OpenLine() const {
    return "Sys:ConfirmDg Open (" + windowTitle().toStdString() + ")";
}

// Ne is the cancel button: Escape and closing the window answer no as it does.
void TConfirmDialog::reject() {
    LogAdd("Usr:No");
    done(mrCancel);
}

void InstallConfirmDialog(QWidget* mainWindow) {
    // The main window owns the form for the rest of the run.
    auto* form = std::make_unique<TConfirmDialog>(mainWindow).release();
    // The lambda holds a plain pointer, so Confirm must not be called once the main window has
    // been destroyed.
    SmallDialogs().Confirm = [form](const std::string& Question) { return form->Ask(Question); };
}
