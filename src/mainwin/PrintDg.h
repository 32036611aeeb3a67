// The print options dialog TTiskDialog ("Tisk"): what to print and at which scale; and the
// printing that PRINT runs through it: the job on the current printer and the page drawn as
// the view's full redraw of the shown layers.
#pragma once

#include "commands/FileCmds.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

class TTiskDialog : public QDialog {
    Q_OBJECT
public:
    TTiskDialog(QPrinter& printer, QWidget* parent = nullptr);
    // What the checked radio buttons ask for.
    TPrintChoice Choice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPrinter& printer_;
    QVBoxLayout layout_;
    QLabel labNote_;
    QGroupBox grBoxWhat_, grBoxHow_;
    QVBoxLayout whatLayout_, howLayout_;
    QRadioButton rBtnDisplay_, rBtnObjects_, rBtnLimits_, rBtnScale1_, rBtnFitToPage_;
    QHBoxLayout buttonsLayout_;
    QPushButton btnSetup_, bitBtnOK_, bitBtnCancel_;
};

// The printer, the dialog and the job: installs itself into PRINT's hooks while it lives.
class TPrinting {
public:
    explicit TPrinting(QWidget* parent);
    ~TPrinting();
    TPrinting(const TPrinting&) = delete;
    TPrinting& operator=(const TPrinting&) = delete;

    // The current printer: the printer dialog's choice; tests print to a PDF file through it.
    QPrinter& Printer() { return printer_; }
    TTiskDialog& Dialog() { return dialog_; }

private:
    bool Begin(TPrintPage& page);
    void DrawPage();
    void End();

    QPrinter printer_;
    TTiskDialog dialog_;
    QPainter painter_;
};
