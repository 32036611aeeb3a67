// The Formica dialogs as a user works them: the import's layer ticks and single-line choice kept
// from one showing to the next, the export's grids, step buttons and pad layers.
#include "formats/FormicaInDg.h"
#include "formats/FormicaOutDg.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Drives the import and export dialogs through their real widgets and checks what each leaves in
// its global state. A callback is queued with OnNextModal before exec(), since exec() does not
// return until the callback has clicked OK or Cancel. A second form built afterwards must show
// what the first one stored, and the log is compared last because it covers both showings.
class FormicaDgTest : public LumenarchTest {};

// item() gives null for a cell that was never filled, so the grid must already be populated at
// row, col.
std::string Cell(QWidget& form, const char* grid, int row, int col) {
    return FormChild<QTableWidget>(form, grid).item(row, col)->text().toStdString();
}

TEST_F(FormicaDgTest, ImportDialogKeepsItsTicksBetweenShowings) {
    TFormicaInDg form(nullptr);
    OnNextModal([](QDialog& d) {
        auto& list = FormChild<QListWidget>(d, "CheckListBox");
        ASSERT_EQ(list.count(), 24);
        EXPECT_EQ(list.item(23)->text().toStdString(), "23");
        for (int p = 0; p < list.count(); ++p) {
            EXPECT_EQ(list.item(p)->checkState(), Qt::Checked) << p;
        }
        EXPECT_EQ(list.item(0)->sizeHint().height(), 19);
        list.item(5)->setCheckState(Qt::Unchecked);
        FormChild<QCheckBox>(d, "ChBoxSingle").setChecked(true);
        FormChild<QPushButton>(d, "BitBtnOK").click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_FALSE(FormicaInDialog.CheckListBox[5]);
    // The neighbour of the cleared tick shows that the row was stored under its own index.
    EXPECT_TRUE(FormicaInDialog.CheckListBox[4]);
    EXPECT_TRUE(FormicaInDialog.ChBoxSingle);
    TFormicaInDg again(nullptr);
    OnNextModal([](QDialog& d) {
        EXPECT_EQ(FormChild<QListWidget>(d, "CheckListBox").item(5)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(FormChild<QCheckBox>(d, "ChBoxSingle").isChecked());
        FormChild<QPushButton>(d, "BitBtnCancel").click();
    });
    EXPECT_EQ(again.exec(), QDialog::Rejected);
    const std::vector<std::string> expected = {
        "Sys:FormicaInDg Open", "Usr:ok",     "Sys:FormicaInDg Close",
        "Sys:FormicaInDg Open", "Usr:cancel", "Sys:FormicaInDg Close"};
    EXPECT_EQ(LogMessages(), expected);
}

TEST_F(FormicaDgTest, ExportDialogConvertsTheRangesWhenTheStepChanges) {
    TFormicaOutDg form(nullptr);
    OnNextModal([](QDialog& d) {
        EXPECT_EQ(Cell(d, "StrGridLayer", 0, 1), "Hladiny Lumenarchu");
        EXPECT_EQ(Cell(d, "StrGridLayer", 1, 0), "0");
        EXPECT_EQ(Cell(d, "StrGridPadType", 0, 0), "Pad Type");
        // Type 0 is 32 steps, 32 x 0.0254 = 0.8128 mm; its upper limit in column 2 is 36 steps, 36
        // x 0.0254 = 0.9144 mm.
        EXPECT_EQ(Cell(d, "StrGridPadType", 1, 0), "0  (0.813 mm)");
        EXPECT_EQ(Cell(d, "StrGridPadType", 1, 2), "0.9144");
        FormChild<QTableWidget>(d, "StrGridLayer").item(1, 1)->setText("T1, T2");
        FormChild<QLineEdit>(d, "EditPadLayer").setText("T3");
        FormChild<QRadioButton>(d, "RBtnMetric").click();
        // The same 32 steps at 0.025 mm each.
        EXPECT_EQ(Cell(d, "StrGridPadType", 1, 0), "0  (0.800 mm)");
        // The limit is converted from its text, 0.9144 x 0.025 / 0.0254, so it is compared as a
        // number; the reopened form below shows the default as the exact text 0.9.
        EXPECT_NEAR(std::stod(Cell(d, "StrGridPadType", 1, 2)), 0.9, 1e-12);
        EXPECT_EQ(Cell(d, "StrGridLayer", 1, 1), "T1, T2") << "the layer names stay";
        FormChild<QPushButton>(d, "BitBtnOK").click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_FALSE(FormicaOutDialog.RBtnInch);
    EXPECT_EQ(FormicaOutDialog.StrGridLayer[1][1], "T1, T2");
    EXPECT_EQ(FormicaOutDialog.EditPadLayer, "T3");
    // Reopened in metric mode: the ranges are the defaults for that step, the names are kept.
    TFormicaOutDg again(nullptr);
    OnNextModal([](QDialog& d) {
        EXPECT_TRUE(FormChild<QRadioButton>(d, "RBtnMetric").isChecked());
        EXPECT_EQ(Cell(d, "StrGridPadType", 1, 2), "0.9");
        EXPECT_EQ(Cell(d, "StrGridLayer", 1, 1), "T1, T2");
        FormChild<QPushButton>(d, "BitBtnCancel").click();
    });
    EXPECT_EQ(again.exec(), QDialog::Rejected);
    // Unlike the import dialog, this one logs no Close line.
    const std::vector<std::string> expected = {"Sys:FormicaOutDg Open", "Usr:ok",
                                               "Sys:FormicaOutDg Open", "Usr:cancel"};
    EXPECT_EQ(LogMessages(), expected);
}

} // namespace
