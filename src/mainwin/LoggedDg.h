// The base of the small modal forms: logs "Sys:" + its log name + " Open" when it is shown and
// " Close" when it closes, whichever way; a form changes either line or adds to its showing.
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <string>

class TLoggedDialog : public QDialog {
    Q_OBJECT
public:
    TLoggedDialog(QWidget* owner, const char* objectName, const char* logName);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    virtual std::string OpenLine() const;
    virtual std::string CloseLine() const;
    // Runs after the opening line.
    virtual void FormShow() {}

    TWidgetPool pool_;

private:
    std::string logName_;
};
