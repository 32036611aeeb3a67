// The library dialog's working state without its controls: the tree of both views, the new TID
// and MID, the material picker's and the name checks, deleting, where a page's record lives, the
// export name and the damaged-file guard.
#include "tools/ToolMatLib.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"
#include "tools/ToolLibFile.h"

#include <gtest/gtest.h>

namespace {

class ToolMatLibTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        MakeLibCopies();
    }

    static TMaterial Material(const std::string& name, int mid) {
        TMaterial m;
        m.Jmeno = name;
        m.MID = mid;
        return m;
    }

    static std::vector<TLibNode> Nodes(int view, bool all = true) {
        TLibTypeFilter filter{};
        filter.fill(all);
        std::vector<TLibNode> nodes;
        BuildLibNodes(view, filter, nodes);
        return nodes;
    }
};

TEST_F(ToolMatLibTest, ToolViewListsEachToolWithItsMaterialsAndTheNewEntries) {
    // Five default tools, one material each: tool, geometry, material with its three pages,
    // the two adding entries; then the new-tool root.
    const std::vector<TLibNode> nodes = Nodes(lvToolMat);
    ASSERT_EQ(nodes.size(), 5U * 8U + 1U);
    const TLibNode& tool = nodes[8];
    EXPECT_EQ(tool.Caption, "Fréza válc. 3mm");
    EXPECT_EQ(tool.Depth, 0);
    EXPECT_EQ(tool.Tool, 1);
    EXPECT_EQ(tool.Page, lpTool);
    EXPECT_EQ(nodes[10].Caption, "Mat.:Výchozí materiál");
    EXPECT_EQ(nodes[10].Mat, 0);
    EXPECT_EQ(nodes[10].Page, lpTech);
    EXPECT_EQ(nodes[12].Page, lpPlunge);
    EXPECT_EQ(nodes[12].Depth, 2);
    EXPECT_EQ(nodes[14].Page, lpAddMat);
    EXPECT_EQ(nodes[15].Page, lpNewMat);
    EXPECT_EQ(nodes.back().Caption, "[ Nový nástroj ]");
    EXPECT_EQ(nodes.back().Tool, -1);

    // A filter with every type off leaves the new-tool entry alone; a type beyond the filter is
    // listed whatever it says.
    LibCopy[3].Tool.ToolType = 40;
    const std::vector<TLibNode> none = Nodes(lvToolMat, false);
    ASSERT_EQ(none.size(), 9U);
    EXPECT_EQ(none.front().Tool, 3);
}

TEST_F(ToolMatLibTest, MaterialViewListsTheToolsByTheMaterialsMID) {
    MatCopy.push_back(Material("Ocel", 5));
    // Tool 2 has the new material first, tool 4 twice (listed twice).
    LibCopy[2].Material.insert(LibCopy[2].Material.begin(), Material("Ocel", 5));
    LibCopy[4].Material = {Material("Ocel", 5), Material("ocel", 5)};
    const std::vector<TLibNode> nodes = Nodes(lvMatTool);
    std::vector<int> underSteel;
    bool inSteel = false;
    for (const TLibNode& n : nodes) {
        if (n.Depth == 0) {
            inSteel = n.Caption == "Ocel";
            EXPECT_TRUE(n.Page == lpTech || n.Page == lpAddMat);
        }
        if (inSteel && n.Page == lpTool) {
            underSteel.push_back(n.Tool);
            EXPECT_EQ(n.Mat, 1);
        }
    }
    EXPECT_EQ(underSteel, (std::vector<int>{2, 4, 4}));
    // The default material still lists tools 0 to 3, then its own nodes; the last root adds.
    EXPECT_EQ(nodes.back().Page, lpAddMat);
    EXPECT_EQ(nodes.back().Mat, 0);
    EXPECT_EQ(nodes.back().Depth, 0);
}

TEST_F(ToolMatLibTest, NewToolTakesTheNextTIDAndNewMaterialTheNextMID) {
    struct TCase {
        const char* Name;
        std::vector<int> Ids;
        int Tid;
        int Mid;
    };
    // The new entry (0 until set) counts in the maximum; an empty list starts at 1.
    const TCase cases[] = {
        {"defaults", {0, 0}, 1, 1},
        {"empty", {}, 1, 1},
        {"gaps", {4, -1, 2}, 5, 5},
        {"negative only", {-3}, 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LibCopy.clear();
        MatCopy.clear();
        for (int id : c.Ids) {
            LibCopy.emplace_back();
            LibCopy.back().Tool.TID = id;
            MatCopy.push_back(Material("M" + std::to_string(id), id));
        }
        EXPECT_EQ(NewLibMaterialMID(), c.Mid);
        TTool geo;
        geo.JmNastroje = "Nový";
        const int at = AppendLibTool(geo, {Material("X", 9)});
        EXPECT_EQ(at, static_cast<int>(c.Ids.size()));
        EXPECT_EQ(LibCopy.back().Tool.TID, c.Tid);
        EXPECT_EQ(LibCopy.back().Tool.JmNastroje, "Nový");
        ASSERT_EQ(LibCopy.back().Material.size(), 1U);
        EXPECT_EQ(LibCopy.back().Tool.Pruchod[1].Hloubka, UnusedDepth);
    }
}

TEST_F(ToolMatLibTest, NamesAreComparedWithoutLetterCase) {
    MatCopy.push_back(Material("Ocel", 1));
    EXPECT_EQ(CheckNewMaterialName(""), TLibNameCheck::Empty);
    EXPECT_EQ(CheckNewMaterialName("OCEL"), TLibNameCheck::Taken);
    EXPECT_EQ(CheckNewMaterialName("Ocel 2"), TLibNameCheck::Ok);

    // The picker refuses a material the tool has under any letter case.
    LibCopy[0].Material.push_back(Material("oCEL", 7));
    EXPECT_EQ(AddLibMaterialToTool(0, 1), TLibMatPick::AlreadyThere);
    EXPECT_EQ(AddLibMaterialToTool(1, 1), TLibMatPick::Added);
    ASSERT_EQ(LibCopy[1].Material.size(), 2U);
    EXPECT_EQ(LibCopy[1].Material[1].MID, 1);
    EXPECT_EQ(AddLibMaterialToTool(1, 5), TLibMatPick::NotChosen);
    EXPECT_EQ(AddLibMaterialToTool(9, 0), TLibMatPick::NotChosen);
}

TEST_F(ToolMatLibTest, DeletingAMaterialRemovesItFromEveryToolByName) {
    MatCopy.push_back(Material("Ocel", 1));
    // First of several in tool 1, under another case in tool 3.
    LibCopy[1].Material.insert(LibCopy[1].Material.begin(), Material("Ocel", 1));
    LibCopy[3].Material.push_back(Material("OCEL", 1));
    DeleteLibMaterialEverywhere(1);
    ASSERT_EQ(MatCopy.size(), 1U);
    EXPECT_EQ(MatCopy[0].Jmeno, "Výchozí materiál");
    for (const TToolLib& lib : LibCopy) {
        ASSERT_EQ(lib.Material.size(), 1U);
        EXPECT_EQ(lib.Material[0].MID, 0);
    }
    // Out of range changes nothing.
    DeleteLibMaterialEverywhere(3);
    DeleteLibToolMaterial(0, 4);
    DeleteLibTool(-1);
    EXPECT_EQ(LibCopy.size(), 5U);
    DeleteLibToolMaterial(0, 0);
    EXPECT_TRUE(LibCopy[0].Material.empty());
    DeleteLibTool(0);
    EXPECT_EQ(LibCopy.size(), 4U);
    EXPECT_EQ(LibCopy[0].Tool.JmNastroje, "Fréza válc. 3mm");
}

TEST_F(ToolMatLibTest, PagesOfAToolInTheMaterialViewShowThatToolsOwnData) {
    MatCopy.push_back(Material("Ocel", 5));
    LibCopy[2].Material.insert(LibCopy[2].Material.begin(), Material("Ocel", 5));
    LibCopy[2].Material[0].Tech.N = 1234;
    MatCopy[1].Tech.N = 999;
    // Under a tool: the tool's own material of that MID, wherever it stands in its list.
    ASSERT_NE(LibPageMaterial(2, 1, lvMatTool), nullptr);
    EXPECT_EQ(LibPageMaterial(2, 1, lvMatTool)->Tech.N, 1234);
    EXPECT_EQ(LibToolMaterialIndex(2, 1, lvMatTool), 0);
    EXPECT_EQ(LibToolMaterialIndex(2, 0, lvMatTool), 1);
    // Without a tool: the material of the list.
    EXPECT_EQ(LibPageMaterial(-1, 1, lvMatTool), &MatCopy[1]);
    // The tool view indexes the tool's list.
    EXPECT_EQ(LibPageMaterial(2, 1, lvToolMat), &LibCopy[2].Material[1]);
    // A tool without that material, a wrong view or index: none.
    EXPECT_EQ(LibPageMaterial(3, 1, lvMatTool), nullptr);
    EXPECT_EQ(LibToolMaterialIndex(3, 1, lvMatTool), -1);
    EXPECT_EQ(LibPageMaterial(-1, 0, lvToolMat), nullptr);
    EXPECT_EQ(LibPageMaterial(0, 0, 7), nullptr);
    EXPECT_EQ(LibPageMaterial(0, 3, lvToolMat), nullptr);
}

TEST_F(ToolMatLibTest, ExportNameGetsThePagesExtension) {
    struct TCase {
        const char* Chosen;
        bool Ok;
        const char* File;
    };
    const TCase cases[] = {
        {"/x/tool", true, "/x/tool.plun"},
        {"/x/tool.", true, "/x/tool.plun"},
        {"/x/tool.PLUN", true, "/x/tool.PLUN"},
        {"/x.y/tool", true, "/x.y/tool.plun"},
        {"/x/tool.txt", false, ""},
        {"/x/tool.plun.txt", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Chosen);
        std::string file;
        EXPECT_EQ(LibExportFileName(c.Chosen, "plun", file), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(file, c.File);
        }
    }
}

TEST_F(ToolMatLibTest, StateTextNamesTheViewPageAndSelection) {
    EXPECT_EQ(LibStateText(lvMatTool, {2, 1, lpPlunge, 0}),
              "Mat-Tool Par:Plunge TID:2 MID:1 PID:0");
    EXPECT_EQ(LibStateText(lvToolMat, {-1, -1, lpNewTool, -1}), "Tool-Mat TID:-1 MID:-1 PID:-1");
    EXPECT_EQ(LibStateText(lvToolMat, {0, -1, lpTool, 0}), "Tool-Mat Par:Tool TID:0 MID:-1 PID:0");
}

TEST_F(ToolMatLibTest, CommitReplacesTheLibraryAndTheMaterials) {
    LibCopy.pop_back();
    MatCopy.push_back(Material("Ocel", 1));
    EXPECT_EQ(Glob.ToolLib.size(), 5U);
    CommitLibCopies();
    EXPECT_EQ(Glob.ToolLib.size(), 4U);
    ASSERT_EQ(Glob.Material.size(), 2U);
    EXPECT_EQ(Glob.Material[1].Jmeno, "Ocel");
}

// A library damaged at start was never written again, so later commits were lost at exit.
TEST_F(ToolMatLibTest, FirstCommitAfterADamagedLibraryWarnsOnceAndLetsItBeWritten) {
    ToolLibKeptFile = ToolLibFileName();
    EXPECT_FALSE(ToolLibToFile(ToolLibFileName()));
    ReleaseDamagedToolLib();
    ASSERT_EQ(Ui.Messages.size(), 1U);
    EXPECT_EQ(Ui.Messages[0], Msg[88] + "\r\n" + StrDamagedLibReplaced);
    ReleaseDamagedToolLib();
    EXPECT_EQ(Ui.Messages.size(), 1U);
    EXPECT_TRUE(ToolLibToFile(ToolLibFileName()));
    // A library read whole is never warned about.
    ReleaseDamagedToolLib();
    EXPECT_EQ(Ui.Messages.size(), 1U);
}

} // namespace
