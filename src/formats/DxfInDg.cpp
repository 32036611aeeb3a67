/*
 * Shows the import placement form and carries its contents to and from DxfInputDialog, the state
 * it shares with the handlers in DxfIn. Showing the form fills the widgets from that state; OK and
 * cancel both end in done, which writes the widgets back, runs the matching handler and then
 * closes. The installed callback reduces the outcome to mrOk or mrCancel, and the choices stay in
 * the state.
 */
#include "formats/DxfInDg.h"

#include "commands/FileCmds.h"
#include "formats/DxfIn.h"
#include "platform/Ui.h"

// The widgets are members that also have this dialog as their Qt parent. Members are destroyed
// before the QDialog base and detach themselves from it, so Qt does not delete them a second time.
TDxfInputDialog::TDxfInputDialog(QWidget* owner)
    : QDialog(owner), layout_(this), labPosition_("Poloha", this), labDestX_("osa X", this),
      labDestY_("osa Y", this), editXdest_(this), editYdest_(this),
      rBtnZeroDxfCoord_("0,0 MDF nebo DXF souřadnic", this),
      rBtnLeftBottom_("Levý, spodní roh", this), chBoxTools_("Nástroje a technologii", this),
      chBoxCfg_("Nastavení a barvy", this), chBoxOps_("Nastavení obráběcích operací", this),
      chBoxTech_("Řezné podmínky nástrojů", this), chBoxPluns_("Nastavení zápichu nástrojů", this),
      chBoxOuts_("nastavení výstupů nástrojů", this), bitBtnOK_("OK", this),
      bitBtnCancel_("Zrušit", this) {
    setObjectName("DxfInputDialog");
    setWindowTitle("Parametry vstupu MDF a DXF");
    setModal(true);
    labPosition_.setObjectName("LabPosition");
    labDestX_.setObjectName("LabDestX");
    labDestY_.setObjectName("LabDestY");
    editXdest_.setObjectName("EditXdest");
    editYdest_.setObjectName("EditYdest");
    rBtnZeroDxfCoord_.setObjectName("RBtnZeroDxfCoord");
    rBtnLeftBottom_.setObjectName("RBtnLeftBottom");
    chBoxTools_.setObjectName("ChBoxTools");
    chBoxCfg_.setObjectName("ChBoxCfg");
    chBoxOps_.setObjectName("ChBoxOps");
    chBoxTech_.setObjectName("ChBoxTech");
    chBoxPluns_.setObjectName("ChBoxPluns");
    chBoxOuts_.setObjectName("ChBoxOuts");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    int row = 0;
    layout_.addWidget(&labPosition_, row++, 0, 1, 2);
    layout_.addWidget(&labDestX_, row, 0);
    layout_.addWidget(&editXdest_, row++, 1);
    layout_.addWidget(&labDestY_, row, 0);
    layout_.addWidget(&editYdest_, row++, 1);
    // The position label and the two edits took rows 0 to 2, so these eight widgets fill rows 3 to
    // 10 across both columns and leave row 11 for the buttons.
    for (QWidget* w :
         {static_cast<QWidget*>(&rBtnZeroDxfCoord_), static_cast<QWidget*>(&rBtnLeftBottom_),
          static_cast<QWidget*>(&chBoxTools_), static_cast<QWidget*>(&chBoxCfg_),
          static_cast<QWidget*>(&chBoxOps_), static_cast<QWidget*>(&chBoxTech_),
          static_cast<QWidget*>(&chBoxPluns_), static_cast<QWidget*>(&chBoxOuts_)}) {
        layout_.addWidget(w, row++, 0, 1, 2);
    }
    layout_.addWidget(&bitBtnOK_, row, 0);
    layout_.addWidget(&bitBtnCancel_, row, 1);
    bitBtnOK_.setDefault(true);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Pairs a check box with its field through a pointer to member, so showEvent and done walk the
// same table in opposite directions. A new box needs an entry here and a larger array size.
std::array<TDxfInputDialog::TBoxBinding, 6> TDxfInputDialog::Boxes() {
    return {{{&chBoxTools_, &TDxfInputState::ChBoxTools},
             {&chBoxCfg_, &TDxfInputState::ChBoxCfg},
             {&chBoxOps_, &TDxfInputState::ChBoxOps},
             {&chBoxTech_, &TDxfInputState::ChBoxTech},
             {&chBoxPluns_, &TDxfInputState::ChBoxPluns},
             {&chBoxOuts_, &TDxfInputState::ChBoxOuts}}};
}

void TDxfInputDialog::showEvent(QShowEvent* event) {
    // Must come first: it renews the edit texts from Glob.Dest, and the lines below copy them into
    // the widgets.
    DxfInDgShow();
    const TDxfInputState& s = DxfInputDialog;
    editXdest_.setText(QString::fromStdString(s.EditXdest));
    editYdest_.setText(QString::fromStdString(s.EditYdest));
    // The two radio buttons share a parent, so Qt lets at most one be checked. Setting both from
    // one flag gives a new form a selection whichever value the flag has.
    rBtnZeroDxfCoord_.setChecked(s.RBtnZeroDxfCoord);
    rBtnLeftBottom_.setChecked(!s.RBtnZeroDxfCoord);
    for (const TBoxBinding& b : Boxes()) {
        b.Box->setChecked(s.*b.Field);
    }
    // A hidden box was still set above and is read back in done, so its stored choice survives a
    // showing in which the user cannot see it.
    chBoxTools_.setVisible(s.ChBoxToolsVisible);
    QDialog::showEvent(event);
}

// QDialog::accept and QDialog::reject both call this virtual method, as does closing by Escape.
// The widgets are stored before the result is looked at, so the check boxes and the origin choice
// are kept after a cancel too.
void TDxfInputDialog::done(int result) {
    TDxfInputState& s = DxfInputDialog;
    s.EditXdest = editXdest_.text().toStdString();
    s.EditYdest = editYdest_.text().toStdString();
    s.RBtnZeroDxfCoord = rBtnZeroDxfCoord_.isChecked();
    for (const TBoxBinding& b : Boxes()) {
        s.*b.Field = b.Box->isChecked();
    }
    if (result == QDialog::Accepted) {
        DxfInDgOk();
    } else {
        DxfInDgCancel();
    }
    // Follows the OK handler because it logs Glob.Dest, which that handler may just have changed.
    DxfInDgClose();
    QDialog::done(result);
}

void InstallDxfInputDialog(QWidget* mainWindow) {
    // The choices live in DxfInputDialog for the whole run; the form is made at each showing.
    FileForms().ImportPlacement = [mainWindow] {
        // The form lives on the stack for the length of exec(), which blocks until done has run.
        // The captured pointer is used at each call, so mainWindow must outlive the callback.
        TDxfInputDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
