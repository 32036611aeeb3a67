// Picking closed regions out of drawings of separate lines and arcs, and merging regions that
// share boundary segments.
#include "model/Area.h"

#include "PlineTestShapes.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

// The four sides of the square as separate lines, each reaching Over past the corners.
std::vector<Shape> SidesOf(Osy Min, Osy Max, Extended Over) {
    return {Straight({{Min.x - Over, Min.y}, {Max.x + Over, Min.y}}),
            Straight({{Max.x, Max.y + Over}, {Max.x, Min.y - Over}}), // drawn downwards
            Straight({{Max.x + Over, Max.y}, {Min.x - Over, Max.y}}),
            Straight({{Min.x, Min.y - Over}, {Min.x, Max.y + Over}})};
}

std::vector<Shape> Concat(std::vector<Shape> a, const std::vector<Shape>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class AreaTest : public ListTest {
protected:
    void AddAll(const std::vector<Shape>& shapes) {
        for (const Shape& s : shapes) {
            MakePline(s, First, Last, 1);
        }
    }

    // Areas (unsigned) of the children of the group, in order.
    static std::vector<Extended> ChildAreas(Adresa g) {
        std::vector<Extended> out;
        for (Adresa c = AsGroup(g)->First; c != nullptr; c = c->Next) {
            out.push_back(std::fabs(SignedArea(c)));
        }
        return out;
    }

    static void FreeGroup(Adresa g) {
        Adresa f = g;
        Adresa l = g;
        ListFree(f, l);
    }
};

struct PickCase {
    std::string name;
    std::vector<Shape> shapes;
    bool border; // prepared with SelectBorder first
    Osy pick;
    std::vector<Extended> areas; // outer boundary, then islands; empty: no region
};

std::vector<PickCase> PickCases() {
    const std::vector<Shape> sides = SidesOf({0, 0}, {10, 10}, 0);
    return {
        {"FourSeparateLines", sides, true, {5, 5}, {100}},
        {"FourLinesPastTheCorners", SidesOf({0, 0}, {10, 10}, 5), true, {5, 5}, {100}},
        {"DanglingLineInside", Concat(sides, {Straight({{10, 5}, {5, 5}})}), true, {2, 2}, {100}},
        // The middle line makes forks at (10, 0) and (10, 10): each side is its own region.
        {"LeftOfAMiddleLine",
         {BoxShape({0, 0}, {20, 10}), Straight({{10, 0}, {10, 10}})},
         true,
         {5, 5},
         {100}},
        {"RightOfAMiddleLine",
         {BoxShape({0, 0}, {20, 10}), Straight({{10, 0}, {10, 10}})},
         true,
         {15, 5},
         {100}},
        {"CircleIslandLeftOfThePoint",
         {BoxShape({0, 0}, {20, 20}), CircleAbout({5, 10}, 2)},
         true,
         {12, 10},
         {400, 4 * Pi}},
        {"CircleOnTheRayMeetsItFirst",
         {BoxShape({0, 0}, {20, 20}), CircleAbout({15, 10}, 2)},
         true,
         {5, 10},
         {}},
        // The island is four open lines cut at its corners: it is traced from open pieces.
        {"IslandOfOpenPieces",
         Concat({BoxShape({0, 0}, {20, 20})}, SidesOf({5, 5}, {15, 15}, 1)),
         true,
         {10, 2},
         {400, 100}},
        {"NothingToTheRight", sides, true, {30, 5}, {}},
        {"OutsideEveryChain", sides, true, {-5, 5}, {}},
        {"ChainThatDoesNotClose",
         {Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
         false,
         {5, 5},
         {}},
        // Damaged input: a square drawn twice, a zero-length line on its edge and a crossing
        // contour still give the square's region.
        {"DuplicatesAndZeroLength",
         {BoxShape({0, 0}, {10, 10}), BoxShape({0, 0}, {10, 10}), Straight({{10, 5}, {10, 5}}),
          BoxShape({8, 4}, {14, 6})},
         true,
         {2, 2},
         {100 - 2 * 2}},
    };
}

TEST_F(AreaTest, SelectAreaGivesTheRegionAroundThePoint) {
    for (const PickCase& c : PickCases()) {
        AddAll(c.shapes);
        if (c.border) {
            TEnPline::SelectBorder(First, Last);
        }
        Adresa g = TEnPline::SelectArea(c.pick, First, Last);
        if (c.areas.empty()) {
            EXPECT_EQ(g, nullptr) << c.name;
        } else {
            ASSERT_NE(g, nullptr) << c.name;
            EXPECT_EQ(g->Kind, ekGroup) << c.name;
            EXPECT_EQ(g->Next, nullptr) << c.name;
            EXPECT_EQ(g->Prev, nullptr) << c.name;
            const std::vector<Extended> areas = ChildAreas(g);
            ASSERT_EQ(areas.size(), c.areas.size()) << c.name;
            for (std::size_t k = 0; k < areas.size(); ++k) {
                EXPECT_NEAR(double(areas[k]), double(c.areas[k]), 1e-9) << c.name << " " << k;
            }
            for (Adresa ch = AsGroup(g)->First; ch != nullptr; ch = ch->Next) {
                EXPECT_NE(State(ch) & DirClosed, 0) << c.name;
            }
            // The outer boundary surrounds the point.
            EXPECT_TRUE(TEnPline::PointInside(AsGroup(g)->First, c.pick)) << c.name;
            FreeGroup(g);
        }
        ListFree(First, Last);
    }
}

TEST_F(AreaTest, SelectBorderRemovesDanglingPiecesAndDuplicates) {
    // A square with a tail from its edge into it, a stub past a corner and a copy of its top.
    AddAll(Concat(SidesOf({0, 0}, {10, 10}, 0),
                  {Straight({{10, 5}, {5, 5}, {5, 7}}), Straight({{10, 10}, {12, 12}}),
                   Straight({{0, 10}, {10, 10}})}));
    TEnPline::SelectBorder(First, Last);
    Extended length = 0;
    for (Adresa r = First; r != nullptr; r = r->Next) {
        length += TEnPline::Length(r);
        Osy mn;
        Osy mx;
        TEnPline::Envelope(r, mn, mx);
        EXPECT_TRUE(mn.x >= -Epsilon && mn.y >= -Epsilon && mx.x <= 10 + Epsilon &&
                    mx.y <= 10 + Epsilon);
    }
    EXPECT_NEAR(double(length), 40, 1e-9);
    Adresa empty = nullptr;
    Adresa emptyLast = nullptr;
    TEnPline::SelectBorder(empty, emptyLast);
    EXPECT_EQ(empty, nullptr);
}

// The island passes once went on for ever when every open piece met other pieces on both
// sides: here two crossing lines inside the square, left uncut, block each other's probes.
TEST_F(AreaTest, IslandPassesEndWhenNoPieceBordersAFreeSide) {
    struct Case {
        std::string name;
        std::vector<Shape> inside;
    };
    for (const Case& c :
         {Case{"CrossingLines", {Straight({{5, 5}, {15, 15}}), Straight({{5, 15}, {15, 5}})}},
          Case{"ParallelLines", {Straight({{5, 5}, {15, 5}}), Straight({{5, 15}, {15, 15}})}}}) {
        AddAll(Concat({BoxShape({0, 0}, {20, 20})}, c.inside));
        Adresa g = TEnPline::SelectArea({18, 10}, First, Last);
        ASSERT_NE(g, nullptr) << c.name;
        const std::vector<Extended> areas = ChildAreas(g);
        ASSERT_EQ(areas.size(), 1u) << c.name;
        EXPECT_NEAR(double(areas[0]), 400, 1e-9) << c.name;
        FreeGroup(g);
        ListFree(First, Last);
    }
}

TEST_F(AreaTest, RayCrossPlineGivesTheFirstSegmentMet) {
    Adresa p =
        MakePline(Shape{{0, 0}, {{0, {10, 0}}, {Pi, {20, 0}}, {0, {30, 0}}}}, First, Last, 1);
    Osy x;
    // Straight down through the arc (centre (15, 0), radius 5, below the axis) at (15, -5).
    ASSERT_TRUE(TEnPline::RayCrossPline({15, 10}, {15, -10}, p, x));
    EXPECT_TRUE(SamePoint(x, {15, -5}));
    ASSERT_TRUE(TEnPline::RayCrossPline({5, 10}, {5, -10}, p, x));
    EXPECT_TRUE(SamePoint(x, {5, 0}));
    EXPECT_FALSE(TEnPline::RayCrossPline({5, 10}, {5, 1}, p, x));
}

struct JoinCase {
    std::string name;
    std::vector<Shape> shapes;
    std::vector<Osy> picks;
    int groups;
    std::vector<Extended> areas;         // of all contours, group by group
    std::optional<std::size_t> segments; // of the first contour
};

TEST_F(AreaTest, AreaJoinMergesRegionsSharingSegments) {
    const std::vector<JoinCase> cases = {
        {"TwoSquaresSharingAnEdge",
         {BoxShape({0, 0}, {20, 10}), Straight({{10, 0}, {10, 10}})},
         {{5, 5}, {15, 5}},
         1,
         {200},
         6},
        {"ThreeInARow",
         {BoxShape({0, 0}, {30, 10}), Straight({{10, 0}, {10, 10}}), Straight({{20, 10}, {20, 0}})},
         {{5, 5}, {15, 5}, {25, 5}},
         1,
         {300},
         8},
        {"ApartStayApart",
         {BoxShape({0, 0}, {10, 10}), BoxShape({20, 0}, {30, 10})},
         {{5, 5}, {25, 5}},
         2,
         {100, 100},
         4},
        {"NeighbourWithAnIsland",
         {BoxShape({0, 0}, {20, 10}), Straight({{10, 0}, {10, 10}}), CircleAbout({4, 5}, 2)},
         {{8, 5}, {15, 5}},
         1,
         {200, 4 * Pi},
         6},
    };
    for (const JoinCase& c : cases) {
        AddAll(c.shapes);
        TEnPline::SelectBorder(First, Last);
        Adresa gf = nullptr;
        Adresa gl = nullptr;
        for (const Osy& pick : c.picks) {
            Adresa g = TEnPline::SelectArea(pick, First, Last);
            ASSERT_NE(g, nullptr) << c.name;
            ListAppend(g, gf, gl);
        }
        TEnPline::AreaJoin(gf, gl);
        EXPECT_EQ(ListCount(gf), c.groups) << c.name;
        std::vector<Extended> areas;
        for (Adresa g = gf; g != nullptr; g = g->Next) {
            ASSERT_EQ(g->Kind, ekGroup) << c.name;
            const std::vector<Extended> a = ChildAreas(g);
            areas.insert(areas.end(), a.begin(), a.end());
            for (Adresa ch = AsGroup(g)->First; ch != nullptr; ch = ch->Next) {
                EXPECT_NE(State(ch) & DirClosed, 0) << c.name;
            }
        }
        ASSERT_EQ(areas.size(), c.areas.size()) << c.name;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            EXPECT_NEAR(double(areas[k]), double(c.areas[k]), 1e-9) << c.name << " " << k;
        }
        if (c.segments && gf != nullptr) {
            EXPECT_EQ(AsPline(AsGroup(gf)->First)->V.size(), *c.segments) << c.name;
        }
        ListFree(gf, gl);
        ListFree(First, Last);
    }
}

} // namespace
