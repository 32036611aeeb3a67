#include "model/PlineBuild.h"

#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "support/Fixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Extended PosTol = 1e-12L;

class PlineBuildTest : public DrawingListTest {
protected:
    static void ExpectNear(const Osy& got, const Osy& want, const std::string& what) {
        EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), PosTol) << what;
        EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), PosTol) << what;
    }
};

TEST_F(PlineBuildTest, BeginThenEndMakesAPointOnTheLayer) {
    PlineBegin({3, 4});
    Adresa rec = PlineEnd(7, First, Last);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Last, rec);
    ASSERT_EQ(rec->Kind, ekPoint);
    EXPECT_EQ(rec->Layer, 7);
    EXPECT_EQ(rec->Flags, 1);
    EXPECT_EQ(rec->SavedFlags, 0);
    EXPECT_EQ(AsPoint(rec)->P, (Osy{3, 4}));
    EXPECT_EQ(AsPoint(rec)->BodyFlags, 0);
}

TEST_F(PlineBuildTest, EndMakesAPolylineAppendedBehindTheList) {
    Adresa before = EntNewPoint(1, {0, 0});
    ListAppend(before, First, Last);
    PlineBegin({0, 0});
    EXPECT_TRUE(PlineAddVertex({10, 0}, Epsilon, 0));
    EXPECT_TRUE(PlineAddVertex({10, 5}, Epsilon, 0.5L));
    Adresa rec = PlineEnd(2, First, Last);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(First, before);
    EXPECT_EQ(Last, rec);
    EXPECT_EQ(rec->Prev, before);
    ASSERT_EQ(rec->Kind, ekPline);
    const TPlineRec& p = *AsPline(rec);
    EXPECT_EQ(p.Layer, 2);
    EXPECT_EQ(p.Flags, 1);
    EXPECT_EQ(p.SavedFlags, 0);
    EXPECT_EQ(p.Start, (Osy{0, 0}));
    EXPECT_EQ(p.V, (std::vector<TVertex>{{0, {10, 0}}, {0.5L, {10, 5}}}));
    EXPECT_EQ(p.DirFlags, 0); // open
}

TEST_F(PlineBuildTest, AddVertexDropsPointsWithinTheToleranceOnBothAxes) {
    // The test is a square of half-width Tol around the last point, not a circle.
    struct Case {
        const char* name;
        Osy p;
        bool appended;
    };
    const Extended tol = 0.1L;
    const std::vector<Case> cases = {
        {"same point", {0, 0}, false},
        {"corner of the square, 0.141 away", {0.1L, -0.1L}, false},
        {"inside on both axes", {0.05L, 0.08L}, false},
        {"beyond on x only", {0.11L, 0}, true},
        {"beyond on y only", {0.02L, -0.2L}, true},
    };
    for (const Case& c : cases) {
        PlineBegin({0, 0});
        EXPECT_EQ(PlineAddVertex(c.p, tol, 0), c.appended) << c.name;
        EXPECT_EQ(PlineBuildCount(), c.appended ? 1u : 0u) << c.name;
        EXPECT_EQ(PlineLastPoint(), (c.appended ? c.p : Osy{0, 0})) << c.name;
    }
    // The comparison is with the last vertex, not with the start point.
    PlineBegin({0, 0});
    ASSERT_TRUE(PlineAddVertex({5, 0}, tol, 0));
    EXPECT_FALSE(PlineAddVertex({5.05L, 0.05L}, tol, 0));
    EXPECT_TRUE(PlineAddVertex({0, 0}, tol, 0));
    EXPECT_EQ(PlineBuildCount(), 2u);
}

// A run added at once is what adding its vertices one by one gives: close points dropped
// against the last kept one, a dropped tail overwritten, and the point filter measuring from
// the last vertex written.
TEST_F(PlineBuildTest, AddVerticesIsAddVertexInTurn) {
    const std::vector<TVertex> run = {{0, {1, 0}},  {0.5L, {1, 0}}, {0, {1.05L, 0.02L}},
                                      {0, {2, 0}},  {0.3L, {2, 3}}, {0, {2, 3}},
                                      {-1, {0, 0}}, {0, {0.02L, 0}}};
    for (const Extended tol : {Epsilon, 0.1L}) {
        for (std::size_t from = 0; from < run.size(); ++from) {
            for (bool dropFirst : {false, true}) {
                const auto build = [&](bool atOnce) {
                    PlineBegin({0, 0});
                    PlineAddVertex({0, 5}, tol, 0);
                    PlineAddVertex({0, 7}, tol, 0);
                    if (dropFirst) {
                        PlineDropLastVertex();
                    }
                    if (atOnce) {
                        PlineAddVertices(run, from, run.size(), tol);
                    } else {
                        for (std::size_t k = from; k < run.size(); ++k) {
                            PlineAddVertex(run[k].P, tol, run[k].Angle);
                        }
                    }
                    const bool restorable = PlineRestoreVertex();
                    PlineAddPointFiltered({0.01L, 0.01L});
                    return std::make_pair(restorable, AsPline(PlineEnd(1, First, Last))->V);
                };
                Glob.InputFiltr = 0.5L;
                EXPECT_EQ(build(true), build(false))
                    << "from " << from << (dropFirst ? ", after a drop" : "") << ", tol "
                    << double(tol);
            }
        }
    }
}

TEST_F(PlineBuildTest, IdleBufferRefusesEverything) {
    EXPECT_FALSE(PlineAddVertex({1, 1}, Epsilon, 0)) << "before any Begin";
    PlineAddPointFiltered({1, 1});
    EXPECT_EQ(PlineEnd(1, First, Last), nullptr);
    EXPECT_EQ(First, nullptr);

    PlineBegin({0, 0});
    ASSERT_TRUE(PlineAddVertex({1, 0}, Epsilon, 0));
    Adresa rec = PlineEnd(1, First, Last);
    ASSERT_NE(rec, nullptr);
    EXPECT_FALSE(PlineBuilding());
    EXPECT_FALSE(PlineAddVertex({2, 0}, Epsilon, 0)) << "after End";
    PlineAddPointFiltered({3, 0});
    EXPECT_EQ(PlineEnd(1, First, Last), nullptr);
    EXPECT_EQ(Last, rec);
    EXPECT_EQ(AsPline(rec)->V.size(), 1u);
}

TEST_F(PlineBuildTest, BeginDuringABuildDropsIt) {
    PlineBegin({0, 0});
    PlineAddVertex({10, 0}, Epsilon, 0);
    PlineBegin({20, 20});
    EXPECT_EQ(PlineBuildCount(), 0u);
    EXPECT_EQ(PlineLastPoint(), (Osy{20, 20}));
    PlineAddVertex({30, 20}, Epsilon, 0);
    Adresa rec = PlineEnd(1, First, Last);
    EXPECT_EQ(AsPline(rec)->Start, (Osy{20, 20}));
    EXPECT_EQ(AsPline(rec)->V, (std::vector<TVertex>{{0, {30, 20}}}));
}

TEST_F(PlineBuildTest, FourQuarterArcsEndAsAClosedCircle) {
    struct Case {
        const char* name;
        Extended quarter;
        std::uint8_t state;
    };
    for (const Case& c : {Case{"counter-clockwise", HalfPi, 1}, Case{"clockwise", -HalfPi, 3}}) {
        const Extended s = c.quarter > 0 ? 1 : -1;
        PlineBegin({5, 0});
        PlineAddVertex({0, 5 * s}, Epsilon, c.quarter);
        PlineAddVertex({-5, 0}, Epsilon, c.quarter);
        PlineAddVertex({0, -5 * s}, Epsilon, c.quarter);
        PlineAddVertex({5, 0}, Epsilon, c.quarter);
        Adresa rec = PlineEnd(1, First, Last);
        ASSERT_EQ(rec->Kind, ekPline) << c.name;
        EXPECT_EQ(AsPline(rec)->V.size(), 4u) << c.name;
        EXPECT_EQ(AsPline(rec)->DirFlags, c.state) << c.name;
    }
}

TEST_F(PlineBuildTest, FilteredChainWithinTheFilterMovesTheStartPoint) {
    // Steps of 0.3 that never leave 0.5 of the start: each point replaces the last one, and the
    // chain ends as the start point moved to its last point.
    Glob.InputFiltr = 0.5L;
    PlineBegin({0, 0});
    for (Osy p : {Osy{0.3L, 0}, Osy{0.3L, 0.3L}, Osy{0, 0.3L}, Osy{-0.3L, 0.2L}}) {
        PlineAddPointFiltered(p);
        EXPECT_EQ(PlineBuildCount(), 0u);
        EXPECT_EQ(PlineBuildStart(), p);
    }
    Adresa rec = PlineEnd(4, First, Last);
    ASSERT_EQ(rec->Kind, ekPoint);
    EXPECT_EQ(AsPoint(rec)->P, (Osy{-0.3L, 0.2L}));
}

TEST_F(PlineBuildTest, FilteredLongChainKeepsVerticesAtFilterSpacing) {
    // Regression: the filter measured from the last point after it had been moved, so a chain
    // of steps shorter than the filter dragged the start point along and a 3 mm chain collapsed
    // into a single point. It measures from where the last point was first put.
    Glob.InputFiltr = 0.5L;
    PlineBegin({0, 0});
    for (int k = 1; k <= 10; ++k) {
        PlineAddPointFiltered({0.3L * k, 0});
    }
    // 0.3 replaces the start; 0.6 is 0.6 from the kept 0 and is appended; 0.9 replaces it; 1.2
    // is 0.6 from the kept 0.6 ... so the kept points are 0.6, 1.2, 1.8, 2.4, 3.0, each moved
    // on to the next input point but the last.
    Adresa rec = PlineEnd(1, First, Last);
    ASSERT_EQ(rec->Kind, ekPline);
    const TPlineRec& p = *AsPline(rec);
    ExpectNear(p.Start, {0.3L, 0}, "start");
    const std::vector<Extended> xs = {0.9L, 1.5L, 2.1L, 2.7L, 3.0L};
    ASSERT_EQ(p.V.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        ExpectNear(p.V[i].P, {xs[i], 0}, "vertex " + std::to_string(i));
        EXPECT_EQ(p.V[i].Angle, 0);
    }
}

TEST_F(PlineBuildTest, FilteredPointMovesTheLastVertexKeepingItsAngle) {
    Glob.InputFiltr = 0.5L;
    PlineBegin({0, 0});
    ASSERT_TRUE(PlineAddVertex({5, 0}, Epsilon, 0.7L));
    PlineAddPointFiltered({5.2L, 0.1L});
    EXPECT_EQ(PlineBuildCount(), 1u);
    EXPECT_EQ(PlineLastVertex(), (TVertex{0.7L, {5.2L, 0.1L}}));
    // A point equal to the last one within Epsilon is ignored outright.
    PlineAddPointFiltered({5.2L + Epsilon / 2, 0.1L});
    EXPECT_EQ(PlineLastVertex(), (TVertex{0.7L, {5.2L, 0.1L}}));
    PlineAddPointFiltered({6, 0});
    EXPECT_EQ(PlineBuildCount(), 2u);
    EXPECT_EQ(PlineLastVertex(), (TVertex{0, {6, 0}}));
}

TEST_F(PlineBuildTest, FilteredEndPointRestoresAnEndDroppedByTheTolerance) {
    // The readers append with PlineAddVertex at the filter tolerance and finish with the end
    // point filtered, so the polyline still ends exactly there.
    Glob.InputFiltr = 0.1L;
    PlineBegin({0, 0});
    PlineAddVertex({10, 0}, Glob.InputFiltr, 0);
    EXPECT_FALSE(PlineAddVertex({10.05L, 0.02L}, Glob.InputFiltr, 0));
    PlineAddPointFiltered({10.05L, 0.02L});
    Adresa rec = PlineEnd(1, First, Last);
    EXPECT_EQ(AsPline(rec)->V, (std::vector<TVertex>{{0, {10.05L, 0.02L}}}));
}

TEST_F(PlineBuildTest, ZeroFilterKeepsEveryDistinctPoint) {
    Glob.InputFiltr = 0;
    PlineBegin({0, 0});
    PlineAddPointFiltered({0.001L, 0});
    PlineAddPointFiltered({0.001L, 0});
    PlineAddPointFiltered({0.002L, 0});
    EXPECT_EQ(PlineBuildCount(), 2u);
}

TEST_F(PlineBuildTest, BufferGrowsForLongBuilds) {
    // The buffer once had a fixed capacity that nothing checked.
    constexpr int n = 100000;
    PlineBegin({0, 0});
    for (int i = 1; i <= n; ++i) {
        ASSERT_TRUE(PlineAddVertex({Extended(i), Extended(i % 2)}, Epsilon, 0));
    }
    Adresa rec = PlineEnd(1, First, Last);
    const TPlineRec& p = *AsPline(rec);
    ASSERT_EQ(p.V.size(), std::size_t(n));
    EXPECT_EQ(p.V.back().P, (Osy{Extended(n), 0}));
}

TEST_F(PlineBuildTest, TailCanBeTakenOffAndTakenBack) {
    PlineBegin({0, 0});
    PlineAddVertex({10, 0}, Epsilon, 0);
    PlineAddVertex({10, 10}, Epsilon, 0.3L);
    EXPECT_EQ(PlinePointBeforeLast(), (Osy{10, 0}));
    EXPECT_EQ(PlineLastVertex(), (TVertex{0.3L, {10, 10}}));

    PlineDropLastVertex();
    EXPECT_EQ(PlineBuildCount(), 1u);
    EXPECT_EQ(PlineLastPoint(), (Osy{10, 0}));
    EXPECT_EQ(PlinePointBeforeLast(), (Osy{0, 0}));
    EXPECT_TRUE(PlineRestoreVertex());
    EXPECT_EQ(PlineLastVertex(), (TVertex{0.3L, {10, 10}}));
    EXPECT_FALSE(PlineRestoreVertex()) << "nothing behind the cursor";

    PlineDropLastVertex();
    PlineAddVertex({10, 5}, Epsilon, 0);
    EXPECT_FALSE(PlineRestoreVertex()) << "the dropped vertex was overwritten";

    PlineBuildVertex(0).Angle = 0.2L;
    PlineSetStart({-1, 0});
    Adresa rec = PlineEnd(1, First, Last);
    EXPECT_EQ(AsPline(rec)->Start, (Osy{-1, 0}));
    EXPECT_EQ(AsPline(rec)->V, (std::vector<TVertex>{{0.2L, {10, 0}}, {0, {10, 5}}}));

    // A new build does not inherit vertices left behind by the previous one.
    PlineBegin({0, 0});
    EXPECT_FALSE(PlineRestoreVertex());
}

} // namespace
