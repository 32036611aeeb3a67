/*
 * Shows the EPS import form and exchanges its texts and curve choice with EpsInputDialog. Showing
 * the form first renews the texts from the globals and then fills the widgets; done stores the
 * widgets, runs the OK or cancel handler, logs the closing and ends the modal loop. Evaluation and
 * limits are left to the handlers in EpsIn, so the form deals in plain text.
 */
#include "formats/EpsInDg.h"

#include "commands/FileCmds.h"
#include "platform/Ui.h"

// Members are built in the order the class declares them, so each group box must stay declared
// ahead of the layout, labels, edits and buttons that take it as parent.
TEpsInputDialog::TEpsInputDialog(QWidget* owner)
    : QDialog(owner), layout_(this), grBoxPosition_(" Poloha levého, spodního rohu ", this),
      positionLayout_(&grBoxPosition_), labXdest_("osa X", &grBoxPosition_),
      labYdest_("osa Y", &grBoxPosition_), editXdest_(&grBoxPosition_), editYdest_(&grBoxPosition_),
      grBoxConversion_(" Převod křivek ", this), conversionLayout_(&grBoxConversion_),
      rBtnToLine_("Na úsečky", &grBoxConversion_), rBtnToArc_("Na oblouky", &grBoxConversion_),
      labError_("Maximální chyba", &grBoxConversion_), labErrorUnit_("(mm)", &grBoxConversion_),
      editError_(&grBoxConversion_), bitBtnOK_("OK", this), bitBtnCancel_("Zrušit", this) {
    setObjectName("EpsInputDialog");
    setWindowTitle("Parametry vstupu EPS");
    setModal(true);
    grBoxPosition_.setObjectName("GrBoxPosition");
    editXdest_.setObjectName("EditXdest");
    editYdest_.setObjectName("EditYdest");
    grBoxConversion_.setObjectName("GrBoxConversion");
    rBtnToLine_.setObjectName("RBtnToLine");
    rBtnToArc_.setObjectName("RBtnToArc");
    editError_.setObjectName("EditError");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    positionLayout_.addWidget(&labXdest_, 0, 0);
    positionLayout_.addWidget(&editXdest_, 0, 1);
    positionLayout_.addWidget(&labYdest_, 1, 0);
    positionLayout_.addWidget(&editYdest_, 1, 1);
    // The conversion grid has three columns for label, edit and unit; the radio buttons span them
    // all.
    conversionLayout_.addWidget(&rBtnToLine_, 0, 0, 1, 3);
    conversionLayout_.addWidget(&rBtnToArc_, 1, 0, 1, 3);
    conversionLayout_.addWidget(&labError_, 2, 0);
    conversionLayout_.addWidget(&editError_, 2, 1);
    conversionLayout_.addWidget(&labErrorUnit_, 2, 2);
    layout_.addWidget(&grBoxPosition_, 0, 0, 1, 2);
    layout_.addWidget(&grBoxConversion_, 1, 0, 1, 2);
    layout_.addWidget(&bitBtnOK_, 2, 0);
    layout_.addWidget(&bitBtnCancel_, 2, 1);
    bitBtnOK_.setDefault(true);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TEpsInputDialog::showEvent(QShowEvent* event) {
    // Has to run before the edits are filled, since it writes the current Glob.ErrorConv and
    // Glob.Dest into the texts read below.
    EpsInDgShow();
    editError_.setText(QString::fromStdString(EpsInputDialog.EditError));
    editXdest_.setText(QString::fromStdString(EpsInputDialog.EditXdest));
    editYdest_.setText(QString::fromStdString(EpsInputDialog.EditYdest));
    // Both buttons sit in the same group box, where Qt keeps them exclusive. That is why one flag
    // describes the pair and done reads only the arc button.
    rBtnToArc_.setChecked(EpsInputDialog.RBtnToArc);
    rBtnToLine_.setChecked(!EpsInputDialog.RBtnToArc);
    QDialog::showEvent(event);
}

void TEpsInputDialog::done(int result) {
    // The handlers below read EpsInputDialog and not the widgets, so storing comes first. It
    // happens on cancel too, which keeps the curve choice; the texts are replaced at the next
    // showing.
    EpsInputDialog.EditError = editError_.text().toStdString();
    EpsInputDialog.EditXdest = editXdest_.text().toStdString();
    EpsInputDialog.EditYdest = editYdest_.text().toStdString();
    EpsInputDialog.RBtnToArc = rBtnToArc_.isChecked();
    if (result == QDialog::Accepted) {
        EpsInDgOk();
    } else {
        EpsInDgCancel();
    }
    // Logs the texts as typed: with 5 entered as the error the line says 5, although the OK
    // handler stored 1.
    EpsInDgClose();
    QDialog::done(result);
}

void InstallEpsInputDialog(QWidget* mainWindow) {
    // The curve choice and the texts live in EpsInputDialog for the whole run.
    FileForms().EpsInput = [mainWindow] {
        // exec() returns only after done has finished, so the globals are already updated when the
        // caller gets mrOk for valid input. The captured mainWindow must outlive the callback.
        TEpsInputDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
