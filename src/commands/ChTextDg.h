// The text replacement dialog TChangeTextDialog ("Záměna textu") of CHANGETEXTS: the piece to
// replace and what replaces it, a constant, a number series or the rows of a table. The form
// lives for the whole run, so its edits and table keep their contents from one use to the next.
#pragma once

#include "mainwin/LoggedDg.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TChangeTextDialog : public TLoggedDialog {
    Q_OBJECT
public:
    explicit TChangeTextDialog(QWidget* owner);

private:
    void BitBtnOKClick();
    void BtnLoadFileClick();
    void BtnClearClick();

    QLineEdit* editReplaced_ = nullptr;
    QRadioButton* rBtnConstText_ = nullptr;
    QLineEdit* editConstText_ = nullptr;
    QRadioButton* rBtnNumSeries_ = nullptr;
    QLineEdit* editStart_ = nullptr;
    QLineEdit* editInkrement_ = nullptr;
    QRadioButton* rBtnTableRow_ = nullptr;
    QPlainTextEdit* table_ = nullptr;
};

// The table forms' file button: the rows of the chosen file (ChangeTextLoadFile) become the
// memo's lines; a file refused keeps the memo as it is.
void LoadTableInto(QPlainTextEdit& Table);

// Makes CHANGETEXTS show the form, owned by the main window.
void InstallChangeTextDialog(QWidget* mainWindow);
