/*
 * Builds a one-line edit above an OK and Cancel row and runs it modally, with the text copied in
 * before and out after.
 */
#include "tools/CMDParamDg.h"

#include "platform/qt/OkCancelRow.h"
#include "tools/ToolLibOpenDg.h"

#include <QLineEdit>
#include <QVBoxLayout>

// The window hints leave a title bar without a close button.
TCMDParamDialog::TCMDParamDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("CMDParamDialog");
    auto& layout = pool_.Make<QVBoxLayout>(this);
    edit_ = &pool_.Make<QLineEdit>(this);
    edit_->setObjectName("EditParam");
    layout.addWidget(edit_);
    AddOkCancelRow(
        pool_, *this, layout, [this] { accept(); }, [this] { reject(); });
}

int TCMDParamDialog::Run(const std::string& Caption, std::string& Text) {
    setWindowTitle(QString::fromStdString(Caption));
    edit_->setText(QString::fromStdString(Text));
    const int result = exec();
    // After Cancel the caller's Text stays as it was passed.
    if (result == QDialog::Accepted) {
        Text = edit_->text().toStdString();
    }
    return result;
}

TCMDParamDialog& CMDParamDialog(QWidget& owner) {
    return DialogOfRun<TCMDParamDialog>(owner);
}
