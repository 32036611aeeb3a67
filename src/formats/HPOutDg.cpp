/*
 * Shows the HPGL export dialog over HPOutputDialog and the scales in HPOutputCtl, which both
 * outlive the form. On show the headers are written to the state and then everything is copied to
 * the widgets. The table buttons copy the cells to the state, let a handler change them there and
 * copy them back. Closing stores all fields before the closing handlers log them, and the
 * installed callback reports mrOk or mrCancel.
 */
#include "formats/HPOutDg.h"

#include "commands/FileCmds.h"
#include "platform/Ui.h"
#include "services/SetDgCfg.h"

#include <QHeaderView>
#include <memory>

namespace {

// The table's fixed row and column hold the headers; they are not edited.
bool FixedCell(int row, int col) {
    return row == 0 || col == 0;
}

} // namespace

// The widgets are members with the dialog as parent. They are destroyed before the QDialog base
// and so are not deleted a second time by Qt.
THPOutputDialog::THPOutputDialog(QWidget* owner)
    : QDialog(owner), layout_(this), labStepPerMm_("Kroků na mm", this), labStepX_("osa X", this),
      labStepY_("osa Y", this), editXscale_(this), editYscale_(this),
      chBoxExplodeArc_("Oblouky do čárek (Odchylka sečny = 1/2 kroku)", this),
      chBoxInfoToPlt_("Informace o krocích do souboru (Vhodné jen pro MVP a Remote)", this),
      strGrid_(HpGridSize, HpGridSize, this),
      chBoxOnlyOne_("Jen File_A, nepřidávat písmeno do názvu", this),
      btnDelTab_("Vymazat tabulku", this), btnFillTab_("Vyplnit tabulku", this),
      lblPexlin_("Zkosení", this), editPexlin_(this), bitBtnOK_("OK", this),
      bitBtnCancel_("Zrušit", this) {
    setObjectName("HPOutputDialog");
    setWindowTitle("HPGL výstup");
    setModal(true);
    labStepPerMm_.setObjectName("LabStepPerMm");
    labStepX_.setObjectName("LabStepX");
    labStepY_.setObjectName("LabStepY");
    editXscale_.setObjectName("EditXscale");
    editYscale_.setObjectName("EditYscale");
    chBoxExplodeArc_.setObjectName("ChBoxExplodeArc");
    chBoxInfoToPlt_.setObjectName("ChBoxInfoToPlt");
    strGrid_.setObjectName("StrGrid");
    chBoxOnlyOne_.setObjectName("ChBoxOnlyOne");
    btnDelTab_.setObjectName("BtnDelTab");
    btnFillTab_.setObjectName("BtnFillTab");
    lblPexlin_.setObjectName("LblPexlin");
    editPexlin_.setObjectName("EditPexlin");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");

    // Row 0 and column 0 of the cells serve as headers instead of Qt's own.
    strGrid_.horizontalHeader()->hide();
    strGrid_.verticalHeader()->hide();
    for (int r = 0; r < HpGridSize; ++r) {
        for (int c = 0; c < HpGridSize; ++c) {
            // An item is made for each cell because TableToState and StateToTable use
            // strGrid_.item() untested, and it returns null for a cell without an item.
            auto item = std::make_unique<QTableWidgetItem>();
            if (FixedCell(r, c)) {
                // With this flag alone the cell can be neither edited nor selected.
                item->setFlags(Qt::ItemIsEnabled);
            }
            strGrid_.setItem(r, c, item.release()); // the grid owns its items
        }
    }

    layout_.addWidget(&labStepPerMm_, 0, 0);
    layout_.addWidget(&labStepX_, 0, 1);
    layout_.addWidget(&editXscale_, 0, 2);
    layout_.addWidget(&labStepY_, 0, 3);
    layout_.addWidget(&editYscale_, 0, 4);
    layout_.addWidget(&chBoxExplodeArc_, 1, 0, 1, 5);
    layout_.addWidget(&chBoxInfoToPlt_, 2, 0, 1, 5);
    layout_.addWidget(&strGrid_, 3, 0, 1, 5);
    layout_.addWidget(&chBoxOnlyOne_, 4, 0, 1, 3);
    layout_.addWidget(&btnDelTab_, 4, 3);
    layout_.addWidget(&btnFillTab_, 4, 4);
    layout_.addWidget(&lblPexlin_, 5, 0);
    layout_.addWidget(&editPexlin_, 5, 1);
    layout_.addWidget(&bitBtnOK_, 6, 3);
    layout_.addWidget(&bitBtnCancel_, 6, 4);
    bitBtnOK_.setDefault(true);
    resize(640, 480);

    // The handler clears the body cells in the state, not in the widget, so the result has to be
    // copied back to be seen. The header cells make the round trip unchanged.
    connect(&btnDelTab_, &QPushButton::clicked, this, [this] {
        TableToState();
        HPOutDgDelTab();
        StateToTable();
    });
    // Filling replaces the whole body, hand-typed cells included; the cells change on the form
    // when StateToTable copies them back.
    connect(&btnFillTab_, &QPushButton::clicked, this, [this] {
        TableToState();
        HPOutDgFillTab();
        StateToTable();
    });
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies all 9 x 9 cells, headers too. The indexes change places: the state counts [column][row],
// Qt takes (row, column).
void THPOutputDialog::TableToState() {
    for (int r = 0; r < HpGridSize; ++r) {
        for (int c = 0; c < HpGridSize; ++c) {
            HPOutputDialog.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                strGrid_.item(r, c)->text().toStdString();
        }
    }
}

// The reverse copy. It overwrites the widget's cells, so edits not yet taken by TableToState are
// lost.
void THPOutputDialog::StateToTable() {
    for (int r = 0; r < HpGridSize; ++r) {
        for (int c = 0; c < HpGridSize; ++c) {
            strGrid_.item(r, c)->setText(QString::fromStdString(
                HPOutputDialog.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]));
        }
    }
}

void THPOutputDialog::showEvent(QShowEvent* event) {
    // Writes "File_A" to "File_H" and "SP1" to "SP8" into the state, so it must run before
    // StateToTable copies the headers out.
    HPOutDgShow();
    const THPOutputState& s = HPOutputDialog;
    editXscale_.setText(QString::fromStdString(HPOutputCtl.EditXscale));
    editYscale_.setText(QString::fromStdString(HPOutputCtl.EditYscale));
    chBoxExplodeArc_.setChecked(s.ChBoxExplodeArc);
    chBoxInfoToPlt_.setChecked(s.ChBoxInfoToPlt);
    chBoxOnlyOne_.setChecked(s.ChBoxOnlyOne);
    editPexlin_.setText(QString::fromStdString(s.EditPexlin));
    // The label and the field appear or hide together. A hidden field still gets its text above
    // and done() reads it back, so EditPexlin passes through unchanged.
    lblPexlin_.setVisible(s.PexlinVisible);
    editPexlin_.setVisible(s.PexlinVisible);
    StateToTable();
    QDialog::showEvent(event);
}

// Reached by accept and reject alike. The fields are stored in both cases, so changes made before
// Zrušit stay for the next showing, and the scales stay in HPOutputCtl.
void THPOutputDialog::done(int result) {
    THPOutputState& s = HPOutputDialog;
    HPOutputCtl.EditXscale = editXscale_.text().toStdString();
    HPOutputCtl.EditYscale = editYscale_.text().toStdString();
    s.ChBoxExplodeArc = chBoxExplodeArc_.isChecked();
    s.ChBoxInfoToPlt = chBoxInfoToPlt_.isChecked();
    s.ChBoxOnlyOne = chBoxOnlyOne_.isChecked();
    s.EditPexlin = editPexlin_.text().toStdString();
    // Takes the cells typed since the last table button was pressed.
    TableToState();
    if (result == QDialog::Accepted) {
        HPOutDgOk();
    } else {
        HPOutDgCancel();
    }
    // Logs the scales and check boxes from the stored state, so it has to follow the copying; it
    // also comes after the line for ok or cancel.
    HPOutDgClose();
    QDialog::done(result);
}

// The callback holds the bare mainWindow pointer, so the window must outlive its use. Each call
// makes a new form, which is filled from the state when shown.
void InstallHPOutputDialog(QWidget* mainWindow) {
    // The values live in HPOutputDialog and HPOutputCtl for the whole run.
    FileForms().HpglOutput = [mainWindow] {
        THPOutputDialog form(mainWindow);
        return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
