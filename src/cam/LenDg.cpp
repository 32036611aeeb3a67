/*
 * Shows a table of path lengths and estimated machining times per layer, with a totals row at the
 * bottom. The constructor creates the grid with an item in each cell, and FormShow recomputes the
 * contents at each showing from LayerQuantities and LayerTimes. InstallLengthDialog registers the
 * function that creates the dialog on first use and afterwards shows the same one again.
 */
#include "cam/LenDg.h"

#include "cam/LenStat.h"
#include "commands/ClipCmds.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"
#include "platform/qt/GridColumns.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <array>

namespace {

constexpr const char* FormCaption = "Délky drah, předpokládané časy obrobení";
constexpr int Columns = 9;
// Rows 0 and 1 hold the titles and units, layers 1 to 68 take rows 2 to 69, row 70 stays empty as
// a gap and row 71 holds the totals.
constexpr int Rows = 72;
constexpr int FixedRows = 2;
constexpr int TotalsRow = 71;
constexpr int LastLayer = 68;
// Columns 2 and 7 have no name because nothing is written to them; they stay blank as separators.
constexpr int ColName = 0, ColLength = 1, ColPlunge = 3, ColFeed = 4, ColRapid = 5, ColDwell = 6,
              ColSum = 8;
// The grid leaves this much of the form's height below it; the button sits that far up.
constexpr int GridHeightLess = 90;
constexpr int ButtonTopLess = 80;

// Title is a pointer to a member, not a text, so the wording is looked up in LengthTexts at each
// showing and later changes to it appear.
struct TColumnTitle {
    int Col;
    std::string TLengthDgTexts::*Title;
    const char* Unit;
};

constexpr std::array<TColumnTitle, 7> Titles = {{
    {ColName, &TLengthDgTexts::StrLayer, ""},
    {ColLength, &TLengthDgTexts::StrLen, " [mm]"},
    {ColPlunge, &TLengthDgTexts::StrPlunge, " [min]"},
    {ColFeed, &TLengthDgTexts::StrFeed, " [min]"},
    {ColRapid, &TLengthDgTexts::StrCross, " [min]"},
    {ColDwell, &TLengthDgTexts::StrWait, " [min]"},
    {ColSum, &TLengthDgTexts::StrSum, " [min]"},
}};

} // namespace

TLengthDialog::TLengthDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("LengthDialog");
    setWindowTitle(QString::fromUtf8(FormCaption));
    grid_ = &pool_.Make<QTableWidget>(Rows, Columns, this);
    grid_->setObjectName("StrGrid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KeepColumnsWhole(*grid_, TGridRoom::Scrolls);
    // Every cell holds an item from the start; the grid owns them.
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            grid_->setItem(r, c, std::make_unique<QTableWidgetItem>().release());
        }
    }
    auto& ok = pool_.Make<QPushButton>(QStringLiteral("OK"), this);
    ok.setObjectName("BitBtnOK");
    ok_ = &ok;
    connect(&ok, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:ok");
        accept();
    });
    resize(720, 480);
}

// The cell must already have its item, since item() returns null for an empty one; the constructor
// sees to that.
void TLengthDialog::SetCell(int row, int col, const std::string& text) {
    grid_->item(row, col)->setText(QString::fromStdString(text));
}

void TLengthDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TLengthDialog::FormShow() {
    LogAdd("Sys:LengthDg Open");
    // The dialog is reused and small values are not written below, so without this clearing,
    // figures from the previous showing would remain.
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            SetCell(r, c, "");
        }
    }
    for (const TColumnTitle& t : Titles) {
        SetCell(0, t.Col, LengthTexts.*t.Title);
        SetCell(1, t.Col, t.Unit);
    }
    SetCell(TotalsRow, ColName, LengthTexts.StrSum);
    Extended totalLength = 0;
    TLayerTimes total;
    // Times below the tolerance leave the cell blank, so unused layers do not fill the table with
    // zeros.
    const auto cell = [this](int row, int col, Extended seconds) {
        if (seconds >= Epsilon) {
            SetCell(row, col, MinutesText(seconds));
        }
    };
    for (int L = 1; L <= LastLayer; ++L) {
        // Two heading rows less the layer count starting at 1 gives the offset: layer 1 goes to
        // row 2 and layer 68 to row 69.
        const int row = L + 1;
        SetCell(row, ColName, Glob.TabLayer[static_cast<std::size_t>(L)].Name);
        const TLayerQuantities q = LayerQuantities(L);
        if (q.Lf >= Epsilon) {
            SetCell(row, ColLength, LengthText(q.Lf));
        }
        // Each layer adds to the total length, including those without a tool and those whose own
        // cell stays blank.
        totalLength += q.Lf;
        // Layers above ToolLayerCount get a name and a length but no times, and so add nothing to
        // the time totals.
        if (L > ToolLayerCount) {
            continue;
        }
        const TLayerTimes t = LayerTimes(L, q);
        cell(row, ColPlunge, t.Plunge);
        cell(row, ColFeed, t.Feed);
        cell(row, ColRapid, t.Rapid);
        cell(row, ColDwell, t.Dwell);
        cell(row, ColSum, t.Sum());
        total.Plunge += t.Plunge;
        total.Feed += t.Feed;
        total.Rapid += t.Rapid;
        total.Dwell += t.Dwell;
    }
    // Totals are written without the tolerance test, so they appear even when they are zero.
    SetCell(TotalsRow, ColLength, LengthText(totalLength));
    SetCell(TotalsRow, ColPlunge, MinutesText(total.Plunge));
    SetCell(TotalsRow, ColFeed, MinutesText(total.Feed));
    SetCell(TotalsRow, ColRapid, MinutesText(total.Rapid));
    SetCell(TotalsRow, ColDwell, MinutesText(total.Dwell));
    SetCell(TotalsRow, ColSum, MinutesText(total.Sum()));
}

void TLengthDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // At a height of 480 the grid takes 390 and the button starts at 400, which leaves a gap of 10
    // between them. Both pointers must be set before a resize event arrives.
    grid_->setGeometry(0, 0, width(), height() - GridHeightLess);
    ok_->move(ok_->x(), height() - ButtonTopLess);
}

void TLengthDialog::done(int result) {
    LogAdd("Sys:LengthDg Close");
    QDialog::done(result);
}

void InstallLengthDialog(QWidget* mainWindow) {
    // The stored function keeps the bare pointer, so the main window must outlive any call of it.
    DialogForms().Length = [mainWindow] {
        // A dialog from an earlier call is found among the main window's children, so repeated
        // calls do not pile up new ones.
        auto* dialog = mainWindow->findChild<TLengthDialog*>();
        if (dialog == nullptr) {
            // The main window owns the dialog for the rest of the run.
            dialog = std::make_unique<TLengthDialog>(mainWindow).release();
        }
        return dialog->exec() == QDialog::Accepted ? mrOk : mrCancel;
    };
}
