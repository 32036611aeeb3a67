/*
 * Shows figures about the current selection in two read-only grids above an OK button. Building
 * the form gives every cell an empty item, because later writes go through the items already
 * there. The installed hook fills the form first and shows it afterwards; OK just hides it, so the
 * same form serves the next request. The widgets are placed by hand in the resize handler, and the
 * count columns are fitted both there and after a fill, since the table's width and its texts
 * together decide them.
 */
#include "mainwin/InfoDg.h"

#include "mainwin/InfoStat.h"
#include "mainwin/Texts.h"
#include "model/Global.h"
#include "model/UniLog.h"
#include "platform/Ui.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <array>
#include <numeric>

namespace {

constexpr int CntColumns = 6;
// One title row, one row for the group count and 68 layer rows: layer 64 has row index 68 and so
// lands in grid row 69, the last one.
constexpr int CntRows = 70;
constexpr int SizeColumns = 3;
constexpr int SizeRows = 5;
constexpr int GroupColumn = 3;
constexpr int FormWidth = 450;
constexpr int FormMinHeight = 400;
constexpr int ColumnWidthLess = 35;
constexpr int FirstSpecialLayer = 65;
constexpr int ToolLayers = 64;

// A new QTableWidget has no items, and item() gives null for such a cell. SetCell and FitColumns
// use the items without a test, so this must run before either.
void FillEmpty(QTableWidget& grid) {
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            grid.setItem(r, c, std::make_unique<QTableWidgetItem>().release()); // the grid owns it
        }
    }
}

QTableWidget& MakeGrid(TWidgetPool& pool, QWidget* owner, const char* name, int rows, int cols) {
    auto& grid = pool.Make<QTableWidget>(rows, cols, owner);
    grid.setObjectName(name);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FillEmpty(grid);
    return grid;
}

} // namespace

TInfoDialog::TInfoDialog(QWidget* owner) : TLoggedDialog(owner, "InfoDialog", "InfoDg") {
    setWindowTitle(QStringLiteral("Info"));
    setModal(false);
    cnt_ = &MakeGrid(pool_, this, "StrGridCnt", CntRows, CntColumns);
    size_ = &MakeGrid(pool_, this, "StrGridSize", SizeRows, SizeColumns);
    size_->setEnabled(false);
    size_->setFocusPolicy(Qt::NoFocus);
    size_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    size_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ok_ = &pool_.Make<QPushButton>(QStringLiteral("OK"), this);
    ok_->setObjectName("BitBtnOK");
    connect(ok_, &QPushButton::clicked, this, [this] {
        LogAdd("Usr:ok");
        accept();
    });
    setFixedWidth(FormWidth);
    setMinimumHeight(FormMinHeight);
    resize(FormWidth, FormMinHeight);
}

void TInfoDialog::SetCell(QTableWidget& grid, int row, int col, const std::string& text) {
    grid.item(row, col)->setText(QString::fromStdString(text));
}

void TInfoDialog::Aktualize() {
    const std::array<const std::string*, CntColumns> titles = {
        &StrLayerObject, &StrPoint, &StrPline, &StrGroup, &StrText, &Str3Dpline};
    for (int c = 0; c < CntColumns; ++c) {
        SetCell(*cnt_, 0, c, *titles[static_cast<std::size_t>(c)]);
    }
    SetCell(*cnt_, 1, 0, "");
    // A grid row is the row index plus one, below the titles and the group count: layers 65 to 68
    // go to rows 2 to 5, and T1 follows in row 6.
    for (int L = FirstSpecialLayer; L < FirstSpecialLayer + 4; ++L) {
        SetCell(*cnt_, InfoRowIndex(L) + 1, 0, Glob.TabLayer[static_cast<std::size_t>(L)].Name);
    }
    for (int L = 1; L <= ToolLayers; ++L) {
        SetCell(*cnt_, InfoRowIndex(L) + 1, 0, "T" + std::to_string(L));
    }
    const TInfoCounts counts = CountSelected(TMainVars.DataStart);
    // A zero becomes an empty text, which also wipes a count left in the cell by an earlier
    // selection.
    const auto number = [](int n) { return n == 0 ? std::string() : std::to_string(n); };
    // The kind number serves directly as the grid column, while PerLayer starts at zero, hence k -
    // 1 and i - 1.
    for (int k = 1; k <= InfoKindCount; ++k) {
        for (int i = 1; i <= InfoLayerRows; ++i) {
            SetCell(*cnt_, i + 1, k,
                    number(counts.PerLayer[static_cast<std::size_t>(k - 1)]
                                          [static_cast<std::size_t>(i - 1)]));
        }
    }
    // Groups have a single count for all layers, so it stands above the layer rows, under the
    // title of its column.
    SetCell(*cnt_, 1, GroupColumn, number(counts.Groups));
    // The widths are measured from the cell texts, so this has to follow the last write to the
    // count table.
    FitColumns();

    SetCell(*size_, 0, 1, "X [mm]");
    SetCell(*size_, 0, 2, "Y [mm]");
    const std::array<const std::string*, 4> rows = {&StrLeftBottom, &StrCenter, &StrRightTop,
                                                    &StrSize};
    const auto values = SelectionBoxTexts(TMainVars.SelEnv1, TMainVars.SelEnv3);
    for (int r = 0; r < 4; ++r) {
        SetCell(*size_, r + 1, 0, *rows[static_cast<std::size_t>(r)]);
        SetCell(*size_, r + 1, 1, values[static_cast<std::size_t>(r)][0]);
        SetCell(*size_, r + 1, 2, values[static_cast<std::size_t>(r)][1]);
    }
}

// The columns share the count table's width, less its vertical scroll bar: each as wide as its
// widest text where the room holds them all, the rest shared out alike; else all alike.
void TInfoDialog::FitColumns() {
    const int room = cnt_->width() - ColumnWidthLess;
    const QFontMetrics fm = cnt_->fontMetrics();
    // A cell keeps a margin either side of its text, and the grid line.
    const int margin =
        2 * (cnt_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cnt_) + 1) + 1;
    std::array<int, CntColumns> need{};
    for (int c = 0; c < CntColumns; ++c) {
        for (int r = 0; r < cnt_->rowCount(); ++r) {
            need[static_cast<std::size_t>(c)] =
                std::max(need[static_cast<std::size_t>(c)],
                         fm.horizontalAdvance(cnt_->item(r, c)->text()) + margin);
        }
    }
    const int total = std::accumulate(need.begin(), need.end(), 0);
    for (int c = 0; c < CntColumns; ++c) {
        // At a form width of 450 the room is 415. Texts needing 397 in all leave 18, so each
        // column gets 3 more; texts needing 430 make each column 69 wide, whatever it holds. The
        // division drops the remainder, so the columns together stay within the room.
        cnt_->setColumnWidth(c, total <= room ? need[static_cast<std::size_t>(c)] +
                                                    (room - total) / CntColumns
                                              : room / CntColumns);
    }
}

void TInfoDialog::resizeEvent(QResizeEvent* event) {
    TLoggedDialog::resizeEvent(event);
    // The size table takes no input and so cannot be scrolled: it is as large as its cells and
    // its frame.
    const int frame = 2 * size_->frameWidth();
    const int sizeWidth = size_->horizontalHeader()->length() + frame;
    const int sizeHeight = size_->verticalHeader()->length() + frame;
    const int okHeight = ok_->sizeHint().height();
    // The 12 pixels are three gaps of 4: between the tables, above the button and below it.
    const int cntHeight = height() - sizeHeight - okHeight - 12;
    cnt_->setGeometry(0, 0, width(), cntHeight);
    // This reads the count table's width, so it must come after setGeometry.
    FitColumns();
    size_->setGeometry((width() - sizeWidth) / 2, cntHeight + 4, sizeWidth, sizeHeight);
    ok_->setGeometry((width() - ok_->sizeHint().width()) / 2, height() - okHeight - 4,
                     ok_->sizeHint().width(), okHeight);
    ok_->setFocus();
}

void InstallInfoDialog(QWidget* mainWindow) {
    // The hook keeps a bare pointer to a form that the window owns, so Show must not be called
    // once the window is gone.
    auto* form = std::make_unique<TInfoDialog>(mainWindow).release();
    InfoDialogForm().Show = [form] {
        form->Aktualize();
        form->show();
        form->raise();
    };
}
