// The rows of the library pick dialog: the job material's tools, filtered by type.
#include "tools/ToolLibPick.h"

#include "model/Global.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace {

using ToolLibPickTest = LumenarchTest;

TToolLib Tool(const std::string& name, int type, std::initializer_list<int> mids) {
    TToolLib lib;
    lib.Tool.JmNastroje = name;
    lib.Tool.ToolType = type;
    lib.Tool.Tnum = 4;
    lib.Tool.Dnum = 5;
    lib.Tool.SpodniPrumer = 6;
    lib.Tool.DelkaBritu = 12.5L;
    for (int mid : mids) {
        TMaterial m;
        m.MID = mid;
        lib.Material.push_back(m);
    }
    return lib;
}

std::vector<int> Tools(const std::vector<TPickRow>& rows) {
    std::vector<int> out;
    for (const TPickRow& r : rows) {
        out.push_back(r.LibTool);
    }
    return out;
}

TEST_F(ToolLibPickTest, RowsOfTheJobMaterialThroughTheTypeFilter) {
    Glob.ToolLib = {Tool("A", 1, {0, 2}), Tool("B", 2, {2, 2}), Tool("C", 1, {0}),
                    Tool("D", 40, {2})};
    Glob.MID = 2;
    std::vector<TPickRow> rows = LibPickRows();
    // B has two materials of the job's MID: listed twice, both rows pick B. D's type has no box.
    EXPECT_EQ(Tools(rows), (std::vector<int>{0, 1, 1, 3}));
    EXPECT_EQ(rows[0].Text, "A T#=4 D#=5 Dia=6.0 L=12.5");
    PickTypeFilter[2] = false;
    EXPECT_EQ(Tools(LibPickRows()), (std::vector<int>{0, 3}));
    Glob.MID = 9;
    EXPECT_TRUE(LibPickRows().empty());
    // A library of more than 1000 rows is listed whole.
    Glob.MID = 0;
    Glob.ToolLib.assign(1500, Tool("E", 1, {0}));
    EXPECT_EQ(LibPickRows().size(), 1500u);
}

} // namespace
