/*
 * Logs the opening after Qt's own show handling and before FormShow, and the closing before
 * QDialog::done hides the form and sends its signals; both texts come from overridable functions.
 */
#include "mainwin/LoggedDg.h"

#include "model/UniLog.h"

TLoggedDialog::TLoggedDialog(QWidget* owner, const char* objectName, const char* logName)
    : QDialog(owner), logName_(logName) {
    setObjectName(objectName);
}

std::string TLoggedDialog::OpenLine() const {
    return "Sys:" + logName_ + " Open";
}

std::string TLoggedDialog::CloseLine() const {
    return "Sys:" + logName_ + " Close";
}

void TLoggedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LogAdd(OpenLine());
    FormShow();
}

void TLoggedDialog::done(int result) {
    LogAdd(CloseLine());
    QDialog::done(result);
}
