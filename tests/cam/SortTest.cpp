// The machining order: each pick of the chain checked against a brute-force search, the
// progress it reports, what it leaves where, and the division of groups by layer.

#include "cam/CamOp.h"
#include "cam/SortDgState.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/PlineBuild.h"
#include "model/UniGroup.h"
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

// The links of what the sort frees: a divided group's operation takes the group that replaced
// it, a polyline joined into a chain hands its links to the chain. Only the operation whose
// source was joined becomes out of date; reordered or joined paths are the same cut.
class SortLinksTest : public LumenarchTest {
protected:
    void SetUp() override {
        LumenarchTest::SetUp();
        InitCamOps();
    }
    void TearDown() override {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        LumenarchTest::TearDown();
    }

    static Adresa Line(const Osy& A, const Osy& B, std::uint8_t La, Adresa& First, Adresa& Last) {
        PlineBegin(A);
        PlineAddVertex(B, Epsilon, 0);
        return PlineEnd(La, First, Last);
    }

    static int NewOp(const char* name) {
        const int n = TOpList.CamCnt++;
        TOpList.Cam[n].Name = name;
        TOpList.Cam[n].OpType = 1;
        TOpList.Cam[n].MasterOp = -1;
        return n;
    }

    static bool InDrawing(Adresa a) {
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            if (e == a) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SortLinksTest, DividedGroupHandsItsLinksToTheGroupThatReplacesIt) {
    Adresa mf = nullptr;
    Adresa ml = nullptr;
    Adresa a = Line({0, 0}, {5, 0}, 1, mf, ml);
    Adresa b = Line({5, 5}, {9, 5}, 1, mf, ml);
    Adresa g = GroupFromList(false, mf, ml);
    ListAppend(g, TMainVars.DataStart, TMainVars.DataEnd);
    const int op = NewOp("pocket");
    const int sub = NewOp("rough");
    CamOpAddChild(g, op);
    CamOpAddChild(a, sub);
    CamOpAddChild(b, sub);
    bool layers[64] = {};
    SortStart({false, true, false, false}, layers, {});
    ASSERT_EQ(TOpList.Cam[op].ChilCnt, 1);
    Adresa now = TOpList.Cam[op].Childs[0];
    EXPECT_TRUE(InDrawing(now));
    EXPECT_EQ(now->Kind, ekGroup);
    EXPECT_EQ(AsGroup(now)->First, a);
    // The members moved, they were not replaced.
    EXPECT_EQ(TOpList.Cam[sub].ChilCnt, 2);
    EXPECT_EQ(TOpList.Cam[op].Status, 0);
}

TEST_F(SortLinksTest, JoinedPolylinesHandTheirLinksToTheChain) {
    Adresa& f = TMainVars.DataStart;
    Adresa& l = TMainVars.DataEnd;
    Adresa p1 = Line({0, 0}, {5, 0}, 1, f, l);
    Adresa p2 = Line({5, 0}, {5, 5}, 1, f, l);
    Adresa s1 = Line({20, 0}, {25, 0}, 2, f, l);
    Adresa s2 = Line({25, 0}, {25, 5}, 2, f, l);
    Adresa lone = Line({40, 0}, {45, 0}, 2, f, l);
    const int paths = NewOp("paths");
    const int sources = NewOp("sources");
    const int other = NewOp("other");
    CamOpAddChild(p1, paths);
    CamOpAddChild(p2, paths);
    CamOpAddParent(s1, sources);
    CamOpAddParent(s2, sources);
    CamOpAddParent(lone, other);
    bool layers[64] = {};
    layers[0] = layers[1] = true;
    SortStart({false, false, true, false}, layers, {});
    EXPECT_EQ(ListCount(TMainVars.DataStart), 3);
    ASSERT_EQ(TOpList.Cam[paths].ChilCnt, 1);
    EXPECT_TRUE(InDrawing(TOpList.Cam[paths].Childs[0]));
    EXPECT_EQ(AsPline(TOpList.Cam[paths].Childs[0])->V.size(), 2u);
    EXPECT_EQ(TOpList.Cam[paths].Status, 0);
    ASSERT_EQ(TOpList.Cam[sources].ParCnt, 1);
    EXPECT_TRUE(InDrawing(TOpList.Cam[sources].Parents[0]));
    EXPECT_EQ(TOpList.Cam[sources].Status, OpStatusSourcesEdited);
    ASSERT_EQ(TOpList.Cam[other].ParCnt, 1);
    EXPECT_EQ(TOpList.Cam[other].Parents[0], lone);
    EXPECT_EQ(TOpList.Cam[other].Status, 0);
}

} // namespace
