/*
 * Shows a one-line modal form and hands back what was typed as plain text, without checking that
 * it is a layer number. One form is created at installation and serves every call through
 * SmallDialogs().CopyFromTool, so the field still holds the previous entry when it opens again.
 */
#include "mainwin/CopyFromToolDg.h"

#include "mainwin/SmallDlgs.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/OkCancelRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr const char* FormCaption = "Kopírovat nastavení hladiny";
} // namespace

TCopyFromToolDialog::TCopyFromToolDialog(QWidget* owner)
    : TLoggedDialog(owner, "CopyFromToolDialog", "CopyFromToolDg") {
    setWindowTitle(QString::fromUtf8(FormCaption));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    // Made without a parent, since addLayout below places it inside the outer layout.
    auto& row = pool_.Make<QHBoxLayout>();
    row.addWidget(&pool_.Make<QLabel>(QString::fromUtf8("Kopírovat z"), this));
    row.addWidget(&pool_.Make<QLabel>(QStringLiteral("T"), this));
    edit_ = &pool_.Make<QLineEdit>(this);
    edit_->setObjectName("EditCopyFromTool");
    row.addWidget(edit_);
    layout.addLayout(&row);
    AddOkCancelRow(
        pool_, *this, layout,
        [this] {
            LogAdd("Usr:ok");
            done(mrOk);
        },
        [this] { reject(); });
}

int TCopyFromToolDialog::Ask(std::string& Text) {
    const int result = exec();
    // Text is overwritten on cancel too, so the caller must test the result before using it. Its
    // incoming value is not shown in the field.
    Text = edit_->text().toStdString();
    return result;
}

void TCopyFromToolDialog::FormShow() {
    // The form is reused, so without this the focus could still be on the button pressed last
    // time.
    edit_->setFocus();
}

void TCopyFromToolDialog::reject() {
    LogAdd("Usr:cancel");
    done(mrCancel);
}

std::string TCopyFromToolDialog::CloseLine() const {
    return "Sys:CopyFromToolDg Close (T" + edit_->text().toStdString();
}

void InstallCopyFromToolDialog(QWidget* mainWindow) {
    auto* form = std::make_unique<TCopyFromToolDialog>(mainWindow).release();
    SmallDialogs().CopyFromTool = [form](std::string& Text) { return form->Ask(Text); };
}
