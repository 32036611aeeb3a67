// The drawing statistics dialog: the selected top-level objects counted per layer row and kind,
// groups on their own row, and the selection box's corners, centre and size.
#include "mainwin/InfoDg.h"

#include "mainwin/InfoStat.h"
#include "mainwin/LayerTable.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "support/ModalAnswer.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

class InfoDgTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitView();
        InstallInfoDialog(&owner_);
    }
    void TearDown() override {
        InfoDialogForm() = {};
        LumenarchTest::TearDown();
    }

    Adresa Add(Adresa a, bool selected) {
        if (selected) {
            a->Flags |= FlagSelected;
        }
        ListAppend(a, TMainVars.DataStart, TMainVars.DataEnd);
        return a;
    }
    Adresa Point(int layer, bool selected = true) {
        return Add(EntNewPoint(static_cast<std::uint8_t>(layer), {1, 1}), selected);
    }

    TInfoDialog& Shown() {
        ShowSelectionInfo();
        auto* form = owner_.findChild<TInfoDialog*>();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    static std::string Cell(TInfoDialog& d, const char* grid, int row, int col) {
        return FormChild<QTableWidget>(d, grid).item(row, col)->text().toStdString();
    }
    // Every count cell that is not empty, as "row,col=n".
    static std::vector<std::string> Counts(TInfoDialog& d) {
        std::vector<std::string> out;
        auto& grid = FormChild<QTableWidget>(d, "StrGridCnt");
        for (int r = 1; r < grid.rowCount(); ++r) {
            for (int c = 1; c < grid.columnCount(); ++c) {
                if (const QString t = grid.item(r, c)->text(); !t.isEmpty()) {
                    out.push_back(std::to_string(r) + "," + std::to_string(c) + "=" +
                                  t.toStdString());
                }
            }
        }
        return out;
    }

    QWidget owner_;
};

TEST_F(InfoDgTest, RowIndexesPutSpecialLayersFirstAndLayerZeroOnOrig) {
    const std::pair<int, int> cases[] = {{65, 1},  {66, 2}, {68, 4}, {1, 5},
                                         {64, 68}, {0, 4},  {69, 0}, {255, 0}};
    for (const auto& [layer, row] : cases) {
        EXPECT_EQ(InfoRowIndex(layer), row) << layer;
    }
}

TEST_F(InfoDgTest, CountsSelectedTopLevelObjectsPerLayerAndKind) {
    // A selected group on layer 5 holding 20 polylines counts once, on the group row.
    Adresa first = nullptr, last = nullptr;
    for (int i = 0; i < 20; ++i) {
        Adresa p = EntNewPline(5, {0, 0}, {TVertex{0, {static_cast<Extended>(i), 1}}});
        p->Flags |= FlagSelected;
        ListAppend(p, first, last);
    }
    Add(EntNewGroup(5, first, last, 20), true);
    for (int i = 0; i < 3; ++i) {
        Point(66);
    }
    Point(0);
    Point(7, false);               // unselected: never counted
    Glob.TabLayer[9].Show = false; // hidden, but selected: counted
    Point(9);
    TInfoDialog& d = Shown();
    const std::vector<std::string> expected = {"1,3=1", "3,1=3", "5,1=1", "14,1=1"};
    EXPECT_EQ(Counts(d), expected);
    EXPECT_EQ(Cell(d, "StrGridCnt", 3, 0), "Upin");
    EXPECT_EQ(Cell(d, "StrGridCnt", 5, 0), "Orig");
    EXPECT_EQ(Cell(d, "StrGridCnt", 10, 0), "T5");
    EXPECT_EQ(Cell(d, "StrGridCnt", 69, 0), "T64");
    EXPECT_EQ(Cell(d, "StrGridCnt", 0, 0), "Hlad.\\Obj.");
    EXPECT_EQ(Cell(d, "StrGridCnt", 0, 5), "3D polyline");
    EXPECT_EQ(Cell(d, "StrGridCnt", 1, 0), "");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(LogMessages().back(), "Sys:InfoDg Open");
}

// The values are written as the drawing's number format writes them (at least one decimal).
TEST_F(InfoDgTest, TheSizeTableShowsCornersCentreAndSize) {
    TMainVars.SelEnv1 = {10, 20};
    TMainVars.SelEnv3 = {110, 70};
    TInfoDialog& d = Shown();
    const std::vector<std::vector<std::string>> rows = {{"", "X [mm]", "Y [mm]"},
                                                        {"Levý spodní", "10.0", "20.0"},
                                                        {"Střed", "60.0", "45.0"},
                                                        {"Pravý horní", "110.0", "70.0"},
                                                        {"Rozměr", "100.0", "50.0"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(Cell(d, "StrGridSize", r, c),
                      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
    }
    EXPECT_FALSE(FormChild<QTableWidget>(d, "StrGridSize").isEnabled());
}

// As it first opens, the count table's six columns share its width, each title whole, and the
// size table, which cannot be scrolled as it takes no input, shows every row and column
// whole, above the OK button.
TEST_F(InfoDgTest, TheTablesUseTheirRoomAndTheSizeTableNeedsNoScrolling) {
    // The shipped settings' program font size.
    QFont font = QApplication::font();
    font.setPixelSize(15);
    owner_.findChild<TInfoDialog*>()->setFont(font);
    TMainVars.SelEnv1 = {10, 20};
    TMainVars.SelEnv3 = {110, 70};
    TInfoDialog& d = Shown();
    auto& cnt = FormChild<QTableWidget>(d, "StrGridCnt");
    int columns = 0;
    for (int c = 0; c < cnt.columnCount(); ++c) {
        columns += cnt.columnWidth(c);
    }
    const int room = cnt.viewport()->width();
    EXPECT_LE(columns, room);
    EXPECT_GE(columns, room * 9 / 10);
    for (int c = 0; c < cnt.columnCount(); ++c) {
        const QString title = cnt.item(0, c)->text();
        EXPECT_LT(cnt.fontMetrics().horizontalAdvance(title), cnt.columnWidth(c))
            << title.toStdString();
    }

    auto& size = FormChild<QTableWidget>(d, "StrGridSize");
    EXPECT_EQ(size.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(size.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(size.geometry().bottom(), FormChild<QPushButton>(d, "BitBtnOK").geometry().top());
}

TEST_F(InfoDgTest, TheNextInfoRefillsAndNothingSelectedLeavesOnlyTitles) {
    Adresa p = Point(1);
    TInfoDialog& d = Shown();
    EXPECT_EQ(Counts(d), std::vector<std::string>{"6,1=1"});
    p->Flags &= static_cast<std::uint8_t>(~FlagSelected);
    ShowSelectionInfo();
    EXPECT_TRUE(Counts(d).empty());
    FormChild<QPushButton>(d, "BitBtnOK").click();
    EXPECT_FALSE(d.isVisible());
    const auto log = LogMessages();
    EXPECT_EQ(log.end()[-2], "Usr:ok");
    EXPECT_EQ(log.back(), "Sys:InfoDg Close");
}

} // namespace
