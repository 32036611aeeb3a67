/*
 * Shows the export options form and keeps its three check boxes in step with DxfOutDialog. Showing
 * the form copies the stored options into the boxes, and done copies them back before the handlers
 * log them. The installed callback runs the form modally and returns mrOk or mrCancel.
 */
#include "formats/DxfOutDg.h"

#include "commands/FileCmds.h"
#include "platform/Ui.h"

TDxfOutDialog::TDxfOutDialog(QWidget* owner)
    : QDialog(owner), layout_(this),
      chBoxPlineWidth_("Použít tloušťky polyline podle vrstev", this),
      labPlineWidth_("(pokud ne, budou nulové)", this),
      chBoxExplodeText_("Písmo do polyline", this),
      chBoxToInch_("Převést na palce  (1/25,4)", this),
      labLayer_("Ven se dostanou jen viditelné hladiny", this), bitBtnOK_("OK", this) {
    setObjectName("DxfOutDialog");
    setWindowTitle("Parametry výstupu DXF");
    setModal(true);
    chBoxPlineWidth_.setObjectName("ChBoxPlineWidth");
    labPlineWidth_.setObjectName("LabPlineWidth");
    chBoxExplodeText_.setObjectName("ChBoxExplodeText");
    chBoxToInch_.setObjectName("ChBoxToInch");
    labLayer_.setObjectName("LabLayer");
    bitBtnOK_.setObjectName("BitBtnOK");
    for (QWidget* w :
         {static_cast<QWidget*>(&chBoxPlineWidth_), static_cast<QWidget*>(&labPlineWidth_),
          static_cast<QWidget*>(&chBoxExplodeText_), static_cast<QWidget*>(&chBoxToInch_),
          static_cast<QWidget*>(&labLayer_), static_cast<QWidget*>(&bitBtnOK_)}) {
        layout_.addWidget(w);
    }
    bitBtnOK_.setDefault(true);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
}

// The one list of box and field pairs, used for loading as well as storing; an option left out
// here would be neither shown nor kept.
std::array<TDxfOutDialog::TBoxBinding, 3> TDxfOutDialog::Boxes() {
    return {{{&chBoxPlineWidth_, &TDxfOutState::ChBoxPlineWidth},
             {&chBoxExplodeText_, &TDxfOutState::ChBoxExplodeText},
             {&chBoxToInch_, &TDxfOutState::ChBoxToInch}}};
}

void TDxfOutDialog::showEvent(QShowEvent* event) {
    DxfOutDgShow();
    for (const TBoxBinding& b : Boxes()) {
        b.Box->setChecked(DxfOutDialog.*b.Field);
    }
    QDialog::showEvent(event);
}

void TDxfOutDialog::done(int result) {
    // Stored ahead of the handlers because DxfOutDgClose logs the options from DxfOutDialog, not
    // from the widgets.
    for (const TBoxBinding& b : Boxes()) {
        DxfOutDialog.*b.Field = b.Box->isChecked();
    }
    // The form has no cancel button, but Escape still rejects it. That way logs just the closing
    // line, and the boxes have been stored all the same.
    if (result == QDialog::Accepted) {
        DxfOutDgOk();
    }
    DxfOutDgClose();
    // Comes last, as it hides the form and lets exec() return with this result.
    QDialog::done(result);
}

void InstallDxfOutDialog(QWidget* mainWindow) {
    // The check boxes live in DxfOutDialog for the whole run; the form is made at each showing.
    FileForms().DxfOutput = [mainWindow] {
        // Built on the stack and gone when the callback returns; mainWindow is a plain captured
        // pointer and must still exist at each call.
        TDxfOutDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
