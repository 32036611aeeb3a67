#include "tools/ToolPasses.h"

#include "mainwin/Texts.h"
#include "model/Global.h"
#include "support/Fixture.h"
#include "tools/ToolData.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using ToolPassesTest = LumenarchTest;

constexpr double Tol = 1e-12;

struct TProfileCase {
    const char* Name;
    int Type;
    Extended B, D, CDeg, A;
    Extended Depth;
    double Radius;
};

// Radii worked out by hand from the profile: corner arc centred at radius B/2 and height D,
// then the cone flank at half the tip angle, capped by the upper diameter.
const std::vector<TProfileCase> ProfileCases = {
    {"cylinder ignores A, bottom", 1, 6, 0, 0, 20, 0, 3},
    {"cylinder ignores A, deep", 1, 6, 0, 0, 20, 5, 3},
    {"ball at 0", 3, 0, 3, 0, 6, 0, 0},
    {"ball at 1", 3, 0, 3, 0, 6, 1, std::sqrt(5.0)},
    {"ball at 3", 3, 0, 3, 0, 6, 3, 3},
    {"ball at 10", 3, 0, 3, 0, 6, 10, 3},
    {"V at 0", 2, 0.2L, 0, 90, 6, 0, 0.1},
    {"V at 1", 2, 0.2L, 0, 90, 6, 1, 1.1},
    {"V at 2", 2, 0.2L, 0, 90, 6, 2, 2.1},
    {"V at 3, past H = 2.9", 2, 0.2L, 0, 90, 6, 3, 3},
    {"flat 180 tip at 0", 0, 2, 0, 180, 6, 0, 1},
    {"flat 180 tip at 0.5", 0, 2, 0, 180, 6, 0.5L, 3},
    {"torus on the corner", 4, 4, 1, 0, 6, 0.5L, 2 + std::sqrt(0.75)},
    {"torus above the corner", 4, 4, 1, 0, 6, 2, 3},
    {"cone with corner, on the arc", 0, 2, 1, 90, 10, 0.1L, 1 + std::sqrt(1 - 0.81)},
    {"cone with corner, on the flank", 0, 2, 1, 90, 10, 1,
     1 + std::cos(M_PI / 4) + (1 - (1 - std::sin(M_PI / 4)))},
    {"cone with corner, above", 0, 2, 1, 90, 10, 4, 5},
    {"negative depth is the bottom", 2, 0.2L, 0, 90, 6, -0.5L, 0.1},
};

void SetProfile(TTool& t, const TProfileCase& c) {
    t.ToolType = c.Type;
    t.SpodniPrumer = c.B;
    t.Radius = c.D;
    t.UhelSpicky = c.CDeg;
    t.HorniPrumer = c.A;
}

TEST_F(ToolPassesTest, RadiusAtDepthFollowsTheProfile) {
    for (const TProfileCase& c : ProfileCases) {
        SCOPED_TRACE(c.Name);
        SetProfile(Glob.Tool[12], c);
        Extended r = -99;
        ASSERT_TRUE(ToolDistLa(12, r, c.Depth, false));
        EXPECT_NEAR(static_cast<double>(r), c.Radius, Tol);
    }
}

// A field the type does not use counts as 0: with the angle off the V-cutter is a step from the
// lower to the upper diameter.
TEST_F(ToolPassesTest, AFieldOffInTheTypeCountsAsZero) {
    Glob.MillToolType[2].GeoEnaU = false;
    SetProfile(Glob.Tool[4], {"", 2, 2, 0, 45, 6, 0, 0});
    Extended r = 0;
    ASSERT_TRUE(ToolDistLa(4, r, 0, false));
    EXPECT_NEAR(static_cast<double>(r), 1, Tol);
    ASSERT_TRUE(ToolDistLa(4, r, 0.01L, false));
    EXPECT_NEAR(static_cast<double>(r), 3, Tol);
    Glob.MillToolType[2].GeoEnaDHorni = false;
    ASSERT_TRUE(ToolDistLa(4, r, 0.01L, false));
    EXPECT_NEAR(static_cast<double>(r), 1, Tol); // A is 0 then: the flank never widens
}

// Depth -1 means the deepest pass in use: on a fresh tool its one pass of 0.2.
TEST_F(ToolPassesTest, DepthMinusOneMeasuresAtTheDeepestPass) {
    Extended atDeepest = 0;
    Extended atPass = 0;
    ASSERT_TRUE(ToolDistLa(10, atDeepest, DeepestPassDepth, false));
    ASSERT_TRUE(ToolDistLa(10, atPass, 0.2L, false));
    EXPECT_EQ(atDeepest, atPass);
    // T10: B 2, cone 45 degrees, so 1 + 0.2 * tan 22.5 degrees.
    EXPECT_NEAR(static_cast<double>(atDeepest), 1 + 0.2 * std::tan(M_PI / 8), Tol);

    Glob.Tool[10].Pruchod[3].Hloubka = 0.6L; // the highest used index counts
    ASSERT_TRUE(ToolDistLa(10, atDeepest, DeepestPassDepth, false));
    ASSERT_TRUE(ToolDistLa(10, atPass, 0.6L, false));
    EXPECT_EQ(atDeepest, atPass);

    ClearPasses(Glob.Tool[10].Pruchod);
    Extended untouched = 42;
    EXPECT_FALSE(ToolDistLa(10, untouched, DeepestPassDepth, false));
    EXPECT_EQ(untouched, 42);
    EXPECT_TRUE(ToolDistLa(10, untouched, 0.3L, false)); // a given depth needs no pass
}

TEST_F(ToolPassesTest, RadiusIsRefusedOutsideTheToolTables) {
    Extended r = 42;
    for (int layer : {0, 65, -1, 255}) {
        EXPECT_FALSE(ToolDistLa(layer, r, 0, false)) << layer;
    }
    Glob.Tool[3].ToolType = static_cast<int>(Glob.MillToolType.size());
    EXPECT_FALSE(ToolDistLa(3, r, 0, false));
    Glob.Tool[3].ToolType = -1;
    EXPECT_FALSE(ToolDistLa(3, r, 0, false));
    EXPECT_EQ(r, 42);
}

TEST_F(ToolPassesTest, TmpCopyReadsTheWorkingCopy) {
    ToolCopy = Glob.Tool;
    ToolCopy[6].SpodniPrumer = 10;
    ToolCopy[6].ToolType = CylindricalToolType;
    Extended r = 0;
    ASSERT_TRUE(ToolDistLa(6, r, 0, true));
    EXPECT_NEAR(static_cast<double>(r), 5, Tol);
    ASSERT_TRUE(ToolDistLa(6, r, 0, false));
    EXPECT_NEAR(static_cast<double>(r), 0.6, Tol);
}

TEST_F(ToolPassesTest, MaxDepthIsTheHighestUsedPass) {
    TTool& t = Glob.Tool[2];
    t.Pruchod[3].Hloubka = 1.5L; // a gap at pass 2
    Extended d = -5;
    EXPECT_TRUE(MaxDepth(2, d, false));
    EXPECT_EQ(d, 1.5L);
    ClearPasses(t.Pruchod);
    EXPECT_FALSE(MaxDepth(2, d, false));
    EXPECT_EQ(d, 0);
    d = -5;
    EXPECT_FALSE(MaxDepth(0, d, false));
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(MaxDepth(65, d, false));
}

std::vector<Extended> UsedDepths(const TTool& t) {
    std::vector<Extended> out;
    for (const TToolPass& p : t.Pruchod) {
        if (p.Hloubka > -1e-9L) {
            out.push_back(p.Hloubka);
        }
    }
    return out;
}

struct TDepthCase {
    const char* Name;
    Extended Ap;
    bool Percent;
    Extended Diameter;
    Extended Depth;
    std::vector<double> Passes; // empty: the table stays as it was
};

const std::vector<TDepthCase> DepthCases = {
    {"10 % of 6 mm, depth 2", 10, true, 6, 2, {0.6, 1.2, 1.8, 2.0}},
    {"10 % of 6 mm, depth 1.8", 10, true, 6, 1.8L, {0.6, 1.2, 1.8}},
    {"step 1, depth 2.5", 1, false, 6, 2.5L, {1, 2, 2.5}},
    {"step 1, depth 3", 1, false, 6, 3, {1, 2, 3}},
    {"below one step", 1, false, 6, 0.4L, {0.4}},
    {"exactly one step", 1, false, 6, 1, {1}},
};

TEST_F(ToolPassesTest, PassTableForATotalDepth) {
    for (const TDepthCase& c : DepthCases) {
        SCOPED_TRACE(c.Name);
        ResetGlobals();
        TTool& t = Glob.Tool[8];
        t.SpodniPrumer = c.Diameter;
        t.Material.Tech.Ap = c.Ap;
        t.Material.Tech.ApPercent = c.Percent;
        DepthToTool(c.Depth, 8, false);
        const std::vector<Extended> got = UsedDepths(t);
        ASSERT_EQ(got.size(), c.Passes.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(got[i]), c.Passes[i], Tol);
        }
        EXPECT_EQ(got.back(), c.Depth); // the last pass reaches the depth exactly
        const TToolPass& unused = t.Pruchod[static_cast<int>(got.size()) + 1];
        EXPECT_EQ(unused.Hloubka, UnusedDepth);
        EXPECT_EQ(unused.Zapich, UnusedDepth);
        EXPECT_EQ(unused.Posuv, SameFeedMarker);
        EXPECT_EQ(unused.Otacky, SameSpeedMarker);
    }
}

TEST_F(ToolPassesTest, RemainderPassTakesTheFeedsOfThePassBefore) {
    TTool& t = Glob.Tool[8];
    t.Material.Tech.Ap = 1;
    t.Material.Tech.ApPercent = false;
    t.Pruchod[2] = {0, 0.75L, 7, 6000};
    DepthToTool(2.5L, 8, false);
    EXPECT_EQ(t.Pruchod[3], (TToolPass{2.5L, 0.75L, 7, 6000}));
}

TEST_F(ToolPassesTest, TableOfMoreThan255PassesIsNotBuilt) {
    TTool& t = Glob.Tool[8];
    t.Material.Tech.Ap = 1;
    t.Material.Tech.ApPercent = false;
    const TToolPasses before = t.Pruchod;
    DepthToTool(256, 8, false);
    EXPECT_EQ(t.Pruchod, before);
    DepthToTool(255.5L, 8, false);
    EXPECT_EQ(t.Pruchod, before);
    DepthToTool(0, 8, false);
    EXPECT_EQ(t.Pruchod, before);
    t.Material.Tech.Ap = 0; // no step: nothing to build
    DepthToTool(3, 8, false);
    EXPECT_EQ(t.Pruchod, before);

    t.Material.Tech.Ap = 1;
    DepthToTool(255, 8, false);
    EXPECT_EQ(UsedDepths(t).size(), 255u);
    EXPECT_EQ(t.Pruchod[255].Hloubka, 255);
    DepthToTool(254.5L, 8, false);
    EXPECT_EQ(UsedDepths(t).size(), 255u);
    EXPECT_EQ(t.Pruchod[255].Hloubka, 254.5L);
}

// The markers mean "as the pass before": a marker feed in pass 1 stays and is taken over; a
// marker speed in pass 1 is lowered to MaxN like any speed above it, and taken over.
TEST_F(ToolPassesTest, MarkersTakeThePreviousPassAndSpeedsStayBelowMaxN) {
    TTool& t = Glob.Tool[9];
    t.Material.Tech.Ap = 1;
    t.Material.Tech.ApPercent = false;
    for (TToolPass& p : t.Pruchod) {
        p = {UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker};
    }
    DepthToTool(3, 9, false);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.Pruchod[i].Posuv, SameFeedMarker);
        EXPECT_EQ(t.Pruchod[i].Otacky, 8000);
    }
    // Plain speeds above MaxN are lowered too.
    ClearPasses(t.Pruchod);
    t.Pruchod[2].Otacky = 6000;
    DepthToTool(3, 9, false);
    EXPECT_EQ(t.Pruchod[1].Otacky, 8000);
    EXPECT_EQ(t.Pruchod[2].Otacky, 6000);
    EXPECT_EQ(t.Pruchod[3].Otacky, 8000);
}

TEST_F(ToolPassesTest, PassesMustFitTheCuttingEdge) {
    ToolCopy = Glob.Tool;
    TTool& t = ToolCopy[11];
    t.DelkaBritu = 1;
    ClearPasses(t.Pruchod);
    t.Pruchod[1].Hloubka = 0.5L;
    t.Pruchod[2].Hloubka = 1.5L;
    t.Pruchod[3].Hloubka = 2.5L; // increments 0.5, 1, 1: an equal one fits
    EXPECT_TRUE(CheckToolPasses(11));
    EXPECT_TRUE(Ui.Messages.empty());

    t.Pruchod[3].Hloubka = 2.6L; // the last increment is 1.1
    EXPECT_FALSE(CheckToolPasses(11));
    EXPECT_EQ(LogMessages().back(), "Err:Edge length too short");
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{Msg[31]});
    EXPECT_EQ(Msg[31], "Pro zvolené hloubky je délka britu malá");

    ClearPasses(t.Pruchod);
    t.Pruchod[1].Hloubka = 1.2L; // the first increment is its full depth
    EXPECT_FALSE(CheckToolPasses(11));

    // Only the working copy is checked.
    ToolCopy[11] = Glob.Tool[11];
    Glob.Tool[11].Pruchod[1].Hloubka = 50;
    EXPECT_TRUE(CheckToolPasses(11));
    EXPECT_TRUE(CheckToolPasses(0));
    EXPECT_TRUE(CheckToolPasses(65));
}

TEST_F(ToolPassesTest, ToolsCompareByIdentityAndGeometryOnly) {
    TTool a = Glob.Tool[5];
    TTool b = a;
    b.Pruchod[1].Hloubka = 3;
    b.VretTime = 9;
    b.Material.Tech.N = 1;
    EXPECT_TRUE(CompareTool(a, b));
    b.VyskaKuzele += 1;
    EXPECT_FALSE(CompareTool(a, b));
    b = a;
    b.JmNastroje += " ";
    EXPECT_FALSE(CompareTool(a, b));
}

TEST_F(ToolPassesTest, PlungesCompareInWhatShapesAPath) {
    const TPlungeObjects a = Glob.Tool[1].Material.Zapich;
    TPlungeObjects b = a;
    b[pkSurf].Method = pmHeli;
    b[pkCont].FeedTime = 99;
    b[pkCont].RampAngle = 1;
    EXPECT_TRUE(ComparePlunge(a, b));
    b[pkPockFin].TangRadPercent = !b[pkPockFin].TangRadPercent;
    EXPECT_FALSE(ComparePlunge(a, b));
    b = a;
    b[pkPoint].SpiralRad = 1;
    EXPECT_FALSE(ComparePlunge(a, b));
}

TEST_F(ToolPassesTest, DepthsCompareByTheFinalPass) {
    TTool a = Glob.Tool[1];
    TTool b = Glob.Tool[1];
    for (TToolPass& p : a.Pruchod) {
        p.Hloubka = UnusedDepth;
    }
    b = a;
    b.Pruchod[1].Hloubka = 0; // only pass 0 against none: both 0
    EXPECT_TRUE(CompareDepth(a, b));
    b.Pruchod[1].Hloubka = 0.2L;
    a.Pruchod[1].Hloubka = 0.1L;
    a.Pruchod[2].Hloubka = 0.2L;
    EXPECT_TRUE(CompareDepth(a, b));
    a.Pruchod[2].Hloubka = 0.3L;
    EXPECT_FALSE(CompareDepth(a, b));
}

// The pass's own plunge feed wins unless it is exactly -1; then the kind's settings decide, and
// only that kind's.
TEST_F(ToolPassesTest, PlungeFeedFromThePassOrThePlungeSettings) {
    TTool t = Glob.Tool[1];
    t.Pruchod[3].Posuv = 10;
    TToolPlunge& cont = t.Material.Zapich[pkCont];
    cont.FeedPct = 50;
    cont.FeedTime = 7;
    t.Material.Zapich[pkOpen].FeedTime = 3;
    t.Material.Zapich[pkOpen].FeedPercent = false;

    t.Pruchod[3].Zapich = 2;
    cont.FeedPercent = true;
    EXPECT_EQ(PlungeFeed(t, 3, pkCont), 2);
    t.Pruchod[3].Zapich = -1;
    EXPECT_EQ(PlungeFeed(t, 3, pkCont), 5);
    cont.FeedPercent = false;
    EXPECT_EQ(PlungeFeed(t, 3, pkCont), 7);
    EXPECT_EQ(PlungeFeed(t, 3, pkOpen), 3);
    // Only exactly -1 means "from the settings".
    t.Pruchod[3].Zapich = -1.0000001L;
    EXPECT_EQ(PlungeFeed(t, 3, pkCont), -1.0000001L);
}

} // namespace

namespace {

// Depths typed out of order (1, 2, 0.5): the cut reaches 2, so the tool is measured there and
// not at the last pass's 0.5 (a V tool offset for 0.5 gouged the wall at 2).
TEST_F(ToolPassesTest, TheDeepestPassIsTheGreatestDepthNotTheLast) {
    TTool& t = Glob.Tool[10];
    ClearPasses(t.Pruchod);
    t.Pruchod[1].Hloubka = 1;
    t.Pruchod[2].Hloubka = 2;
    t.Pruchod[3].Hloubka = 0.5L;
    Extended d = 0;
    ASSERT_TRUE(MaxDepth(10, d, false));
    EXPECT_EQ(d, 2);
    Extended atDeepest = 0;
    Extended atTwo = 0;
    ASSERT_TRUE(ToolDistLa(10, atDeepest, DeepestPassDepth, false));
    ASSERT_TRUE(ToolDistLa(10, atTwo, 2, false));
    EXPECT_EQ(atDeepest, atTwo);
    // An increasing table still ends at its last pass.
    t.Pruchod[3].Hloubka = 2.5L;
    ASSERT_TRUE(MaxDepth(10, d, false));
    EXPECT_EQ(d, 2.5L);
}

// A pass in use whose speed or feed is typed as 8888 or 0.888 keeps it; only a pass that the
// rebuild brings into use takes the previous pass's values for the markers.
TEST_F(ToolPassesTest, MarkersAreReplacedOnlyInPassesComingIntoUse) {
    TTool& t = Glob.Tool[9];
    t.Material.Tech.Ap = 1;
    t.Material.Tech.ApPercent = false;
    t.Material.Tech.MaxN = 20000;
    ClearPasses(t.Pruchod);
    t.Pruchod[1] = {1, -1, 3, 12000};
    t.Pruchod[2] = {2, -1, SameFeedMarker, SameSpeedMarker}; // typed by the user
    t.Pruchod[3].Posuv = SameFeedMarker;                     // unused: "as before"
    t.Pruchod[3].Otacky = SameSpeedMarker;
    DepthToTool(3, 9, false);
    EXPECT_EQ(t.Pruchod[2].Posuv, SameFeedMarker);
    EXPECT_EQ(t.Pruchod[2].Otacky, SameSpeedMarker);
    EXPECT_EQ(t.Pruchod[3].Posuv, SameFeedMarker);
    EXPECT_EQ(t.Pruchod[3].Otacky, SameSpeedMarker);
    // Pass 3 followed pass 2's (typed) values; now with pass 2 unused before the rebuild.
    t.Pruchod[2].Hloubka = UnusedDepth;
    t.Pruchod[3].Hloubka = UnusedDepth;
    DepthToTool(3, 9, false);
    EXPECT_EQ(t.Pruchod[2].Posuv, 3);
    EXPECT_EQ(t.Pruchod[2].Otacky, 12000);
    EXPECT_EQ(t.Pruchod[3].Posuv, 3);
}

} // namespace
