// A layer tool made from a library entry: the entry's tool with the job material's data.
#include "tools/ToolRegen.h"

#include "model/Global.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace {

class ToolRegenTest : public LumenarchTest {};

TEST_F(ToolRegenTest, LibraryToolComesWithTheJobMaterial) {
    ASSERT_GE(Glob.ToolLib.size(), 2u);
    TToolLib& lib = Glob.ToolLib[1];
    lib.Tool.Pruchod[3].Hloubka = 2.5;
    lib.Material.resize(2);
    lib.Material[1].Jmeno = "Dural";
    lib.Material[1].MID = 1;
    lib.Material[1].Tech.Vc = 123;
    Glob.MID = 1;
    TTool t;
    LibToolToRecord(1, t);
    EXPECT_EQ(t.JmNastroje, lib.Tool.JmNastroje);
    EXPECT_EQ(t.Pruchod, lib.Tool.Pruchod);
    EXPECT_EQ(t.Material, lib.Material[1]);

    // Materials are found by MID, not by position: the same data with the list reversed.
    std::swap(lib.Material[0], lib.Material[1]);
    TTool reordered;
    LibToolToRecord(1, reordered);
    EXPECT_EQ(reordered.Material.Tech.Vc, 123);
    EXPECT_EQ(reordered.Material.Jmeno, "Dural");

    // No such entry, no such material slot: the tool stays as it was.
    const TTool before = t;
    LibToolToRecord(static_cast<int>(Glob.ToolLib.size()), t);
    Glob.MID = 5;
    LibToolToRecord(1, t);
    EXPECT_EQ(t, before);
}

} // namespace
