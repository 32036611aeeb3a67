/*
 * Lets the user pick the PCB layers and the trace style, then reads the board. The choices sit in
 * FormicaInDialog: showing the dialog copies them into the widgets and closing it copies them
 * back, so the next import opens with the same ticks. The reader registered for ".pcb" builds a
 * new dialog for an import, runs it modally and calls LoadFormica after OK.
 */
#include "formats/FormicaInDg.h"

#include "commands/FileCmds.h"

#include <memory>

namespace {

constexpr int ItemHeight = 19;
constexpr int ItemWidth = 48;
constexpr int ListColumns = 2;
constexpr int ListFrame = 6;

} // namespace

// The widgets are members that also have the dialog as parent. They are destroyed before the
// QObject base deletes its children and leave its list as they go, so nothing is deleted twice.
TFormicaInDg::TFormicaInDg(QWidget* owner)
    : QDialog(owner), layout_(this), labLayer_("Hladina", this), checkListBox_(this),
      chBoxSingle_("Spoje jako jednoduché čáry", this),
      labNote1_("Hladina 0 se dostane do T24.", this),
      labNote2_("Samostatné díry bez Padu se dostanou do Origu.", this), bitBtnOK_("OK", this),
      bitBtnCancel_("Storno", this) {
    setObjectName("FormicaInDialog");
    setWindowTitle("Formica PCB vstup");
    setModal(true);
    labLayer_.setObjectName("LabLayer");
    checkListBox_.setObjectName("CheckListBox");
    chBoxSingle_.setObjectName("ChBoxSingle");
    labNote1_.setObjectName("LabNote1");
    labNote2_.setObjectName("LabNote2");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    // Row p stands for PCB layer p, and showEvent and done rely on that, so the list must not be
    // sorted.
    for (int p = 0; p < PcbLayerCount; ++p) {
        auto item = std::make_unique<QListWidgetItem>(QString::number(p));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        checkListBox_.addItem(item.release()); // the list owns its items
    }
    layout_.addWidget(&labLayer_, 0, 0, 1, 2);
    layout_.addWidget(&checkListBox_, 1, 0, 1, 2);
    layout_.addWidget(&chBoxSingle_, 2, 0, 1, 2);
    layout_.addWidget(&labNote1_, 3, 0, 1, 2);
    layout_.addWidget(&labNote2_, 4, 0, 1, 2);
    layout_.addWidget(&bitBtnOK_, 5, 0);
    layout_.addWidget(&bitBtnCancel_, 5, 1);
    bitBtnOK_.setDefault(true);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormicaInDg::showEvent(QShowEvent* event) {
    FormicaInDgShow();
    // Two columns of items 19 pixels high.
    checkListBox_.setFlow(QListView::TopToBottom);
    checkListBox_.setWrapping(true);
    checkListBox_.setUniformItemSizes(true);
    // This gives 198 by 234 pixels. The height holds 12 items, so layers 12 to 23 wrap into the
    // second column.
    checkListBox_.setFixedSize(ListColumns * ItemWidth * 2 + ListFrame,
                               PcbLayerCount / ListColumns * ItemHeight + ListFrame);
    for (int p = 0; p < PcbLayerCount; ++p) {
        QListWidgetItem* item = checkListBox_.item(p);
        item->setSizeHint(QSize(ItemWidth * 2, ItemHeight));
        item->setCheckState(FormicaInDialog.CheckListBox[static_cast<std::size_t>(p)]
                                ? Qt::Checked
                                : Qt::Unchecked);
    }
    chBoxSingle_.setChecked(FormicaInDialog.ChBoxSingle);
    QDialog::showEvent(event);
}

// Accept and reject both end here, so the choices are kept after Storno too. The base call comes
// last because it hides the dialog and ends exec.
void TFormicaInDg::done(int result) {
    for (int p = 0; p < PcbLayerCount; ++p) {
        FormicaInDialog.CheckListBox[static_cast<std::size_t>(p)] =
            checkListBox_.item(p)->checkState() == Qt::Checked;
    }
    FormicaInDialog.ChBoxSingle = chBoxSingle_.isChecked();
    if (result == QDialog::Accepted) {
        FormicaInDgOk();
    } else {
        FormicaInDgCancel();
    }
    FormicaInDgClose();
    QDialog::done(result);
}

// The reader keeps mainWindow as a plain pointer, so the window must outlive it.
void InstallFormicaInDialog(QWidget* mainWindow) {
    // The choices live in FormicaInDialog for the whole run; the board is placed by its lower
    // left corner, as the plain imports are.
    RegisterImportReader(".pcb", [mainWindow](const std::string& FileName, bool& KeepOrigin,
                                              Osy& MinPt, Osy& MaxPt) {
        TFormicaInDg form(mainWindow);
        // After Storno nothing is read, and KeepOrigin and both corners stay as the caller set
        // them.
        if (form.exec() != QDialog::Accepted) {
            return false;
        }
        KeepOrigin = false;
        LoadFormica(FileName, MinPt, MaxPt);
        return true;
    });
}
