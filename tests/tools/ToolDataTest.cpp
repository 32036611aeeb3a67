/*
 * Checks the default materials, tool library, layer tools and tool types, and the functions that
 * make them. Some tests read Glob as the fixture leaves it; others change it first and then call
 * InitTool, InitToolType, DepthToTool or CreateToolMatLib. Material 0 is what ties the defaults
 * together: library tools carry an equal material and layer tools take values from it, so InitTool
 * needs a material to exist.
 */
#include "tools/ToolData.h"

#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolPasses.h"

#include <string>

namespace {

using ToolDataTest = LumenarchTest;

constexpr Extended Tol = 1e-12L;

// Counts the table entries whose depth is zero or more; Tol still admits a zero that rounding has
// pushed slightly below. This works because UnusedDepth lies below -Tol, so unused entries do not
// count.
int UsedPasses(const TTool& t) {
    int n = 0;
    for (const TToolPass& p : t.Pruchod) {
        n += p.Hloubka > -Tol ? 1 : 0;
    }
    return n;
}

TEST_F(ToolDataTest, DefaultLibraryHoldsFiveCylindricalCuttersOfTwoToSixMillimetres) {
    ASSERT_EQ(Glob.ToolLib.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const TToolLib& lib = Glob.ToolLib[static_cast<std::size_t>(i)];
        // The index runs from 0 to 4, which gives the diameters 2 to 6 mm.
        const Extended d = i + 2;
        SCOPED_TRACE(lib.Tool.JmNastroje);
        EXPECT_EQ(lib.Tool.JmNastroje, "Fréza válc. " + std::to_string(i + 2) + "mm");
        EXPECT_EQ(lib.Tool.MatNastroje, "Slinutý karbid");
        EXPECT_EQ(lib.Tool.SpodniPrumer, d);
        EXPECT_EQ(lib.Tool.HorniPrumer, d);
        EXPECT_EQ(lib.Tool.PocetBritu, 2);
        EXPECT_EQ(lib.Tool.TID, 0);
        EXPECT_EQ(UsedPasses(lib.Tool), 0);
        ASSERT_EQ(lib.Material.size(), 1u);
        // Compared as a whole with material 0, so a changed default material needs no change here.
        EXPECT_EQ(lib.Material[0], Glob.Material[0]);
    }
}

TEST_F(ToolDataTest, DefaultMaterialAndItsPlungeEntries) {
    ASSERT_EQ(Glob.Material.size(), 1u);
    const TMaterial& m = Glob.Material[0];
    EXPECT_EQ(m.Jmeno, "Výchozí materiál");
    EXPECT_EQ(m.MID, 0);
    EXPECT_EQ(m.TID, -1);
    EXPECT_EQ(m.Tech.Edge, 0);
    EXPECT_EQ(m.Tech.MaxN, 8000);
    EXPECT_TRUE(m.Tech.ApPercent && m.Tech.AePercent);
    // The entries for all kinds of object start out alike.
    for (const TToolPlunge& p : m.Zapich) {
        EXPECT_EQ(p.Method, pmVert);
        EXPECT_EQ(p.RampAngle, 10);
        EXPECT_EQ(p.RampLength, 0);
        EXPECT_EQ(p.SpiralAngle, 0);
        EXPECT_EQ(p.TangRad, 100);
        EXPECT_EQ(p.FeedPct, 20);
        EXPECT_TRUE(p.FeedPercent);
    }
    EXPECT_EQ(Glob.SpolParObr.MatPolot, m.Jmeno);
    EXPECT_EQ(Glob.SpolParObr.MatIndex, 0);
}

// T1 0.2 mm up to T64 12.8 mm, each cutting one pass of 0.2 mm with the rest of the table unused.
TEST_F(ToolDataTest, LayerToolsGrowByAFifthOfAMillimetreAndCutOnePass) {
    // Both ends of the range and two tools between; k = 32, for example, gives 0.2 * 32 = 6.4 mm.
    for (int k : {1, 2, 32, 64}) {
        SCOPED_TRACE(k);
        const TTool& t = Glob.Tool[k];
        EXPECT_NEAR(static_cast<double>(t.SpodniPrumer), 0.2 * k, 1e-12);
        EXPECT_EQ(UsedPasses(t), 1);
        Extended deepest = 0;
        // Asserted, because the depth checked next means something only when MaxDepth has found
        // one.
        ASSERT_TRUE(MaxDepth(static_cast<std::uint8_t>(k), deepest, false));
        EXPECT_NEAR(static_cast<double>(deepest), 0.2, 1e-15);
        // Passes count from 1, so entry 2 is the first one after the single cut.
        EXPECT_EQ(t.Pruchod[2].Hloubka, UnusedDepth);
        EXPECT_EQ(t.Pruchod[255].Hloubka, UnusedDepth);
        // The pass that cuts still holds the unused marker here, although its depth is set.
        EXPECT_EQ(t.Pruchod[1].Zapich, UnusedDepth);
        EXPECT_EQ(t.Pruchod[1].Posuv, 5);
        EXPECT_EQ(t.Pruchod[1].Otacky, 10000);
        EXPECT_EQ(t.TID, -1);
    }
    EXPECT_EQ(Glob.SpolParObr.Rychloposuv, 50);
    EXPECT_EQ(Glob.SpolParObr.PrejezdNadMat, 1);
    EXPECT_EQ(Glob.SpolParObr.PrejezdNadUpin, 10);
    EXPECT_EQ(Glob.SpolParObr.DepthToPlunge, 0.5L);
}

// Material 0 and a fresh layer tool differ in the ramp, helix and tangential values and in Edge;
// the three plunge flags no default sets come from material 0.
TEST_F(ToolDataTest, LayerToolPlungeDiffersFromMaterialZeroWhereTheDefaultsSaySo) {
    const TMaterial& lt = Glob.Tool[7].Material;
    EXPECT_EQ(lt.Jmeno, Glob.Material[0].Jmeno);
    EXPECT_EQ(lt.TID, -1);
    EXPECT_EQ(lt.Tech.Edge, 1);
    // The material 0 test above expects 10, 0, 0 and 100 for the first four of these.
    for (const TToolPlunge& p : lt.Zapich) {
        EXPECT_EQ(p.RampAngle, 5);
        EXPECT_EQ(p.RampLength, 5);
        EXPECT_EQ(p.SpiralAngle, 5);
        EXPECT_EQ(p.TangRad, 5);
        EXPECT_EQ(p.FeedTime, 1);
    }
    // Set before InitTool runs, because the tools take over the material's values when they are
    // made.
    Glob.Material[0].Zapich[pkCont].RampPercent = true;
    Glob.Material[0].Zapich[pkSurf].IgnoreDepthDiv = true;
    Glob.Material[0].Zapich[pkPoint].SpiralLeft = true;
    InitTool();
    const TPlungeObjects& z = Glob.Tool[3].Material.Zapich;
    EXPECT_TRUE(z[pkCont].RampPercent);
    EXPECT_TRUE(z[pkSurf].IgnoreDepthDiv);
    // Set on material 0 as well, yet it must not arrive: InitTool does not simply copy the whole
    // plunge entry.
    EXPECT_FALSE(z[pkPoint].SpiralLeft);
}

// Ap of 10 % on a 6 mm tool is a step of 0.6 mm: a depth of 1.2 takes two passes.
TEST_F(ToolDataTest, PercentApOfTheLowerDiameterSetsThePassStep) {
    // The diameter has to be set before DepthToTool: tool 5 starts at 0.2 * 5 = 1 mm, and 10 % of
    // that would make the step 0.1 mm instead of 0.6.
    Glob.Tool[5].SpodniPrumer = 6;
    DepthToTool(1.2L, 5, false);
    Extended deepest = 0;
    ASSERT_TRUE(MaxDepth(5, deepest, false));
    EXPECT_NEAR(static_cast<double>(deepest), 1.2, 1e-12);
    EXPECT_NEAR(static_cast<double>(Glob.Tool[5].Pruchod[1].Hloubka), 0.6, 1e-12);
}

TEST_F(ToolDataTest, ToolsAreNotMadeWithoutAMaterial) {
    Glob.Material.clear();
    // A marker that survives only if InitTool leaves the tool alone.
    Glob.Tool[1].JmNastroje = "kept";
    InitTool();
    EXPECT_EQ(Glob.Tool[1].JmNastroje, "kept");
    // The whole log is compared, so the start line must come first and nothing may follow the
    // error.
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"Sys:Init Tools", "Err:FAILED init Tools, no materials"}));
}

TEST_F(ToolDataTest, DefaultToolTypesAllowEveryFieldAndNoPlungeMethod) {
    InitToolType();
    EXPECT_EQ(LogMessages().back(), "Sys:Init Tool types");
    // The highest index, not the count: nine types are numbered 0 to 8.
    EXPECT_EQ(MillTypeMax, 8);
    ASSERT_EQ(Glob.MillToolType.size(), 9u);
    EXPECT_EQ(Glob.MillToolType[0].Name, "Univerzální");
    EXPECT_EQ(Glob.MillToolType[8].Name, "Sonda");
    for (const TToolType& t : Glob.MillToolType) {
        EXPECT_TRUE(t.GeoEnaDSpodni && t.GeoEnaU && t.GeoEnaPocetBritu && t.TechEnaMaxSpPw &&
                    t.TechEnaAe);
        EXPECT_EQ(t.GeoValR, -1);
        EXPECT_EQ(t.TechValMaxSpRev, -1);
        // PlunEnaField holds pointers to the bool members of TToolType by kind of object and
        // plunge method, so the loops reach each flag listed there without naming it.
        for (const auto& kind : PlunEnaField) {
            for (bool TToolType::*f : kind) {
                EXPECT_FALSE(t.*f);
            }
        }
    }
    EXPECT_TRUE(Glob.LatheToolType.empty());
    // Zero here goes with an empty list, so this value alone does not tell whether a lathe type
    // exists.
    EXPECT_EQ(LatheTypeMax, 0);
}

TEST_F(ToolDataTest, LibraryDialogCreationMakesTheDefaultsInItsOrder) {
    CreateToolMatLib();
    // Materials must come first, since the library and the tools both draw on material 0.
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Sys:Init Materials", "Sys:Init ToolLib",
                                                       "Sys:Init Tools"}));
    EXPECT_EQ(Glob.ToolLib.size(), 5u);
    // Making the defaults must not bother the user with a message.
    EXPECT_TRUE(Ui.Messages.empty());
}

} // namespace
