// Grids without a column header keep every cell's text whole, whenever the text or the font
// changes, and a grid that shows all its columns widens its form with them.
#include "platform/qt/GridColumns.h"

#include "support/Captions.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

using GridColumnsTest = LumenarchTest;

constexpr int SetWidth = 60;
constexpr int FormWidth = 200;
const char* const LongText = "Přidat písmeno do Font.shp";

// A form of a two-column grid, short texts in it, its columns as narrow as SetWidth.
struct TGridForm {
    explicit TGridForm(TGridRoom room) : Layout(&Form), Grid(3, 2, &Form) {
        Grid.horizontalHeader()->hide();
        Grid.verticalHeader()->hide();
        for (int r = 0; r < Grid.rowCount(); ++r) {
            for (int c = 0; c < Grid.columnCount(); ++c) {
                Grid.setItem(r, c, std::make_unique<QTableWidgetItem>("ab").release());
            }
        }
        Grid.setColumnWidth(0, SetWidth);
        Grid.setColumnWidth(1, SetWidth);
        KeepColumnsWhole(Grid, room);
        Layout.addWidget(&Grid);
        Form.resize(FormWidth, 300);
        Form.show();
        QCoreApplication::processEvents();
    }
    QDialog Form;
    QVBoxLayout Layout;
    QTableWidget Grid;
};

struct TCase {
    const char* What;
    std::function<void(QTableWidget&)> Change;
};

TEST_F(GridColumnsTest, EveryTextStaysWholeAndShortOnesKeepTheSetWidth) {
    const TCase cases[] = {
        {"nothing changed", [](QTableWidget&) {}},
        {"a longer text",
         [](QTableWidget& g) { g.item(1, 0)->setText(QString::fromUtf8(LongText)); }},
        {"a new cell",
         [](QTableWidget& g) {
             g.setItem(2, 0,
                       std::make_unique<QTableWidgetItem>(QString::fromUtf8(LongText)).release());
         }},
        {"a larger font",
         [](QTableWidget& g) {
             // The text fits the set width at the form's font.
             g.item(1, 0)->setText(QString::fromUtf8("Vložit"));
             QFont f = g.font();
             f.setPointSize(f.pointSize() * 3);
             g.setFont(f);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TGridForm f(TGridRoom::Scrolls);
        c.Change(f.Grid);
        QCoreApplication::processEvents();
        const std::vector<std::string> clipped = ClippedCaptions(f.Form);
        EXPECT_TRUE(clipped.empty()) << clipped.front();
        // Column 1 holds "ab" only, unless the font grew it.
        if (f.Grid.font() == f.Form.font()) {
            EXPECT_EQ(f.Grid.columnWidth(1), SetWidth);
        }
    }
}

// The form of a grid that shows all its columns grows to them; one that scrolls keeps its width.
TEST_F(GridColumnsTest, OnlyAGridOfAllColumnsWidensItsForm) {
    for (const TGridRoom room : {TGridRoom::AllColumns, TGridRoom::Scrolls}) {
        const bool all = room == TGridRoom::AllColumns;
        SCOPED_TRACE(all ? "all columns" : "scrolls");
        TGridForm f(room);
        f.Grid.item(0, 0)->setText(QString::fromUtf8(LongText));
        f.Grid.item(0, 1)->setText(QString::fromUtf8(LongText));
        QCoreApplication::processEvents();
        const int columns = f.Grid.horizontalHeader()->length();
        ASSERT_GT(columns, FormWidth);
        EXPECT_EQ(f.Grid.viewport()->width() >= columns, all);
        EXPECT_EQ(f.Form.width() == FormWidth, !all);
    }
}

} // namespace
