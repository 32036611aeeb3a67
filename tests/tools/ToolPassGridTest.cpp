// The pass grid's texts, its two buttons' tables and the helix diameter coupling.
#include "tools/ToolPassGrid.h"

#include "support/Fixture.h"
#include "tools/ToolData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ToolPassGridTest = LumenarchTest;

// Row labels are written here, so a case that fills no rows still reads a numbered grid with blank
// cells.
TPassGrid EmptyGrid() {
    TPassGrid g;
    NumberPassGrid(g);
    return g;
}

// The row is zero-based while its label counts from 1. Cell 0 of the argument is overwritten,
// which is why the cases leave it empty.
void SetRow(TPassGrid& g, int row, TPassGridRow cells) {
    cells[0] = std::to_string(row + 1) + ".";
    g[static_cast<std::size_t>(row)] = cells;
}

// Passes narrowed to double for EXPECT_NEAR, in the member order of TToolPass, so expected rows
// can be written as plain braces.
struct TPass {
    double Depth, Plunge, Feed, Speed;
};

// Collects the passes in use in table order. The small negative limit lets a depth of 0 count as
// used while the unused marker does not. Gaps close up, so an index in the result is not a pass
// number.
std::vector<TPass> Used(const TToolPasses& P) {
    std::vector<TPass> out;
    for (const TToolPass& p : P) {
        if (p.Hloubka > -1e-9L) {
            out.push_back({static_cast<double>(p.Hloubka), static_cast<double>(p.Zapich),
                           static_cast<double>(p.Posuv), static_cast<double>(p.Otacky)});
        }
    }
    return out;
}

TEST_F(ToolPassGridTest, GridShowsPassesInUseInTheFeedUnit) {
    TToolPasses P;
    ClearPasses(P);
    // Passes count from 1 and grid rows from 0, so this one appears in g[0]. Its feed of 2 mm/s
    // shows as 2 * 60 = 120 mm/min, and the unused plunge shows as a question mark.
    P[1] = {1, UnusedDepth, 2, 10000};
    P[3] = {0, 0.5L, 2.5L, 8000}; // a depth of 0 is in use
    TPassGrid g;
    PassesToGrid(P, MmPerMin, g);
    EXPECT_EQ(g[0], (TPassGridRow{"1.", "1", "?", "120", "10000"}));
    EXPECT_EQ(g[1], (TPassGridRow{"2.", "", "", "", ""}));
    EXPECT_EQ(g[2], (TPassGridRow{"3.", "0", "30", "150", "8000"}));
    EXPECT_EQ(g[254][0], "255.");
    PassesToGrid(P, MmPerSec, g);
    EXPECT_EQ(g[0], (TPassGridRow{"1.", "1", "?", "2", "10000"}));

    // Storing that grid keeps only pass 1: the gap ends the table.
    PassesToGrid(P, MmPerMin, g);
    // Left uncleared on purpose of the check below: the reading itself has to put the unused
    // values and the "as before" markers into pass 2.
    TToolPasses back;
    GridToPasses(g, MmPerMin, back);
    ASSERT_EQ(Used(back).size(), 1u);
    EXPECT_EQ(back[1], P[1]);
    EXPECT_EQ(back[2], (TToolPass{UnusedDepth, UnusedDepth, SameFeedMarker, SameSpeedMarker}));
}

TEST_F(ToolPassGridTest, GridIsReadAsOneBlockFromTheFirstRow) {
    // Rows fill the grid from the top, and Expected holds just the passes that must end up in use.
    // A plunge of -1 there stands for the question mark.
    struct TCase {
        const char* Name;
        std::vector<TPassGridRow> Rows;
        TVelUnit Unit;
        std::vector<TPass> Expected;
    } cases[] = {
        {"empty grid", {}, MmPerSec, {}},
        {"minutes divided, ? kept, 0 plunge kept",
         {{"", "1", "?", "120", "9000"}, {"", "2", "0", "60", "9000"}, {"", "3", "60", "60", "1"}},
         MmPerMin,
         {{1, -1, 2, 9000}, {2, 0, 1, 9000}, {3, 1, 1, 1}}},
        {"negative depth ends the table",
         {{"", "1", "?", "5", "9000"}, {"", "-0.5", "?", "5", "9000"}},
         MmPerSec,
         {{1, -1, 5, 9000}}},
        {"a plunge that is not a number ends it",
         {{"", "1", "?", "5", "9000"}, {"", "2", "fast", "5", "9000"}},
         MmPerSec,
         {{1, -1, 5, 9000}}},
        {"a question mark in the depth ends it", {{"", "?", "?", "5", "9000"}}, MmPerSec, {}},
        {"comma, expression and a huge speed",
         {{"", "0,5", "?", "2*3", "99999999999"}},
         MmPerSec,
         {{0.5, -1, 6, 99999999999.0}}},
        {"a negative feed ends it", {{"", "1", "?", "-1", "9000"}}, MmPerSec, {}},
    };
    for (const TCase& c : cases) {
        TPassGrid g = EmptyGrid();
        for (std::size_t r = 0; r < c.Rows.size(); ++r) {
            SetRow(g, static_cast<int>(r), c.Rows[r]);
        }
        TToolPasses P;
        // A used pass planted far below the rows. If reading did not reset the rest of the table,
        // Used would return this one too and the size check would fail.
        P[200] = {7, 7, 7, 7};
        GridToPasses(g, c.Unit, P);
        const std::vector<TPass> got = Used(P);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(got.size(), c.Expected.size()) << c.Name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].Depth, c.Expected[i].Depth, 1e-12) << c.Name << " pass " << i + 1;
            EXPECT_NEAR(got[i].Plunge, c.Expected[i].Plunge, 1e-12) << c.Name << " pass " << i + 1;
            EXPECT_NEAR(got[i].Feed, c.Expected[i].Feed, 1e-12) << c.Name << " pass " << i + 1;
            EXPECT_NEAR(got[i].Speed, c.Expected[i].Speed, 1e-12) << c.Name << " pass " << i + 1;
        }
    }
}

// The step is the last valid depth less the start, divided by the rows between. With 2 in row 5
// and no first depth it is 2 / 5 = 0.4; starting at 0.5 it is (2 - 0.5) / 4 = 0.375.
TEST_F(ToolPassGridTest, ConstantIncrementSpreadsToTheLastValidRow) {
    struct TCase {
        const char* Name;
        const char* FirstDepth;
        std::vector<double> Depths;
    } cases[] = {
        {"from the surface", "", {0.4, 0.8, 1.2, 1.6, 2.0}},
        {"from the first depth", "0.5", {0.5, 0.875, 1.25, 1.625, 2.0}},
    };
    for (const TCase& c : cases) {
        TPassGrid g = EmptyGrid();
        // Only the depth cell is set. The rest of row 0 stays blank, yet its depth still serves as
        // the starting point.
        g[0][1] = c.FirstDepth;
        SetRow(g, 4, {"", "2", "?", "5", "8000"});
        TToolPasses P;
        ClearPasses(P);
        P[6] = {3, -1, 1, 1}; // after the rows spread: kept
        ASSERT_TRUE(ConstIncrementPasses(g, MmPerSec, P)) << c.Name;
        for (int i = 1; i <= 5; ++i) {
            EXPECT_NEAR(static_cast<double>(P[i].Hloubka),
                        c.Depths[static_cast<std::size_t>(i - 1)], 1e-12)
                << c.Name << " pass " << i;
            // Plunge, feed and speed of each spread pass come from the last valid row, as rows 1
            // to 4 hold none.
            EXPECT_EQ(P[i].Zapich, UnusedDepth);
            EXPECT_EQ(P[i].Posuv, 5);
            EXPECT_EQ(P[i].Otacky, 8000);
        }
        EXPECT_EQ(P[6].Hloubka, 3) << c.Name;
    }
    // Only row 0 filled: nothing to spread to.
    TPassGrid g = EmptyGrid();
    SetRow(g, 0, {"", "2", "?", "5", "8000"});
    TToolPasses P;
    ClearPasses(P);
    // Copy for proving that a refused spread leaves the whole table as it was.
    const TToolPasses before = P;
    EXPECT_FALSE(ConstIncrementPasses(g, MmPerSec, P));
    EXPECT_EQ(P, before);
    // Feeds shown in mm/min are stored in mm/s.
    SetRow(g, 1, {"", "4", "30", "120", "8000"});
    ASSERT_TRUE(ConstIncrementPasses(g, MmPerMin, P));
    EXPECT_EQ(P[1].Hloubka, 2);
    EXPECT_EQ(P[2].Hloubka, 4);
    // Row 0 still says feed 5, so 120 / 60 = 2 shows that the last row's values replace the first
    // row's own.
    EXPECT_EQ(P[1].Posuv, 2);
    EXPECT_EQ(P[1].Zapich, 0.5L);
}

// The flank runs from the corner arc, centred at radius B / 2 and height R, to the point at radius
// A / 2 and height V. Without a point outside that arc there is no tangent and so no angle.
TEST_F(ToolPassGridTest, ConeAngleFromTheConeHeight) {
    struct TCase {
        const char* Name;
        Extended A, B, V, R;
        std::optional<double> Angle;
    } cases[] = {
        // Half angle 45 degrees: the flank rises 2.9 over 2.9.
        {"sharp V", 6, 0.2L, 2.9L, 0, 90.0},
        // Flank from the arc centre (1, 1) to (3, 3): 45 degrees less asin(1 / sqrt 8), doubled.
        {"rounded corner", 6, 2, 3, 1, 48.6},
        {"upper diameter too small", 2, 2, 3, 1, std::nullopt},
        {"flank top on the corner arc (L = R)", 3, 2, 0.5L, 0.5L, std::nullopt},
    };
    for (const TCase& c : cases) {
        TTool t;
        t.HorniPrumer = c.A;
        t.SpodniPrumer = c.B;
        t.VyskaKuzele = c.V;
        t.Radius = c.R;
        // A value no case expects, so a refusal that still writes its result is noticed.
        Extended angle = -7;
        const bool ok = ConeAngleFromHeight(t, angle);
        ASSERT_EQ(ok, c.Angle.has_value()) << c.Name;
        if (c.Angle) {
            // The rounded corner works out to 2 * (45 - 20.705) = 48.59 degrees, so with this
            // tolerance 48.6 passes only because the result is rounded to tenths.
            EXPECT_NEAR(static_cast<double>(angle), *c.Angle, 1e-9) << c.Name;
        } else {
            EXPECT_EQ(angle, -7) << c.Name;
        }
    }
}

// D2 = d + D1 in mm, d + d D1 / 100 in percent: the percentage is the helix's share beyond the
// tool, as the helix of a point plunge is cut (a 9 mm hole with a 6 mm tool is 50 %, not 150 %).
TEST_F(ToolPassGridTest, HelixDiameterAndHoleDiameter) {
    // An empty D2 means the conversion must be refused: a helix of zero, or a percentage of a tool
    // without diameter.
    struct TCase {
        const char* Name;
        Extended D1, d;
        bool Percent;
        std::optional<double> D2;
    } cases[] = {
        {"mm", 2, 6, false, 8},
        {"percent", 50, 6, true, 9},
        {"zero helix", 0, 6, false, std::nullopt},
        {"percent of no tool", 50, 0, true, std::nullopt},
    };
    for (const TCase& c : cases) {
        Extended D2 = -1;
        ASSERT_EQ(HelixToHoleDia(c.D1, c.d, c.Percent, D2), c.D2.has_value()) << c.Name;
        if (!c.D2) {
            continue;
        }
        EXPECT_NEAR(static_cast<double>(D2), *c.D2, 1e-12) << c.Name;
        Extended D1 = -1;
        // Converting back must return the starting value: 8 - 6 = 2 mm, and (9 - 6) / 6 * 100 = 50
        // percent.
        ASSERT_TRUE(HoleToHelixDia(D2, c.d, c.Percent, D1)) << c.Name;
        EXPECT_NEAR(static_cast<double>(D1), static_cast<double>(c.D1), 1e-12) << c.Name;
    }
    Extended D1 = -1;
    EXPECT_TRUE(HoleToHelixDia(10, 6, false, D1));
    EXPECT_EQ(D1, 4);
    // The hole must be wider than the tool in both units.
    EXPECT_FALSE(HoleToHelixDia(6, 6, false, D1));
    EXPECT_FALSE(HoleToHelixDia(3, 6, true, D1));
    // Still the 4 from the 10 mm hole: neither refusal wrote to its output.
    EXPECT_EQ(D1, 4);
}

} // namespace
