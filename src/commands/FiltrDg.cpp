/*
 * Shows the choices of the clean-up filter in a modal form and carries them to and from FiltrCtl.
 * Showing the form loads the widgets from FiltrCtl; closing it stores them back and then runs the
 * filter or logs the cancel. The installed hook builds a new form for each showing, so nothing but
 * FiltrCtl carries values from one showing to the next.
 */
#include "commands/FiltrDg.h"

#include "commands/FiltrDgState.h"
#include "platform/Ui.h"

#include <QButtonGroup>

TFiltrDialog::TFiltrDialog(QWidget* owner)
    : QDialog(owner), layout_(this), chBoxSmall_(FiltrSmallCaption, this), editSmall_(this),
      labMm_("(mm)", this), chBoxDuplicity_(FiltrDuplicityCaption, this),
      rBtnEqLayer_(FiltrEqLayerCaption, this), rBtnAnyLayer_(FiltrAnyLayerCaption, this),
      chBoxArc_(FiltrArcCaption, this), memoHelp_(this), bitBtnOk_("OK", this),
      bitBtnCancel_("Storno", this) {
    setObjectName("FiltrDialog");
    setWindowTitle(FiltrCaption);
    setModal(true);
    chBoxSmall_.setObjectName("ChBoxSmall");
    editSmall_.setObjectName("EditSmall");
    labMm_.setObjectName("LabMm");
    chBoxDuplicity_.setObjectName("ChBoxDuplicity");
    rBtnEqLayer_.setObjectName("RBtnEqLayer");
    rBtnAnyLayer_.setObjectName("RBtnAnyLayer");
    chBoxArc_.setObjectName("ChBoxArc");
    memoHelp_.setObjectName("MemoHelp");
    memoHelp_.setReadOnly(true);
    memoHelp_.setPlainText(QString::fromUtf8(FiltrHelp));
    bitBtnOk_.setObjectName("BitBtnOk");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    // The row number advances only after the last widget of a row: the length filter fills three
    // columns of row 0, and both buttons share row 6.
    int row = 0;
    layout_.addWidget(&chBoxSmall_, row, 0);
    layout_.addWidget(&editSmall_, row, 1);
    layout_.addWidget(&labMm_, row++, 2);
    layout_.addWidget(&chBoxDuplicity_, row++, 0, 1, 3);
    layout_.addWidget(&rBtnEqLayer_, row++, 0, 1, 3);
    layout_.addWidget(&rBtnAnyLayer_, row++, 0, 1, 3);
    layout_.addWidget(&chBoxArc_, row++, 0, 1, 3);
    layout_.addWidget(&memoHelp_, row++, 0, 1, 3);
    layout_.addWidget(&bitBtnOk_, row, 0);
    layout_.addWidget(&bitBtnCancel_, row, 1, 1, 2);
    bitBtnOk_.setDefault(true);
    connect(&bitBtnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFiltrDialog::showEvent(QShowEvent* event) {
    FiltrDgShow();
    const TFiltrDgCtl& c = FiltrCtl;
    chBoxSmall_.setChecked(c.ChBoxSmall);
    editSmall_.setText(QString::fromStdString(c.EditSmall));
    chBoxDuplicity_.setChecked(c.ChBoxDuplicity);
    rBtnEqLayer_.setChecked(c.RBtnEqLayer);
    // The two radio buttons share one stored flag, so this one is set as its opposite.
    rBtnAnyLayer_.setChecked(!c.RBtnEqLayer);
    chBoxArc_.setChecked(c.ChBoxArc);
    QDialog::showEvent(event);
}

// Both accept and reject end here, so edited values are kept in FiltrCtl even after Storno. They
// must be stored before FiltrDgOk, which reads its settings from there and not from the widgets. A
// refused length shows its message, and the form still closes.
void TFiltrDialog::done(int result) {
    TFiltrDgCtl& c = FiltrCtl;
    c.ChBoxSmall = chBoxSmall_.isChecked();
    c.EditSmall = editSmall_.text().toStdString();
    c.ChBoxDuplicity = chBoxDuplicity_.isChecked();
    c.RBtnEqLayer = rBtnEqLayer_.isChecked();
    c.ChBoxArc = chBoxArc_.isChecked();
    if (result == QDialog::Accepted) {
        FiltrDgOk();
    } else {
        FiltrDgCancel();
    }
    QDialog::done(result);
}

void InstallFiltrDialog(QWidget* mainWindow) {
    // The choices live in FiltrCtl for the whole run; the form is made at each showing.
    SetFiltrDgShow([mainWindow] {
        // The form lives on the stack and is gone when the call returns; mainWindow is captured as
        // a plain pointer and must outlive the hook.
        TFiltrDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    });
}
