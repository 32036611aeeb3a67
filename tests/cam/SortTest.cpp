// The machining order: each pick of the chain checked against a brute-force search, the
// progress it reports, what it leaves where, and the division of groups by layer.

#include "cam/SortDgState.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "model/UniPoint.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

class SortTest : public DrawingListTest {};

Osy StartOf(Adresa e) {
    return e->Kind == ekPoint ? AsPoint(e)->P : TEnPline::StartPt(e);
}
Osy EndOf(Adresa e) {
    return e->Kind == ekPoint ? AsPoint(e)->P : TEnPline::EndPt(e);
}

// With and without reversal, every entity of the chain is one that a brute-force search over
// the ones left finds nearest to where the previous one ended.
TEST_F(SortTest, EveryPickIsTheNearestLeft) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 100);
    for (const bool swap : {false, true}) {
        ListFree(First, Last);
        for (int k = 0; k < 40; ++k) {
            const Osy a{at(rng), at(rng)};
            if (k % 3 == 0) {
                TEnPoint::Add(a, 1, First, Last);
            } else {
                TEnPline::LineAdd(a, {at(rng), at(rng)}, 1, First, Last);
            }
        }
        TSortOptions opt;
        opt.PlineSwap = swap;
        SortLayer(1, First, Last, {0, 0}, opt);
        Osy c{0, 0};
        for (Adresa e = First; e != nullptr; e = e->Next) {
            Extended best = std::numeric_limits<Extended>::max();
            for (Adresa r = e; r != nullptr; r = r->Next) {
                best = std::min(best, Dist(c, StartOf(r)));
                if (swap && r->Kind == ekPline) {
                    best = std::min(best, Dist(c, EndOf(r)));
                }
            }
            EXPECT_NEAR(static_cast<double>(Dist(c, StartOf(e))), static_cast<double>(best), 1e-9)
                << (swap ? "with reversal" : "without reversal");
            c = EndOf(e);
        }
    }
}

TEST_F(SortTest, ProgressFollowsTheQuadraticWork) {
    for (int k = 0; k < 4; ++k) {
        TEnPoint::Add({static_cast<Extended>(k), 0}, 1, First, Last);
    }
    std::vector<int> seen;
    SortLayer(1, First, Last, {0, 0}, TSortOptions{}, [&seen](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{0, 44, 75, 94, 100, 100}));
}

TEST_F(SortTest, OtherLayersStayAheadInTheirOrder) {
    TEnPoint::Add({5, 0}, 2, First, Last);
    Adresa a = Last;
    TEnPoint::Add({9, 0}, 1, First, Last);
    TEnPoint::Add({1, 0}, 3, First, Last);
    Adresa b = Last;
    TEnPoint::Add({1, 0}, 1, First, Last);
    SortLayer(1, First, Last, {0, 0}, TSortOptions{});
    ASSERT_EQ(ListCount(First), 4);
    EXPECT_EQ(First, a);
    EXPECT_EQ(First->Next, b);
    EXPECT_EQ(AsPoint(First->Next->Next)->P.x, 1);
    EXPECT_EQ(AsPoint(Last)->P.x, 9);
}

TEST_F(SortTest, EmptyLayerLeavesTheListAndTheProgressAtZero) {
    TEnPoint::Add({5, 0}, 2, First, Last);
    std::vector<int> seen;
    SortLayer(1, First, Last, {0, 0}, TSortOptions{}, [&seen](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(ListCount(First), 1);
}

// A group of children on layers 0, 1 and 2 becomes three groups; the layer-0 member is kept in
// a group of its own rather than lost with the divided record.
TEST_F(SortTest, DivisionMakesOneGroupPerLayerAndKeepsLayerZero) {
    Adresa cf = nullptr;
    Adresa cl = nullptr;
    TEnPoint::Add({1, 0}, 1, cf, cl);
    TEnPoint::Add({2, 0}, 2, cf, cl);
    TEnPoint::Add({3, 0}, 0, cf, cl);
    TEnPoint::Add({4, 0}, 1, cf, cl);
    Adresa g = GroupFromList(false, cf, cl);
    ListAppend(g, First, Last);
    SortDivideGroups(g, First, Last);
    ASSERT_EQ(ListCount(First), 3);
    // Each new group stands at the head: the highest layer first.
    EXPECT_EQ(First->Layer, 2);
    EXPECT_EQ(First->Next->Layer, 1);
    EXPECT_EQ(ListCount(AsGroup(First->Next)->First), 2);
    EXPECT_EQ(Last->Layer, 0);
}

} // namespace
