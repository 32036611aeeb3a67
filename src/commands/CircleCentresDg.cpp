/*
 * Shows the diameter ranges in a grid and carries them between the cells and the shared
 * ZeltraCells. Each showing creates a new dialog, so showEvent fills the grid from ZeltraCells and
 * done writes it back; this is how typed text outlasts the form. On OK, done then runs ZeltraOk on
 * the stored text.
 */
#include "commands/CircleCentresDg.h"

#include "commands/CircleCentres.h"
#include "platform/qt/GridColumns.h"

#include <QHeaderView>
#include <memory>

namespace {

constexpr int GridColumns = 3;
constexpr int ColumnWidth = 100;
constexpr int RowHeight = 20;

// A cell of the fixed row or column: shown, not typed into.
void SetFixedCell(QTableWidget& grid, int row, int col, const QString& text) {
    auto item = std::make_unique<QTableWidgetItem>(text);
    // With ItemIsEnabled as the only flag, the cell can be neither edited nor selected.
    item->setFlags(Qt::ItemIsEnabled);
    grid.setItem(row, col, item.release()); // the grid owns its items
}

} // namespace

TZeltraDialog::TZeltraDialog(QWidget* owner)
    : QDialog(owner), layout_(this), strGrid_(ZeltraRows + 1, GridColumns, this),
      bitBtnOK_("OK", this), bitBtnCancel_("Cancel", this) {
    setObjectName("ZeltraDialog");
    setWindowTitle(QString::fromUtf8(ZeltraCaption));
    setModal(true);
    strGrid_.setObjectName("StrGrid");
    strGrid_.horizontalHeader()->hide();
    strGrid_.verticalHeader()->hide();
    strGrid_.horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    strGrid_.verticalHeader()->setDefaultSectionSize(RowHeight);
    strGrid_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    KeepColumnsWhole(strGrid_, TGridRoom::AllColumns);
    for (int r = 1; r <= ZeltraRows; ++r) {
        for (int c = 1; c < GridColumns; ++c) {
            // QTableWidget returns null for a cell without an item, and showEvent and done use
            // these cells unchecked, so each editable cell gets an empty item here.
            strGrid_.setItem(r, c, std::make_unique<QTableWidgetItem>().release());
        }
    }
    bitBtnOK_.setObjectName("BitBtnOK");
    bitBtnCancel_.setObjectName("BitBtnCancel");
    bitBtnOK_.setDefault(true);
    // The grid takes the height the buttons leave.
    layout_.addWidget(&strGrid_, 1);
    buttons_.addWidget(&bitBtnOK_);
    buttons_.addWidget(&bitBtnCancel_);
    layout_.addLayout(&buttons_);
    connect(&bitBtnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bitBtnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TZeltraDialog::showEvent(QShowEvent* event) {
    SetFixedCell(strGrid_, 0, 0, QString::fromUtf8(ZeltraHeadLayer));
    SetFixedCell(strGrid_, 0, 1, QString::fromUtf8(ZeltraHeadMin));
    SetFixedCell(strGrid_, 0, 2, QString::fromUtf8(ZeltraHeadMax));
    for (int r = 1; r <= ZeltraRows; ++r) {
        const auto row = static_cast<std::size_t>(r);
        SetFixedCell(strGrid_, r, 0, QString::fromStdString(ZeltraRowName(r)));
        strGrid_.item(r, 1)->setText(QString::fromStdString(ZeltraCells.Min[row]));
        strGrid_.item(r, 2)->setText(QString::fromStdString(ZeltraCells.Max[row]));
    }
    QDialog::showEvent(event);
}

// QDialog's accept and reject both end in done, so this one override covers OK, Cancel and Esc.
void TZeltraDialog::done(int result) {
    // The cells keep what was typed, whichever button closes the dialog.
    for (int r = 1; r <= ZeltraRows; ++r) {
        const auto row = static_cast<std::size_t>(r);
        ZeltraCells.Min[row] = strGrid_.item(r, 1)->text().toStdString();
        ZeltraCells.Max[row] = strGrid_.item(r, 2)->text().toStdString();
    }
    // The cells must be stored first, because ZeltraOk reads ZeltraCells and not the grid.
    if (result == QDialog::Accepted) {
        ZeltraOk();
    }
    QDialog::done(result);
}

void InstallZeltraDialog(QWidget* mainWindow) {
    SetZeltraShow([mainWindow] {
        // The form lives on the stack for one showing; exec returns only after done has saved the
        // cells.
        TZeltraDialog form(mainWindow);
        form.exec();
    });
}
