/*
 * Shows the HPGL import dialog over values that outlive it: the scales in HPInputCtl, the position
 * and origin choice in HPInputDialog. They are copied into the widgets on show and back in done(),
 * as plain text that is not checked here. The installed callback makes a new form for each import
 * and turns its result into mrOk or mrCancel.
 */
#include "formats/HPInDg.h"

#include "commands/FileCmds.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"

// The widgets are members with the dialog as parent; they are destroyed before the QDialog base,
// so Qt does not delete them again.
THPInputDialog::THPInputDialog(QWidget* owner)
    : QDialog(owner), layout_(this), labScale_("Měřítko (kroků / mm)", this),
      labAxisX_("osa X", this), labAxisY_("osa Y", this), labPosition_("Poloha (mm)", this),
      editXscale_(this), editYscale_(this), editXdest_(this), editYdest_(this),
      rBtnZeroHpCoord_("0,0 HPGL souřadnic", this), rBtnLeftBottom_("Levý,spodní roh", this),
      bitBtnOK_("OK", this), bitBtnCancel_("Zrušit", this) {
    setObjectName("HPInputDialog");
    setWindowTitle("Parametry vstupu HPGL");
    setModal(true);
    labScale_.setObjectName("LabScale");
    labPosition_.setObjectName("LabPosition");
    editXscale_.setObjectName("EditXscale");
    editYscale_.setObjectName("EditYscale");
    editXdest_.setObjectName("EditXdest");
    editYdest_.setObjectName("EditYdest");
    rBtnZeroHpCoord_.setObjectName("RBtnZeroHpCoord");
    rBtnLeftBottom_.setObjectName("RBtnLeftBottom");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    layout_.addWidget(&labAxisX_, 0, 1);
    layout_.addWidget(&labAxisY_, 0, 2);
    layout_.addWidget(&labScale_, 1, 0);
    layout_.addWidget(&editXscale_, 1, 1);
    layout_.addWidget(&editYscale_, 1, 2);
    layout_.addWidget(&labPosition_, 2, 0);
    layout_.addWidget(&editXdest_, 2, 1);
    layout_.addWidget(&editYdest_, 2, 2);
    // The two origin buttons exclude each other because they share the dialog as parent; no button
    // group is needed.
    layout_.addWidget(&rBtnZeroHpCoord_, 3, 0, 1, 3);
    layout_.addWidget(&rBtnLeftBottom_, 4, 0, 1, 3);
    layout_.addWidget(&bitBtnOK_, 5, 1);
    layout_.addWidget(&bitBtnCancel_, 5, 2);
    bitBtnOK_.setDefault(true);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void THPInputDialog::showEvent(QShowEvent* event) {
    HPInDgShow();
    editXscale_.setText(QString::fromStdString(HPInputCtl.EditXscale));
    editYscale_.setText(QString::fromStdString(HPInputCtl.EditYscale));
    editXdest_.setText(QString::fromStdString(HPInputDialog.EditXdest));
    editYdest_.setText(QString::fromStdString(HPInputDialog.EditYdest));
    // Both are set because a new form has neither button ticked: unticking one would not tick the
    // other.
    rBtnZeroHpCoord_.setChecked(HPInputDialog.RBtnZeroHpCoord);
    rBtnLeftBottom_.setChecked(!HPInputDialog.RBtnZeroHpCoord);
    QDialog::showEvent(event);
}

// The values are stored for OK and Zrušit alike, so cancelled edits, the scales in the settings
// included, appear at the next showing.
void THPInputDialog::done(int result) {
    HPInputCtl.EditXscale = editXscale_.text().toStdString();
    HPInputCtl.EditYscale = editYscale_.text().toStdString();
    HPInputDialog.EditXdest = editXdest_.text().toStdString();
    HPInputDialog.EditYdest = editYdest_.text().toStdString();
    HPInputDialog.RBtnZeroHpCoord = rBtnZeroHpCoord_.isChecked();
    if (result == QDialog::Accepted) {
        HPInDgOk();
    } else {
        HPInDgCancel();
    }
    // Must follow the copying above, since the closing log line is built from the stored texts.
    HPInDgClose();
    QDialog::done(result);
}

// The callback holds the bare mainWindow pointer, so the window must outlive its use.
void InstallHPInputDialog(QWidget* mainWindow) {
    // The values live in HPInputDialog and HPInputCtl for the whole run.
    FileForms().HpglInput = [mainWindow] {
        THPInputDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
