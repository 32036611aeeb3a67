// The text-entry dialog TCMDParamDialog: one line of text with OK and Cancel. The caller sets the
// caption and the text, shows it and reads the text after OK (the name of a new library
// material).
#pragma once

#include "platform/qt/WidgetPool.h"

#include <QDialog>
#include <string>

class QLineEdit;

class TCMDParamDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCMDParamDialog(QWidget* owner);
    // Shows the dialog with Text in the edit; after OK Text is what the edit holds.
    int Run(const std::string& Caption, std::string& Text);

private:
    TWidgetPool pool_;
    QLineEdit* edit_ = nullptr;
};

// The dialog of the run, made on first use as a child of owner's top window.
TCMDParamDialog& CMDParamDialog(QWidget& owner);
