/*
 * Shows the Formica export dialog and copies values between its widgets and FormicaOutDialog, the
 * state that outlives the form. On show, FormicaOutDgShow prepares the state first and the widgets
 * are then filled from it. A change of step sends the widgets to the state, converts there and
 * brings the result back. Closing stores the widgets before the Ok or Cancel handler runs, and the
 * registered ".pcb" writer calls SaveFormica after an accepted dialog.
 */
#include "formats/FormicaOutDg.h"

#include "commands/FileCmds.h"
#include "platform/qt/GridColumns.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <memory>

namespace {

// A grid's rows: its header row and one per item.
constexpr int GridRows(std::size_t Items) {
    // The extra row matches the Rows + 1 strings per column of TFormicaGrid: 16 layers give 17
    // rows, numbered 0 to 16.
    return static_cast<int>(Items) + 1;
}

// Row 0 holds the headers and column 0 the layer numbers and type names; they are not edited.
void MakeCells(QTableWidget& Grid) {
    // Qt's own headers are hidden because row 0 and column 0 of the cells do their work.
    Grid.horizontalHeader()->hide();
    Grid.verticalHeader()->hide();
    for (int r = 0; r < Grid.rowCount(); ++r) {
        for (int c = 0; c < Grid.columnCount(); ++c) {
            // Each cell gets an item here, since a QTableWidget returns null for a cell without
            // one and ToGrid and FromGrid use the item untested.
            auto item = std::make_unique<QTableWidgetItem>();
            if (r == 0 || c == 0) {
                // Setting this flag alone drops the default editable and selectable flags, so the
                // cell is drawn normally but takes no typing.
                item->setFlags(Qt::ItemIsEnabled);
            }
            Grid.setItem(r, c, item.release()); // the grid owns its items
        }
    }
}

// The state counts [column][row] while Qt takes (row, column), so the indexes change places here.
// The loops run by the widget's size, so Cells must be at least as large; the constructor ensures
// that by sizing both from the same constants.
template <typename TCells>
void ToGrid(const TCells& Cells, QTableWidget& Grid) {
    for (int c = 0; c < Grid.columnCount(); ++c) {
        for (int r = 0; r < Grid.rowCount(); ++r) {
            Grid.item(r, c)->setText(QString::fromStdString(
                Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]));
        }
    }
}

// Copies the header cells back as well as the edited ones. They hold what ToGrid wrote, so ToGrid
// must have run first or blank headers would go into the state.
template <typename TCells>
void FromGrid(const QTableWidget& Grid, TCells& Cells) {
    for (int c = 0; c < Grid.columnCount(); ++c) {
        for (int r = 0; r < Grid.rowCount(); ++r) {
            Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                Grid.item(r, c)->text().toStdString();
        }
    }
}

} // namespace

// The widgets are members that also have a Qt parent. Members are destroyed before the QDialog
// base and leave their parent as they go, so Qt does not delete them a second time. The group box
// must be constructed before the layout and radio buttons that take its address.
TFormicaOutDg::TFormicaOutDg(QWidget* owner)
    : QDialog(owner), layout_(this),
      strGridLayer_(GridRows(FormicaLayers), FormicaLayerColumns, this),
      strGridLineType_(GridRows(FormicaLineTypes), FormicaTypeColumns, this),
      strGridPadType_(GridRows(FormicaPadTypes), FormicaTypeColumns, this),
      grBoxOut_(" Výstup ", this), outLayout_(&grBoxOut_),
      rBtnInch_("Palcový ( 1krok=0,0254mm )", &grBoxOut_),
      rBtnMetric_("Metrický ( 1krok=0,025mm )", &grBoxOut_),
      labPadSearch_("Hladiny pro hledání Padů", this), editPadLayer_(this), bitBtnOK_("OK", this),
      bitBtnCancel_("Storno", this) {
    setObjectName("FormicaOutDialog");
    setWindowTitle("Formica PCB výstup");
    setModal(true);
    strGridLayer_.setObjectName("StrGridLayer");
    strGridLineType_.setObjectName("StrGridLineType");
    strGridPadType_.setObjectName("StrGridPadType");
    grBoxOut_.setObjectName("GrBoxOut");
    rBtnInch_.setObjectName("RBtnInch");
    rBtnMetric_.setObjectName("RBtnMetric");
    labPadSearch_.setObjectName("LabPadSearch");
    editPadLayer_.setObjectName("EditPadLayer");
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    for (QTableWidget* g : {&strGridLayer_, &strGridLineType_, &strGridPadType_}) {
        MakeCells(*g);
        KeepColumnsWhole(*g, TGridRoom::AllColumns);
    }
    outLayout_.addWidget(&rBtnInch_);
    outLayout_.addWidget(&rBtnMetric_);
    // The layer table fills the left column over three rows. The two type tables and the step box
    // stack to its right across two columns, which OK and Storno share below.
    layout_.addWidget(&strGridLayer_, 0, 0, 3, 1);
    layout_.addWidget(&strGridLineType_, 0, 1, 1, 2);
    layout_.addWidget(&strGridPadType_, 1, 1, 1, 2);
    layout_.addWidget(&grBoxOut_, 2, 1, 1, 2);
    layout_.addWidget(&labPadSearch_, 3, 0);
    layout_.addWidget(&editPadLayer_, 3, 1, 1, 2);
    layout_.addWidget(&bitBtnOK_, 4, 1);
    layout_.addWidget(&bitBtnCancel_, 4, 2);
    bitBtnOK_.setDefault(true);
    resize(720, 560);
    // The two buttons share a parent and so exclude each other. One click therefore emits toggled
    // twice, with false from the button released and true from the one ticked.
    connect(&rBtnInch_, &QRadioButton::toggled, this, &TFormicaOutDg::StepClicked);
    connect(&rBtnMetric_, &QRadioButton::toggled, this, &TFormicaOutDg::StepClicked);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The metric button has no field of its own: RBtnInch false stands for it. FormicaStep is not
// touched here.
void TFormicaOutDg::TablesToState() {
    TFormicaOutState& s = FormicaOutDialog;
    FromGrid(strGridLayer_, s.StrGridLayer);
    FromGrid(strGridLineType_, s.StrGridLineType);
    FromGrid(strGridPadType_, s.StrGridPadType);
    s.RBtnInch = rBtnInch_.isChecked();
    s.EditPadLayer = editPadLayer_.text().toStdString();
}

void TFormicaOutDg::StateToTables() {
    const TFormicaOutState& s = FormicaOutDialog;
    ToGrid(s.StrGridLayer, strGridLayer_);
    ToGrid(s.StrGridLineType, strGridLineType_);
    ToGrid(s.StrGridPadType, strGridPadType_);
    // Without the blockers, setChecked would emit toggled and StepClicked would run the conversion
    // again while the tables are being filled.
    const QSignalBlocker inch(rBtnInch_);
    const QSignalBlocker metric(rBtnMetric_);
    // Both calls are needed. Qt ignores unticking the ticked button of an exclusive pair, so for
    // metric it is the second call that switches the pair over.
    rBtnInch_.setChecked(s.RBtnInch);
    rBtnMetric_.setChecked(!s.RBtnInch);
    editPadLayer_.setText(QString::fromStdString(s.EditPadLayer));
}

// Only the button that became ticked converts the ranges.
void TFormicaOutDg::StepClicked(bool checked) {
    if (!checked) {
        return;
    }
    // Cells edited since the last copy must reach the state first, or StateToTables would
    // overwrite them with older text. This also stores the new RBtnInch before the handler runs.
    TablesToState();
    FormicaOutDgAktualizace();
    StateToTables();
}

// The handler must come before StateToTables, which copies out the headers and tables as it finds
// them in the state.
void TFormicaOutDg::showEvent(QShowEvent* event) {
    FormicaOutDgShow();
    StateToTables();
    QDialog::showEvent(event);
}

// Both accept and reject end here. The widgets are stored in either case, so edits made before
// Storno are still there at the next showing.
void TFormicaOutDg::done(int result) {
    TablesToState();
    if (result == QDialog::Accepted) {
        FormicaOutDgOk();
    } else {
        FormicaOutDgCancel();
    }
    QDialog::done(result);
}

// The lambda keeps the bare mainWindow pointer, so the window must outlive the last export made
// through it.
void InstallFormicaOutDialog(QWidget* mainWindow) {
    // The grids and choices live in FormicaOutDialog for the whole run.
    RegisterExportWriter(".pcb", [mainWindow](const std::string& FileName, bool All) {
        TFormicaOutDg form(mainWindow);
        // A cancelled dialog returns before SaveFormica, so no file is written.
        if (form.exec() != QDialog::Accepted) {
            return false;
        }
        // SaveFormica takes its settings from the state that done() has just stored, not from the
        // form. It returns nothing, so the true below tells that the dialog was accepted, not that
        // the file was written.
        SaveFormica(FileName, All);
        return true;
    });
}
