/*
 * Shows the pocket report as a modal grid with an OK button. The constructor builds the empty
 * grid, and showEvent fills it from ReportGridTexts and ReportCounts, so counts must be written
 * before the dialog is shown. InstallReportDialog connects it to ShowReportDialog through the
 * hook.
 */
#include "cam/MeaRepDg.h"

#include "cam/CamOpDg.h"
#include "cam/MeaRepDgState.h"
#include "model/UniLog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Must match the row count of ReportGridTexts: a title row and five kinds of result.
constexpr int Rows = 6;
constexpr int Columns = 3;

} // namespace

TReportDialog::TReportDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("ReportDialog");
    setWindowTitle(QStringLiteral("Report"));
    auto& layout = pool_.Make<QVBoxLayout>(this);
    grid_ = &pool_.Make<QTableWidget>(Rows, Columns, this);
    grid_->setObjectName("StrGrid");
    grid_->horizontalHeader()->setVisible(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->setColumnWidth(0, 201);
    grid_->setColumnWidth(1, 72);
    grid_->setColumnWidth(2, 67);
    grid_->setEnabled(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout.addWidget(grid_);
    auto& ok = pool_.Make<QPushButton>(QStringLiteral("OK"), this);
    ok.setObjectName("BitBtnOK");
    layout.addWidget(&ok);
    connect(&ok, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:ok");
        accept();
    });
}

void TReportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LogAdd("Sys:PockerRepDg Open");
    const auto cell = [this](int row, int col, const std::string& text) {
        // The table takes ownership of the released item and deletes the one it replaces, so
        // filling the grid again leaks nothing.
        grid_->setItem(row, col,
                       std::make_unique<QTableWidgetItem>(QString::fromStdString(text)).release());
    };
    const auto texts = ReportGridTexts();
    for (int r = 0; r < Rows; ++r) {
        cell(r, 0, texts[static_cast<std::size_t>(r)][0]);
        cell(r, 1, texts[static_cast<std::size_t>(r)][1]);
    }
    cell(0, 2, ReportTexts.StrCount);
    const TReportCounts& c = ReportCounts();
    // The order must follow rows 1 to 5 of ReportGridTexts, since row r shows counts[r - 1].
    const int counts[] = {c.NoFit, c.ClosedAreas, c.OpenAreas, c.CenterLines, c.FailedCenterLines};
    for (int r = 1; r < Rows; ++r) {
        cell(r, 2, std::to_string(counts[r - 1]));
    }
}

// Accepting and rejecting both end here, so Escape logs the close as OK does.
void TReportDialog::done(int result) {
    LogAdd("Sys:PocketRepDg Close");
    QDialog::done(result);
}

void InstallReportDialog(QWidget* mainWindow) {
    // The hook keeps the bare mainWindow pointer, so the window must outlive its use. exec()
    // blocks until the dialog closes.
    SetReportDgShow([mainWindow] {
        auto* dialog = &OwnedDialog<TReportDialog>(mainWindow);
        dialog->move(0, 0);
        dialog->exec();
    });
}
