// Joining chains of polylines, duplicates, welding overlapping outlines and marks along a
// polyline.
#include "model/PlineJoin.h"

#include "PlineTestShapes.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/Selection.h"
#include "model/UniPline.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr Extended Tol = 1e-9L;

// A shape with the two properties Join selects on. The defaults let a case give the shape alone.
// Cases that pass layer 0 to Join expect these layer 1 pieces to be joined, so 0 there does not
// mean a layer numbered 0.
struct Piece {
    Shape shape;
    std::uint8_t layer = 1;
    bool selected = true;
};

class JoinWeldTest : public ListTest {
protected:
    // The record is already in the list when it is returned, so a test may still change it in
    // place but must not append or free it separately.
    Adresa Add(const Piece& p) {
        Adresa a = MakePline(p.shape, First, Last, p.layer);
        if (p.selected) {
            a->Flags |= FlagSelected;
        }
        return a;
    }

    // Reverses the order of the records in the list, not the direction in which any piece is
    // drawn. It works on a copy because the same case is added in both orders.
    void AddAll(const std::vector<Piece>& pieces, bool reversedOrder) {
        std::vector<Piece> order = pieces;
        if (reversedOrder) {
            std::reverse(order.begin(), order.end());
        }
        for (const Piece& p : order) {
            Add(p);
        }
    }

    // Sums over every record left, joined or not, so a piece that was lost or joined twice shows
    // up even where the record count happens to be right.
    Extended TotalLength() const {
        Extended l = 0;
        for (Adresa r = First; r != nullptr; r = r->Next) {
            l += TEnPline::Length(r);
        }
        return l;
    }

    // The tests run all their cases inside one test body, so the fixture is not torn down between
    // cases. Without this call the next case would count the records of the one before.
    void FreeList() { ListFree(First, Last); }
};

// ---- Join ----------------------------------------------------------------------------------

struct JoinCase {
    std::string name;
    std::vector<Piece> pieces;
    // Passed to Join as its layer argument. With 3, a piece on layer 5 stays separate although its
    // end touches.
    std::uint8_t layer;
    int records;                // records left in the list
    Extended length;            // total length of the list, hand worked
    // Compared after the pass in list order only, since joining from the other end may give the
    // chain in the opposite direction.
    std::optional<Shape> first; // the first record, vertex by vertex, when it is fixed
    // 0 for an open chain, DirClosed for a closed one running counter-clockwise.
    std::uint8_t state;         // direction state of the first record
};

// In the expected shapes the chain grows from the end of the first record. A piece that touches
// the first record's start makes that record turn round: in StartsMeet (10,0)-(0,0) becomes
// (0,0)-(10,0) and then runs on to (20,0). A piece met at its far end is turned instead, and a
// turned arc changes sign, so -Pi becomes Pi.
std::vector<JoinCase> JoinCases() {
    // Starts 0.005 away from (10,0), which must still join, while the case with a gap of 0.02 must
    // not. The expected shapes hold (10,0) and not (10,0.005), so the end of the first line is the
    // point that survives.
    const Shape gapLine = Straight({{10, 0.005L}, {20, 0}});
    return {
        {"GapWithinJoinTol",
         {{Straight({{0, 0}, {10, 0}})}, {gapLine}},
         0,
         1,
         20,
         Straight({{0, 0}, {10, 0}, {20, 0}}),
         0},
        {"SecondDrawnBackwards",
         {{Straight({{0, 0}, {10, 0}})}, {Reversed(gapLine)}},
         0,
         1,
         20,
         Straight({{0, 0}, {10, 0}, {20, 0}}),
         0},
        {"GapBeyondJoinTol",
         {{Straight({{0, 0}, {10, 0}})}, {Straight({{10, 0.02L}, {20, 0}})}},
         0,
         2,
         20 + 2e-5L, // the second line is sqrt(100.0004) = 10.00002 long
         Straight({{0, 0}, {10, 0}}),
         0},
        {"StartsMeet",
         {{Straight({{10, 0}, {0, 0}})}, {Straight({{10, 0}, {20, 0}})}},
         0,
         1,
         20,
         Straight({{0, 0}, {10, 0}, {20, 0}}),
         0},
        {"SecondEndsAtFirstStart",
         {{Straight({{10, 0}, {20, 0}})}, {Straight({{0, 0}, {10, 0}})}},
         0,
         1,
         20,
         Straight({{20, 0}, {10, 0}, {0, 0}}),
         0},
        {"ChainOutOfOrder",
         {{Straight({{0, 0}, {1, 0}})}, {Straight({{2, 0}, {3, 0}})}, {Straight({{2, 0}, {1, 0}})}},
         0,
         1,
         3,
         Straight({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
         0},
        {"ArcDrawnBackwardsStaysAnArc",
         {{Straight({{0, 0}, {10, 0}})}, {Shape{{20, 0}, {{-Pi, {10, 0}}}}}},
         0,
         1,
         10 + 5 * Pi,
         Shape{{0, 0}, {{0, {10, 0}}, {Pi, {20, 0}}}},
         0},
        {"SquareOfLinesWithGapsCloses",
         {{Straight({{0, 0}, {10, 0}})},
          {Straight({{10, 10}, {10, 0.004L}})},
          {Straight({{10, 10}, {0, 10}})},
          {Straight({{0, 10}, {0, 0.003L}})}},
         0,
         1,
         40,
         BoxShape({0, 0}, {10, 10}),
         DirClosed},
        {"OtherLayerLeftOut",
         {{Straight({{0, 0}, {10, 0}}), 3}, {Straight({{10, 0}, {20, 0}}), 5}},
         3,
         2,
         20,
         Straight({{0, 0}, {10, 0}}),
         0},
        {"SameLayerJoined",
         {{Straight({{0, 0}, {10, 0}}), 3}, {Straight({{10, 0}, {20, 0}}), 3}},
         3,
         1,
         20,
         Straight({{0, 0}, {10, 0}, {20, 0}}),
         0},
        {"UnselectedLeftOut",
         {{Straight({{0, 0}, {10, 0}})}, {Straight({{10, 0}, {20, 0}}), 1, false}},
         0,
         2,
         20,
         Straight({{0, 0}, {10, 0}}),
         0},
        {"BranchTakesTheFirst",
         {{Straight({{0, 0}, {10, 0}})},
          {Straight({{10, 0}, {20, 0}})},
          {Straight({{10, 0}, {10, 10}})}},
         0,
         2,
         30,
         Straight({{0, 0}, {10, 0}, {20, 0}}),
         0},
        // Damaged input: every join deletes a record, so these end as well.
        {"ZeroLengthPiece",
         {{Straight({{0, 0}, {10, 0}})},
          {Straight({{10, 0}, {10, 0}})},
          {Straight({{10, 0}, {20, 0}})}},
         0,
         1,
         20,
         Straight({{0, 0}, {10, 0}, {10, 0}, {20, 0}}),
         0},
        {"DuplicateLines",
         {{Straight({{0, 0}, {10, 0}})}, {Straight({{0, 0}, {10, 0}})}},
         0,
         1,
         20,
         Straight({{0, 0}, {10, 0}, {0, 0}}),
         0},
    };
}

// Compares start, vertices and signed arc angles in order, so the same outline begun at another
// corner or run backwards does not pass. A failed ASSERT leaves this helper only; the calling test
// goes on to its next check.
void ExpectSameShape(Adresa r, const Shape& s, const std::string& name) {
    const TPlineRec& p = *AsPline(r);
    // Must stay ahead of the loop, which indexes both vertex lists by the size of the expected
    // one.
    ASSERT_EQ(p.V.size(), s.v.size()) << name;
    EXPECT_TRUE(SamePoint(p.Start, s.start)) << name;
    for (std::size_t k = 0; k < s.v.size(); ++k) {
        EXPECT_TRUE(SamePoint(p.V[k].P, s.v[k].P)) << name << " vertex " << k;
        // The sign matters here: an arc with the right ends but the opposite sign bulges to the
        // other side.
        EXPECT_NEAR(double(p.V[k].Angle), double(s.v[k].Angle), 1e-12) << name << " vertex " << k;
    }
}

// Runs each case twice, with the pieces in table order and in reverse. Record count and total
// length must agree in both passes; the exact shape and state are checked in the first alone.
TEST_F(JoinWeldTest, JoinChainsEndsWithinJoinTol) {
    for (const JoinCase& c : JoinCases()) {
        AddAll(c.pieces, false);
        TEnPline::Join(c.layer, First, Last);
        // The count is what tells a joined pair from an unjoined one. The lengths cannot: 20 for
        // the closed gap and 20.00002 for the open one both lie within the 0.01 allowed below.
        EXPECT_EQ(ListCount(First), c.records) << c.name;
        // A join closes a gap by moving a piece's start onto its neighbour's end.
        EXPECT_NEAR(double(TotalLength()), double(c.length), 0.01) << c.name;
        // Both the shape and the state check read the first record, so an empty list has to end
        // the test here.
        ASSERT_NE(First, nullptr) << c.name;
        if (c.first) {
            ExpectSameShape(First, *c.first, c.name);
        }
        EXPECT_EQ(State(First), c.state) << c.name;
        FreeList();

        // Joined from the other end of the list: the same chains, perhaps the other way round.
        AddAll(c.pieces, true);
        TEnPline::Join(c.layer, First, Last);
        EXPECT_EQ(ListCount(First), c.records) << c.name << " reversed";
        // The tolerance is wide because the other point of a gap may survive in this order. With
        // gaps of 0.003 to 0.005 the sides then differ from the hand-worked length by a few
        // thousandths.
        EXPECT_NEAR(double(TotalLength()), double(c.length), 0.01) << c.name << " reversed";
        FreeList();
    }
}

// The four pieces run (0,0), (0,10), (10,10), (10,0) and back, so the chain needs no turning and
// its clockwise direction must come out in the state.
TEST_F(JoinWeldTest, JoinFindsTheDirectionOfEveryPolyline) {
    // A clockwise square in four pieces, and a closed square that takes no part but carries a
    // stale direction state.
    Add({Straight({{0, 0}, {0, 10}})});
    Add({Straight({{0, 10}, {10, 10}})});
    Add({Straight({{10, 10}, {10, 0}})});
    Add({Straight({{10, 0}, {0, 0}})});
    // Left unselected so that Join has no reason to merge it. The pointer is used again after the
    // call, which relies on Join keeping this record.
    Adresa other = Add({BoxShape({20, 0}, {30, 10}), 1, false});
    // Gives a closed outline the state of an open one. The last check expects DirClosed again, so
    // Join has to renew the state of records it does not join too.
    AsPline(other)->DirFlags = 0;
    TEnPline::Join(0, First, Last);
    ASSERT_EQ(ListCount(First), 2);
    EXPECT_EQ(State(First), DirClosed | DirClockwise);
    // Clockwise outlines have a negative signed area, here 10 x 10 with a minus sign.
    EXPECT_NEAR(double(SignedArea(First)), -100, 1e-9);
    EXPECT_EQ(State(other), DirClosed);
}

// ---- Duplicity -----------------------------------------------------------------------------

struct DupCase {
    std::string name;
    Shape a;
    Shape b;
    // Holds for both argument orders, as the comparison has to be symmetric.
    bool duplicate;
};

// Each negative case differs from its partner in one respect, such as position, radius, a middle
// vertex or an arc angle. The arc of Pi / 3 has the same ends as the quarter turn, so comparing
// points alone would take the two for duplicates.
std::vector<DupCase> DupCases() {
    const Shape sq = BoxShape({0, 0}, {10, 10});
    const Shape circle = CircleAbout({5, 5}, 3);
    // Its two lobes turn opposite ways and their signed areas cancel to 0, so the sign of the area
    // cannot tell which way the outline runs.
    const Shape eight = Straight({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}});
    const Shape open = Shape{{0, 0}, {{0, {10, 0}}, {HalfPi, {20, 10}}}};
    return {
        {"SquareReversedFromAnotherCorner", sq, RestartedAt(Reversed(sq), 1), true},
        {"SquareFromAnotherCorner", sq, RestartedAt(sq, 2), true},
        {"SquareAndRectangle", sq, BoxShape({0, 0}, {20, 10}), false},
        {"SquareAndShiftedSquare", sq, BoxShape({1, 0}, {11, 10}), false},
        {"CircleReversed", circle, RestartedAt(Reversed(circle), 2), true},
        {"CirclesOfOtherRadius", circle, CircleAbout({5, 5}, 4), false},
        {"OpenReversed", open, Reversed(open), true},
        {"OpenOtherArcAngle", open, Shape{{0, 0}, {{0, {10, 0}}, {Pi / 3, {20, 10}}}}, false},
        {"OpenOtherMiddle", Straight({{0, 0}, {5, 1}, {10, 0}}),
         Straight({{0, 0}, {5, 2}, {10, 0}}), false},
        {"OpenAndClosed", Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}), sq, false},
        {"OtherVertexCount", sq, Straight({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), false},
        {"FigureEightReversed", eight, Reversed(eight), true},
        {"FigureEightAndSquare", eight, sq, false},
        {"ZeroLengthSegmentCopy", Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}}),
         Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}}), true},
    };
}

// Every pair is compared both ways round, then both records are checked against the shapes they
// were built from, vertex by vertex.
TEST_F(JoinWeldTest, DuplicityComparesSegmentsInEitherDirectionAndFromAnyStart) {
    for (const DupCase& c : DupCases()) {
        Adresa a = MakePline(c.a, First, Last, 1);
        Adresa b = MakePline(c.b, First, Last, 1);
        EXPECT_EQ(TEnPline::Duplicity(a, b), c.duplicate) << c.name;
        EXPECT_EQ(TEnPline::Duplicity(b, a), c.duplicate) << c.name << " swapped";
        // The comparison works on a copy: neither polyline changes.
        ExpectSameShape(a, c.a, c.name);
        ExpectSameShape(b, c.b, c.name);
        // A working copy left behind in the list would make this 3.
        EXPECT_EQ(ListCount(First), 2) << c.name;
        FreeList();
    }
}

// ---- Weld ----------------------------------------------------------------------------------

struct WeldCase {
    std::string name;
    std::vector<Shape> shapes;
    int outlines;                        // closed records of the result, nothing else
    // Absolute areas added up, so a union with a hole would count the hole as a further area and
    // not subtract it.
    Extended area;                       // sum of the outlines' areas
    // Left empty where the number of pieces is not laid down, as with the circle, whose arcs may
    // be split in several ways.
    std::optional<std::size_t> segments; // of the first outline
    // Points that must occur among the vertices, in any order, because the start corner of a
    // welded outline is not fixed.
    std::vector<Osy> through;            // vertices of the first outline
    Osy min;                             // envelope of the whole result
    Osy max;
};

// Overlapping squares share a 5 x 5 corner, so the area is 100 + 100 - 25 = 175, and the outline
// has three corners of each square plus the two crossings, 8 segments. Abutting squares keep
// (10,0) and (10,10) as vertices on straight sides, giving 6. The circle is centred on the edge x
// = 10, so half its area of 9 Pi is added, 4.5 Pi, and it cuts the edge at 5 - 3 and 5 + 3.
std::vector<WeldCase> WeldCases() {
    return {
        {"OverlappingSquares",
         {BoxShape({0, 0}, {10, 10}), BoxShape({5, 5}, {15, 15})},
         1,
         175,
         8,
         {{10, 5}, {5, 10}},
         {0, 0},
         {15, 15}},
        {"SquareInsideSquare",
         {BoxShape({0, 0}, {10, 10}), BoxShape({2, 2}, {8, 8})},
         1,
         100,
         4,
         {{0, 0}, {10, 10}},
         {0, 0},
         {10, 10}},
        {"InnerSquareFirst",
         {BoxShape({2, 2}, {8, 8}), BoxShape({0, 0}, {10, 10})},
         1,
         100,
         4,
         {{0, 0}, {10, 10}},
         {0, 0},
         {10, 10}},
        {"SquaresApart",
         {BoxShape({0, 0}, {10, 10}), BoxShape({20, 0}, {30, 10})},
         2,
         200,
         4,
         {},
         {0, 0},
         {30, 10}},
        // The shared edge lies inside the union and goes; its ends stay as straight vertices.
        {"AbuttingSquares",
         {BoxShape({0, 0}, {10, 10}), BoxShape({10, 0}, {20, 10})},
         1,
         200,
         6,
         {{10, 0}, {10, 10}},
         {0, 0},
         {20, 10}},
        // Shared edges on the outline of the union stay (here every edge of the inner one
        // but its top).
        {"InnerRectangleOnTheBottomEdge",
         {BoxShape({0, 0}, {10, 10}), BoxShape({0, 0}, {10, 5})},
         1,
         100,
         6,
         {{0, 5}, {10, 5}},
         {0, 0},
         {10, 10}},
        // Welding identical outlines once lost them: all their edges are shared.
        {"IdenticalSquares",
         {BoxShape({0, 0}, {10, 10}), RestartedAt(Reversed(BoxShape({0, 0}, {10, 10})), 1)},
         1,
         100,
         4,
         {{0, 0}, {10, 10}},
         {0, 0},
         {10, 10}},
        {"ThreeIdenticalSquares",
         {BoxShape({0, 0}, {10, 10}), BoxShape({0, 0}, {10, 10}), BoxShape({0, 0}, {10, 10})},
         1,
         100,
         4,
         {},
         {0, 0},
         {10, 10}},
        // The circle crosses the square's right edge at (10, 2) and (10, 8): half of it is
        // outside.
        {"CircleOverTheEdge",
         {BoxShape({0, 0}, {10, 10}), CircleAbout({10, 5}, 3)},
         1,
         100 + 4.5L * Pi,
         std::nullopt,
         {{10, 2}, {10, 8}, {13, 5}},
         {0, 0},
         {13, 10}},
        {"PointSizedPolylineDropped",
         {BoxShape({0, 0}, {10, 10}), Straight({{5, 5}, {5, 5}})},
         1,
         100,
         4,
         {},
         {0, 0},
         {10, 10}},
        // Damaged input: a zero-length segment and a repeated corner still weld.
        {"ZeroLengthSegment",
         {Straight({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
          BoxShape({5, 5}, {15, 15})},
         1,
         175,
         std::nullopt,
         {{10, 5}, {5, 10}},
         {0, 0},
         {15, 15}},
    };
}

TEST_F(JoinWeldTest, WeldGivesTheOutlinesOfTheUnion) {
    // The union does not depend on which outline comes first, so both list orders must meet the
    // same expectations.
    for (bool reversedOrder : {false, true}) {
        for (const WeldCase& c : WeldCases()) {
            const std::string name = c.name + (reversedOrder ? " reversed" : "");
            // Both branches yield a vector by value, which the loop keeps alive until it ends.
            for (const Shape& s : reversedOrder
                                      ? std::vector<Shape>(c.shapes.rbegin(), c.shapes.rend())
                                      : c.shapes) {
                Adresa a = EntNewPline(1, s.start, s.v);
                ListAppend(a, First, Last);
            }
            TEnPline::Weld(First, Last);
            EXPECT_EQ(ListCount(First), c.outlines) << name;
            Extended area = 0;
            // Start values far outside the coordinates of the cases, so the first record replaces
            // them. If no record is left they stay, and the envelope check fails.
            Osy lo{1e9, 1e9};
            Osy hi{-1e9, -1e9};
            for (Adresa r = First; r != nullptr; r = r->Next) {
                // The calls below treat the record as a polyline, so another kind has to stop the
                // test first.
                ASSERT_EQ(r->Kind, ekPline) << name;
                // Tests the closed bit alone; an outline may run either way, which is also why the
                // area is taken without its sign.
                EXPECT_NE(State(r) & DirClosed, 0) << name;
                EXPECT_EQ(r->Flags & FlagSelected, 0) << name;
                area += std::fabs(SignedArea(r));
                Osy mn;
                Osy mx;
                TEnPline::Envelope(r, mn, mx);
                lo = {std::min(lo.x, mn.x), std::min(lo.y, mn.y)};
                hi = {std::max(hi.x, mx.x), std::max(hi.y, mx.y)};
            }
            EXPECT_NEAR(double(area), double(c.area), 1e-9) << name;
            // Catches a result with the right area in the wrong place.
            EXPECT_TRUE(SamePoint(lo, c.min) && SamePoint(hi, c.max)) << name;
            // The count above is checked without ending the test, so the list may be empty here.
            if (First != nullptr) {
                const TPlineRec& p = *AsPline(First);
                if (c.segments) {
                    EXPECT_EQ(p.V.size(), *c.segments) << name;
                }
                for (const Osy& t : c.through) {
                    EXPECT_TRUE(std::any_of(p.V.begin(), p.V.end(),
                                            [&](const TVertex& v) { return SamePoint(v.P, t); }))
                        << name << " through " << double(t.x) << " " << double(t.y);
                }
            }
            FreeList();
        }
    }
}

TEST_F(JoinWeldTest, WeldKeepsOtherKindsAndCrossingContoursEnd) {
    // A figure-eight across a square: the pieces of a self-crossing outline are never cut
    // against each other, and the weld ends with closed outlines only where there are some.
    Adresa point = EntNewPoint(1, {50, 50});
    // Put at the head so that a record which is no polyline stands in front of everything the weld
    // works on. It must still be the first record afterwards.
    ListAppend(point, First, Last);
    Adresa eight = EntNewPline(1, {0, 0}, Straight({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}).v);
    ListAppend(eight, First, Last);
    // Just the vertices are taken from the shape, so the start point has to be repeated and must
    // equal the box's first corner, or the outline would not close.
    Adresa sq = EntNewPline(1, {5, -5}, BoxShape({5, -5}, {15, 15}).v);
    ListAppend(sq, First, Last);
    TEnPline::Weld(First, Last);
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First, point);
    // The point and at least one outline. How many outlines come out of the crossing contour is
    // left open.
    EXPECT_GE(ListCount(First), 2);
    EXPECT_TRUE(LogMessages().empty());
}

// ---- Mark ----------------------------------------------------------------------------------

struct MarkCase {
    std::string name;
    Shape shape;
    // Counts both ends, so the spacing is the length divided by count - 1: a line of 10 with 3
    // marks has one every 5.
    int count;
    std::vector<Osy> marks; // empty: no group
};

// Spacing is measured along the path, through vertices and round arcs. The counter-clockwise half
// circle with 5 marks has steps of 45 degrees about (5,0), so its second mark lies 5 * sqrt(0.5) =
// 3.536 left of the centre and as far below it. On the closed square 40 / 4 = 10 puts a mark on
// each corner, and the fifth falls on the start again.
std::vector<MarkCase> MarkCases() {
    return {
        {"LineInThree", Straight({{0, 0}, {10, 0}}), 3, {{0, 0}, {5, 0}, {10, 0}}},
        {"TwoMarksAreTooFew", Straight({{0, 0}, {10, 0}}), 2, {}},
        {"MarkOnAVertex",
         Straight({{0, 0}, {10, 0}, {10, 10}}),
         5,
         {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}},
        // Clockwise from (0, 0) about (5, 0): over the top.
        {"ClockwiseHalfCircle", Shape{{0, 0}, {{-Pi, {10, 0}}}}, 3, {{0, 0}, {5, 5}, {10, 0}}},
        {"CounterClockwiseHalfCircle",
         Shape{{0, 0}, {{Pi, {10, 0}}}},
         5,
         {{0, 0},
          {5 - 5 * std::sqrt(0.5L), -5 * std::sqrt(0.5L)},
          {5, -5},
          {5 + 5 * std::sqrt(0.5L), -5 * std::sqrt(0.5L)},
          {10, 0}}},
        {"ClosedSquareTwiceAtItsStart",
         BoxShape({0, 0}, {10, 10}),
         5,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"ZeroLength", Straight({{3, 3}, {3, 3}}), 3, {}},
    };
}

TEST_F(JoinWeldTest, MarkSpacesPointsEvenlyAlongThePolyline) {
    // Differs from the polyline's layer 1, so the checks show that the group and its points take
    // the drawing layer and not that of the source.
    Glob.LayerDraw = 9;
    for (const MarkCase& c : MarkCases()) {
        Adresa p = MakePline(c.shape, First, Last, 1);
        Adresa g = TEnPline::Mark(p, c.count);
        if (c.marks.empty()) {
            EXPECT_EQ(g, nullptr) << c.name;
            FreeList();
            continue;
        }
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->Kind, ekGroup) << c.name;
        EXPECT_EQ(g->Layer, 9) << c.name;
        EXPECT_EQ(g->Flags, FlagNew) << c.name;
        // The group comes back linked into no list; placing or freeing it is up to the caller.
        EXPECT_EQ(g->Next, nullptr) << c.name;
        EXPECT_EQ(g->Prev, nullptr) << c.name;
        EXPECT_EQ(AsGroup(g)->Count, c.count) << c.name;
        // Guards the index into the expected marks below. A new case must therefore list exactly
        // as many marks as its count, or none at all.
        ASSERT_EQ(ListCount(AsGroup(g)->First), c.count) << c.name;
        std::size_t k = 0;
        for (Adresa m = AsGroup(g)->First; m != nullptr; m = m->Next, ++k) {
            ASSERT_EQ(m->Kind, ekPoint) << c.name;
            EXPECT_EQ(m->Layer, 9) << c.name;
            EXPECT_NEAR(double(AsPoint(m)->P.x), double(c.marks[k].x), 1e-9) << c.name << k;
            EXPECT_NEAR(double(AsPoint(m)->P.y), double(c.marks[k].y), 1e-9) << c.name << k;
        }
        // The group is freed as a list of one record, separately from the polyline. Copies serve
        // as the list ends so that g itself is not passed.
        Adresa gf = g;
        Adresa gl = g;
        ListFree(gf, gl);
        FreeList();
    }
    EXPECT_EQ(TEnPline::Mark(nullptr, 3), nullptr);
}

} // namespace
