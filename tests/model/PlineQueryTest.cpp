/*
 * Checks the polyline queries (distance, side, containment, crossing, halfway point) and the
 * operations that split a polyline or move its start, against values worked out by hand. Most
 * tests walk a table of cases: each shape is turned into a list record with its direction already
 * found, the call is made, and failures are reported under the case's name. The splitting
 * operations replace records in a list, so those tests also check list counts, order and flags,
 * and copy what they need beforehand. BreakPline takes no list arguments, and its test builds its
 * polylines in the global drawing list instead of the fixture's own.
 */
#include "PlineTestShapes.h"
#include "mainwin/FormState.h"
#include "model/Entity.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"
#include "platform/RecordingCanvas.h"
#include "support/Fixture.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

// Absolute tolerance in mm for coordinates. Values are compared as double, because EXPECT_NEAR
// takes doubles, while the geometry is computed in Extended.
constexpr Extended Tol = 1e-9L;

const Shape Square = Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
// A vertex carries the included angle of the segment that ends at it, so the first entry is the
// arc from (5, 0) to (0, 5). Segment indices in the tests count these entries from 0.
const Shape Circle5{{5, 0},
                    {{HalfPi, {0, 5}}, {HalfPi, {-5, 0}}, {HalfPi, {0, -5}}, {HalfPi, {5, 0}}}};
const Shape OpenL = Straight({{0, 0}, {10, 0}, {10, 10}});
// The two lobes cancel: the shoelace terms are 0, 50, -50 and 0. The signed area is therefore 0
// and says nothing about the direction.
const Shape FigureEight = Straight({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 0}});

class PlineQueryTest : public ListTest {
protected:
    Adresa Make(const Shape& s, Adresa& first, Adresa& last) {
        return MakePline(s, first, last, 1);
    }
    // Appends to the fixture's list. Polylines made in a loop pile up there unless the test frees
    // the list, which matters where a test counts records.
    Adresa Make(const Shape& s) { return Make(s, First, Last); }
};

void ExpectPoint(const Osy& a, const Osy& b, const std::string& what) {
    EXPECT_NEAR(double(a.x), double(b.x), double(Tol)) << what;
    EXPECT_NEAR(double(a.y), double(b.y), double(Tol)) << what;
}

TEST_F(PlineQueryTest, DistOnPlineMeasuresAlongTheSegments) {
    struct Case {
        const char* name;
        Shape shape;
        TSegRef seg;
        Osy pt;
        Extended dist;
    };
    // The third case adds two whole edges and the part walked on the third, 10 + 10 + 7 = 27. On
    // the circle a distance is radius times swept angle, 5 * 3 * Pi / 4 for the point on the
    // second arc.
    const std::vector<Case> cases = {
        {"first segment of the square", Square, 0, {3, 0}, 3},
        {"second segment", Square, 1, {10, 4}, 14},
        {"third segment, walked right to left", Square, 2, {3, 10}, 27},
        {"start of a segment", Square, 2, {10, 10}, 20},
        {"on the second quarter arc", Circle5, 1, PolarOsy({0, 0}, 5, 3 * Pi / 4), 15 * Pi / 4},
        {"end of the last arc", Circle5, 3, {5, 0}, 10 * Pi},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        EXPECT_NEAR(double(TEnPline::DistOnPline(a, c.seg, c.pt)), double(c.dist), 1e-9) << c.name;
    }
}

TEST_F(PlineQueryTest, DistPointFindsTheNearestSegment) {
    // From (5, 2) the long bottom segment and the short top one lie 2 away; the top one wins
    // on the smaller sum of distances to its ends although it comes later.
    const Shape u = Straight({{-10, 0}, {10, 0}, {10, 4}, {0, 4}});
    struct Case {
        const char* name;
        Shape shape;
        Osy pt;
        Extended dist;
        TSegRef seg;
    };
    // In the tie the distances to the ends sum to about 15.1 + 5.4 = 20.5 for the bottom segment
    // and 5.4 + 5.4 = 10.8 for the top one. Off the corner of the L, and at (0, 3) in the circle,
    // two neighbouring segments share the nearest point and have equal sums as well; the earlier
    // segment is expected then.
    const std::vector<Case> cases = {
        {"tie broken by the end points", u, {5, 2}, 2, 2},
        {"nearer to the bottom", u, {5, 1.5L}, 1.5L, 0},
        {"off the corner of an open L", OpenL, {12, -2}, std::sqrt(8.0L), 0},
        {"before the start of an open L", OpenL, {-3, -4}, 5, 0},
        {"inside the circle", Circle5, {0, 3}, 2, 0},
        {"inside the square", Square, {7, 4}, 3, 1},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        // No shape here has a segment 99, so a call that leaves the index unset fails the check
        // below.
        TSegRef seg = 99;
        EXPECT_NEAR(double(TEnPline::DistPoint(a, c.pt, seg)), double(c.dist), 1e-9) << c.name;
        EXPECT_EQ(seg, c.seg) << c.name;
    }
}

TEST_F(PlineQueryTest, PointRightTellsTheSide) {
    const Shape ccwArc{{10, 0}, {{HalfPi, {0, 10}}}};
    // The same quarter circle as ccwArc walked backwards, so (3, 3) changes from its left side to
    // its right.
    const Shape cwArc{{0, 10}, {{-HalfPi, {10, 0}}}};
    struct Case {
        const char* name;
        Shape shape;
        Osy pt;
        bool right;
    };
    const std::vector<Case> cases = {
        {"below a left-to-right line", Straight({{0, 0}, {10, 0}}), {5, -1}, true},
        {"above a left-to-right line", Straight({{0, 0}, {10, 0}}), {5, 1}, false},
        {"inside a counter-clockwise arc", ccwArc, {3, 3}, false},
        {"outside a counter-clockwise arc", ccwArc, {10, 10}, true},
        {"inside a clockwise arc", cwArc, {3, 3}, true},
        {"off the corner of a left turn", OpenL, {12, -2}, true},
        {"inside the left turn", OpenL, {8, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEnPline::PointRight(Make(c.shape), c.pt), c.right) << c.name;
    }
}

TEST_F(PlineQueryTest, PointInsideHoldsForBothDirections) {
    struct Case {
        const char* name;
        Shape shape;
        Osy pt;
        bool inside;
    };
    // The points outside within the box get past a bare box test: (4, 4) is about 5.66 from the
    // centre of a circle of radius 5. The open L must contain nothing, even a point between its
    // legs.
    const std::vector<Case> cases = {
        {"centre of the square", Square, {5, 5}, true},
        {"right of the square", Square, {15, 5}, false},
        {"near the circle's centre", Circle5, {1, 1}, true},
        {"in the circle's box, outside it", Circle5, {4, 4}, false},
        {"in the triangle's box, outside it",
         Straight({{0, 0}, {10, 0}, {10, 10}, {0, 0}}),
         {2, 8},
         false},
        {"open L", OpenL, {8, 2}, false},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        EXPECT_EQ(TEnPline::PointInside(a, c.pt), c.inside) << c.name;
        // Reverses the record in place. The side that counts as inside swaps with the direction,
        // so the answer stays the same only if the stored direction is kept in step.
        TEnPline::ChangeDir(a);
        EXPECT_EQ(TEnPline::PointInside(a, c.pt), c.inside) << c.name << ", reversed";
    }
}

TEST_F(PlineQueryTest, PointOnTheBoxBorderIsTestedFurther) {
    // The box test keeps its bounds, so a point on the square's outline reaches the side test,
    // which puts a point on a segment's line on its left: inside a counter-clockwise outline.
    Adresa a = Make(Square);
    for (const Osy& p : {Osy{10, 5}, Osy{5, 0}, Osy{0, 5}, Osy{5, 10}}) {
        EXPECT_TRUE(TEnPline::PointInside(a, p)) << p.x << ", " << p.y;
    }
}

TEST_F(PlineQueryTest, PlineInsideTestsTheFirstSegmentsMidpoint) {
    Adresa limit = Make(Square);
    struct Case {
        const char* name;
        Shape shape;
        bool inside;
    };
    // The midpoints are (5, 5), (4, 5) and (13, 5). The second polyline counts as inside although
    // it ends at x = 20, so a true result does not mean that the whole polyline lies within the
    // limit.
    const std::vector<Case> cases = {
        {"inside", Straight({{2, 2}, {8, 8}}), true},
        {"starts inside, crosses out later", Straight({{2, 5}, {6, 5}, {20, 5}}), true},
        {"outside", Straight({{12, 5}, {14, 5}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TEnPline::PlineInside(Make(c.shape), limit), c.inside) << c.name;
    }
    // A polyline is not inside itself, although PointInside accepts (5, 0), the midpoint of this
    // first segment. An open limit contains nothing.
    EXPECT_FALSE(TEnPline::PlineInside(limit, limit));
    EXPECT_FALSE(TEnPline::PlineInside(Make(Straight({{2, 2}, {3, 3}})), Make(OpenL)));
}

TEST_F(PlineQueryTest, CrossTestReportsTheFirstCrossing) {
    struct Case {
        const char* name;
        Shape a;
        Shape b;
        bool cross;
        Osy at;
    };
    // The vertical line meets the circle at (0, -5) and (0, 5), and reaches the lower point first.
    // The upper one is expected because the order follows the first polyline, whose first arc ends
    // there. A shape wholly inside the other does not count as a crossing.
    const std::vector<Case> cases = {
        {"line through the bottom", Square, Straight({{5, -5}, {5, 5}}), true, {5, 0}},
        {"line apart", Square, Straight({{20, 0}, {30, 0}}), false, {}},
        {"line through the circle's top", Circle5, Straight({{0, -10}, {0, 10}}), true, {0, 5}},
        {"circle inside the square",
         Square,
         Shape{{6, 5}, {{Pi, {4, 5}}, {Pi, {6, 5}}}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        Osy at{99, 99};
        EXPECT_EQ(TEnPline::CrossTest(Make(c.a), Make(c.b), at), c.cross) << c.name;
        if (c.cross) {
            ExpectPoint(at, c.at, c.name);
        }
    }
}

TEST_F(PlineQueryTest, HalfPointLiesHalfwayAlong) {
    struct Case {
        const char* name;
        Shape shape;
        Osy half;
    };
    // Halfway is measured by length, not by vertex count: the pieces of 4 and 6 give 5, which lies
    // 1 into the second piece. The two half circles share their ends, so the sign of the angle
    // decides between (0, 5) and (0, -5).
    const std::vector<Case> cases = {
        {"one line", Straight({{0, 0}, {10, 0}}), {5, 0}},
        {"L, at its corner", OpenL, {10, 0}},
        {"unequal collinear pieces", Straight({{0, 0}, {4, 0}, {10, 0}}), {5, 0}},
        {"half circle", Shape{{5, 0}, {{Pi, {-5, 0}}}}, {0, 5}},
        {"clockwise half circle", Shape{{5, 0}, {{-Pi, {-5, 0}}}}, {0, -5}},
        {"circle", Circle5, {-5, 0}},
        {"square", Square, {10, 10}},
    };
    for (const Case& c : cases) {
        ExpectPoint(TEnPline::HalfPoint(Make(c.shape)), c.half, c.name);
    }
}

TEST_F(PlineQueryTest, BreakPlineOnPointSplitsIntoTwoPieces) {
    struct Case {
        const char* name;
        Shape shape;
        TSegRef seg;
        Osy pt;
        std::size_t headVertices; // 0: the polyline is kept whole, as one identical copy
        std::size_t tailVertices;
    };
    const Osy onArc = PolarOsy({0, 0}, 5, 3 * Pi / 4);
    // The cut segment is shared out between the pieces. On the circle the head gets arc 0 and the
    // first part of arc 1, and the tail gets the rest of arc 1 and two whole arcs. A cut at an
    // inner vertex must leave no zero-length segment, hence 1 and 1.
    const std::vector<Case> cases = {
        {"middle of a straight segment", OpenL, 1, {10, 4}, 2, 1},
        {"at an inner vertex", OpenL, 1, {10, 0}, 1, 1},
        {"on an arc", Circle5, 1, onArc, 2, 3},
        {"at the start point", OpenL, 0, {0, 0}, 0, 0},
        {"at the last point", OpenL, 1, {10, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        // A polyline already in the list, to show that the break leaves its neighbour in place and
        // puts the pieces after it.
        Adresa keep = Make(Straight({{50, 50}, {60, 60}}));
        Adresa a = Make(c.shape);
        // Copied by value, and the length measured, before the break, since the record leaves the
        // list then and must not be read afterwards.
        const TPlineRec orig = *AsPline(a);
        const Extended length = TEnPline::Length(a);
        TEnPline::BreakPlineOnPoint(c.pt, a, c.seg, First, Last);
        ASSERT_EQ(First, keep) << c.name;
        if (c.headVertices == 0) {
            ASSERT_EQ(ListCount(First), 2) << c.name;
            EXPECT_EQ(AsPline(Last)->Start, orig.Start) << c.name;
            EXPECT_EQ(AsPline(Last)->V, orig.V) << c.name;
            // The next case expects its own keep at the head of the list, so the list has to be
            // emptied on this path too.
            ListFree(First, Last);
            continue;
        }
        // The kept polyline and two pieces: the broken polyline itself is no longer in the list.
        ASSERT_EQ(ListCount(First), 3) << c.name;
        Adresa head = keep->Next;
        Adresa tail = head->Next;
        EXPECT_EQ(AsPline(head)->V.size(), c.headVertices) << c.name;
        EXPECT_EQ(AsPline(tail)->V.size(), c.tailVertices) << c.name;
        EXPECT_EQ(AsPline(head)->Start, orig.Start) << c.name;
        ExpectPoint(TEnPline::EndPt(head), c.pt, c.name);
        ExpectPoint(AsPline(tail)->Start, c.pt, c.name);
        EXPECT_EQ(TEnPline::EndPt(tail), orig.V.back().P) << c.name;
        EXPECT_NEAR(double(TEnPline::Length(head) + TEnPline::Length(tail)), double(length), 1e-9)
            << c.name;
        // Neither closed nor clockwise: pieces of a closed outline are open and must not inherit
        // its direction state.
        EXPECT_EQ(State(head), 0) << c.name;
        ListFree(First, Last);
    }
}

// An arc 1e-6 short of a full turn over a chord of 189 mm (radius 1.9e8 mm) cut 0.1 mm after its
// start: the cut's sweep, 5e-10 rad, was taken for none, and the rest kept the whole arc's
// angle, 0.05 % too long. The pieces are together as long as the arc, also cut 1 m along.
TEST_F(PlineQueryTest, BreakPlineOnPointKeepsTheLengthOfANearlyFullHugeArc) {
    const Shape nearlyFull{{0, 0}, {{-TwoPi + 1e-6L, {0, 189}}}};
    for (const Extended along : {0.1L, 1000.0L}) {
        Adresa a = Make(nearlyFull);
        // Refers into the record that the break takes out of the list, so the centre, the length
        // and the cut point are all worked out before the call.
        const TPlineRec& p = *AsPline(a);
        Osy c;
        Extended r = 0;
        ArcCenter(p.Start, p.V[0].P, p.V[0].Angle, c, r);
        const Extended length = TEnPline::Length(a);
        // The arc runs clockwise, so going forward lowers the angle, by along / r.
        const Osy cut = PolarOsy(c, r, ArcStartAngle(p.Start, p.V[0].P, p.V[0].Angle) - along / r);
        TEnPline::BreakPlineOnPoint(cut, a, 0, First, Last);
        ASSERT_EQ(ListCount(First), 2) << double(along);
        EXPECT_NEAR(double(TEnPline::Length(First)), double(along), 1e-6) << double(along);
        // A ratio, because the arc is about 1.2e9 mm long: 1e-12 of that is roughly 0.001 mm,
        // whereas an absolute 1e-9 would be finer than the arithmetic can hold.
        EXPECT_NEAR(double((TEnPline::Length(First) + TEnPline::Length(Last)) / length), 1, 1e-12)
            << double(along);
        ListFree(First, Last);
    }
}

TEST_F(PlineQueryTest, BreakPlineCutsAtTheNearestFootPoint) {
    Adresa a = Make(Square, TMainVars.DataStart, TMainVars.DataEnd);
    // The nearest foot of (5, 1) is (5, 0) on the bottom edge. The head keeps the half edge before
    // it, and the tail has the other half and three whole edges, 4 vertices.
    TEnPline::BreakPline(a, {5, 1});
    ASSERT_EQ(ListCount(TMainVars.DataStart), 2);
    Adresa head = TMainVars.DataStart;
    EXPECT_EQ(AsPline(head)->V.size(), 1u);
    ExpectPoint(TEnPline::EndPt(head), {5, 0}, "head end");
    EXPECT_EQ(AsPline(head->Next)->V.size(), 4u);
    EXPECT_FALSE(View.Strokes().empty()); // the last piece is drawn

    // Beyond the end of an open polyline the point projects onto no segment.
    Adresa open = Make(Straight({{0, 0}, {10, 0}}), TMainVars.DataStart, TMainVars.DataEnd);
    open->Flags |= FlagSelected;
    // Drops the strokes of the first break, so that the single stroke counted at the end comes
    // from redrawing this polyline.
    View.Clear();
    TEnPline::BreakPline(open, {15, 3});
    EXPECT_EQ(ListCount(TMainVars.DataStart), 3);
    // The very same record is still last in the list, after the two pieces: it was neither
    // replaced nor copied, just unselected and drawn again.
    EXPECT_EQ(TMainVars.DataEnd, open);
    EXPECT_EQ(open->Flags & FlagSelected, 0);
    EXPECT_EQ(AsPline(open)->V.size(), 1u);
    EXPECT_EQ(View.Strokes().size(), 1u);
}

TEST_F(PlineQueryTest, ChangeStartMovesTheStartOfAClosedPolyline) {
    struct Case {
        const char* name;
        Shape shape;
        Osy pos;
        Osy boxMin;
        Osy boxMax;
        std::optional<Osy> start; // nullopt: nothing changes
        std::size_t vertices;
    };
    const Osy onArc = PolarOsy({0, 0}, 5, 0.3L);
    // A vertex in the box becomes the start and the count stays at 4. On an edge or arc the foot
    // point becomes a new vertex that splits the segment, which gives 5. Nothing changes if the
    // box holds the present start or the polyline is open.
    const std::vector<Case> cases = {
        {"box around a vertex", Square, {10.2L, 9.9L}, {9, 9}, {11, 11}, Osy{10, 10}, 4},
        {"box on an edge", Square, {5, 0.2L}, {4.5L, -0.3L}, {5.5L, 0.7L}, Osy{5, 0}, 5},
        {"box around the start", Square, {0.1L, 0.1L}, {-1, -1}, {1, 1}, std::nullopt, 0},
        {"box on an arc",
         Circle5,
         onArc,
         {onArc.x - 0.2L, onArc.y - 0.2L},
         {onArc.x + 0.2L, onArc.y + 0.2L},
         onArc,
         5},
        {"open polyline", OpenL, {10, 0}, {9, -1}, {11, 1}, std::nullopt, 0},
        // The direction state is carried over, not found again: clockwise stays clockwise and
        // the self-crossing mark stays on a figure-eight.
        {"clockwise, box on an edge",
         Reversed(Square),
         {5, 0.2L},
         {4.5L, -0.3L},
         {5.5L, 0.7L},
         Osy{5, 0},
         5},
        {"clockwise, box around a vertex",
         Reversed(Square),
         {10.2L, 9.9L},
         {9, 9},
         {11, 11},
         Osy{10, 10},
         4},
        {"figure-eight, box on an edge",
         FigureEight,
         {5, 0.2L},
         {4.5L, -0.3L},
         {5.5L, 0.7L},
         Osy{5, 0},
         5},
    };
    for (const Case& c : cases) {
        Adresa a = Make(c.shape);
        a->Flags |= FlagSelected;
        const TPlineRec orig = *AsPline(a);
        Adresa r = TEnPline::ChangeStart(a, c.pos, c.boxMin, c.boxMax);
        // The selection is cleared whether or not a new polyline results, and the original keeps
        // its vertices and its place in the list in both cases.
        EXPECT_EQ(a->Flags & FlagSelected, 0) << c.name;
        EXPECT_EQ(AsPline(a)->V, orig.V) << c.name;
        EXPECT_EQ(ListCount(First), 1) << c.name;
        if (!c.start) {
            EXPECT_EQ(r, nullptr) << c.name;
            ListFree(First, Last);
            continue;
        }
        ASSERT_NE(r, nullptr) << c.name;
        // The result comes back unlinked and belongs to the caller. Appending it below lets
        // ListFree release it together with the original.
        EXPECT_EQ(r->Next, nullptr) << c.name;
        EXPECT_EQ(r->Prev, nullptr) << c.name;
        ListAppend(r, First, Last);
        ExpectPoint(AsPline(r)->Start, *c.start, c.name);
        ExpectPoint(TEnPline::EndPt(r), *c.start, c.name);
        EXPECT_EQ(AsPline(r)->V.size(), c.vertices) << c.name;
        EXPECT_EQ(State(r), State(a)) << c.name;
        // State masks out all but the closed and clockwise bits, so the whole flags are compared
        // as well; this covers the self-crossing mark.
        EXPECT_EQ(AsPline(r)->DirFlags, orig.DirFlags) << c.name;
        // The signed area would change its sign if the outline were walked the other way, and the
        // length would change if a segment were lost or doubled at the new start.
        EXPECT_NEAR(double(SignedArea(r)), double(SignedArea(a)), 1e-9) << c.name;
        EXPECT_NEAR(double(TEnPline::Length(r)), double(TEnPline::Length(a)), 1e-9) << c.name;
        ListFree(First, Last);
    }
}

} // namespace
