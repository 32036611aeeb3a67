/*
 * Attaches a helper object to a grid that measures cells and widens columns whenever the model
 * reports changed data or the grid's font or style changes. Widths only grow. For a grid that must
 * show all its columns, each column resize also raises the grid's minimum width, so a change in a
 * cell travels through the column width to the form's layout.
 */
#include "platform/qt/GridColumns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <memory>

namespace {

const char* const ColumnFitName = "ColumnFit";

class TColumnFit : public QObject {
public:
    TColumnFit(QTableView& grid, TGridRoom room) : QObject(&grid), grid_(grid), room_(room) {
        setObjectName(ColumnFitName);
        // The helper follows the model the grid has at this moment, so the model must be set
        // before KeepColumnsWhole is called.
        QAbstractItemModel* model = grid.model();
        // Not its reset: that empties it (also while the grid is being destroyed), leaving
        // nothing to widen.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    Widen(from.row(), to.row(), from.column(), to.column());
                });
        if (room_ == TGridRoom::AllColumns) {
            connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
                    [this] { AskRoom(); });
            // The signal tells only of later resizes, so the room for the present widths is asked
            // for here.
            AskRoom();
        }
        // A new font or style measures every text anew.
        grid.installEventFilter(this);
        // Runs after the connections are made, so that the columns widened here already update the
        // minimum width.
        WidenAll();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            WidenAll();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // In an empty model the last row or column is -1, and the loops in Widen do not run.
    void WidenAll() {
        const QAbstractItemModel& model = *grid_.model();
        Widen(0, model.rowCount() - 1, 0, model.columnCount() - 1);
    }

    // Measures only the given cells. A column 60 wide whose changed cells need 85 becomes 85; if
    // they later need 40, it stays at 85.
    void Widen(int top, int bottom, int left, int right) {
        for (int c = std::max(left, 0); c <= right; ++c) {
            // A hidden column reports a width of 0, so any text in it would seem to need widening.
            if (grid_.isColumnHidden(c)) {
                continue;
            }
            int need = 0;
            for (int r = std::max(top, 0); r <= bottom; ++r) {
                need = std::max(need, CellWidth(r, c));
            }
            if (need > grid_.columnWidth(c)) {
                grid_.setColumnWidth(c, need);
            }
        }
    }

    // The item's own size hint: its text between the style's margins; the grid line beside it
    // takes a pixel of the column.
    int CellWidth(int row, int col) const {
        const QModelIndex cell = grid_.model()->index(row, col);
        // A cell without text asks for nothing; its margins alone must not widen a column.
        if (cell.data(Qt::DisplayRole).toString().isEmpty()) {
            return 0;
        }
        return grid_.sizeHintForIndex(cell).width() + (grid_.showGrid() ? 1 : 0);
    }

    // Adds up frame, columns, row header and scroll bar: a frame of 1, columns of 100 and 50 and a
    // bar of 16 with no row header give 2 + 150 + 16 = 168. The bar counts even while it is not
    // showing, so its appearance takes no room from the columns.
    void AskRoom() {
        int width = 2 * grid_.frameWidth() + grid_.horizontalHeader()->length();
        // Before the form is shown nothing is visible yet, so the test is whether the header was
        // explicitly hidden.
        if (!grid_.verticalHeader()->isHidden()) {
            width += grid_.verticalHeader()->sizeHint().width();
        }
        if (grid_.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            width += grid_.verticalScrollBar()->sizeHint().width();
        }
        grid_.setMinimumWidth(width);
    }

    QTableView& grid_;
    TGridRoom room_;
};

} // namespace

// A grid without a model gets no helper, so a later call can still attach one.
void KeepColumnsWhole(QTableView& grid, TGridRoom room) {
    if (grid.model() == nullptr ||
        grid.findChild<QObject*>(ColumnFitName, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    // The grid, its parent, frees it.
    std::make_unique<TColumnFit>(grid, room).release();
}
