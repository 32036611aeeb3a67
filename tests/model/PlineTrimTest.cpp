#include "model/PlineTrim.h"

#include "PlineTestShapes.h"
#include "model/Entity.h"
#include "model/EntityOps.h"
#include "model/Geom.h"
#include "model/Global.h"
#include "model/UniPline.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace PlineTest;

constexpr Extended Tol = 1e-9L;

// Expected properties of a piece: its ends, vertex count, length and the included angle of its
// first segment (0 for a straight one). Every kept piece is open.
struct Piece {
    Osy start;
    Osy end;
    std::size_t vertices;
    Extended length;
    Extended firstAngle = 0;
};

// Angles at which a circle of radius 5 about the origin meets the lines x = +-3 and y = +-3.
const Extended A34 = std::acos(0.6L); // (3, 4)
const Extended A43 = std::asin(0.6L); // (4, 3)

const Shape Line10 = Straight({{0, 0}, {10, 0}});
const Shape OpenL = Straight({{0, 0}, {10, 0}, {10, 10}});
const Shape Square = Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
const Shape Circle5{{5, 0},
                    {{HalfPi, {0, 5}}, {HalfPi, {-5, 0}}, {HalfPi, {0, -5}}, {HalfPi, {5, 0}}}};
const Shape HalfCircleCcw{{5, 0}, {{Pi, {-5, 0}}}};
const Shape HalfCircleCw{{-5, 0}, {{-Pi, {5, 0}}}};
const Shape QuarterCcw{{5, 0}, {{HalfPi, {0, 5}}}};
const Shape QuarterCw{{0, 5}, {{-HalfPi, {5, 0}}}};
const Shape ThreeQuarters{{5, 0}, {{3 * HalfPi, {0, -5}}}};

Shape VerticalAt(Extended x, Extended y0 = -5, Extended y1 = 5) {
    return Straight({{x, y0}, {x, y1}});
}
Shape HorizontalAt(Extended y, Extended x0 = -10, Extended x1 = 10) {
    return Straight({{x0, y}, {x1, y}});
}

// One run of an operation: the polyline in the drawing, the polylines of the cutting or
// boundary set and the cursor about which the pick window lies.
struct TrimRun {
    const char* name;
    Shape shape;
    std::vector<Shape> set;
    Osy cursor;
};

class PlineTrimTest : public ListTest {
protected:
    // The polyline goes into the drawing list, selected as the pick leaves it, the set into
    // TMainVars.SaveStart; the view is cleared.
    Adresa Prepare(const TrimRun& s) {
        Adresa a = MakePline(s.shape, TMainVars.DataStart, TMainVars.DataEnd, 1);
        a->Flags |= FlagSelected;
        for (const Shape& c : s.set) {
            MakePline(c, TMainVars.SaveStart, TMainVars.SaveEnd, 2);
        }
        View.Clear();
        return a;
    }
    // The pick aperture: a square of side 1 about the cursor. For a horizontal line its first
    // crossing is the right edge, half a millimetre beyond the cursor.
    static Osy Lo(const Osy& c) { return {c.x - 0.5L, c.y - 0.5L}; }
    static Osy Hi(const Osy& c) { return {c.x + 0.5L, c.y + 0.5L}; }

    static void TrimAt(Adresa a, const TrimRun& s, Adresa& r1, Adresa& r2,
                       Adresa set = TMainVars.SaveStart) {
        r1 = a; // the operation must overwrite both
        r2 = a;
        TEnPline::Trim(a, Lo(s.cursor), Hi(s.cursor), set, nullptr, r1, r2);
    }
    static bool ExtendAt(Adresa a, const TrimRun& s, Adresa set) {
        bool ok = true; // a failure must overwrite it
        TEnPline::Extend(a, Lo(s.cursor), Hi(s.cursor), set, nullptr, ok);
        return ok;
    }

    static void ExpectPoint(const Osy& a, const Osy& b, const std::string& what) {
        EXPECT_NEAR(double(a.x), double(b.x), double(Tol)) << what;
        EXPECT_NEAR(double(a.y), double(b.y), double(Tol)) << what;
    }

    static void ExpectPiece(Adresa a, const std::optional<Piece>& want, const std::string& what) {
        if (!want) {
            EXPECT_EQ(a, nullptr) << what;
            return;
        }
        ASSERT_NE(a, nullptr) << what;
        ASSERT_EQ(a->Kind, ekPline) << what;
        const TPlineRec& p = *AsPline(a);
        ExpectPoint(p.Start, want->start, what + ", start");
        ExpectPoint(TEnPline::EndPt(a), want->end, what + ", end");
        EXPECT_EQ(p.V.size(), want->vertices) << what;
        EXPECT_NEAR(double(TEnPline::Length(a)), double(want->length), double(Tol)) << what;
        if (!p.V.empty()) {
            EXPECT_NEAR(double(p.V[0].Angle), double(want->firstAngle), double(Tol)) << what;
        }
        EXPECT_EQ(a->Layer, 1) << what;
        EXPECT_EQ(State(a), 0) << what;
    }

    // The drawing list holds exactly the records given, in that order.
    static void ExpectDrawing(const std::vector<Adresa>& want, const std::string& what) {
        std::vector<Adresa> got;
        for (Adresa e = TMainVars.DataStart; e != nullptr; e = e->Next) {
            got.push_back(e);
        }
        EXPECT_EQ(got, want) << what;
    }

    // The drawing list still holds the polyline alone, as it was but unselected, and the
    // polyline was drawn again.
    void ExpectUnchanged(Adresa a, const TrimRun& s) {
        ExpectDrawing({a}, s.name);
        EXPECT_EQ(AsPline(a)->Start, s.shape.start) << s.name;
        EXPECT_EQ(AsPline(a)->V, s.shape.v) << s.name;
        EXPECT_FALSE(EntityOps::IsSelected(a)) << s.name;
        EXPECT_FALSE(View.Drawn.empty()) << s.name;
    }

    static void Reset() {
        ListFree(TMainVars.DataStart, TMainVars.DataEnd);
        ListFree(TMainVars.SaveStart, TMainVars.SaveEnd);
    }
};

TEST_F(PlineTrimTest, TrimRemovesThePickedPartOfAnOpenPolyline) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const std::vector<Shape> two = {VerticalAt(3), VerticalAt(7)};
    const Shape zeroLine = Straight({{0, 0}, {4, 0}, {4, 0}, {10, 0}});
    const Shape zeroArc{{0, 0}, {{0, {4, 0}}, {HalfPi, {4, 0}}, {0, {10, 0}}}};
    const Shape repeatedFirst = Straight({{0, 0}, {2, 0}, {2, 0}, {4, 0}, {10, 0}});
    const std::vector<Shape> overArc = {VerticalAt(3, 0, 10), VerticalAt(-3, 0, 10)};
    const Piece upTo3{{0, 0}, {3, 0}, 1, 3};
    const Piece from7{{7, 0}, {10, 0}, 1, 3};
    const Piece from3{{3, 0}, {10, 0}, 1, 7};
    const Piece upTo7{{0, 0}, {7, 0}, 1, 7};
    struct Case {
        TrimRun s;
        std::optional<Piece> r1;
        std::optional<Piece> r2;
    };
    const std::vector<Case> cases = {
        {{"between two cutters", Line10, two, {5, 0}}, upTo3, from7},
        {{"between the start and the first cutter", Line10, two, {1, 0}}, {}, from3},
        {{"between the last cutter and the end", Line10, two, {9, 0}}, upTo7, {}},
        {{"far cutters listed first",
          Line10,
          {VerticalAt(1), VerticalAt(9), VerticalAt(3), VerticalAt(7)},
          {5, 0}},
         upTo3,
         from7},
        {{"across a vertex", OpenL, {VerticalAt(5), HorizontalAt(5, 5, 15)}, {10, 0}},
         Piece{{0, 0}, {5, 0}, 1, 5},
         Piece{{10, 5}, {10, 10}, 1, 5}},
        {{"counter-clockwise arc", HalfCircleCcw, overArc, {0, 5}},
         Piece{{5, 0}, {3, 4}, 1, 5 * A34, A34},
         Piece{{-3, 4}, {-5, 0}, 1, 5 * A34, A34}},
        {{"clockwise arc", HalfCircleCw, overArc, {0, 5}},
         Piece{{-5, 0}, {-3, 4}, 1, 5 * A34, -A34},
         Piece{{3, 4}, {5, 0}, 1, 5 * A34, -A34}},
        // The window meets the line at (5.5, 0): a cutter touching there is no bound, one
        // touching a little further on is.
        {{"cutter touching at the pick point",
          Line10,
          {VerticalAt(3), VerticalAt(7), VerticalAt(5.5L, 0, 3)},
          {5, 0}},
         upTo3,
         from7},
        {{"cutter touching beyond the pick point",
          Line10,
          {VerticalAt(3), VerticalAt(7), VerticalAt(6, 0, 3)},
          {5, 0}},
         upTo3,
         Piece{{6, 0}, {10, 0}, 1, 4}},
        {{"cutter touching only at the end point", Line10, {VerticalAt(3), VerticalAt(10)}, {5, 0}},
         upTo3,
         {}},
        {{"zero-length straight segment", zeroLine, two, {5, 0}}, upTo3, from7},
        {{"cutter through a zero-length segment", zeroLine, {VerticalAt(4), VerticalAt(7)}, {5, 0}},
         Piece{{0, 0}, {4, 0}, 1, 4},
         from7},
        {{"zero-length arc segment", zeroArc, two, {5, 0}}, upTo3, from7},
        // The pieces lose the repeated vertex (2, 0): the first cut, at 7, left a piece whose
        // segment 2 runs from 4 to 7, and the cut at 3 was made there, running back from 7 to 3.
        {{"zero-length segment before both cuts", repeatedFirst, two, {5, 0}},
         Piece{{0, 0}, {3, 0}, 2, 3},
         from7},
        {{"cutter with non-finite points",
          Line10,
          {VerticalAt(3), Straight({{nan, -5}, {nan, 5}}), VerticalAt(7)},
          {5, 0}},
         upTo3,
         from7},
    };
    for (const Case& c : cases) {
        Adresa a = Prepare(c.s);
        Adresa r1 = nullptr;
        Adresa r2 = nullptr;
        TrimAt(a, c.s, r1, r2);
        ExpectPiece(r1, c.r1, std::string(c.s.name) + ", RPline1");
        ExpectPiece(r2, c.r2, std::string(c.s.name) + ", RPline2");
        // The drawing holds the pieces, the first one first, and no longer the polyline.
        std::vector<Adresa> pieces;
        for (Adresa r : {r1, r2}) {
            if (r != nullptr) {
                pieces.push_back(r);
            }
        }
        ExpectDrawing(pieces, c.s.name);
        Reset();
    }
}

TEST_F(PlineTrimTest, TrimWithTheWholeDrawingAsCuttingSetCutsAtTheOwnVertices) {
    // The polyline itself is one of the cutters: its own vertices bound the picked segment.
    const TrimRun s{"own vertices", OpenL, {}, {5, 0}};
    Adresa a = Prepare(s);
    Adresa r1 = nullptr;
    Adresa r2 = nullptr;
    TrimAt(a, s, r1, r2, TMainVars.DataStart);
    ExpectPiece(r1, std::nullopt, "RPline1");
    ExpectPiece(r2, Piece{{10, 0}, {10, 10}, 1, 10}, "RPline2");
    ExpectDrawing({r2}, s.name);
}

TEST_F(PlineTrimTest, TrimOfAClosedPolylineKeepsOnePieceRoundTheStart) {
    const Shape squareCw = Straight({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    const std::vector<Shape> x5 = {VerticalAt(5, -5, 15)};
    struct Case {
        TrimRun s;
        Piece kept;
    };
    const std::vector<Case> cases = {
        // The cap y > 3 is removed; the rest runs from (-4, 3) through the start to (4, 3).
        {{"circle, removed part away from the start", Circle5, {HorizontalAt(3)}, {0, 5}},
         Piece{{-4, 3}, {4, 3}, 4, 5 * (Pi + 2 * A43), A43}},
        // The cap x > 3 holds the start point and a crossing on either side of it: all of it
        // goes (walking the outline as if it were open would keep the arc from (3, -4) round
        // to the start).
        {{"circle, removed part holding the start", Circle5, {VerticalAt(3, -10, 10)}, {5, 0}},
         Piece{{3, 4}, {3, -4}, 4, 5 * (TwoPi - 2 * A34), HalfPi - A34}},
        {{"square, removed part away from the start", Square, x5, {10, 5}},
         Piece{{5, 10}, {5, 0}, 3, 20}},
        {{"square, removed part holding the start", Square, x5, {0, 5}},
         Piece{{5, 0}, {5, 10}, 3, 20}},
        {{"clockwise square", squareCw, x5, {10, 5}}, Piece{{5, 0}, {5, 10}, 3, 20}},
    };
    for (const Case& c : cases) {
        Adresa a = Prepare(c.s);
        Adresa r1 = nullptr;
        Adresa r2 = nullptr;
        TrimAt(a, c.s, r1, r2);
        ExpectPiece(r1, c.kept, c.s.name);
        EXPECT_EQ(r2, nullptr) << c.s.name;
        ExpectDrawing({r1}, c.s.name);
        Reset();
    }
}

TEST_F(PlineTrimTest, TrimWithoutABoundChangesNothing) {
    const std::vector<TrimRun> cases = {
        {"no cutter crosses", Line10, {VerticalAt(30)}, {5, 0}},
        {"empty cutting set", Line10, {}, {5, 0}},
        {"pick misses the polyline", Line10, {VerticalAt(3), VerticalAt(7)}, {5, 3}},
        {"window holds the whole polyline",
         Straight({{0, 0}, {0.2L, 0}}),
         {VerticalAt(0.1L)},
         {0.1L, 0}},
        {"closed outline crossed once", Circle5, {VerticalAt(0, 0, 10)}, {0, -5}},
        {"cutter only through the pick point", Line10, {VerticalAt(5.5L)}, {5, 0}},
    };
    for (const TrimRun& s : cases) {
        Adresa a = Prepare(s);
        Adresa r1 = nullptr;
        Adresa r2 = nullptr;
        TrimAt(a, s, r1, r2);
        EXPECT_EQ(r1, nullptr) << s.name;
        EXPECT_EQ(r2, nullptr) << s.name;
        ExpectUnchanged(a, s);
        Reset();
    }
}

TEST_F(PlineTrimTest, ExtendLengthensTheNearerEndToTheNearestBoundary) {
    const Extended past = HalfPi + A43; // a quarter arc carried on to the line y = -3 or x = -3
    const Piece to25{{0, 0}, {25, 0}, 1, 25};
    struct Case {
        TrimRun s;
        Piece result;
    };
    const std::vector<Case> cases = {
        {{"far end", Line10, {VerticalAt(25)}, {9, 0}}, to25},
        {{"nearest of two boundaries", Line10, {VerticalAt(25), VerticalAt(15)}, {9, 0}},
         Piece{{0, 0}, {15, 0}, 1, 15}},
        {{"boundary near the probe's end", Line10, {VerticalAt(9999)}, {9, 0}},
         Piece{{0, 0}, {9999, 0}, 1, 9999}},
        {{"start end", Line10, {VerticalAt(-7), VerticalAt(25)}, {1, 0}},
         Piece{{-7, 0}, {10, 0}, 1, 17}},
        {{"boundary touching the end point is passed",
          Line10,
          {VerticalAt(10), VerticalAt(25)},
          {9, 0}},
         to25},
        {{"last of several segments", OpenL, {HorizontalAt(18, 0, 20)}, {10, 9}},
         Piece{{0, 0}, {10, 18}, 2, 28}},
        {{"first of several segments", OpenL, {VerticalAt(-4)}, {1, 0}},
         Piece{{-4, 0}, {10, 10}, 2, 24}},
        {{"arc at its end", QuarterCcw, {VerticalAt(-3, -10, 10)}, {0, 5}},
         Piece{{5, 0}, {-3, 4}, 1, 5 * past, past}},
        {{"arc at its start", QuarterCcw, {HorizontalAt(-3)}, {5, 0}},
         Piece{{4, -3}, {0, 5}, 1, 5 * past, past}},
        {{"clockwise arc at its end", QuarterCw, {HorizontalAt(-3)}, {5, 0}},
         Piece{{0, 5}, {4, -3}, 1, 5 * past, -past}},
    };
    for (const Case& c : cases) {
        Adresa a = Prepare(c.s);
        EXPECT_TRUE(ExtendAt(a, c.s, TMainVars.SaveStart)) << c.s.name;
        ASSERT_EQ(ListCount(TMainVars.DataStart), 1) << c.s.name;
        ExpectPiece(TMainVars.DataStart, c.result, c.s.name);
        Reset();
    }
}

TEST_F(PlineTrimTest, ExtendToItsOwnStartClosesTheOutline) {
    // With the whole drawing as boundary set the last segment runs down onto the start point.
    const TrimRun s{
        "own start", Straight({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}}), {}, {0, 3}};
    Adresa a = Prepare(s);
    ASSERT_TRUE(ExtendAt(a, s, TMainVars.DataStart));
    ASSERT_EQ(ListCount(TMainVars.DataStart), 1);
    Adresa r = TMainVars.DataStart;
    ExpectPoint(TEnPline::EndPt(r), {0, 0}, "end");
    EXPECT_EQ(AsPline(r)->V.size(), 4u);
    EXPECT_NEAR(double(TEnPline::Length(r)), 40, double(Tol));
    EXPECT_NEAR(double(SignedArea(r)), 100, double(Tol));
    EXPECT_EQ(State(r), DirClosed);
}

TEST_F(PlineTrimTest, ExtendWithoutABoundaryChangesNothing) {
    const Shape radial135 =
        Straight({PolarOsy({0, 0}, 4, 3 * Pi / 4), PolarOsy({0, 0}, 6, 3 * Pi / 4)});
    struct Case {
        TrimRun s;
        bool wholeDrawing = false; // the drawing list, the polyline included, as boundary set
    };
    const std::vector<Case> cases = {
        {{"boundary beyond the probe", Line10, {VerticalAt(20000)}, {9, 0}}},
        {{"boundary behind the picked end", Line10, {VerticalAt(-7)}, {9, 0}}},
        {{"boundary across the polyline only", Line10, {VerticalAt(5)}, {9, 0}}},
        {{"pick misses the polyline", Line10, {VerticalAt(25)}, {9, 3}}},
        // The probe is a copy: the polyline in the set is met only at its own points.
        {{"only the polyline itself as boundary", Line10, {}, {9, 0}}, true},
        {{"arc boundary beyond the half circle", QuarterCcw, {HorizontalAt(-1)}, {0, 5}}},
        {{"arc boundary below the half circle only",
          QuarterCcw,
          {VerticalAt(-3, -10, -1)},
          {0, 5}}},
        {{"arc of more than a half circle", ThreeQuarters, {VerticalAt(3, -10, 0)}, {0, -5}}},
        {{"arc of more than a half circle, at its start", ThreeQuarters, {radial135}, {5, 0}}},
        {{"closed outline", Square, {VerticalAt(25, -20, 20)}, {9, 0}}},
        {{"zero-length end segment",
          Straight({{0, 0}, {10, 0}, {10, 0}}),
          {VerticalAt(25)},
          {9, 0}}},
        // A probe shorter than the segment would lie inside it and "lengthen" it to x = 2500.
        {{"straight end longer than the probe",
          Straight({{0, 0}, {12000, 0}}),
          {VerticalAt(-100), VerticalAt(2500)},
          {1, 0}}},
    };
    for (const Case& c : cases) {
        Adresa a = Prepare(c.s);
        EXPECT_FALSE(ExtendAt(a, c.s, c.wholeDrawing ? TMainVars.DataStart : TMainVars.SaveStart))
            << c.s.name;
        ExpectUnchanged(a, c.s);
        Reset();
    }
}

TEST_F(PlineTrimTest, ExtendOfAQuarterArcStaysWithinTheHalfCircle) {
    // A short radial boundary through the circle at angle t from the arc's fixed start is
    // reached only while t is at most pi.
    struct Case {
        Extended t;
        bool reached;
    };
    for (const Case& c : std::vector<Case>{{2, true}, {3, true}, {3.2L, false}, {4.5L, false}}) {
        const std::string name = "t = " + std::to_string(double(c.t));
        const TrimRun s{name.c_str(),
                        QuarterCcw,
                        {Straight({PolarOsy({0, 0}, 4, c.t), PolarOsy({0, 0}, 6, c.t)})},
                        {0, 5}};
        Adresa a = Prepare(s);
        EXPECT_EQ(ExtendAt(a, s, TMainVars.SaveStart), c.reached) << name;
        if (c.reached) {
            ExpectPiece(TMainVars.DataStart,
                        Piece{{5, 0}, PolarOsy({0, 0}, 5, c.t), 1, 5 * c.t, c.t}, name);
        } else {
            ExpectUnchanged(a, s);
        }
        Reset();
    }
}

TEST_F(PlineTrimTest, OperationsOnOtherKindsDoNothing) {
    const TrimRun s{"point", Line10, {VerticalAt(3), VerticalAt(7)}, {5, 0}};
    Prepare(s);
    ListFree(TMainVars.DataStart, TMainVars.DataEnd);
    Adresa pt = EntNewPoint(1, {5, 0});
    ListAppend(pt, TMainVars.DataStart, TMainVars.DataEnd);
    Adresa r1 = nullptr;
    Adresa r2 = nullptr;
    TrimAt(pt, s, r1, r2);
    EXPECT_EQ(r1, nullptr);
    EXPECT_EQ(r2, nullptr);
    EXPECT_FALSE(ExtendAt(pt, s, TMainVars.SaveStart));
    TrimAt(nullptr, s, r1, r2);
    EXPECT_EQ(r1, nullptr);
    ExpectDrawing({pt}, s.name);
}

} // namespace
