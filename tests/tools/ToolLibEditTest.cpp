// Saving layer tools into the library: new entries, overwriting, materials by MID.
#include "tools/ToolLibEdit.h"

#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"
#include "tools/ToolRegen.h"

#include <gtest/gtest.h>

namespace {

class ToolLibEditTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        Glob.Material.clear();
        for (const auto& [name, mid] :
             {std::pair{"Dřevo", 0}, std::pair{"Dural", 3}, std::pair{"PVC", 7}}) {
            TMaterial m;
            m.Jmeno = name;
            m.MID = mid;
            Glob.Material.push_back(m);
        }
        Glob.ToolLib.clear();
        ToolCopy = Glob.Tool;
    }
};

TEST_F(ToolLibEditTest, NewToolsTakeTheNextTidAndTheJobMaterial) {
    EXPECT_EQ(MaxLibTID(), -1);
    Glob.MID = 3; // not the position of Dural
    ToolCopy[2].JmNastroje = "V 60";
    ToolCopy[2].Material.Tech.Vc = 150;
    SaveAsNewLibTool(2, -1);
    ASSERT_EQ(Glob.ToolLib.size(), 1u);
    EXPECT_EQ(Glob.ToolLib[0].Tool.TID, 0);
    EXPECT_EQ(ToolCopy[2].TID, 0);
    ASSERT_EQ(Glob.ToolLib[0].Material.size(), 1u);
    EXPECT_EQ(Glob.ToolLib[0].Material[0].MID, 3);
    EXPECT_EQ(Glob.ToolLib[0].Material[0].Jmeno, "Dural");
    EXPECT_EQ(Glob.ToolLib[0].Material[0].Tech.Vc, 150);

    // Found again by TID and by geometry; opened with the job material's data.
    int index = -1;
    EXPECT_TRUE(FindLibTool(2, true, index));
    EXPECT_EQ(index, 0);
    ToolCopy[4] = ToolCopy[2];
    ToolCopy[4].TID = -1;
    EXPECT_FALSE(FindLibTool(4, true, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(FindLibTool(4, false, index));
    TTool opened;
    LibToolToRecord(0, opened);
    EXPECT_EQ(opened.Material.Tech.Vc, 150);

    // A copy of it has the next TID and the same materials, its own data in the job's.
    Glob.ToolLib[0].Material.insert(Glob.ToolLib[0].Material.begin(), Glob.Material[2]);
    SaveAsNewLibTool(2, 0);
    ASSERT_EQ(Glob.ToolLib.size(), 2u);
    EXPECT_EQ(Glob.ToolLib[1].Tool.TID, 1);
    ASSERT_EQ(Glob.ToolLib[1].Material.size(), 2u);
    EXPECT_EQ(Glob.ToolLib[1].Material[0].MID, 7);
    EXPECT_EQ(Glob.ToolLib[1].Material[0].Tech.Vc, 0);
    EXPECT_EQ(Glob.ToolLib[1].Material[1].MID, 3);
    EXPECT_EQ(Glob.ToolLib[1].Material[1].Tech.Vc, 150);
}

TEST_F(ToolLibEditTest, OverwritingReplacesOnlyTheJobMaterial) {
    Glob.MID = 0;
    SaveAsNewLibTool(1, -1);
    const Extended firstVc = Glob.ToolLib[0].Material[0].Tech.Vc;
    AddMaterialToLibTool(0); // the job's material is there already
    ASSERT_EQ(Glob.ToolLib[0].Material.size(), 1u);
    Glob.MID = 7;
    AddMaterialToLibTool(0);
    ASSERT_EQ(Glob.ToolLib[0].Material.size(), 2u);
    EXPECT_EQ(Glob.ToolLib[0].Material[1].Jmeno, "PVC");
    ToolCopy[1].Material.Tech.Vc = 99;
    ToolCopy[1].DelkaBritu = 12;
    OverwriteLibTool(1, 0);
    EXPECT_EQ(Glob.ToolLib[0].Tool.DelkaBritu, 12);
    EXPECT_EQ(Glob.ToolLib[0].Material[0].Tech.Vc, firstVc) << "the other material is kept";
    EXPECT_EQ(Glob.ToolLib[0].Material[1].Tech.Vc, 99);
    // A MID naming no material: nothing appended, the overwrite adds the job's slot by MID.
    Glob.MID = 42;
    EXPECT_EQ(JobMaterial(), nullptr);
    AddMaterialToLibTool(0);
    EXPECT_EQ(Glob.ToolLib[0].Material.size(), 2u);
    OverwriteLibTool(1, 0);
    ASSERT_EQ(Glob.ToolLib[0].Material.size(), 3u);
    EXPECT_EQ(Glob.ToolLib[0].Material[2].MID, 42);
    EXPECT_EQ(Glob.ToolLib[0].Material[2].Jmeno, "");
    OverwriteLibTool(1, 5); // no such entry
    EXPECT_EQ(Glob.ToolLib.size(), 1u);
}

} // namespace
